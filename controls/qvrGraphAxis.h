#pragma once

#include "platform/ui/Canvas.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TqvrGraph;

enum class TAxisKind : std::uint8_t { X, Y, SecondY };

// One axis of the chart. Every change tells the owning chart, which lays itself out again.
class TAxis {
public:
    TAxis(TqvrGraph* owner, TAxisKind kind);
    TAxis(const TAxis&) = delete;
    TAxis& operator=(const TAxis&) = delete;

    TAxisKind Kind() const { return kind_; }

    double OriginValue() const { return originValue_; }
    void SetOriginValue(double value);
    double ScalePerDivision() const { return scalePerDivision_; }
    // Zero is refused: it would divide every conversion.
    void SetScalePerDivision(double value);
    int NumberOfDivisions() const { return numberOfDivisions_; }
    void SetNumberOfDivisions(int value);
    int DivisionWidth() const { return divisionWidth_; }
    void SetDivisionWidth(int value);
    int NumberOfDecimals() const { return numberOfDecimals_; }
    void SetNumberOfDecimals(int value);
    int NumberOfFixed() const { return numberOfFixed_; }
    void SetNumberOfFixed(int value);
    int TicLength() const { return ticLength_; }
    void SetTicLength(int value);
    int NumberOffset() const { return numberOffset_; }
    void SetNumberOffset(int value);
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    void SetFont(const TFont& font);
    QString AxisLabel() const { return axisLabel_; }
    void SetAxisLabel(const QString& label);
    TFont* LabelFont() { return &labelFont_; }
    const TFont* LabelFont() const { return &labelFont_; }
    void SetLabelFont(const TFont& font);
    int AxisLabelOffset() const { return axisLabelOffset_; }
    void SetAxisLabelOffset(int value);
    bool UseCustomAnnotation() const { return useCustomAnnotation_; }
    void SetUseCustomAnnotation(bool value);

    // The NumberOfDivisions + 1 numbers along the axis, as they are written.
    QStringList Numbers() const;

private:
    void Changed();

    TqvrGraph* owner_;
    TAxisKind kind_;
    double originValue_ = 0.0;
    double scalePerDivision_ = 10.0;
    int numberOfDivisions_ = 3;
    int divisionWidth_ = 64;
    int numberOfDecimals_ = 1;
    int numberOfFixed_ = 3;
    int ticLength_ = 5;
    int numberOffset_ = 5;
    TFont font_;
    QString axisLabel_;
    TFont labelFont_;
    int axisLabelOffset_ = 5;
    bool useCustomAnnotation_ = false;
};

namespace qvrGraph {
// The chart and its axes keep these settings as absolute values; false when the field holds
// the value already.
bool StoreAbsolute(int& field, int value);
}  // namespace qvrGraph
