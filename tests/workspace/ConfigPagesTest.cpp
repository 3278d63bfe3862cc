/*
 * Works the configuration page with its user, training zones and system tabs through menu
 * commands, keys and clicks, and checks what each step stores. User data live in the table
 * Usuario, while zones, language and report colors live in the registry. Inputs on the zones and
 * system tabs change the configuration in memory first; OK writes it, Cancel brings the stored
 * values back, and leaving a changed tab asks which of the two is wanted. Stored() reads the
 * registry afresh while Config() is the object the page works on, so comparing them shows whether
 * a change was saved. The last test posts the import messages to the main window.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "tests/model/RegistryStore.h"
#include "tests/support/QtPrinters.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/SystemConfig.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

const QString Title = QStringLiteral("Vymex Rorurododozor");
constexpr int Question = MB_YESNO | MB_ICONQUESTION;
const QString UserQuestion = QStringLiteral("The User Config was changed.\nSave changes?");
const QString ZonesQuestion = QStringLiteral("The Training Zones was changed.\nSave changes?");
const QString SystemQuestion = QStringLiteral("The System Config was changed.\nSave changes?");
// Page indexes of the configuration tabs, used for the tab bar as well as for the page control, so
// they must follow the order of the pages.
constexpr int UserTab = 0;
constexpr int ZonesTab = 1;
constexpr int SystemTab = 2;

class ConfigPagesTest : public WorkspaceFixture {
protected:
    // The registry entries go before the window is built, so each test meets the default settings,
    // such as a first zone from 85 to 95 percent, and not what an earlier run saved. TearDown()
    // removes them again after the fixture is done.
    void SetUp() override
    {
        RegistryStore::Remove();
        WorkspaceFixture::SetUp();
        ShowWindow();
    }

    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        RegistryStore::Remove();
    }

    // A scripted dialog leaves another window active; the user works in the main window.
    static void Activate(QWidget* control)
    {
        // Pending activation changes are handled first; if the window is then active and something
        // has the focus, nothing needs doing.
        QApplication::processEvents();
        if (QApplication::focusWidget() != nullptr && control->window()->isActiveWindow())
            return;
        // Qt ignores a request to activate the window it already takes for active, so the active
        // window is cleared first to make the second call count.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(control->window());
    }

    // A configuration command as the user picks it from the "&Config" menu.
    static void Choose(TMenuItem* command)
    {
        Activate(pMainFormPeriodization);
        // Sent by hand because the menu is not really opened; whatever the window does as the menu
        // opens thus runs before the command.
        emit pMainFormPeriodization->Config1->SubMenu()->aboutToShow();
        // The trigger is queued and then delivered by processEvents(), so the command runs from
        // the event loop as a menu choice does.
        QMetaObject::invokeMethod(command->Action(), "trigger", Qt::QueuedConnection);
        QApplication::processEvents();
    }

    // Typing into a control leaves it only when the focus moves on (to the next control).
    template <class Edit>
    static void Type(Edit* edit, const QString& text)
    {
        // Delete on the selected text empties the control before typing, so an empty text leaves
        // it empty. The focus stays in the control; a test that needs the value stored goes on to
        // Leave() or to another control.
        Activate(edit);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    static void Leave(QWidget* control)
    {
        // Tab leaves a control only if it has the focus, so both sides are checked. A failed
        // ASSERT here ends this helper, not the test that called it.
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Tab);
        ASSERT_FALSE(control->hasFocus());
    }

    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

    void ClickTab(int index) const
    {
        // Goes through the tab bar, so the page may first ask about unsaved changes, as it does
        // for a user.
        QTabBar* tabs = window->pvgPageControlConfig->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    // The user's choice in a drop-down list, by keyboard.
    static void Pick(TFlatComboBox* list, int index)
    {
        // Home goes to the first item and each Down moves one on, so the index counts from 0:
        // picking 4 in the list of zone numbers means five zones. The zone reference constants are
        // passed as indexes too, so the list has to keep their order.
        Activate(list);
        list->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }

    static DialogScript::DialogAnswer ChooseColor(TColor color)
    {
        // The color is captured by value because the answer runs later, when the dialog opens. The
        // cast to a reference throws if some other dialog came up instead.
        return [color](QDialog& shown) {
            dynamic_cast<QColorDialog&>(shown).setCurrentColor(ColorToQColor(color));
            return mrOk;
        };
    }

    // Lets posted messages run until the script's boxes came, or for the time given.
    static void LetArrive(const DialogScript& script, int milliseconds)
    {
        // With a limit of 1000 ms or more the loop ends as soon as no announced box is pending.
        // Below that it runs for the full time, since only waiting can show that nothing comes:
        // 300 lasts 300 ms, while 5000 ends once the box was answered.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds && (script.Pending() > 0 || milliseconds < 1000))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static QStringList UserRows() { return Rows("SELECT Nome, Endereco, Telefone FROM Usuario"); }

    static QByteArray StoredLogo()
    {
        // Reads the picture with a query of its own, so the result does not depend on what the
        // page's query has loaded.
        auto query = Statement({"SELECT Logotipo FROM Usuario"});
        query->Open();
        return query->FieldByName("Logotipo")->AsBlob();
    }

    // What the registry holds now, read as the next start would.
    static std::unique_ptr<TSystemConfig> Stored() { return std::make_unique<TSystemConfig>(); }

    static TSystemConfig& Config() { return *pSystem->Config; }

    // What the page shows for a zone, in the same layout as ZoneOf() gives for a configuration:
    // color, low percentage and reference, high percentage and reference. Texts from both can so
    // be compared directly. Zones count from 0, and blanks around the percentages are cut off.
    QString ZonePage(int zone) const
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(window->pFlatPanelColorZone[zone]->Color())
            .arg(window->pFlatEditZoneLow[zone]->Text().trimmed())
            .arg(window->pFlatComboBoxZoneRefLow[zone]->Text())
            .arg(window->pFlatEditZoneHigh[zone]->Text().trimmed())
            .arg(window->pFlatComboBoxZoneRefHigh[zone]->Text());
    }

    static QString ZoneOf(const TSystemConfig& config, int zone)
    {
        const TTrainingZone& z = *config.Zones[zone];
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(z.GetColor())
            .arg(z.GetInitialPerc())
            .arg(ZoneReferenceText(z.GetInitialRef()))
            .arg(z.GetFinalPerc())
            .arg(ZoneReferenceText(z.GetFinalRef()));
    }

    // Lists the font color and the heading's text color, then the bar color and the heading's
    // background. The heading is a preview of both choices, so the first two and the last two
    // values are expected to be equal.
    QString Previews() const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(window->pPanelFontColor->Color())
            .arg(window->pPanelHeading->FontColor())
            .arg(window->pPanelBarColor->Color())
            .arg(window->pPanelHeading->Color());
    }

    // Writes a real BMP file of one color into the test's home folder and returns its full path,
    // so the picture dialog has something to choose.
    static QString WrittenBitmap(const QString& name, const QColor& color)
    {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(TestEnvironment::Home()).filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
};

}  // namespace

// Covers the first use, when the table has no row yet, and a row that exists. OK without a change
// must not write, which also shows in the query staying open.
TEST_F(ConfigPagesTest, TheUserRowIsShownAndStoredByOkOnlyWhenChanged)
{
    struct Case {
        const char* name;
        QStringList before;
        QString typedPhone;  // empty: nothing typed
        bool ok;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"first use inserts the row", {}, "555", true, {"||555"}},
        {"ok stores the change", {"Lab|Rua 1|555"}, "777", true, {"Lab|Rua 1|777"}},
        {"cancel drops the change", {"Lab|Rua 1|555"}, "777", false, {"Lab|Rua 1|555"}},
        {"ok without a change stores nothing", {"Lab|Rua 1|555"}, "", true, {"Lab|Rua 1|555"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM Usuario");
        if (!c.before.isEmpty())
            Exec("INSERT INTO Usuario (Nome, Endereco, Telefone) VALUES ('Lab', 'Rua 1', '555')");
        // Empties the fields, so the texts found after the command can only come from the table
        // and not from the case before.
        for (TFlatEdit* edit :
             {window->pFlatEditUserServiceName, window->pFlatEditUserAddress, window->pFlatEditUserPhoneNumber})
            edit->SetText(QString());
        window->SetFormState(stStartPage);
        DialogScript noBoxes;

        Choose(window->ConfigurationUser);
        EXPECT_EQ(stConfiguration, window->FormState);
        EXPECT_TRUE(window->pFlatEditUserServiceName->hasFocus());
        EXPECT_EQ(c.before.isEmpty() ? "" : "Lab", window->pFlatEditUserServiceName->Text());
        EXPECT_EQ(c.before.isEmpty() ? "" : "555", window->pFlatEditUserPhoneNumber->Text());
        if (!c.typedPhone.isEmpty())
            Type(window->pFlatEditUserPhoneNumber, c.typedPhone);
        Click(c.ok ? window->pFlatButtonOkUser : window->pFlatButtonCancelUser);

        EXPECT_EQ(c.after, UserRows());
        EXPECT_FALSE(window->UserDataChanged);
        // Only the last case, OK with nothing typed, leaves the query open; a stored change and a
        // cancel both close it.
        EXPECT_EQ(c.ok && c.typedPhone.isEmpty(), pDataModule->pQueryUser->Active()) << "closed after a change";
        EXPECT_EQ(stStartPage, window->FormState);
    }
}

// The logo does not wait for OK: the row is checked right after the picture dialog closes.
TEST_F(ConfigPagesTest, TheLogoIsStoredAtOnceAndCleared)
{
    const QString picture = WrittenBitmap("logo.bmp", Qt::red);
    const QString notAPicture = QDir(TestEnvironment::Home()).filePath("notes.bmp");
    // Creates an empty file: its name passes the dialog's filter, but there is no image in it to
    // load.
    QFile(notAPicture).open(QIODevice::WriteOnly);
    // The dialog's answer below changes the current folder on purpose; the window must restore it,
    // or relative paths used later would point elsewhere.
    const QString startFolder = QDir::currentPath();
    Choose(window->ConfigurationUser);
    {
        DialogScript script;
        script.ExpectDialog("TOpenPictureDialog", [&](QDialog& shown) {
            EXPECT_EQ((QStringList{"Pictures (*.png *.jpg *.jpeg *.bmp)", "Bitmaps (*.bmp)"}),
                      dynamic_cast<QFileDialog&>(shown).nameFilters());
            EXPECT_EQ(QDir::homePath(), dynamic_cast<QFileDialog&>(shown).directory().absolutePath())
                << "the user's pictures folder, or home without one";
            QDir::setCurrent(TestEnvironment::Home());  // as a dialog that browses may do
            dynamic_cast<QFileDialog&>(shown).selectFile(picture);
            return mrOk;
        });
        Click(window->pFlatButtonChangeLogo);
    }
    EXPECT_EQ(startFolder, QDir::currentPath());
    EXPECT_EQ(QStringList{"||"}, UserRows()) << "the empty table gets a row with only the picture";
    // Compares decoded images instead of bytes, so the test does not depend on the format in which
    // the picture is stored.
    EXPECT_EQ(QImage(picture), QImage::fromData(StoredLogo()));
    EXPECT_FALSE(window->pDBImageLogo->pixmap().isNull());

    {
        DialogScript script;
        // The dialogs are answered in the order given: the first click meets the cancel, the
        // second the file without an image, and only the second is followed by a box.
        script.ExpectDialog("TOpenPictureDialog", [](QDialog&) { return mrCancel; });
        script.ExpectDialog("TOpenPictureDialog", [&](QDialog& shown) {
            dynamic_cast<QFileDialog&>(shown).selectFile(notAPicture);
            return mrOk;
        });
        script.ExpectBox("Bitmap image is not valid.", Title, MB_OK | MB_ICONSTOP, IDOK);
        Click(window->pFlatButtonChangeLogo);
        Click(window->pFlatButtonChangeLogo);
    }
    EXPECT_EQ(QImage(picture), QImage::fromData(StoredLogo())) << "a cancel or a bad file keeps the logo";

    // The page is closed and opened again, so clearing works on the row as it was loaded. It
    // empties the picture and keeps the row, hence the count of one at the end.
    Click(window->pFlatButtonCancelUser);
    Choose(window->ConfigurationUser);
    Click(window->pFlatButtonClearLogo);
    EXPECT_TRUE(StoredLogo().isEmpty());
    EXPECT_TRUE(window->pDBImageLogo->pixmap().isNull());
    EXPECT_EQ(1, UserRows().size());
}

// With no row there is no logo to clear, and the click must not insert one, unlike choosing a
// picture, which does.
TEST_F(ConfigPagesTest, ClearLogoOnAnEmptyTableDoesNothing)
{
    Choose(window->ConfigurationUser);
    Click(window->pFlatButtonClearLogo);
    EXPECT_TRUE(UserRows().isEmpty());
}

// Tries each tab with both answers: Yes has to store the change, No has to bring the stored values
// back both in memory and on the page.
TEST_F(ConfigPagesTest, LeavingAChangedTabAsksWhetherToSave)
{
    struct Case {
        const char* name;
        int tab;
        std::function<void()> change;
        QString question;
        int answer;
        std::function<void()> check;
    };
    const auto typePhone = [this] {
        Type(window->pFlatEditUserPhoneNumber, "777");
        Leave(window->pFlatEditUserPhoneNumber);
    };
    const auto typeZone = [this] {
        Type(window->pFlatEditZoneLow[0], "80");
        Leave(window->pFlatEditZoneLow[0]);
    };
    // This script ends with the lambda, before the one for the save question is made, so the color
    // dialog and the question are announced separately.
    const auto chooseFontColor = [this] {
        DialogScript script;
        script.ExpectDialog("TColorDialog", ChooseColor(clRed));
        Click(window->FlatSpeedButton1);
    };
    const std::vector<Case> cases = {
        {"user, yes", UserTab, typePhone, UserQuestion, IDYES,
         [this] {
             EXPECT_EQ(QStringList{"Lab|Rua 1|777"}, UserRows());
             EXPECT_FALSE(window->UserDataChanged);
         }},
        {"user, no", UserTab, typePhone, UserQuestion, IDNO,
         [this] {
             EXPECT_EQ(QStringList{"Lab|Rua 1|555"}, UserRows());
             EXPECT_FALSE(window->UserDataChanged);
             DialogScript noBoxes;
             ClickTab(UserTab);
             EXPECT_EQ("555", window->pFlatEditUserPhoneNumber->Text()) << "the next visit shows the stored row";
         }},
        {"zones, yes", ZonesTab, typeZone, ZonesQuestion, IDYES,
         [] {
             EXPECT_EQ(80, Stored()->Zones[0]->GetInitialPerc());
             EXPECT_FALSE(Config().Modified);
         }},
        {"zones, no", ZonesTab, typeZone, ZonesQuestion, IDNO,
         [this] {
             // The case before this one stored 80; finding 85 also proves that the reset at the
             // start of each case works.
             EXPECT_EQ(85, Stored()->Zones[0]->GetInitialPerc());
             EXPECT_EQ(85, Config().Zones[0]->GetInitialPerc());
             EXPECT_EQ("85", window->pFlatEditZoneLow[0]->Text().trimmed()) << "the page shows what is stored";
         }},
        {"system, yes", SystemTab, chooseFontColor, SystemQuestion, IDYES,
         [] { EXPECT_EQ(clRed, Stored()->GetReportFontColor()); }},
        {"system, no", SystemTab, chooseFontColor, SystemQuestion, IDNO,
         [this] {
             EXPECT_EQ(clBlack, Config().GetReportFontColor());
             EXPECT_EQ(clBlack, window->pPanelFontColor->Color());
         }},
    };
    Exec("INSERT INTO Usuario (Nome, Endereco, Telefone) VALUES ('Lab', 'Rua 1', '555')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window goes first, then the query is closed and the registry and the row are
        // reset, and only then is a new window built, so that it loads the starting values.
        window.reset();
        pDataModule->pQueryUser->Close();
        RegistryStore::Remove();
        Exec("UPDATE Usuario SET Telefone = '555'");
        ShowWindow();
        Choose(window->ConfigurationUser);
        // Goes to the tab directly, since the visit is only preparation; the leaving that is
        // tested uses a click on the tab bar.
        window->pvgPageControlConfig->SetActivePageIndex(c.tab);
        c.change();
        {
            DialogScript script;
            script.ExpectBox(c.question, Title, Question, c.answer);
            // The target only has to differ from the changed tab: the zones tab when leaving the
            // system tab, the system tab otherwise.
            ClickTab(c.tab == SystemTab ? ZonesTab : SystemTab);
            EXPECT_EQ(0, script.Pending());
        }
        EXPECT_NE(c.tab, window->pvgPageControlConfig->ActivePageIndex()) << "the change is never refused";
        c.check();
    }
}

// The clicks leave the user, zones, system and user tabs in turn, so each of the three is left at
// least once without a change.
TEST_F(ConfigPagesTest, LeavingAnUnchangedTabAsksNothing)
{
    Choose(window->ConfigurationUser);
    DialogScript noBoxes;
    for (int tab : {ZonesTab, SystemTab, UserTab, SystemTab})
        ClickTab(tab);
    EXPECT_EQ(SystemTab, window->pvgPageControlConfig->ActivePageIndex());
}

TEST_F(ConfigPagesTest, TheNumberOfZonesShowsThatManyGroupsAndIsSaved)
{
    struct Case {
        int number;
        QString shown;
    };
    // The number goes up to five and down again, so groups must be hidden as well as shown. Each
    // digit stands for one group: for 2 zones the text is "11000".
    const std::vector<Case> cases = {{1, "10000"}, {2, "11000"}, {5, "11111"}, {4, "11110"}, {3, "11100"}};
    Choose(window->ConfigurationTrainingZones);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Pick(window->pFlatComboBoxNumberOfZones, c.number - 1);
        QString shown;
        for (TFlatGroupBox* group : window->pFlatGroupBoxZone)
            shown += group->isVisible() ? '1' : '0';
        EXPECT_EQ(c.shown, shown);
        // The number is in the configuration as soon as it is picked; only the OK further down
        // writes it to the registry.
        EXPECT_EQ(c.number, Config().NumberOfZones);
    }
    Pick(window->pFlatComboBoxNumberOfZones, 1);
    Click(window->pFlatButtonOkZones);
    const auto stored = Stored();
    EXPECT_EQ(2, stored->NumberOfZones);
    EXPECT_EQ(ZoneOf(Config(), 4), ZoneOf(*stored, 4)) << "zones beyond the number stay configured";
}

TEST_F(ConfigPagesTest, ZoneInputsAreStoredWhenLeftAndOkOrCancelDecide)
{
    const QString defaultZone2 = "65280 100 VT 110 VT";
    Choose(window->ConfigurationTrainingZones);
    EXPECT_EQ(defaultZone2, ZonePage(1));
    {
        DialogScript script;
        script.ExpectDialog("TColorDialog", ChooseColor(clBlue));
        QTest::mouseClick(window->pFlatPanelColorZone[1], Qt::LeftButton);
    }
    // Moving on to the next control leaves the one before it and so stores its value. Only the
    // last list needs an explicit Leave().
    Type(window->pFlatEditZoneLow[1], "90");
    Pick(window->pFlatComboBoxZoneRefLow[1], zrResting);
    Type(window->pFlatEditZoneHigh[1], "120");
    Pick(window->pFlatComboBoxZoneRefHigh[1], zrMax);
    Leave(window->pFlatComboBoxZoneRefHigh[1]);
    const QString changed = QStringLiteral("%1 90 Resting 120 Max").arg(clBlue);
    EXPECT_EQ(changed, ZoneOf(Config(), 1));
    EXPECT_EQ(changed, ZonePage(1));

    Click(window->pFlatButtonCancelZones);
    EXPECT_EQ(defaultZone2, ZoneOf(Config(), 1));
    EXPECT_EQ(defaultZone2, ZonePage(1)) << "cancel shows the stored zone again";
    EXPECT_EQ(stStartPage, window->FormState);

    // Cancelling the color dialog must not mark the configuration as modified, or leaving the tab
    // would ask a needless question.
    Choose(window->ConfigurationTrainingZones);
    {
        DialogScript script;
        script.ExpectDialog("TColorDialog", [](QDialog&) { return mrCancel; });
        QTest::mouseClick(window->pFlatPanelColorZone[1], Qt::LeftButton);
    }
    EXPECT_FALSE(Config().Modified);
    Type(window->pFlatEditZoneHigh[1], "120");
    Leave(window->pFlatEditZoneHigh[1]);
    Click(window->pFlatButtonOkZones);
    EXPECT_EQ("65280 100 VT 120 VT", ZoneOf(*Stored(), 1));
}

// The page shows the zone as stored again, so that screen and configuration agree.
TEST_F(ConfigPagesTest, AnEmptyPercentageIsReportedAndChangesNothing)
{
    Choose(window->ConfigurationTrainingZones);
    // Set without the focus, so the 70 is on the page but not in the configuration. When the empty
    // high percentage is refused, the low one must return to 85 too, which shows that the whole
    // zone is read back.
    window->pFlatEditZoneLow[0]->SetText("70");
    Type(window->pFlatEditZoneHigh[0], "");
    {
        DialogScript script;
        script.ExpectBox("- It's not a valid integer value.", Title, MB_OK | MB_ICONERROR, IDOK);
        Leave(window->pFlatEditZoneHigh[0]);
    }
    EXPECT_EQ(85, Config().Zones[0]->GetInitialPerc());
    EXPECT_EQ(95, Config().Zones[0]->GetFinalPerc());
    EXPECT_EQ("85", window->pFlatEditZoneLow[0]->Text().trimmed());
    EXPECT_EQ("95", window->pFlatEditZoneHigh[0]->Text().trimmed());
}

// The saved assessment has heart rates but no zones, and opening it does not build them. OK on the
// zones tab must do so for the prescription that is still open.
TEST_F(ConfigPagesTest, OkOnTheZonesRebuildsTheOpenPrescriptionsZones)
{
    AddSubject(1, "Ana");
    AddPrescription(1, 1);
    Exec("INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE, RESTINGHR, VTHR, PEAKHR) "
         "VALUES (1, 1, '2005-06-01', 60, 150, 180)");
    pPrescriptionController->OpenPrescription(1, 1);
    window->SetFormState(stPrescriptionData);
    // Held as a reference over the visit to the configuration page, so the zones have to appear in
    // this same object, not in a copy loaded again.
    const TPhysicalEvaluation& assessment = *pPrescriptionController->CurrentPrescription->GetCurrentEvaluation();
    ASSERT_EQ(0, assessment.Zones.Count());

    Choose(window->ConfigurationTrainingZones);
    Pick(window->pFlatComboBoxNumberOfZones, 4);
    Click(window->pFlatButtonOkZones);
    EXPECT_EQ(5, assessment.Zones.Count());
    EXPECT_EQ(stPrescriptionData, window->FormState) << "back to the page the user came from";
}

// Language and colors show at once on the page, before OK, so Cancel has to undo them on the
// screen as well as in the configuration.
TEST_F(ConfigPagesTest, LanguageAndReportColorsWithDefaultOkAndCancel)
{
    Choose(window->ConfigSystem);
    EXPECT_EQ(SystemTab, window->pvgPageControlConfig->ActivePageIndex());
    EXPECT_EQ(QStringLiteral("0 0 12632256 12632256"), Previews());

    Pick(window->pFlatComboBoxLanguage, 1);
    EXPECT_EQ(1, Config().GetLanguage());
    EXPECT_EQ("Início", window->pStringGridResults->Cells(0, 1));
    {
        DialogScript script;
        script.ExpectDialog("TColorDialog", ChooseColor(clRed));
        script.ExpectDialog("TColorDialog", ChooseColor(clBlue));
        Click(window->FlatSpeedButton1);
        Click(window->FlatSpeedButton2);
    }
    EXPECT_EQ(QStringLiteral("%1 %1 %2 %2").arg(clRed).arg(clBlue), Previews());

    Click(window->pFlatButtonCancelSystem);
    EXPECT_EQ(0, Config().GetLanguage());
    EXPECT_EQ(0, window->pFlatComboBoxLanguage->ItemIndex());
    EXPECT_EQ("Start", window->pStringGridResults->Cells(0, 1)) << "the texts follow the stored language";
    EXPECT_EQ(QStringLiteral("0 0 12632256 12632256"), Previews());

    struct Case {
        int answer;
        QString previews;
    };
    // Answering No keeps the red and blue just chosen, and OK stores them. The second round
    // therefore starts from those colors, and Yes followed by OK must store the defaults over
    // them.
    for (const Case& c : {Case{IDNO, QStringLiteral("%1 %1 %2 %2").arg(clRed).arg(clBlue)},
                          Case{IDYES, QStringLiteral("0 0 12632256 12632256")}}) {
        SCOPED_TRACE(c.answer);
        Choose(window->ConfigSystem);
        DialogScript script;
        script.ExpectDialog("TColorDialog", ChooseColor(clRed));
        script.ExpectDialog("TColorDialog", ChooseColor(clBlue));
        script.ExpectBox("Are you sure to set the default report colors?", Title, Question, c.answer);
        Click(window->FlatSpeedButton1);
        Click(window->FlatSpeedButton2);
        Click(window->pFlatButtonColorsDefault);
        EXPECT_EQ(c.previews, Previews());
        Click(window->pFlatButtonOkSystem);
        const auto stored = Stored();
        // The two stored colors are laid out like Previews(), font color twice and bar color
        // twice, so one expected text serves for the page and the registry.
        EXPECT_EQ(c.previews,
                  QStringLiteral("%1 %1 %2 %2").arg(stored->GetReportFontColor()).arg(stored->GetReportBarColor()));
    }

    Choose(window->ConfigSystem);
    Pick(window->pFlatComboBoxLanguage, 1);
    Click(window->pFlatButtonOkSystem);
    EXPECT_EQ(1, Stored()->GetLanguage());
}

// An import needs a wParam other than 0 and the start page. With a prescription active or the
// configuration open the message is answered with a box, and with 0 nothing happens on either page
// tried.
TEST_F(ConfigPagesTest, TheImportMessageImportsOnlyOnTheStartPage)
{
    struct Case {
        int state;
        unsigned msg;
        int wParam;
        QString box;  // empty: none
    };
    const QString activePrescription =
        "There are an active exercise prescription.\nPlease close the exercise prescription before exporting data "
        "from Tarsine.";
    // No result file was left in the exchange folder (the program's own), so the import fails.
    const QString importFailed = "Error importing VT Assessment data.\n\nThe result file \""
                               + QCoreApplication::applicationDirPath()
                               + "/Result.qvr\" cannot be read: No such file or directory.";
    const std::vector<Case> cases = {
        {stStartPage, WM_ASSESSMENTRESULT, 0, ""},
        {stPrescriptionData, WM_ASSESSMENTRESULT, 0, ""},
        {stPrescriptionData, WM_ASSESSMENTRESULT, 1, activePrescription},
        {stConfiguration, WM_ASSESSMENTRESULT2, 1, activePrescription},
        {stStartPage, WM_ASSESSMENTRESULT, 1, importFailed},
        {stStartPage, WM_ASSESSMENTRESULT2, 1, importFailed},
    };
    // The window is looked up by class name and caption, as another program would find it, so both
    // constants are part of what the sender relies on.
    const TWindowHandle handle =
        FindWindow(TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption);
    ASSERT_TRUE(handle.IsValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.state).arg(c.msg, 0, 16).arg(c.wParam).toStdString());
        window->SetFormState(c.state);
        DialogScript script;
        if (!c.box.isEmpty())
            script.ExpectBox(c.box, "Error", MB_OK | MB_ICONERROR, IDOK);
        // Posting returns before the message is handled, so the script must already be in place
        // and the event loop has to run before the checks.
        ASSERT_TRUE(PostMessage(handle, c.msg, c.wParam, 0));
        LetArrive(script, c.box.isEmpty() ? 300 : 5000);
        // Whether the message was ignored, refused or led to a failed import, the user stays on
        // the same page.
        EXPECT_EQ(c.state, window->FormState);
        EXPECT_EQ(0, script.Pending());
    }
}
