/*
 * Keeps the settings of one chart axis, tells the owning chart when they change, and writes the
 * numbers along the axis. Setters of plain values compare with the stored value first and call
 * Changed() only on a difference, so assigning the same value again causes no new layout. Fonts
 * report through the callbacks installed by the constructor.
 */
#include "controls/qvrGraphAxis.h"

#include "controls/qvrGraph.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace {

// Rounding first hides the noise of repeated addition: 0.30000000000000004 becomes 0.3 before it
// is written.
QString FormatNumber(long double value, int decimals)
{
    // At most nine significant digits, then fixed with the axis's decimals.
    const double rounded = QString::number(static_cast<double>(value), 'g', 9).toDouble();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Tested after rounding, so 999999999.9 counts as 1e9 and gets exponent form, where the axis's
    // decimals are ignored.
    if (std::abs(rounded) >= 1e9)
        return locale.toString(rounded, 'E', 8);
    return locale.toString(rounded, 'f', decimals);
}

}  // namespace

// The sign goes before the comparison, so -5 on a field holding 5 is no change.
bool qvrGraph::StoreAbsolute(int& field, int value)
{
    value = std::abs(value);
    if (value == field)
        return false;
    field = value;
    return true;
}

TAxis::TAxis(TqvrGraph* owner, TAxisKind kind)
    : owner_(owner), kind_(kind), axisLabel_(QStringLiteral("Título do Eixo"))
{
    font_.SetName("Arial");
    font_.SetSize(9);
    font_.SetStyle(fsBold);
    labelFont_.SetName("Arial");
    labelFont_.SetSize(9);
    // Installed after the defaults are set, so setting them cannot reach the chart. The captured
    // pointer stays right because an axis cannot be copied.
    font_.OnChange = [this] { Changed(); };
    labelFont_.OnChange = [this] { Changed(); };
}

void TAxis::Changed()
{
    if (owner_ != nullptr)
        owner_->AxisChanged();
}

void TAxis::SetOriginValue(double value)
{
    if (value == originValue_)
        return;
    originValue_ = value;
    Changed();
}

void TAxis::SetScalePerDivision(double value)
{
    if (value == scalePerDivision_ || value == 0.0)
        return;
    scalePerDivision_ = value;
    Changed();
}

void TAxis::SetNumberOfDivisions(int value)
{
    // Keeps at least one division: 0 becomes 1 and -4 becomes 4.
    value = value == 0 ? 1 : std::abs(value);
    if (value == numberOfDivisions_)
        return;
    numberOfDivisions_ = value;
    Changed();
}

void TAxis::SetDivisionWidth(int value)
{
    if (qvrGraph::StoreAbsolute(divisionWidth_, value))
        Changed();
}

void TAxis::SetNumberOfDecimals(int value)
{
    if (qvrGraph::StoreAbsolute(numberOfDecimals_, value))
        Changed();
}

void TAxis::SetNumberOfFixed(int value)
{
    if (qvrGraph::StoreAbsolute(numberOfFixed_, value))
        Changed();
}

void TAxis::SetTicLength(int value)
{
    if (qvrGraph::StoreAbsolute(ticLength_, value))
        Changed();
}

void TAxis::SetNumberOffset(int value)
{
    if (qvrGraph::StoreAbsolute(numberOffset_, value))
        Changed();
}

void TAxis::SetFont(const TFont& font)
{
    // Skips assigning the font to itself, as with SetFont(*Font()).
    if (&font != &font_)
        font_.Assign(font);
}

void TAxis::SetAxisLabel(const QString& label)
{
    if (label == axisLabel_)
        return;
    axisLabel_ = label;
    Changed();
}

void TAxis::SetLabelFont(const TFont& font)
{
    if (&font != &labelFont_)
        labelFont_.Assign(font);
}

void TAxis::SetAxisLabelOffset(int value)
{
    if (value == axisLabelOffset_)
        return;
    axisLabelOffset_ = value;
    Changed();
}

void TAxis::SetUseCustomAnnotation(bool value)
{
    if (value == useCustomAnnotation_)
        return;
    useCustomAnnotation_ = value;
    Changed();
}

QStringList TAxis::Numbers() const
{
    // Both ends count: origin 0, scale 10 and 3 divisions give 0, 10, 20 and 30. A negative scale
    // counts downwards.
    QStringList numbers;
    long double value = originValue_;
    for (int i = 0; i <= numberOfDivisions_; ++i) {
        numbers << FormatNumber(value, numberOfDecimals_);
        value += scalePerDivision_;
    }
    return numbers;
}
