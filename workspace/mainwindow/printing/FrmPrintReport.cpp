/*
 * Lets the user choose the sections and dates of a report and starts the print run. PrintReport
 * makes the dialog, presets its dates and shows it modally; on OK it passes the dialog's
 * PrintCentre choices to printRun and then saves the configuration. One table ties each box to a
 * configuration flag and a print choice, and showing the dialog, toggling a box and reading it
 * back go through that table. A toggle changes the configuration in memory at once, so cancelling
 * reloads it. The dates are copied only when the dialog hides, which makes that step necessary
 * before the run.
 */
#include "workspace/mainwindow/printing/FrmPrintReport.h"

#include "model/DataModule.h"
#include "model/Schedule.h"
#include "model/SystemConfig.h"
#include "platform/engine/Query.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"
#include "workspace/support/FormLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>

#include <memory>

TpFrmPrintReport* pFrmPrintReport = nullptr;

// One box: the configuration flag it stands for and the print centre's copy of it.
struct TpFrmPrintReport::TSection {
    TFlatCheckBox* TpFrmPrintReport::*box;
    bool (TSystemConfig::*get)() const;
    void (TSystemConfig::*set)(bool);
    bool TPrintChoices::*choice;
    // True for the sections that use the date range; toggling one of them re-evaluates whether the
    // date pickers are enabled.
    bool dateBound;
};

namespace {

// Dereferences the global system object without a test, so it must exist before the dialog is
// shown.
TSystemConfig& Config() { return *pSystem->Config; }

TDateTime DayDate(const TSchedule& schedule, int index) { return schedule.Days.Items(index)->GetDate(); }

}  // namespace

// In the order of the boxes on the form.
const std::array<TpFrmPrintReport::TSection, 5>& TpFrmPrintReport::Sections()
{
    // The position of an entry matters: the constructor pairs it with its name and caption by row,
    // and the click handlers use the fixed indexes 0 to 4. Reordering or inserting an entry means
    // changing those places too.
    static const std::array<TSection, 5> sections{{
        {&TpFrmPrintReport::pFlatCheckBoxPrescriptionData, &TSystemConfig::GetPrintPrescriptionData,
         &TSystemConfig::SetPrintPrescriptionData, &TPrintChoices::bDadosPrescricao, false},
        {&TpFrmPrintReport::pFlatCheckBoxTrainingZones, &TSystemConfig::GetPrintTrainingZone,
         &TSystemConfig::SetPrintTrainingZone, &TPrintChoices::bZonasTreinamento, false},
        {&TpFrmPrintReport::pFlatCheckBoxSchedule, &TSystemConfig::GetPrintSchedule, &TSystemConfig::SetPrintSchedule,
         &TPrintChoices::bTreinosAgendados, true},
        {&TpFrmPrintReport::pFlatCheckBoxWorkout, &TSystemConfig::GetPrintWorkouts, &TSystemConfig::SetPrintWorkouts,
         &TPrintChoices::bCartoes, true},
        {&TpFrmPrintReport::pFlatCheckBoxPlanner, &TSystemConfig::GetPrintPlanner, &TSystemConfig::SetPrintPlanner,
         &TPrintChoices::bPlanejamento, true},
    }};
    return sections;
}

