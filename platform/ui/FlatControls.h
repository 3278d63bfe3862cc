#pragma once

#include "platform/ui/ControlBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>

// The flat-look controls. Each is the Qt widget of its kind (so forms, layouts and the
// translator treat it as one) with the class library's names for what the system uses.
//
// When events are raised:
// - OnClick of buttons: the user's click (or the keyboard's), never code.
// - OnClick of check boxes and radio buttons: every change of Checked, also by code, as the
//   class library does; code that fills them detaches the handler first.
// - OnChange of edits and memos: every change of the text, also by code.
// - OnChange of combo boxes: the user's choice or typing only; setting ItemIndex or Text by
//   code raises nothing.
// - OnEnter, OnExit: focus moving between controls of one window (ControlBase.h).

namespace FlatLook {
// The flat background of the data-entry controls, RGB (239, 233, 224).
inline constexpr TColor EntryColor = RGBColor(239, 233, 224);
}  // namespace FlatLook

class TFlatButton : public TControlEvents<QPushButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatButton(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // A non-zero result closes the dialog that holds the button with that modal result.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    TNotifyEvent OnClick;

private:
    void Clicked();
    int modalResult_ = 0;
};

class TFlatSpeedButton : public TControlEvents<QToolButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatSpeedButton(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;
};

class TFlatEdit : public TControlEvents<QLineEdit> {
    Q_OBJECT

public:
    explicit TFlatEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SetColor(TColor color);

    TNotifyEvent OnChange;
};

class TFlatComboBox : public TControlEvents<QComboBox> {
    Q_OBJECT

public:
    // csDropDown: the text can be typed; csDropDownList: only the items can be chosen.
    enum TComboBoxStyle { csDropDown, csDropDownList };

    explicit TFlatComboBox(QWidget* parent = nullptr, TComboBoxStyle style = csDropDownList);

    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item) { addItem(item); }
    void ClearItems();
    int ItemCount() const { return count(); }

    // -1 when nothing is selected, or when the typed text is none of the items.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& value);
    void SetColor(TColor color);

    TNotifyEvent OnChange;

private:
    void RaiseChange();
};

// A combo box of colours, shown as swatches, optionally with their names.
class TFlatColorComboBox : public TControlEvents<QComboBox> {
    Q_OBJECT

public:
    explicit TFlatColorComboBox(QWidget* parent = nullptr);

    TColor Color() const;
    // A colour outside the list is added as a custom entry.
    void SetColor(TColor color);
    bool ShowNames() const { return showNames_; }
    void SetShowNames(bool show);

    TNotifyEvent OnChange;

private:
    void AddColor(TColor color, const QString& name);
    void RefreshTexts();
    bool showNames_ = true;
};

class TFlatCheckBox : public TControlEvents<QCheckBox> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatCheckBox(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

    TNotifyEvent OnClick;
};

// Radio buttons with the same parent form one group.
class TFlatRadioButton : public TControlEvents<QRadioButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatRadioButton(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

    TNotifyEvent OnClick;
};

class TFlatGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatGroupBox(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A style sheet cuts the group off its parent's palette: the texts inside it are given
    // the parent's text colour, fit for the background the group lies on.
    void FollowParentText();

    int tag_ = 0;
    QColor followedText_;
};

// A flat panel: a coloured area with an optional centred caption; also serves as a colour
// swatch that can be clicked.
class TFlatPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TFlatPanel(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FollowColor();
    QString caption_;
    TColor color_ = clBtnFace;
    TColor fontColor_ = clBlack;
    int tag_ = 0;
};

class TFlatMemo : public TControlEvents<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit TFlatMemo(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString& value) { setPlainText(value); }
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SetColor(TColor color);

    TNotifyEvent OnChange;
};

class TFlatProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit TFlatProgressBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int value) { setMinimum(value); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    // Moves the position on by one step (1 unless set).
    void StepIt();
    void SetStep(int step) { step_ = step; }

private:
    int step_ = 1;
};

// The hint window of the flat look: while it exists, hints of the whole application show
// in its colours.
class TFlatHint : public QObject {
    Q_OBJECT

public:
    explicit TFlatHint(QObject* parent = nullptr);
    ~TFlatHint() override;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

private:
    void Apply() const;
    TColor color_ = clWhite;
    TColor fontColor_ = clBlack;
    QPalette saved_;
};
