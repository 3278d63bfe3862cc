/*
 * Gives Qt's buttons, edits, boxes, panels and tooltips a flat look and passes their signals on to
 * handler members such as OnClick and OnChange. Constructors connect the Qt signals, and the
 * handlers run through RaiseGuarded or RunGuarded. Looks come from two sources: style sheets,
 * mostly put on at the first polish by a one-time event filter, and palettes changed through
 * SetBackground. Setting a style sheet replaces the former one whole, so code that changes a sheet
 * later has to repeat the control's base sheet. Text fields also get a helper that selects their
 * content when the user enters them.
 */
#include "platform/ui/FlatControls.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>

namespace ControlEventRules {

// The three excluded reasons come from window activation, popups and the menu bar, not from a move
// between controls: Tab gives true, an opening popup false.
bool IsFocusMoveInWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// Qt's codes for Backspace, Return and Escape lie outside the character range and need a mapping.
// For Latin letters and digits the key code equals the upper-case character, so 'a' gives 0x41,
// which is Qt::Key_A.
int KeyForCharacter(QChar character)
{
    if (character.unicode() == 8)
        return Qt::Key_Backspace;
    if (character.unicode() == 13)
        return Qt::Key_Return;
    if (character.unicode() == 27)
        return Qt::Key_Escape;
    return character.toUpper().unicode();
}

bool TypesCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    // Arrow and function keys carry no text, and Ctrl or Meta combinations are commands, so none
    // of them count as typing.
    if (text.size() != 1 || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const char16_t character = text.front().unicode();
    // Lets Backspace, Return and Escape through with the printable characters; other control
    // characters, such as Tab (9), and Delete (127) are refused.
    return character == 8 || character == 13 || character == 27 || (character >= 0x20 && character != 0x7f);
}

}  // namespace ControlEventRules

// Owned by the edit and deleted with it. The focus target differs from the edit in an editable
// combo box, where the box takes the focus but its line edit gets the mouse.
TSelectOnEntry::TSelectOnEntry(QLineEdit& edit, QWidget& focusTarget)
    : QObject(&edit), edit_(edit), focusTarget_(focusTarget)
{
    focusTarget_.installEventFilter(this);
    if (&focusTarget_ != &edit_)
        edit_.installEventFilter(this);
}

// Keyboard entry selects at once, while entry by mouse waits for the button's release, because the
// press itself places the cursor and would undo an earlier selection. A later click in the focused
// edit brings no FocusIn, so clickEntered_ stays false and the cursor stays where it was put.
// Returning to the window or closing a popup leaves the selection alone.
bool TSelectOnEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &focusTarget_ && event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason: clickEntered_ = true; break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            // After the edit's own handling, which puts a masked edit's cursor on its first blank.
            QTimer::singleShot(0, &edit_, [this] {
                // The focus may have moved on before the timer fires.
                if (edit_.hasFocus())
                    edit_.selectAll();
            });
            break;
        default: break;
        }
    } else if (watched == &edit_ && event->type() == QEvent::MouseButtonRelease && clickEntered_) {
        clickEntered_ = false;
        // The edit takes the release first, so that a selection made by dragging counts.
        QTimer::singleShot(0, &edit_, [this] {
            if (!edit_.hasSelectedText())
                edit_.selectAll();
        });
    }
    // The events are only watched; the widgets still have to handle them.
    return false;
}

namespace {

// Thin grey frames that turn blue under the mouse and with the focus: the flat look.
const char* const EditSheet = "border: 1px solid #a9a49a; padding: 1px 3px;"
                              "selection-background-color: #8fb7cf;";
const char* const ButtonSheet = "QPushButton, QToolButton { border: 1px solid #8a867c; background: #efe9e0;"
                                " padding: 3px 10px; color: #1c1c1c; }"
                                "QPushButton:hover, QToolButton:hover { border-color: #336699; background: #f6f2ec; }"
                                "QPushButton:pressed, QToolButton:pressed { background: #d7d7c8; }"
                                "QPushButton:focus, QToolButton:focus { border-color: #336699; }"
                                "QPushButton:disabled, QToolButton:disabled { color: #9a968c; border-color: #c4c0b6; }";
const char* const GroupSheet =
    "QGroupBox { border: 1px solid #a9a49a; margin-top: 8px; padding-top: 4px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #336699; }";

// A control's own style sheet, set when the control is first polished rather than when it
// is made: the pages make their controls before placing them, and Qt polishes a control
// that has a style sheet again, with everything under it, each time it is placed. A sheet
// someone set meanwhile is kept, after the control's own.
class TStyleSheetOnPolish : public QObject {
public:
    // Only the pointer is kept, so the sheet's text must outlive the widget, as a string literal
    // does.
    TStyleSheetOnPolish(QWidget& widget, const char* sheet) : QObject(&widget), sheet_(sheet)
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto& widget = static_cast<QWidget&>(*watched);
            // Removed before the sheet is set, so that a further Polish event cannot add the sheet
            // a second time.
            widget.removeEventFilter(this);
            // The later of two equal rules wins, so a sheet set before the polish overrides the
            // control's own.
            widget.setStyleSheet(QString::fromLatin1(sheet_) + widget.styleSheet());
            // Not deleted directly, because this object's own function is still running.
            deleteLater();
        }
        return false;
    }

