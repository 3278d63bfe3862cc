/*
 * Builds and runs the program's main window: a menu, a side bar with four trees, and a notebook
 * whose pages SetFormState picks. The constructor builds the widgets, binds their handlers,
 * attaches the translator and then calls FormCreate, which makes the system object and two
 * controllers, opens the queries and shows the start page. From there many commands work by
 * changing the state through SetFormState, which keeps FormState and ReturnState. Closing runs
 * through FormClose, which may refuse, and the destructor takes the system object and controllers
 * down.
 */
#include "workspace/mainwindow/Main.h"

#include "model/SystemConfig.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Query.h"
#include "platform/registry/Registry.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmAbout.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/dialogs/FrmSplash.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"
#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"
#include "workspace/support/Artwork.h"
#include "workspace/support/AssessmentResults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>

// Set at the start of the constructor, so code called during the build can already reach the
// window; cleared by the destructor.
TpMainFormPeriodization* pMainFormPeriodization = nullptr;

const QString TpMainFormPeriodization::WindowClassName = QStringLiteral("TpMainFormPeriodization");
const QString TpMainFormPeriodization::WindowCaption = QStringLiteral("Vymex Training Rorurododozor");

namespace {

constexpr QChar Backspace(8);
constexpr QChar CarriageReturn(13);
constexpr QChar Escape(27);

// Limited to ASCII 0 to 9; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar key) { return key >= QLatin1Char('0') && key <= QLatin1Char('9'); }

bool IsAsciiLetter(QChar key)
{
    return (key >= QLatin1Char('A') && key <= QLatin1Char('Z')) || (key >= QLatin1Char('a') && key <= QLatin1Char('z'));
}

// A refused key is turned into the null QChar in the caller's variable; an accepted key is left as
// it was.
void PassOnly(QChar& key, bool passes)
{
    if (!passes)
        key = QChar();
}

// A settings file that could not be read was set aside while the configuration loaded: the
// user learns why the settings are back at their defaults.
void TellOfDamagedSettings()
{
    const std::optional<TRegistry::TDamagedStore> damaged = TRegistry::TakeDamagedStore();
    if (!damaged)
        return;
    // Both values go in through one arg() call, so a path that itself contains "%2" is not filled
    // in a second time.
    QString text = Translate("The settings file \"%1\" could not be read (%2), so the settings were reset to their "
                             "defaults.")
                       .arg(damaged->Path, damaged->Reason);
    if (!damaged->KeptAs.isEmpty())
        text += "\n" + Translate("The damaged file was kept as \"%1\".").arg(damaged->KeptAs);
    Application->MessageBox(text, Translate("Vymex Rorurododozor"), MB_OK | MB_ICONWARNING);
}

bool IsAnnouncement(const TMessage& message)
{
    return message.Msg == WM_ASSESSMENTRESULT || message.Msg == WM_ASSESSMENTRESULT2;
}

// Every announcement names the one result file (LParam is not read), so one waiting to be
// handled stands for any that follow it.
bool SameKind(const TMessage& waiting, const TMessage& later)
{
    // A waiting WM_ASSESSMENTRESULT with WParam 5 covers a later WM_ASSESSMENTRESULT2 with WParam
    // 5, though their Msg differs; one with WParam 6 is kept apart. Other messages are compared by
    // SameMessage.
    if (IsAnnouncement(waiting) && IsAnnouncement(later))
        return waiting.WParam == later.WParam;
    return TMessageWindow::SameMessage(waiting, later);
}

// The locale of each language of the dictionary: English, then (Brazilian) Portuguese.
QLocale LanguageLocale(int language)
{
    // 1 gives Portuguese; 0 and other numbers give English.
    return language == 1 ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                         : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

TpMainFormPeriodization::TpMainFormPeriodization(QWidget* owner) : QMainWindow(owner)
{
    pMainFormPeriodization = this;
    setObjectName(QStringLiteral("pMainFormPeriodization"));
    setWindowTitle(WindowCaption);
    resize(792, 579);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    // The order matters from here on: the side bar's trees take ImageList1, BuildCentre puts the
    // finished side bar into the splitter, and the Bind steps attach handlers to widgets that the
    // Build steps have made.
    ImageList1 = Artwork::ImageList();
    BuildMenu();
    BuildPopupMenus();
    BuildSideBar();
    BuildCentre();
    BindKeyFilters();
    BindWorkoutPage();
    BindSideBar();
    BindPlanner();
    BindCyclePages();
    BindSubjectPages();
    BindPrescriptionHead();
    BindConfigPage();
    pColorDialog = new TColorDialog(this);
    pOpenPictureDialog = new TOpenPictureDialog(this);
    pOpenPictureDialog->SetFilter(
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp)|*.png;*.jpg;*.jpeg;*.bmp|Bitmaps (*.bmp)|*.bmp"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Starts in the user's pictures folder, or in the home folder where that one does not exist.
    pOpenPictureDialog->SetInitialDir(QDir(pictures).exists() ? pictures : QDir::homePath());
    pPrinterDialog = new TPrinterSetupDialog(this);
    FlatHint1 = new TFlatHint(this);
    IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
    // Comes after the Build steps, so the widgets to translate are there.
    IvTranslator1->AddForm(this);
    // A panel's caption is no text of a widget kind the translator knows.
    IvTranslator1->AddProperty(pPanelHeading, "Caption");
    pDataModule->SetSubjectButtons(this);
    // With this as context, Qt drops the connection when the window is destroyed.
    connect(pDataModule->pDictionary.get(), &TDictionary::LanguageChanged, this,
            [this](int language) { ShowLanguage(language); });
    RegisterMessageWindow();
    // Filters the whole application's events, because eventFilter has to see keys sent to the
    // child controls.
    qApp->installEventFilter(this);
    // Set to true near the end of FormCreate, so a FormCreate that raises before then leaves it
    // false.
    Loaded = false;
    // A failed step is reported and the window goes on with what exists.
    try {
        // If this stops half way, the later steps are skipped and a controller may not exist;
        // FormKeyPress and FormClose therefore test the pointers for null.
        FormCreate();
    } catch (const Exception& error) {
        Application->HandleException(this, error);
    }
    RunGuarded(this, [this] { RestoreWindowPlace(); });
}

TpMainFormPeriodization::~TpMainFormPeriodization()
{
    // Goes before FormDestroy, so no key can reach FormKeyPress while the controllers are being
    // deleted.
    qApp->removeEventFilter(this);
    FormDestroy();
    if (pDataModule != nullptr)
        pDataModule->SetSubjectButtons(nullptr);
    // Another window may have taken the global over since; then it is left alone.
    if (pMainFormPeriodization == this)
        pMainFormPeriodization = nullptr;
}

void TpMainFormPeriodization::BuildMenu()
{
    pMainMenu = new TMainMenu(this);
    pMainMenu->setObjectName(QStringLiteral("pMainMenu"));
    setMenuBar(pMainMenu);
    // Shared by the four top-level items, so that opening a menu runs MainMenuClick before one of
    // its commands is chosen.
    const auto mainMenuClick = [this](QObject* sender) { MainMenuClick(sender); };

    Prescription = pMainMenu->Add("Prescription", "&Prescription");
    NewPrescription = Prescription->Add("NewPrescription", "&New");
    OpenPrescription = Prescription->Add("OpenPrescription", "&Open");
    SavePrescription = Prescription->Add("SavePrescription", "&Save");
    ClosePrescription = Prescription->Add("ClosePrescription", "&Close");
    N8 = Prescription->Add("N8", "-");
    ConfigurePrinter = Prescription->Add("ConfigurePrinter", "&Configure Printer");
    PrintMenu = Prescription->Add("PrintMenu", "&Print...");
    N6 = Prescription->Add("N6", "-");
    Exit = Prescription->Add("Exit", "&Exit");

    Rorurododozor = pMainMenu->Add("Rorurododozor", "P&eriodization");
    PeriodizationWorkouts = Rorurododozor->Add("PeriodizationWorkouts", "&Workouts");
    PeriodizationMicrocycles = Rorurododozor->Add("PeriodizationMicrocycles", "&Microcycles");
    PeriodizationMesocycles = Rorurododozor->Add("PeriodizationMesocycles", "&Mesocycles");
    PeriodizationMacrocycles = Rorurododozor->Add("PeriodizationMacrocycles", "&Macrocycles");
    Rorurododozor->SetVisible(false);

    Config1 = pMainMenu->Add("Config1", "&Config");
    ConfigurationTrainingZones = Config1->Add("ConfigurationTrainingZones", "&Training Zones");
    ConfigurationUser = Config1->Add("ConfigurationUser", "&User");
    ConfigSystem = Config1->Add("ConfigSystem", "&System");

    Help1 = pMainMenu->Add("Help1", "&Help");
    About1 = Help1->Add("About1", "&About");

    for (TMenuItem* topLevel : {Prescription, Rorurododozor, Config1, Help1})
        topLevel->OnClick = mainMenuClick;
    NewPrescription->OnClick = [this](QObject* sender) { NewPrescriptionClick(sender); };
    OpenPrescription->OnClick = [this](QObject* sender) { OpenPrescriptionClick(sender); };
    SavePrescription->OnClick = [this](QObject* sender) { SavePrescriptionClick(sender); };
    ClosePrescription->OnClick = [this](QObject* sender) { ClosePrescriptionClick(sender); };
    ConfigurePrinter->OnClick = [this](QObject* sender) { ConfigurePrinterClick(sender); };
    PrintMenu->OnClick = [this](QObject* sender) { PrintMenuClick(sender); };
    Exit->OnClick = [this](QObject* sender) { ExitClick(sender); };
    About1->OnClick = [this](QObject* sender) { About1Click(sender); };
    NewPrescription->SetShortCut(QKeySequence::New);
    SavePrescription->SetShortCut(QKeySequence::Save, true);
    PrintMenu->SetShortCut(QKeySequence::Print);
    Exit->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // the standard key only some desktops define
    About1->SetShortCut(QKeySequence::HelpContents);
}

void TpMainFormPeriodization::BuildPopupMenus()
{
    pPopupMenu = new TPopupMenu(this);
    pPopupMenu->setObjectName(QStringLiteral("pPopupMenu"));
    pPopupMenuItem1 = pPopupMenu->Add("pPopupMenuItem1", "Menu Item");
    pPopupMenuItem2 = pPopupMenu->Add("pPopupMenuItem2", "Menu Item");
    pPopupMenuEditWorkout = new TPopupMenu(this);
    pPopupMenuEditWorkout->setObjectName(QStringLiteral("pPopupMenuEditWorkout"));
    pPopupEditWorkoutMenuItem1 = pPopupMenuEditWorkout->Add("pPopupEditWorkoutMenuItem1", "Menu Item");
    pPopupEditWorkoutMenuItem2 = pPopupMenuEditWorkout->Add("pPopupEditWorkoutMenuItem2", "Menu Item");
}

void TpMainFormPeriodization::BuildSideBar()
{
    pDCOutBar = new TDCOutBar;
    pDCOutBar->setObjectName(QStringLiteral("pDCOutBar"));
    pDCOutBar->setMinimumWidth(135);
    pDCOutBarGroupDefault = pDCOutBar->AddGroup("Start");
    pDCOutBarGroupDefault->setObjectName(QStringLiteral("pDCOutBarGroupDefault"));
    pDCOutBarGroupDefault->SetGradient(RGBColor(143, 183, 207), RGBColor(239, 233, 224));
    pDCOutBarGroupDefault->SetFontColor(clWhite);
    pDCOutBarGroupDefault->ListView()->setIconSize(QSize(32, 32));
    pDCOutBarGroupWorkouts = pDCOutBar->AddGroup("Workouts");
    pDCOutBarGroupWorkouts->setObjectName(QStringLiteral("pDCOutBarGroupWorkouts"));
    pDCOutBarGroupMicrocycles = pDCOutBar->AddGroup("Microcycles");
    pDCOutBarGroupMicrocycles->setObjectName(QStringLiteral("pDCOutBarGroupMicrocycles"));
    pDCOutBarGroupMesocycles = pDCOutBar->AddGroup("Mesocycles");
    pDCOutBarGroupMesocycles->setObjectName(QStringLiteral("pDCOutBarGroupMesocycles"));
    pDCOutBarGroupMacrocycles = pDCOutBar->AddGroup("Macrocycles");
    pDCOutBarGroupMacrocycles->setObjectName(QStringLiteral("pDCOutBarGroupMacrocycles"));

    // Makes the tree of one group. The four trees read the same query. ParentField refers to
    // KeyField, so a row with GROUPID 7 belongs under the row with ID 7, and 0 stands for the top
    // level.
    const auto tree = [this](TDCOutBarGroup* group, const char* name) {
        auto* view = new TvgDBTreeView;
        view->setObjectName(QString::fromLatin1(name));
        view->KeyField = QStringLiteral("ID");
        view->ParentField = QStringLiteral("GROUPID");
        view->TextField = QStringLiteral("NAME");
        view->RootValue = QStringLiteral("0");
        view->Images = ImageList1;
        view->setIndentation(19);
        view->setFrameShape(QFrame::NoFrame);
        view->setHeaderHidden(true);
        view->SetDataSet(pDataModule->pQueryTreeViews.get());
        group->SetControl(view);
        return view;
    };
    pDBTreeViewWorkouts = tree(pDCOutBarGroupWorkouts, "pDBTreeViewWorkouts");
    pDBTreeViewWorkouts->SetHint("Double click to view the workout data. During the exercise prescription, drag "
                                 "and drop into the planner to schedule a workout");
    pDBTreeViewMicrocycles = tree(pDCOutBarGroupMicrocycles, "pDBTreeViewMicrocycles");
    pDBTreeViewMesocycles = tree(pDCOutBarGroupMesocycles, "pDBTreeViewMesocycles");
    pDBTreeViewMacrocycles = tree(pDCOutBarGroupMacrocycles, "pDBTreeViewMacrocycles");
    pDCOutBar->SetActiveGroup(0);
}

void TpMainFormPeriodization::BuildCentre()
{
    pFlatPanelCentral = new TFlatPanel;
    pFlatPanelCentral->setObjectName(QStringLiteral("pFlatPanelCentral"));
    // Lies under the header, which paints over it: it only takes the focus.
    pEditDummy = new QLineEdit(pFlatPanelCentral);
    pEditDummy->setObjectName(QStringLiteral("pEditDummy"));
    pEditDummy->setGeometry(0, 0, 9, 21);
    DCOutHeader1 = new TDCOutHeader(nullptr, "Training Rorurododozor");
    DCOutHeader1->setObjectName(QStringLiteral("DCOutHeader1"));
    DCOutHeader1->setFixedHeight(22);
    DCOutHeader1->SetGradient(RGBColor(51, 102, 153), RGBColor(143, 183, 207));
    DCOutHeader1->SetFontColor(clWhite);
    QFont headerFont = DCOutHeader1->font();
    headerFont.setBold(true);
    DCOutHeader1->setFont(headerFont);
    pMainNotebook = new TNotebook;
    pMainNotebook->setObjectName(QStringLiteral("pMainNotebook"));
    // Page numbers follow from this order, and SetFormState uses them: Default is 0, Prescription
    // 1, Workout Planner 2, Select Subject 6, Subject's Data 7 and Config 12. A page put in
    // between shifts those after it, along with the numbers passed to BuildCyclePage and
    // BuildOperationsPage.
    BuildStartPage(*pMainNotebook->AddPage("Default"));
    BuildPrescriptionPage(*pMainNotebook->AddPage("Prescription"));
    BuildWorkoutPage(*pMainNotebook->AddPage("Workout Planner"));
    BuildCyclePage(*pMainNotebook->AddPage("Microcycle"), 3);
    BuildCyclePage(*pMainNotebook->AddPage("Mesocycle"), 4);
    BuildCyclePage(*pMainNotebook->AddPage("Macrocycle"), 5);
    BuildSubjectListPage(*pMainNotebook->AddPage("Select Subject"));
    BuildSubjectDataPage(*pMainNotebook->AddPage("Subject's Data"));
    BuildOperationsPage(*pMainNotebook->AddPage("WorkoutOperations"), 8);
    BuildOperationsPage(*pMainNotebook->AddPage("MicrocyclesOperations"), 9);
    BuildOperationsPage(*pMainNotebook->AddPage("MesocyclesOperations"), 10);
    BuildOperationsPage(*pMainNotebook->AddPage("MacrocyclesOperations"), 11);
    BuildConfigPage(*pMainNotebook->AddPage("Config"));
    auto* layout = new QVBoxLayout(pFlatPanelCentral);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DCOutHeader1);
    layout->addWidget(pMainNotebook, 1);
    // pEditDummy is a child of the same panel but not in the layout; raising the header keeps it
    // covered.
    DCOutHeader1->raise();

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(pDCOutBar);
    Splitter1->addWidget(pFlatPanelCentral);
    // When the window grows, the extra width goes to the centre and the side bar keeps its own.
    Splitter1->setStretchFactor(1, 1);
    // 135 for the side bar, its minimum width, and the remaining 657 of the initial 792 for the
    // centre.
    Splitter1->setSizes({135, 792 - 135});
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this](int position) { Splitter1Moved(position); });
    setCentralWidget(Splitter1);
}