TpFrmPrintReport::TpFrmPrintReport(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFrmPrintReport"));
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(300, 304);

    FlatGroupBox1 = FormLayout::Group("FlatGroupBox1", " Report Print ");
    FlatGroupBox1->setParent(this);
    FlatGroupBox1->setGeometry(0, 0, 300, 264);
    const char* names[] = {"pFlatCheckBoxPrescriptionData", "pFlatCheckBoxTrainingZones", "pFlatCheckBoxSchedule",
                           "pFlatCheckBoxWorkout", "pFlatCheckBoxPlanner"};
    const char* captions[] = {" Prescription Data", "Training Zones", "Scheduled Workouts", "Workouts in Card Form",
                              "Planner"};
    // Each new box is stored through the table's member pointer, so the box members are set before
    // the handlers are attached below. The rows stand 28 pixels apart, at 26, 54, 82, 110 and 138.
    for (std::size_t row = 0; row < Sections().size(); ++row) {
        auto* box = new TFlatCheckBox(FlatGroupBox1, QString::fromLatin1(captions[row]));
        box->setObjectName(QString::fromLatin1(names[row]));
        box->setGeometry(24, 26 + 28 * static_cast<int>(row), 250, 20);
        this->*Sections()[row].box = box;
    }
    // A box follows the user's toggle, by mouse or keyboard; setting it by code raises nothing.
    const auto follow = [this](TFlatCheckBox* box, void (TpFrmPrintReport::*handler)(QObject*)) {
        connect(box, &QCheckBox::clicked, this,
                [this, box, handler] { RunGuarded(box, [&] { (this->*handler)(box); }); });
    };
    follow(pFlatCheckBoxPrescriptionData, &TpFrmPrintReport::pFlatCheckBoxPrescriptionDataMouseUp);
    follow(pFlatCheckBoxTrainingZones, &TpFrmPrintReport::pFlatCheckBoxTrainingZonesMouseUp);
    follow(pFlatCheckBoxSchedule, &TpFrmPrintReport::pFlatCheckBoxScheduleMouseUp);
    follow(pFlatCheckBoxWorkout, &TpFrmPrintReport::pFlatCheckBoxWorkoutMouseUp);
    follow(pFlatCheckBoxPlanner, &TpFrmPrintReport::pFlatCheckBoxPlannerMouseUp);

    FlatPanel1 = new TFlatPanel(FlatGroupBox1);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    FlatPanel1->setGeometry(12, 172, 276, 80);
    Label2 = FormLayout::Caption("Initial Date", FlatPanel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 12, 120, 16);
    pDateTimePickerInitial = new TDateTimePicker(FlatPanel1);
    pDateTimePickerInitial->setObjectName(QStringLiteral("pDateTimePickerInitial"));
    pDateTimePickerInitial->setGeometry(12, 32, 118, 24);
    Label3 = FormLayout::Caption("Final Date", FlatPanel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(146, 12, 120, 16);
    pDateTimePickerFinal = new TDateTimePicker(FlatPanel1);
    pDateTimePickerFinal->setObjectName(QStringLiteral("pDateTimePickerFinal"));
    pDateTimePickerFinal->setGeometry(146, 32, 118, 24);
    pDateTimePickerFinal->OnExit = [this](QObject* sender) { pDateTimePickerFinalExit(sender); };
    // The pickers start disabled because FormShow only ever enables them.
    EnableDates(false);

    FlatPanel2 = new TFlatPanel(this);
    FlatPanel2->setObjectName(QStringLiteral("FlatPanel2"));
    FlatPanel2->setGeometry(0, 264, 300, 40);
    pFlatButtonOk = FormLayout::Button("pFlatButtonOk", "&Print");
    pFlatButtonOk->setParent(FlatPanel2);
    pFlatButtonOk->setGeometry(118, 7, 84, 26);
    // The modal results decide the outcome in PrintReport: only mrOk leads to a print run.
    pFlatButtonOk->SetModalResult(mrOk);
    pFlatButtonOk->setDefault(true);
    pFlatButtonCancel = FormLayout::Button("pFlatButtonCancel", "&Cancel");
    pFlatButtonCancel->setParent(FlatPanel2);
    pFlatButtonCancel->setGeometry(208, 7, 84, 26);
    pFlatButtonCancel->SetModalResult(mrCancel);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Subtracting the dialog's own centre turns the screen's centre into a top left corner: with
    // 1920 x 1040 available from the origin, (959, 519) minus (149, 151) gives (810, 368).
    move(screen.center() - rect().center());
    // The translator works from the data module's dictionary, so it is made only when there is a
    // data module.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
    // The print centre lives in a global but belongs to this dialog, and FormDestroy deletes it.
    // That is why only one dialog may exist at a time.
    FrmCentralDeImpressao = new TFrmCentralDeImpressao(this);
}

TpFrmPrintReport::~TpFrmPrintReport() { FormDestroy(); }

// Clearing the global after the delete leaves no dangling pointer and makes a second call
// harmless.
void TpFrmPrintReport::FormDestroy()
{
    delete FrmCentralDeImpressao;
    FrmCentralDeImpressao = nullptr;
}

TFlatCheckBox* TpFrmPrintReport::Box(const TSection& section) const { return this->*section.box; }

// A last day of today counts as past: it is compared at midnight with the present moment.
void TpFrmPrintReport::PresetDates(const TSchedule* schedule)
{
    // A missing or empty schedule presets both pickers to today. The first and last items are
    // taken as the range's ends, so the days must be in date order. If it is 10 May, 09:00, and
    // the last day is 11 May, the whole schedule is preset, including days already past.
    const int days = schedule == nullptr ? 0 : schedule->Days.Count();
    if (days > 0 && DayDate(*schedule, days - 1) >= Now()) {
        pDateTimePickerInitial->SetDate(DayDate(*schedule, 0));
        pDateTimePickerFinal->SetDate(DayDate(*schedule, days - 1));
        return;
    }
    pDateTimePickerInitial->SetDate(Date());
    pDateTimePickerFinal->SetDate(Date());
}

void TpFrmPrintReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Running FormShow for them would reload the configuration over the user's toggles.
    if (!event->spontaneous())
        RunGuarded(this, [this] { FormShow(); });
}