private:
    const char* sheet_;
};

void UseStyleSheet(QWidget& widget, const char* sheet) { new TStyleSheetOnPolish(widget, sheet); }

void SetBackground(QWidget& widget, QPalette::ColorRole role, TColor color)
{
    QPalette palette = widget.palette();
    SetFixedBackground(palette, role, ColorToQColor(color));
    widget.setPalette(palette);
}

// Where a colour box keeps the names of its colours while it shows none.
constexpr int ColorNameRole = Qt::UserRole + 1;

QPixmap Swatch(TColor color)
{
    QPixmap pixmap(28, 12);
    pixmap.fill(ColorToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(QColor(80, 80, 80));
    // drawRect's outline reaches one pixel past the given size: 27 by 11 ends on the last column
    // and row of the 28 by 12 pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return pixmap;
}

}  // namespace

TFlatButton::TFlatButton(QWidget* parent, const QString& caption) : TControlEvents(caption, parent)
{
    UseStyleSheet(*this, ButtonSheet);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &TFlatButton::Clicked);
}

// The handler runs before modalResult_ is read, so a result it changes counts for this click. An
// exception from the handler skips the closing, and in a window that is no QDialog the result has
// no effect.
void TFlatButton::Clicked()
{
    RunGuarded(this, [this] {
        if (OnClick)
            OnClick(this);
        if (modalResult_ == 0)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(modalResult_);
    });
}

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent, const QString& caption) : TControlEvents(parent)
{
    setText(caption);
    UseStyleSheet(*this, ButtonSheet);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { RaiseGuarded(OnClick); });
}

TFlatEdit::TFlatEdit(QWidget* parent) : TControlEvents(parent)
{
    new TSelectOnEntry(*this, *this);
    UseStyleSheet(*this, EditSheet);
    // textChanged also comes when code sets the text, so OnChange is not limited to typing.
    connect(this, &QLineEdit::textChanged, this, [this] { RaiseGuarded(OnChange); });
}

// 32767 is QLineEdit's default limit and stands for "no limit", reported as 0. SetMaxLength(0)
// thus reads back as 0 and SetMaxLength(10) as 10.
int TFlatEdit::MaxLength() const { return maxLength() == 32767 ? 0 : maxLength(); }

void TFlatEdit::SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }

void TFlatEdit::SetColor(TColor color)
{
    SetBackground(*this, QPalette::Base, color);
    // The edit's base sheet is repeated because this call replaces the whole sheet; without it the
    // border and padding would go.
    setStyleSheet(QString::fromLatin1(EditSheet) + FixedBackgroundSheet(ColorToQColor(color)));
}

// The box grows with its longest item, in whatever language the items are.
TFlatComboBox::TFlatComboBox(QWidget* parent, TComboBoxStyle style) : TControlEvents(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SetStyle(style);
    // activated comes only from the user's choice, so SetItemIndex and SetItems raise no OnChange.
    connect(this, &QComboBox::activated, this, &TFlatComboBox::RaiseChange);
}

