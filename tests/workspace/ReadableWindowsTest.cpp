// What a user reads: every page and dialog, walked widget by widget in both languages at
// the window's default size. No caption is wider than the control that shows it, and in
// Portuguese no text is left in English.
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/dictionary/Dictionary.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/YearPlanner.h"
#include "tests/workspace/WindowTour.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>

#include <map>

namespace {

// One text on screen: where it is, and, for a caption, the width it needs and the width
// its control gives it (both 0 for texts that are not laid out in a control: tooltips,
// window titles, menu items).
struct TShownText {
    // The path of the widget, a '#' and the slot within it. It holds no shown text, so it serves
    // as the key that pairs a text with its counterpart in the other language.
    QString where;
    QString text;    // as shown: without the mnemonic marks
    QString source;  // as the control holds it
    // For a label with word wrap both figures are heights, since its text may take as many lines
    // as fit.
    double needed = 0;
    double room = 0;
};

// An ampersand not followed by another is dropped, so "&Yes" gives "Yes". In "A && B" the second
// one is dropped and "A & B" is left; the replacement after that shortens longer runs, and "&&&&"
// ends as "&&".
QString Plain(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    return text.remove(mnemonic).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The same widget in the same place whichever language: named by object names, or by
// class and position among its siblings where it has no name.
QString PathOf(const QWidget& widget, const QWidget& root)
{
    // The climb ends with the root itself, whose parent may be null. Parts are put in front, so
    // the path reads from the root down.
    QStringList parts;
    for (const QObject* object = &widget; object != nullptr && object != root.parentWidget();
         object = object->parent()) {
        // An unnamed object becomes its class and its index, such as QLabel[2]. The index counts
        // all children of the parent, layouts and other objects included, so the path matches
        // between languages only if the children are created in the same order.
        QString part = object->objectName();
        if (part.isEmpty() && object->parent() != nullptr)
            part = QStringLiteral("%1[%2]")
                       .arg(QString::fromLatin1(object->metaObject()->className()))
                       .arg(object->parent()->children().indexOf(const_cast<QObject*>(object)));
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// The constructor does the entire walk, so the root must already be shown and laid out. The
// collected texts are plain values and may be copied out and kept after the dialog is gone.
class TextWalk {
public:
    explicit TextWalk(QWidget& root) : root_(root)
    {
        // A frameless window has no title bar, so its title is not something the user reads.
        if (!root.windowFlags().testFlag(Qt::FramelessWindowHint))
            Visit(root, QStringLiteral("title"), root.windowTitle());
        // The root comes first, since findChildren returns only what is below it. A widget counts
        // as visible only if its parents are visible too, which leaves out pages that are not in
        // front. Names beginning with qt_ belong to Qt's own inner widgets.
        for (QWidget* widget : QList<QWidget*>{&root} + root.findChildren<QWidget*>())
            if (widget->isVisible() && !widget->objectName().startsWith(QStringLiteral("qt_")))
                Walk(*widget);
    }

    const QList<TShownText>& Texts() const { return texts_; }

private:
    void Add(const QWidget& widget, const QString& slot, const QString& text, double needed = 0, double room = 0)
    {
        // Blank texts are left out. The text is stored both without its marks, for comparing and
        // reporting, and as held, for looking it up in the dictionary.
        if (!text.trimmed().isEmpty())
            texts_.append({PathOf(widget, root_) + QLatin1Char('#') + slot, Plain(text), text, needed, room});
    }

    // With needed and room both left at 0, such a text can never be reported as cut.
    void Visit(const QWidget& widget, const QString& slot, const QString& text) { Add(widget, slot, text); }

    static double Advance(const QWidget& widget, const QString& text)
    {
        // The width is that of a single line in the widget's own font, without the mnemonic marks,
        // which take no room on screen.
        return QFontMetricsF(widget.font()).horizontalAdvance(Plain(text));
    }

    void Walk(QWidget& widget)
    {
        // The hint is read for every kind of widget. After it the first matching class decides how
        // the widget is read, and the Caption property is asked for only when none of the classes
        // matched. The numbers added to the widths are allowances for margins: a tab text 60 wide
        // needs 68.
        Visit(widget, QStringLiteral("hint"), widget.toolTip());
        if (auto* label = qobject_cast<QLabel*>(&widget))
            WalkLabel(*label);
        else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
            WalkButton(*button);
        else if (auto* group = qobject_cast<QGroupBox*>(&widget))
            Add(widget, QStringLiteral("title"), group->title(), Advance(widget, group->title()) + 16, group->width());
        else if (auto* tabs = qobject_cast<QTabBar*>(&widget))
            for (int i = 0; i < tabs->count(); ++i)
                Add(widget, QStringLiteral("tab%1").arg(i), tabs->tabText(i), Advance(widget, tabs->tabText(i)) + 8,
                    tabs->tabRect(i).width());
        else if (auto* combo = qobject_cast<QComboBox*>(&widget))
            WalkCombo(*combo);
        else if (auto* header = qobject_cast<QHeaderView*>(&widget))
            WalkHeader(*header);
        else if (auto* grid = qobject_cast<TStringGrid*>(&widget))
            WalkTitleCells(*grid);
        else if (auto* menuBar = qobject_cast<QMenuBar*>(&widget))
            WalkMenus(*menuBar);
        else if (auto* planner = qobject_cast<TYearPlanner*>(&widget))
            WalkPlanner(*planner);
        else if (const QVariant caption = widget.property("Caption"); caption.isValid())
            Add(widget, QStringLiteral("caption"), caption.toString(), Advance(widget, caption.toString()) + 2,
                widget.width());
    }

    void WalkLabel(const QLabel& label)
    {
        // A wrapped text is too long when its lines are higher than the label, so the height at
        // the present width is compared. On a single line the label's preferred width is compared
        // with the one it has.
        if (label.wordWrap())
            Add(label, QStringLiteral("text"), label.text(), label.heightForWidth(label.contentsRect().width()),
                label.contentsRect().height());
        else
            Add(label, QStringLiteral("text"), label.text(), label.sizeHint().width(), label.width());
    }

    void WalkButton(const QAbstractButton& button)
    {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        // A plain button offers its entire contents rectangle. For check boxes, radio buttons and
        // push buttons the style is asked instead, because the indicator or the frame takes part
        // of the width.
        QRect room = button.contentsRect();
        if (qobject_cast<const QCheckBox*>(&button) != nullptr)
            room = button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
        else if (qobject_cast<const QRadioButton*>(&button) != nullptr)
            room = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
        else if (qobject_cast<const QPushButton*>(&button) != nullptr)
            room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
        Add(button, QStringLiteral("text"), button.text(), Advance(button, button.text()), room.width());
    }

    // Data combos (typed or filled from the libraries) hold no texts of the program.
    void WalkCombo(const QComboBox& combo)
    {
        if (combo.isEditable())
            return;
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = false;
        // Only the field that shows the choice counts, without the arrow beside it.
        const double room =
            combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
        // Each item is measured, not just the current one, since the user may choose any of them.
        // Items are keyed by their index, so a list must keep its order in both languages.
        for (int i = 0; i < combo.count(); ++i)
            Add(combo, QStringLiteral("item%1").arg(i), combo.itemText(i), Advance(combo, combo.itemText(i)), room);
    }

    void WalkHeader(const QHeaderView& header)
    {
        // Only the titles above the columns are read.
        if (header.orientation() != Qt::Horizontal || header.model() == nullptr)
            return;
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section))
                continue;
            const QString text = header.model()->headerData(section, Qt::Horizontal).toString();
            // A section may run past the edge of the header. With a header 200 wide and a section
            // 80 wide that starts at 150, only 50 are seen, and 50 is the room that counts.
            const int shown = header.width() - header.sectionViewportPosition(section);
            Add(header, QStringLiteral("section%1").arg(section), text, Advance(header, text) + 8,
                std::min(header.sectionSize(section), shown));
        }
    }

    void WalkTitleCells(const TStringGrid& grid)
    {
        // Only cells in the fixed rows and columns are read, as they hold the titles; the others
        // hold data. As in a header, a column cut off by the edge of the view has just its visible
        // part as room.
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int column = 0; column < grid.ColCount(); ++column)
                if (row < grid.FixedRows() || column < grid.FixedCols())
                    Add(grid, QStringLiteral("cell%1,%2").arg(column).arg(row), grid.Cells(column, row),
                        Advance(grid, grid.Cells(column, row)) + 6,
                        std::min(grid.columnWidth(column),
                                 grid.viewport()->width() - grid.columnViewportPosition(column)));
    }

