/*
 * Helpers for building forms in code: small factories that create named flat controls, a dialog
 * font applied to a whole form, and a column width fitted to its title. Apart from Caption, the
 * factories return controls without a parent, so the caller must place them in a layout or under a
 * parent that will own them. UseDialogFont reaches only the controls that exist when it is called,
 * so call it once the form is filled.
 */
#include "workspace/support/FormLayout.h"

#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace FormLayout {

void UseDialogFont(QWidget& form)
{
    QFont font;
    // The metric twin of Arial stands in where the original face is missing.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    form.setFont(font);
    for (QWidget* control : form.findChildren<QWidget*>()) {
        QFont own = font;
        // Bold is the one trait carried over from the control's earlier font; a size or italic set
        // before is replaced.
        own.setBold(control->font().bold());
        control->setFont(own);
    }
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

TFlatEdit* Entry(const char* name, int maxLength)
{
    auto* edit = new TFlatEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMaxLength(maxLength);
    edit->SetColor(FlatLook::EntryColor);
    return edit;
}

TFlatEdit* ReadOnlyEntry(const char* name)
{
    TFlatEdit* edit = Entry(name);
    edit->SetReadOnly(true);
    return edit;
}

TFlatMaskEdit* MaskEntry(const char* name, const QString& mask, int maxLength)
{
    auto* edit = new TFlatMaskEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetEditMask(mask);
    edit->SetMaxLength(maxLength);
    edit->SetColor(FlatLook::EntryColor);
    edit->setFrame(false);
    return edit;
}

TFlatComboBox* List(const char* name, const QStringList& items, bool editable)
{
    auto* combo = new TFlatComboBox(nullptr, editable ? TFlatComboBox::csDropDown : TFlatComboBox::csDropDownList);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetItems(items);
    // Starts with no item chosen, so that the first one is not taken for an answer.
    combo->SetItemIndex(-1);
    combo->SetColor(FlatLook::EntryColor);
    return combo;
}

TFlatButton* Button(const char* name, const QString& caption)
{
    auto* button = new TFlatButton(nullptr, caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

TFlatButton* SmallButton(const char* name, const QString& caption, int width)
{
    TFlatButton* button = Button(name, caption);
    // setStyleSheet replaces the whole sheet, so the padding rule is appended to the button's
    // existing one.
    button->setStyleSheet(button->styleSheet() + QStringLiteral("QPushButton { padding: 1px; }"));
    button->setFixedWidth(width);
    return button;
}

TFlatGroupBox* Group(const char* name, const QString& caption)
{
    auto* group = new TFlatGroupBox(nullptr, caption);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The given width is a minimum. With a title 61.3 wide and a header margin of 4, 61.3 + 8 + 4 =
// 73.3 is rounded up to 74: a width of 60 becomes 74, a width of 80 stays. The grid needs its
// model first, since the title is read from it.
void SetColumnWidthForTitle(QTableView& grid, int column, int width)
{
    const QHeaderView& header = *grid.horizontalHeader();
    const QString title = grid.model()->headerData(column, Qt::Horizontal).toString();
    const double margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 4;
    const double needed = QFontMetricsF(header.font()).horizontalAdvance(title) + margins;
    grid.setColumnWidth(column, std::max(width, static_cast<int>(std::ceil(needed))));
}

}  // namespace FormLayout