// May be called repeatedly. Qt deletes the line edit when the box stops being editable and makes a
// new one when it becomes editable again, so the connection and the selection helper are set up
// here, each guarded against doubling on a line edit that stayed.
void TFlatComboBox::SetStyle(TComboBoxStyle style)
{
    setEditable(style == csDropDown);
    if (isEditable()) {
        // Otherwise Enter would add the typed text to the items.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // UniqueConnection works with member functions only, so RaiseChange cannot become a lambda
        // here. textEdited leaves out changes made by setEditText.
        connect(lineEdit(), &QLineEdit::textEdited, this, &TFlatComboBox::RaiseChange, Qt::UniqueConnection);
        if (lineEdit()->findChild<TSelectOnEntry*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
            new TSelectOnEntry(*lineEdit(), *this);
    }
}

QStringList TFlatComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TFlatComboBox::SetItems(const QStringList& items)
{
    ClearItems();
    addItems(items);
    // Qt makes the first item current when an empty box is filled; this takes the choice off
    // again.
    setCurrentIndex(-1);
}

void TFlatComboBox::ClearItems()
{
    // clear() empties the edit field along with the list, so the typed text is saved and put back.
    const QString typed = isEditable() ? currentText() : QString();
    clear();
    if (isEditable())
        setEditText(typed);
}

int TFlatComboBox::ItemIndex() const
{
    const int index = currentIndex();
    // Qt keeps the current index while the user types something else: with "Blue" chosen and
    // changed to "Blu", the index still names "Blue", but the texts differ and the result is -1.
    if (index < 0 || (isEditable() && currentText() != itemText(index)))
        return -1;
    return index;
}

void TFlatComboBox::SetItemIndex(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

// An editable box takes any text. A fixed list looks for an exact item, and since findText gives
// -1 for a missing one, unknown text clears the choice.
void TFlatComboBox::SetText(const QString& value)
{
    if (isEditable()) {
        setEditText(value);
        return;
    }
    setCurrentIndex(findText(value));
}

void TFlatComboBox::SetColor(TColor color)
{
    SetBackground(*this, QPalette::Base, color);
    SetBackground(*this, QPalette::Button, color);
}

void TFlatComboBox::RaiseChange() { RaiseGuarded(OnChange); }

TFlatColorComboBox::TFlatColorComboBox(QWidget* parent) : TControlEvents(parent)
{
    setIconSize(QSize(28, 12));
    // Red is the lowest byte: 0x0000FF is Red and 0xFF0000 is Blue.
    const std::pair<TColor, const char*> standard[] = {
        {0x000000, "Black"},  {0x000080, "Maroon"},  {0x008000, "Green"}, {0x008080, "Olive"},
        {0x800000, "Navy"},   {0x800080, "Purple"},  {0x808000, "Teal"},  {0x808080, "Gray"},
        {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},     {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
        {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"}};
    for (const auto& [color, name] : standard)
        AddColor(color, QString::fromLatin1(name));
    connect(this, &QComboBox::activated, this, [this] { RaiseGuarded(OnChange); });
}

// A disabled box still shows its colour: only its frame and arrow grey out.
void TFlatColorComboBox::AddColor(TColor color, const QString& name)
{
    QIcon swatch;
    swatch.addPixmap(Swatch(color), QIcon::Normal);
    swatch.addPixmap(Swatch(color), QIcon::Disabled);
    addItem(swatch, showNames_ ? name : QString(), QVariant(color));
    // The name is kept under its own role even when the visible text is empty, so RefreshTexts can
    // bring it back.
    setItemData(count() - 1, name, ColorNameRole);
}

// With nothing chosen the result is 0, the same value as Black.
TColor TFlatColorComboBox::Color() const { return currentIndex() < 0 ? 0 : currentData().value<TColor>(); }

// An unlisted colour is appended once and then found by its data: the first one lands at index 16,
// after the sixteen standard colours, and setting it again reuses that entry. Each different
// unlisted colour adds an entry of its own.
void TFlatColorComboBox::SetColor(TColor color)
{
    int index = findData(QVariant(color));
    if (index < 0) {
        AddColor(color, QStringLiteral("Custom"));
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void TFlatColorComboBox::SetShowNames(bool show)
{
    showNames_ = show;
    RefreshTexts();
}

void TFlatColorComboBox::RefreshTexts()
{
    for (int i = 0; i < count(); ++i)
        setItemText(i, showNames_ ? itemData(i, ColorNameRole).toString() : QString());
}

TFlatCheckBox::TFlatCheckBox(QWidget* parent, const QString& caption) : TControlEvents(caption, parent)
{
    // toggled also follows a change made by code, so setChecked raises OnClick when it changes the
    // state.
    connect(this, &QCheckBox::toggled, this, [this] { RaiseGuarded(OnClick); });
}

TFlatRadioButton::TFlatRadioButton(QWidget* parent, const QString& caption) : TControlEvents(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        // Moving the choice from one button to another toggles both; only the newly checked one
        // raises OnClick.
        if (checked)
            RaiseGuarded(OnClick);
    });
}

TFlatGroupBox::TFlatGroupBox(QWidget* parent, const QString& caption) : QGroupBox(caption, parent)
{
    UseStyleSheet(*this, GroupSheet);
}

void TFlatGroupBox::showEvent(QShowEvent* event)
{
    // The colours are taken at each show, as the parent or its palette may have changed since the
    // box was made.
    FollowParentText();
    QGroupBox::showEvent(event);
}

// The panels inside a group are light ones (the flat look's), and keep their dark texts.
void TFlatGroupBox::FollowParentText()
{
    if (parentWidget() == nullptr)
        return;
    const QPalette& outer = parentWidget()->palette();
    const QColor text = outer.color(QPalette::WindowText);
    // Setting a sheet polishes everything inside the box again, so an unchanged text colour ends
    // here.
    if (text == followedText_)
        return;
    followedText_ = text;
    // The navy title reads on a light background only: on a dark one it takes the sky blue.
    const QString title =
        IsDarkColor(outer.color(QPalette::Window)) ? QStringLiteral("QGroupBox::title { color: #8fb7cf; }") : QString();
    // The arg call fills only the last literal, which holds %1 and %2. The panel rules name two
    // types and so outrank the plain label rules, while the :disabled rules outrank both.
    setStyleSheet(
        QString::fromLatin1(GroupSheet) + title
        + QStringLiteral("QGroupBox, QLabel, QCheckBox, QRadioButton { color: %1; }"
                         "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %2; }"
                         "TFlatPanel QLabel, TFlatPanel QCheckBox, TFlatPanel QRadioButton { color: #1c1c1c; }")
              .arg(text.name(), outer.color(QPalette::Disabled, QPalette::WindowText).name()));
}

TFlatPanel::TFlatPanel(QWidget* parent, const QString& caption) : QFrame(parent), caption_(caption)
{
    // paintEvent draws the border itself, so QFrame must not add one.
    setFrameShape(QFrame::NoFrame);
    FollowColor();
}

void TFlatPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TFlatPanel::SetColor(TColor color)
{
    color_ = color;
    // The palette serves the widgets on the panel; the panel's own painting reads color_ directly
    // and needs the update.
    FollowColor();
    update();
}

// The texts on the panel follow the colour it paints.
void TFlatPanel::FollowColor() { SetBackground(*this, QPalette::Window, color_); }

void TFlatPanel::SetFontColor(TColor color)
{
    fontColor_ = color;
    update();
}

void TFlatPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(color_));
    painter.setPen(QColor(169, 164, 154));
    // One pixel smaller each way, so that the right and bottom lines fall inside the panel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!caption_.isEmpty()) {
        painter.setPen(ColorToQColor(fontColor_));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
    }
    QFrame::paintEvent(event);
}

void TFlatPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Releasing the button outside the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        RunGuarded(this, [this] { OnClick(this); });
}

TFlatMemo::TFlatMemo(QWidget* parent) : TControlEvents(parent)
{
    UseStyleSheet(*this, EditSheet);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { RaiseGuarded(OnChange); });
}