void TpMainFormPeriodization::BindKeyFilters()
{
    const auto integerKeys = [this](QObject* sender, QChar& key) { pIntegerFlatEditKeyPress(sender, key); };
    pFlatEdit2MinRecHR->OnKeyPress = integerKeys;
    for (int zone = 0; zone < 5; ++zone) {
        pFlatEditZoneLow[zone]->OnKeyPress = integerKeys;
        pFlatEditZoneHigh[zone]->OnKeyPress = integerKeys;
    }
    for (TFlatEdit* edit : {pFlatEditSubjectPhone, pFlatEditZIP, pFlatEditHomePhone})
        edit->OnKeyPress = [this](QObject* sender, QChar& key) { SomenteNumeros(sender, key); };
    pFlatEditState->OnKeyPress = [this](QObject* sender, QChar& key) { SomenteLetras(sender, key); };
    pStringGridResults->OnKeyPress = [this](QObject* sender, QChar& key) { pStringGridResultsKeyPress(sender, key); };
    pFlatButtonNewPrescrp->OnClick = [this](QObject* sender) { pFlatButtonNewPrescrpClick(sender); };
    // Both buttons lead to the subject list, where a prescription is then created or opened.
    pFlatButtonEditPrescrp->OnClick = [this](QObject* sender) { pFlatButtonNewPrescrpClick(sender); };
    pFlatButtonCancelOpenNew->OnClick = [this](QObject* sender) { pFlatButtonCancelOpenNewClick(sender); };
}