void TpFrmPrintReport::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        RunGuarded(this, [this] { FormClose(); });
}

// Starts from the stored configuration. Setting a box by code calls no handler, so the print
// choice is set here as well.
void TpFrmPrintReport::FormShow()
{
    Config().Load();
    for (const TSection& section : Sections()) {
        const bool print = (Config().*section.get)();
        Box(section)->SetChecked(print);
        PrintCentre.*section.choice = print;
    }
    if (AnyDateBoundSection())
        EnableDates(true);
}

// A disabled picker leaves the print centre's date as it was.
void TpFrmPrintReport::FormClose()
{
    // This runs on Cancel too, but PrintReport then returns without using the dates.
    if (pDateTimePickerInitial->isEnabled())
        PrintCentre.dDataInicial = pDateTimePickerInitial->Date();
    if (pDateTimePickerFinal->isEnabled())
        PrintCentre.dDataFinal = pDateTimePickerFinal->Date();
}

void TpFrmPrintReport::BoxMouseUp(const TSection& section)
{
    (Config().*section.set)(Box(section)->Checked());
    // The flag is set first, as both the choice and AnyDateBoundSection read it back from the
    // configuration. Nothing is stored yet; PrintReport saves or reloads later.
    PrintCentre.*section.choice = (Config().*section.get)();
    if (section.dateBound)
        EnableDates(AnyDateBoundSection());
}

void TpFrmPrintReport::pFlatCheckBoxPrescriptionDataMouseUp(QObject*) { BoxMouseUp(Sections()[0]); }
void TpFrmPrintReport::pFlatCheckBoxTrainingZonesMouseUp(QObject*) { BoxMouseUp(Sections()[1]); }
void TpFrmPrintReport::pFlatCheckBoxScheduleMouseUp(QObject*) { BoxMouseUp(Sections()[2]); }
void TpFrmPrintReport::pFlatCheckBoxWorkoutMouseUp(QObject*) { BoxMouseUp(Sections()[3]); }
void TpFrmPrintReport::pFlatCheckBoxPlannerMouseUp(QObject*) { BoxMouseUp(Sections()[4]); }

// Asks the configuration, not the boxes. The three flags are those of the entries marked
// dateBound, so a further date-bound section has to be added here as well.
bool TpFrmPrintReport::AnyDateBoundSection() const
{
    return Config().GetPrintSchedule() || Config().GetPrintWorkouts() || Config().GetPrintPlanner();
}

void TpFrmPrintReport::EnableDates(bool enabled)
{
    pDateTimePickerInitial->setEnabled(enabled);
    pDateTimePickerFinal->setEnabled(enabled);
}

void TpFrmPrintReport::pDateTimePickerFinalExit(QObject*)
{
    // Equal dates are accepted and give a range of one day.
    if (pDateTimePickerFinal->Date() >= pDateTimePickerInitial->Date())
        return;
    Application->MessageBox(Translate("The final date cannot be less than Initial Date"), Application->Title(), MB_OK);
    // An earlier final date is raised to the initial one, so 3 May after an initial 5 May becomes
    // 5 May.
    pDateTimePickerFinal->SetDate(pDateTimePickerInitial->Date());
}

void PrintReport(const TSchedule* schedule, const TPrintRun& printRun)
{
    // The print centre lets messages through during its run, so the command can come again;
    // a second dialog would delete the running print centre and its engine.
    if (pFrmPrintReport != nullptr)
        return;
    const auto dialog = std::make_unique<TpFrmPrintReport>();
    pFrmPrintReport = dialog.get();
    // Declared after the dialog, so it runs before the dialog is destroyed and the global does not
    // point to a deleted object.
    const auto release = qScopeGuard([] { pFrmPrintReport = nullptr; });
    dialog->PresetDates(schedule);
    if (ShowModal(*dialog) != mrOk) {
        // The toggles have already changed the configuration in memory; loading it again drops
        // them.
        Config().Load();
        return;
    }
    // The user row is closed also when the run fails (the cards' errors travel on).
    TDataSet& user = *pDataModule->pQueryUser;
    user.Open();
    const auto closeUserRow = qScopeGuard([&user] { user.Close(); });
    printRun(dialog->PrintCentre, Translate("VYMEX Rorurododozor Report"));
    // Reached only when the run returns normally; this is where the toggled flags are stored.
    Config().Save();
}
