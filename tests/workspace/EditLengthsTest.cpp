// Text typed into an edit stops at the size of the column it is stored in, or at the
// form's own smaller limit: nothing on screen is cut without a word when it is saved.
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ColumnSize.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Pages.h"
#include "tests/support/RealBoxes.h"
#include "tests/workspace/WindowTour.h"
#include "workspace/dialogs/TLibraries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

// The edit itself, or the one inside an editable combo box.
QLineEdit* EditNamed(QWidget& root, const char* name)
{
    QWidget* const widget = root.findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

class EditLengthsTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        WindowTour::StoreSamplePrescription();
        ShowWindow();
    }
};

}  // namespace

TEST_F(EditLengthsTest, TypingPastTheColumnsSizeStopsAtIt)
{
    struct Case {
        const char* stop;  // the page or dialog of the window tour
        const char* edit;
        const char* table;
        const char* column;
        int formLimit;   // 0: the column's size alone
        char key = 'w';  // what the edit's key filter lets through
    };
    // clang-format off
    const Case cases[] = {
        {"subject-data",  "pFlatEditSubjectName",      "Avaliados",      "Nome",         50},
        {"subject-data",  "pFlatEditSubjectID",        "Avaliados",      "Matricula",    0},
        {"subject-data",  "pFlatEditAddress",          "Avaliados",      "Endereco",     50},
        {"subject-data",  "pFlatEditCity",             "Avaliados",      "Cidade",       0},
        {"subject-data",  "pFlatEditState",            "Avaliados",      "Estado",       0},
        {"subject-data",  "pFlatEditZIP",              "Avaliados",      "CEP",          0, '7'},
        {"subject-data",  "pFlatEditSubjectPhone",     "Avaliados",      "FoneTrab",     12, '7'},
        {"subject-data",  "pFlatEditHomePhone",        "Avaliados",      "FoneResi",     12, '7'},
        {"assessment",    "pFlatComboBoxOperator",     "PRESCRIPTIONS",  "OPERATORNAME", 0},
        {"assessment",    "pFlatComboBoxGoal",         "PHYSICALASSESS", "GOAL",         0},
        {"config-user",   "pFlatEditUserServiceName",  "Usuario",        "Nome",         0},
        {"config-user",   "pFlatEditUserAddress",      "Usuario",        "Endereco",     0},
        {"config-user",   "pFlatEditUserPhoneNumber",  "Usuario",        "Telefone",     0},
        {"operator",      "pFlatEditOperatorID",       "Responsaveis",   "MATRICULA",    0},
        {"operator",      "pFlatEditOperatorName",     "Responsaveis",   "Nome",         50},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        const int size = ColumnSize(c.table, c.column);
        ASSERT_GT(size, 0) << c.table << "." << c.column;
        const int limit = c.formLimit > 0 ? std::min(c.formLimit, size) : size;
        std::unique_ptr<QDialog> dialog;
        QWidget* root = window.get();
        for (const WindowTour::TPageStop& page : WindowTour::PageStops())
            if (page.name == QLatin1String(c.stop))
                page.show(*window);
        for (const WindowTour::TDialogStop& stop : WindowTour::DialogStops())
            if (stop.name == QLatin1String(c.stop)) {
                dialog = stop.make(*window);
                dialog->show();
                root = dialog.get();
            }
        QLineEdit* const edit = EditNamed(*root, c.edit);
        ASSERT_NE(nullptr, edit);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString(limit + 5, QLatin1Char(c.key)));
        EXPECT_EQ(QString(limit, QLatin1Char(c.key)), edit->text());
    }
}

// The goal typed into the library's input box, a real one, is the goal stored.
TEST_F(EditLengthsTest, ANewGoalStopsAtTheColumnsSize)
{
    const int size = ColumnSize("GOALS", "GOAL");
    TpFrmLibraries library;
    library.pNotebook->SetPageIndex(lpGoals);
    library.show();
    QString typed;
    {
        const RealBoxes boxes([&](QWidget& box) {
            if (auto* edit = box.findChild<QLineEdit*>()) {
                QTest::keyClicks(edit, QString(size + 5, QLatin1Char('g')));
                typed = edit->text();
            }
            return Qt::Key_Return;
        });
        QTest::mouseClick(library.pFlatButtonNew, Qt::LeftButton);
    }
    EXPECT_EQ(QString(size, QLatin1Char('g')), typed);
    EXPECT_EQ(QStringList{typed}, Rows("SELECT GOAL FROM GOALS WHERE GOAL LIKE 'ggg%'"));
}