QStringList TFlatMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would give one empty line rather than none. Text ending in a line
    // break does give a last empty line: "a\n" becomes "a" and "".
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// No break is added after the last line, so "a" and "b" come back from Lines as the same two. A
// single empty line comes back as no lines.
void TFlatMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

void TFlatMemo::SetColor(TColor color) { SetBackground(*this, QPalette::Base, color); }

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setStyleSheet("QProgressBar { border: 1px solid #a9a49a; background: #efe9e0; }"
                  "QProgressBar::chunk { background: #336699; }");
}

// QProgressBar ignores values above its maximum, so without the cap a bar at 95 of 100 with a step
// of 10 would stay at 95 and never fill.
void TFlatProgressBar::StepIt() { setValue(qMin(maximum(), value() + step_)); }

// The tooltip palette belongs to the whole application, so the former one is saved for the
// destructor to restore. Of two hints alive together, the last to apply its colours wins.
TFlatHint::TFlatHint(QObject* parent) : QObject(parent), saved_(QToolTip::palette()) { Apply(); }

TFlatHint::~TFlatHint() { QToolTip::setPalette(saved_); }

void TFlatHint::SetColor(TColor color)
{
    color_ = color;
    Apply();
}

void TFlatHint::SetFontColor(TColor color)
{
    fontColor_ = color;
    Apply();
}

void TFlatHint::Apply() const
{
    // Starts from the saved palette, so the roles not set here keep their former colours.
    QPalette palette = saved_;
    palette.setColor(QPalette::ToolTipBase, ColorToQColor(color_));
    palette.setColor(QPalette::ToolTipText, ColorToQColor(fontColor_));
    QToolTip::setPalette(palette);
}