// Without the message window the program still runs; only the import announcements are lost.
void TpMainFormPeriodization::RegisterMessageWindow()
{
    try {
        // SameKind tells which incoming messages are the same as one still waiting; those
        // delivered arrive in Dispatch.
        messageWindow_ = std::make_unique<TMessageWindow>(
            WindowClassName, WindowCaption, [this](TMessage& message) { Dispatch(message); }, SameKind);
    } catch (const Exception& error) {
        Application->HandleException(this, error);
    }
}

// The start-up steps that need data. The system object comes first, because later steps read its
// Config; the queries open before SetFormState, which asks whether the subject query is empty.
void TpMainFormPeriodization::FormCreate()
{
    UserDataChanged = false;
    AssessmentChanged = false;
    // The unique_ptr owns the object and the global is a plain pointer to it. The two controllers
    // follow the same pattern.
    system_ = std::make_unique<TSystem>();
    pSystem = system_.get();
    prescriptionController_ = std::make_unique<TPrescriptionController>();
    pPrescriptionController = prescriptionController_.get();
    workoutController_ = std::make_unique<TWorkoutController>();
    pWorkoutController = workoutController_.get();
    TSystemConfig& config = *pSystem->Config;
    // Detached while the stored language is selected, so that setting the index cannot run
    // pFlatComboBoxLanguageChange and write the setting back.
    pFlatComboBoxLanguage->OnChange = nullptr;
    pFlatComboBoxLanguage->SetItemIndex(config.GetLanguage());
    pFlatComboBoxLanguage->OnChange = [this](QObject* sender) { pFlatComboBoxLanguageChange(sender); };
    pFlatButtonQuickRef->setVisible(config.ButtonVisible);
    pDataModule->pDictionary->SetLanguage(config.GetLanguage());
    // Called directly as well, so setting up the window for its language does not hang on
    // SetLanguage sending its signal.
    ShowLanguage(config.GetLanguage());
    FillZonesPage();
    FillColorPreviews();
    pDataModule->pQuerySubjects->Open();
    pDataModule->pQueryPrescriptions->Open();
    pDataModule->pQueryTreeViews->Open();
    LayOutSubjectGrids();  // the birth date column fits its title once the grid has it
    FillGoalCombo();
    FillOperatorCombo();
    SetFormState(stStartPage);
    Loaded = true;
    pStringGridResults->SetSelection(TGridRect{});
    // Needs the language set above, since Translate is asked at the time of the call.
    TranslateRuntimeTexts();
}

