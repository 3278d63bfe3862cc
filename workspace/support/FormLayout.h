#pragma once

#include <QString>

class QLabel;
class QTableView;
class QWidget;
class TFlatButton;
class TFlatComboBox;
class TFlatEdit;
class TFlatGroupBox;
class TFlatMaskEdit;

// Small builders for the window's pages: each control gets its component name and the
// look the pages share.
namespace FormLayout {

// Gives the form and every control in it the 8-point face its fixed positions were laid
// out for, keeping bold controls bold. Call once the controls exist: a font set on the form
// does not reach the controls inside style-sheet widgets such as the group boxes.
void UseDialogFont(QWidget& form);

QLabel* Caption(const QString& text, QWidget* parent = nullptr);
TFlatEdit* Entry(const char* name, int maxLength = 0);
TFlatEdit* ReadOnlyEntry(const char* name);
TFlatMaskEdit* MaskEntry(const char* name, const QString& mask, int maxLength);
TFlatComboBox* List(const char* name, const QStringList& items, bool editable = false);
TFlatButton* Button(const char* name, const QString& caption);
// A button of a fixed small width ("...", "<"), its caption given the room of the padding.
TFlatButton* SmallButton(const char* name, const QString& caption, int width);
TFlatGroupBox* Group(const char* name, const QString& caption);

// Sets the column to the designed width, or wider where its title needs it.
void SetColumnWidthForTitle(QTableView& grid, int column, int width);

}  // namespace FormLayout