    void WalkMenus(const QMenuBar& menuBar)
    {
        for (const QMenu* menu : menuBar.findChildren<QMenu*>()) {
            // The menus are closed during the walk, so the widget itself would count as hidden.
            // Its action tells whether the menu is offered in the bar.
            if (!menu->menuAction()->isVisible())
                continue;
            Visit(menuBar, menu->objectName(), menu->title());
            for (const QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    Visit(menuBar, menu->objectName() + QLatin1Char('/') + action->objectName(), action->text());
        }
    }

    void WalkPlanner(const TYearPlanner& planner)
    {
        int index = 0;
        // The planner paints its texts itself, so there are no child widgets to visit. It reports
        // each text with its own font and box, and its place in that list serves as the key.
        for (const TYearPlannerText& text : planner.Texts())
            Add(planner, QStringLiteral("text%1").arg(index++), text.Text,
                QFontMetricsF(text.Font).horizontalAdvance(text.Text), text.Box.width());
    }

    QWidget& root_;
    QList<TShownText> texts_;
};

using TWalks = std::map<QString, QList<TShownText>>;

// Layouts settle over several rounds of posted events, one level of widgets per round.
void Settle()
{
    // A window whose layouts need more than four rounds would be measured before it has its final
    // sizes.
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
}

class ReadableWindowsTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // The sample is stored before the window is shown, so the pages have contents to walk.
        WindowTour::StoreSamplePrescription();
        ShowWindow();
        // WalkAll expects this very size at each page, so the two must change together.
        window->resize(792, 579);
    }

    // Every page and dialog of the tour, walked in the language.
    TWalks WalkAll(int language)
    {
        // The language is switched before the first stop, and each dialog is made only after that.
        WindowTour::SwitchLanguage(*window, language);
        TWalks walks;
        for (const WindowTour::TPageStop& stop : WindowTour::PageStops()) {
            stop.show(*window);
            Settle();
            // A long text can raise the minimum size of a layout and make the window grow. The
            // caption would then fit, but only in a window larger than the default, so growth is a
            // failure of its own.
            EXPECT_EQ(QSize(792, 579), window->size())
                << "page " << stop.name.toStdString() << " in language " << language << " needs a larger window";
            // The texts are copied into the map before the temporary walk ends. Stops are keyed by
            // name, so two stops of one name would leave only the later walk.
            walks[stop.name] = TextWalk(*window).Texts();
        }
        for (const WindowTour::TDialogStop& stop : WindowTour::DialogStops()) {
            const std::unique_ptr<QDialog> dialog = stop.make(*window);
            // The size is taken before the dialog is shown, because showing it may enlarge it to
            // what its layout asks for.
            const QSize designed = dialog->size();
            // The dialog is shown without waiting for an answer, so the walk can go on while it is
            // open.
            dialog->show();
            Settle();
            EXPECT_EQ(designed, dialog->size())
                << stop.name.toStdString() << " in language " << language << " grew to fit its texts";
            walks[stop.name] = TextWalk(*dialog).Texts();
            dialog->close();
        }
        return walks;
    }
};