void TpMainFormPeriodization::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimised window sends a spontaneous show event, which must not run FormShow
    // again.
    if (!event->spontaneous())
        RunGuarded(this, [this] { FormShow(); });
}

void TpMainFormPeriodization::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Guarded because an exception must not leave a Qt event handler.
    RunGuarded(this, [this] {
        FormResize();
        FitSideBar();
    });
}

void TpMainFormPeriodization::FormShow()
{
    pMainMenu->Refresh();
    // The splash is removed at the first showing, and later showings find the pointer null. It
    // goes before TellOfDamagedSettings, whose box would otherwise come up with the splash still
    // on screen.
    if (pFrmSplash != nullptr) {
        pFrmSplash->close();
        delete pFrmSplash;
        pFrmSplash = nullptr;
    }
    TellOfDamagedSettings();
}

// A close whose question or save fails is refused, as one the user turned down.
void TpMainFormPeriodization::closeEvent(QCloseEvent* event)
{
    // Starts as false: if FormClose raises, the assignment does not happen and the close is
    // refused.
    bool closes = false;
    RunGuarded(this, [&] { closes = FormClose(); });
    if (!closes) {
        event->ignore();
        return;
    }
    // Accepted before the place is saved, so a failure there is reported but no longer keeps the
    // window open.
    event->accept();
    RunGuarded(this, [this] { SaveWindowPlace(); });
    Application->Terminate();
}