QString Describe(const QString& stop, const TShownText& text)
{
    return QStringLiteral("%1: %2 \"%3\"").arg(stop, text.where, text.text);
}

void ExpectEveryCaptionFits(const TWalks& walks)
{
    QStringList cut;
    for (const auto& [stop, texts] : walks)
        for (const TShownText& text : texts)
            if (text.needed > text.room + 0.5)
                cut << Describe(stop, text) + QStringLiteral(" needs %1, has %2").arg(text.needed).arg(text.room);
    EXPECT_EQ("", cut.join('\n').toStdString());
}

}  // namespace

TEST_F(ReadableWindowsTest, EveryCaptionFitsItsControlInBothLanguages)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Portuguese");
        ExpectEveryCaptionFits(WalkAll(language));
    }
}

// A text that reads the same in both languages is left in English, unless the dictionary
// says that Portuguese writes it the same way ("Ok", "bpm"); a single letter (the planner's
// "S" for Saturday) belongs to neither.
TEST_F(ReadableWindowsTest, NoTextStaysInEnglishInPortuguese)
{
    // Two unaccented letters anywhere in the text are enough: "bpm" is compared, while "S" or
    // "1/2" is not.
    static const QRegularExpression twoLetters(QStringLiteral("[A-Za-z].*[A-Za-z]"));
    const TWalks english = WalkAll(0);
    // Portuguese is walked last, so the dictionary is still in that language when Translate is
    // asked below.
    const TWalks portuguese = WalkAll(1);
    const TDictionary& dictionary = *pDataModule->pDictionary;
    QStringList untranslated;
    int compared = 0;
    for (const auto& [stop, texts] : portuguese) {
        // The English texts of the same stop are indexed by place, so a text is compared with what
        // the same widget showed in English.
        std::map<QString, QString> before;
        for (const TShownText& text : english.at(stop))
            before[text.where] = text.text;
        for (const TShownText& text : texts) {
            // The template bars show the names of the library's intervals, which are data.
            const auto found = before.find(text.where);
            // A text with no counterpart at the same place cannot be compared and is passed over.
            // The count taken after this line shows how many pairs were really checked.
            if (found == before.end() || text.where.contains(QStringLiteral("/pPanelName")))
                continue;
            ++compared;
            // The dictionary is asked with the text as the control holds it, mnemonic marks
            // included. Equal texts are accepted only if there is an entry and its translation is
            // the same text.
            const bool sameOnPurpose =
                dictionary.HasEntry(text.source) && dictionary.Translate(text.source) == text.source;
            if (found->second == text.text && text.text.contains(twoLetters) && !sameOnPurpose)
                untranslated << Describe(stop, text);
        }
    }
    // If the places stopped matching between the languages, almost nothing would be compared and
    // the list would be empty. This minimum makes that a failure.
    EXPECT_GT(compared, 500);
    EXPECT_EQ("", untranslated.join('\n').toStdString());
}

TEST_F(ReadableWindowsTest, BoxButtonsSpeakTheUsersLanguage)
{
    // The box is built but never shown; only its buttons are read. They are sorted by text because
    // their order depends on the platform, so the expected strings below are in alphabetical
    // order.
    const auto buttons = [](int flags) {
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox({QStringLiteral("?"), QStringLiteral("?"), flags}, nullptr);
        QStringList texts;
        for (const QAbstractButton* button : box->buttons())
            texts << Plain(button->text());
        texts.sort();
        return texts.join(QLatin1Char('|'));
    };
    // The window is switched to Portuguese first and back to English afterwards, which also shows
    // that the buttons follow a later change.
    WindowTour::SwitchLanguage(*window, 1);
    EXPECT_EQ("Cancelar|Não|Sim", buttons(MB_YESNOCANCEL).toStdString());
    EXPECT_EQ("Não|Sim", buttons(MB_YESNO).toStdString());
    EXPECT_EQ("Cancelar|OK", buttons(MB_OKCANCEL).toStdString());
    WindowTour::SwitchLanguage(*window, 0);
    EXPECT_EQ("Cancel|No|Yes", buttons(MB_YESNOCANCEL).toStdString());
}