// Key preview: a key reaches FormKeyPress once, on its way to the focused control of this
// window, and goes on unchanged.
bool TpMainFormPeriodization::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Without a focused control the key belongs to the window itself.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Qt offers one key press to several objects in turn, such as the native window and the
    // parents of a control that ignored it; comparing with the focused widget picks out one of
    // them. Keys without a character, such as the arrows and F1, have empty text and are left out.
    if (widget == target && widget->window() == this && text.size() == 1) {
        // A copy, so what FormKeyPress does to it does not reach the control.
        QChar key = text.front();
        RunGuarded(this, [&] { FormKeyPress(this, key); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TpMainFormPeriodization::FormKeyPress(QObject*, QChar& Key)
{
    // Escape ends the quick reference; outside that mode nothing happens here.
    if (Key == Escape && pPrescriptionController != nullptr && pPrescriptionController->QuickReferenceMode)
        pPrescriptionController->EndQuickReference();
}

// Returns false when the window must stay open. The prescription comes first, so a refusal there
// ends the matter before the configuration question is put.
bool TpMainFormPeriodization::FormClose()
{
    if (FormState != stStartPage && pPrescriptionController != nullptr && !pPrescriptionController->ClosePrescription())
        return false;
    // An answer other than Yes leaves the changed settings unsaved, and the window still closes.
    if (pSystem != nullptr && pSystem->Config->Modified
        && Application->MessageBox(Translate("The System Config was changed.\nSave changes?"),
                                   Translate("Vymex Rorurododozor"), MB_YESNO | MB_ICONQUESTION)
               == IDYES)
        pSystem->Config->Save();
    return true;
}

// Deletes what FormCreate made. A global is cleared before its object goes, and only if it still
// points to this window's object. After an incomplete FormCreate, resetting an empty unique_ptr
// does nothing.
void TpMainFormPeriodization::FormDestroy()
{
    if (pSystem == system_.get())
        pSystem = nullptr;
    system_.reset();
    if (pPrescriptionController == prescriptionController_.get())
        pPrescriptionController = nullptr;
    prescriptionController_.reset();
    if (pWorkoutController == workoutController_.get())
        pWorkoutController = nullptr;
    workoutController_.reset();
}

void TpMainFormPeriodization::SetPage(int page, const QString& header)
{
    pMainNotebook->SetPageIndex(page);
    DCOutHeader1->SetCaption(header);
}

// With allEnabled false the groups keep their present setting; this method does not disable one.
void TpMainFormPeriodization::SetSideBar(bool allEnabled, int activeGroup)
{
    if (allEnabled)
        for (int group = 0; group < pDCOutBar->GroupCount(); ++group)
            pDCOutBar->Groups(group)->SetEnabled(true);
    pDCOutBar->SetActiveGroup(activeGroup);
}

// Moves the window to a state by setting the page, the menu items and ReturnState as that state
// needs. stSavedOrDeleted and stUnsavedChanges adjust menu items and leave the page in place.
void TpMainFormPeriodization::SetFormState(int state)
{
    switch (state) {
    case stStartPage:
        SetPage(0, Translate("Training Rorurododozor"));
        SetSideBar(true, 0);
        SavePrescription->SetEnabled(false);
        ClosePrescription->SetEnabled(false);
        PrintMenu->SetEnabled(false);
        NewPrescription->SetEnabled(true);
        // Without a subject there is nothing to open. The query must be open before this is asked.
        OpenPrescription->SetEnabled(!pDataModule->pQuerySubjects->IsEmpty());
        statusBar()->clearMessage();
        ReturnState = stStartPage;
        break;
    case stSavedOrDeleted:
        // Closing and opening again reads the rows anew, so the lists show what was just saved or
        // deleted.
        pDataModule->pQuerySubjects->Close();
        pDataModule->pQueryPrescriptions->Close();
        pDataModule->pQuerySubjects->Open();
        pDataModule->pQueryPrescriptions->Open();
        SavePrescription->SetEnabled(false);
        ReturnState = stPrescriptionData;
        break;
    case stSubjectList:
        SetPage(6, Translate("Select Subject"));
        OpenPrescription->SetEnabled(false);
        NewPrescription->SetEnabled(false);
        ReturnState = stSubjectList;
        break;
    case stSubjectData:
        SetPage(7, Translate("Subject's Data"));
        ReturnState = stSubjectData;
        break;
    case stPrescriptionData:
        SetPage(1, Translate("Prescription's Data Entry"));
        pvgPageControlPrescription->SetActivePage(pTabSheetSubject);
        pDCOutBar->SetActiveGroup(0);
        ClosePrescription->SetEnabled(true);
        PrintMenu->SetEnabled(true);
        ReturnState = stPrescriptionData;
        break;
    // ReturnState is left alone here and for stWorkoutOnView, so it still names the state the user
    // came from: going from the planner to the configuration leaves it at stPrescriptionPlanner.
    case stConfiguration: SetPage(12, Translate("System Configuration")); break;
    case stWorkoutOnView: SetPage(2, Translate("Exercise Workout Planning")); break;
    case stUnsavedChanges:
        SavePrescription->SetEnabled(true);
        statusBar()->clearMessage();
        break;
    case stPrescriptionPlanner:
        SetPage(1, Translate("Prescription's Planner"));
        pvgPageControlPrescription->SetActivePage(pTabSheetPlanner);
        ClosePrescription->SetEnabled(true);
        PrintMenu->SetEnabled(true);
        ReturnState = stPrescriptionPlanner;
        break;
    default: break;
    }
    // Written last, so code reached from the switch still sees the former state, and a step that
    // raises leaves it unchanged. A value without a case is recorded as well.
    FormState = state;
}

// Sets titles and hints that are given in code. It has to run again after a language change,
// because Translate is asked once per call and the text then stays as set.
void TpMainFormPeriodization::TranslateRuntimeTexts()
{
    AssessmentResults::WriteTitles(*pStringGridResults);
    pFlatButtonOperators->SetHint(Translate("Open the system's users library"));
    pFlatButtonGoals->SetHint(Translate("Open the Goals library"));
    pDBTreeViewWorkouts->SetHint(Translate("Double click to view the workout data. During the exercise "
                                           "prescription, drag and drop into the planner to schedule a workout"));
    pFlatButtonQuickRef->SetHint(
        Translate("Start a quick reference program selection, based on the last VT assessment data"));
    const QString availableDays = Translate("Let the available days marked to have workouts scheduled at this days");
    for (TFlatCheckBox* day : {pFlatCheckBoxSun, pFlatCheckBoxMon, pFlatCheckBoxTue, pFlatCheckBoxWed, pFlatCheckBoxThu,
                               pFlatCheckBoxFri, pFlatCheckBoxSat})
        day->SetHint(availableDays);
    pFlatColorComboBoxWorkoutColor->SetHint(Translate("Choose a color to distinguish the workout at schedule"));
    FlatButton1->SetHint(Translate("Show the VT assessment values for this workout"));
    pFlatEditSubjectFind->SetHint(
        Translate("Start typing here the subject's name. The selection below will jump to match."));
    pFlatButtonNewSubject->SetHint(Translate("Creates a new subject"));
    pFlatButtonEditSubject->SetHint(Translate("Edit the subject's name, address, birth date and so on"));
    pFlatButtonDeleteSubject->SetHint(Translate("Delete the selected subject and their prescriptions"));
    pFlatButtonNewPrescription->SetHint(Translate("Create a new exercise prescription for the selected subject"));
    pFlatButtonEditPrescription->SetHint(Translate("Open the selected prescription for editing or viewing"));
    pFlatButtonDeletePrescription->SetHint(Translate("Delete this prescription"));
}

// What no translator covers follows the language too: the titles of the subject grids,
// Qt's own texts (the buttons of every box) and the planner's month and weekday names.
void TpMainFormPeriodization::ShowLanguage(int language)
{
    // Titles before layout, because a column's width is fitted to its title.
    TitleSubjectGrids();
    LayOutSubjectGrids();
    Application->UsePlatformTexts(LanguageLocale(language));
    YearPlanner->setLocale(LanguageLocale(language));
}

void TpMainFormPeriodization::Dispatch(TMessage& Message)
{
    if (IsAnnouncement(Message))
        ImportAssessmentMessage(Message);
}

void TpMainFormPeriodization::MainMenuClick(QObject*)
{
    // Takes the focus from the control being edited, so its leave handling runs; ProcessMessages
    // then lets queued events finish before a menu command works on the data.
    pEditDummy->setFocus();
    Application->ProcessMessages();
}

void TpMainFormPeriodization::NewPrescriptionClick(QObject*) { SetFormState(stSubjectList); }

void TpMainFormPeriodization::OpenPrescriptionClick(QObject*) { SetFormState(stSubjectList); }

void TpMainFormPeriodization::SavePrescriptionClick(QObject*)
{
    RunWithProgressWindow(QStringLiteral("Saving the exercise prescription..."),
                          [] { pPrescriptionController->SavePrescription(); });
    // Follows the save, because it reloads the queries and disables the Save item.
    SetFormState(stSavedOrDeleted);
    statusBar()->showMessage(Translate("The exercise prescription was saved."));
}

void TpMainFormPeriodization::ClosePrescriptionClick(QObject*)
{
    // False means the prescription stays open, so the page must not change.
    if (pPrescriptionController->ClosePrescription())
        SetFormState(stStartPage);
}

void TpMainFormPeriodization::ConfigurePrinterClick(QObject*)
{
    // The texts are given at each use, so they follow the language.
    pPrinterDialog->SetTexts(Translate("Printer Setup"), Translate("Printer"));
    pPrinterDialog->Execute();
}

void TpMainFormPeriodization::PrintMenuClick(QObject*)
{
    PrintReport(pPrescriptionController->GetSchedule(), PrintWithPrintCentre);
}

void TpMainFormPeriodization::ExitClick(QObject*) { close(); }

void TpMainFormPeriodization::About1Click(QObject*)
{
    const auto about = std::make_unique<TpFrmAbout>();
    pFrmAbout = about.get();
    // Runs also when ShowModal raises and, being declared after about, before the window is
    // deleted.
    const auto release = qScopeGuard([] { pFrmAbout = nullptr; });
    ShowModal(*about);
}

// The dictionary's LanguageChanged signal leads to ShowLanguage; the menu and the runtime texts
// are not part of that and are done here.
void TpMainFormPeriodization::pFlatComboBoxLanguageChange(QObject*)
{
    TSystemConfig& config = *pSystem->Config;
    config.SetLanguage(pFlatComboBoxLanguage->ItemIndex());
    pDataModule->pDictionary->SetLanguage(config.GetLanguage());
    pMainMenu->Refresh();
    TranslateRuntimeTexts();
}

void TpMainFormPeriodization::pIntegerFlatEditKeyPress(QObject*, QChar& Key)
{
    PassOnly(Key, IsDigit(Key) || Key == Backspace);
}

void TpMainFormPeriodization::SomenteNumeros(QObject*, QChar& Key) { PassOnly(Key, IsDigit(Key) || Key == Backspace); }

void TpMainFormPeriodization::SomenteLetras(QObject*, QChar& Key)
{
    // Accented letters such as ã are refused too, since the check covers A to Z and a to z.
    PassOnly(Key, IsAsciiLetter(Key) || Key == Backspace);
}

void TpMainFormPeriodization::pStringGridResultsKeyPress(QObject*, QChar& Key)
{
    if (Key == QLatin1Char('.') || Key == QLatin1Char(',')) {
        // Typing 12.5 or 12,5 gives the same text, with the sign of the default locale: 12,5 where
        // that is a comma. The early return matters, as the check below would refuse the sign.
        Key = QLocale().decimalPoint().front();
        return;
    }
    // Return passes here, unlike in the filters of the edits.
    PassOnly(Key, IsDigit(Key) || Key == CarriageReturn || Key == Backspace);
}

void TpMainFormPeriodization::pFlatButtonNewPrescrpClick(QObject* Sender) { NewPrescriptionClick(Sender); }

void TpMainFormPeriodization::pFlatButtonCancelOpenNewClick(QObject*) { SetFormState(stStartPage); }

// The New Subject button is not switched here, as it needs no selected subject.
void TpMainFormPeriodization::EnableSubjectButtons(bool enabled)
{
    pFlatButtonEditSubject->setEnabled(enabled);
    pFlatButtonDeleteSubject->setEnabled(enabled);
    pFlatButtonNewPrescription->setEnabled(enabled);
}

// Kept apart from the subject buttons, since a selected subject may have no prescription yet.
void TpMainFormPeriodization::EnablePrescriptionButtons(bool enabled)
{
    pFlatButtonEditPrescription->setEnabled(enabled);
    pFlatButtonDeletePrescription->setEnabled(enabled);
}
