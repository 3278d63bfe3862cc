// The start page and the subject pages of the main window.
#include "workspace/mainwindow/Main.h"

#include "controls/DBGridKXP.h"
#include "model/ColumnSize.h"
#include "model/Subject.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/support/DateEntry.h"
#include "workspace/support/FormLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// Builds the start page, the subject list and the subject data page from widgets and layouts, and
// answers the buttons and fields of the two subject pages. BindSubjectPages hooks the handlers up,
// so it can run only once those two pages are built. A typical handler reads the current row of
// the subjects or prescriptions query, hands the work to pPrescriptionController, reopens queries
// whose rows may have changed and moves the window on with SetFormState. The queries belong to the
// data module and are shared with the controller, so their current row is the selection that both
// sides act on.
int CurrentID(const TDataSet& query) { return query.FieldByName(QStringLiteral("ID"))->AsInteger(); }

// Closing and opening again runs the query afresh, which is how a saved or deleted row reaches the
// grid. The model reset that follows also sets off LayOutSubjectGrids.
void Reopen(TDataSet& query)
{
    query.Close();
    query.Open();
}

void ShowError(const QString& message) { Application->MessageBox(message, Translate("Error"), MB_OK | MB_ICONERROR); }

// The controller's save says false when it refused; the page stays as typed.
bool Saved(bool saved)
{
    if (!saved)
        Application->MessageBox(Translate("Error creating subject"), Application->Title(), MB_OK);
    return saved;
}

}  // namespace

// The two buttons share one width, the one their longer caption needs in the language shown.
void TpMainFormPeriodization::BuildStartPage(QWidget& page)
{
    pFlatButtonNewPrescrp = Button("pFlatButtonNewPrescrp", "New Program Prescription");
    pFlatButtonEditPrescrp = Button("pFlatButtonEditPrescrp", "Edit Existing Program       ");
    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    for (TFlatButton* button : {pFlatButtonNewPrescrp, pFlatButtonEditPrescrp}) {
        button->setMinimumSize(260, 56);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont font = button->font();
        font.setPointSize(11);
        font.setBold(true);
        button->setFont(font);
        column->addWidget(button);
    }
    auto* layout = new QVBoxLayout(&page);
    // The spare height is split 2 to 3, which sets the buttons a little above the middle: of 500
    // spare pixels, 200 go above and 300 below.
    layout->addStretch(2);
    layout->addWidget(buttons, 0, Qt::AlignHCenter);
    layout->addStretch(3);
}

void TpMainFormPeriodization::BuildSubjectListPage(QWidget& page)
{
    pFlatEditSubjectFind = Entry("pFlatEditSubjectFind");
    pFlatEditSubjectFind->SetHint("Start typing here the subject's name. The selection below will jump to match.");
    DBGrid1 = new TDBGridKXP;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AjustarDataSet(pDataModule->pQuerySubjects.get());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    pFlatButtonNewSubject = Button("pFlatButtonNewSubject", "New Subject");
    pFlatButtonNewSubject->SetHint("Creates a new subject");
    pFlatButtonEditSubject = Button("pFlatButtonEditSubject", "Edit Data");
    pFlatButtonEditSubject->SetHint("Edit the subject's name, address, birth date and so on");
    pFlatButtonDeleteSubject = Button("pFlatButtonDeleteSubject", "Delete Subject");
    pFlatButtonDeleteSubject->SetHint("Delete the selected subject and their prescriptions");
    DBGrid2 = new TDBGridKXP;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->AjustarDataSet(pDataModule->pQueryPrescriptions.get());
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    pFlatButtonNewPrescription = Button("pFlatButtonNewPrescription", "New Prescription");
    pFlatButtonNewPrescription->SetHint("Create a new exercise prescription for the selected subject");
    pFlatButtonEditPrescription = Button("pFlatButtonEditPrescription", "Edit ");
    pFlatButtonEditPrescription->SetHint("Open the selected prescription for editing or viewing");
    pFlatButtonDeletePrescription = Button("pFlatButtonDeletePrescription", "Delete ");
    pFlatButtonDeletePrescription->SetHint("Delete this prescription");
    pFlatButtonCancelOpenNew = Button("pFlatButtonCancelOpenNew", "Cancel");

    TFlatGroupBox* subjects = Group("FlatGroupBoxSubjects", "Subjects");
    auto* subjectLayout = new QGridLayout(subjects);
    subjectLayout->addWidget(Caption("Find"), 0, 0);
    subjectLayout->addWidget(pFlatEditSubjectFind, 0, 1);
    subjectLayout->addWidget(DBGrid1, 1, 0, 1, 2);
    auto* subjectButtons = new QHBoxLayout;
    for (TFlatButton* button : {pFlatButtonNewSubject, pFlatButtonEditSubject, pFlatButtonDeleteSubject})
        subjectButtons->addWidget(button);
    subjectButtons->addStretch();
    subjectLayout->addLayout(subjectButtons, 2, 0, 1, 2);

    TFlatGroupBox* prescriptions = Group("FlatGroupBoxPrescriptions", "Prescriptions");
    auto* prescriptionLayout = new QVBoxLayout(prescriptions);
    prescriptionLayout->addWidget(DBGrid2, 1);
    for (TFlatButton* button : {pFlatButtonNewPrescription, pFlatButtonEditPrescription, pFlatButtonDeletePrescription})
        prescriptionLayout->addWidget(button);

    auto* layout = new QGridLayout(&page);
    layout->addWidget(subjects, 0, 0);
    layout->addWidget(prescriptions, 0, 1);
    layout->setColumnStretch(0, 4);
    layout->setColumnStretch(1, 1);
    layout->addWidget(pFlatButtonCancelOpenNew, 1, 1, Qt::AlignRight);
    // Titles come before the layout, since LayOutSubjectGrids fits the birth date column to its
    // title.
    TitleSubjectGrids();
    // The connection is to the model that each grid holds at this moment; a grid handed another
    // model later would need it made again.
    for (TDBGridKXP* grid : {DBGrid1, DBGrid2})
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { LayOutSubjectGrids(); });
    LayOutSubjectGrids();
}

// The grids show every field of their queries; the identifiers stay out of sight. A grid
// lays its columns out anew whenever its query reopens or the language changes.
void TpMainFormPeriodization::LayOutSubjectGrids()
{
    // Columns follow the order of the query's fields: 0 is the identifier, 1 the name and 2 the
    // birth date. A field added ahead of these would shift the numbers used here. Hiding the
    // identifier costs nothing, as CurrentID reads it from the query and not from the grid.
    DBGrid1->setColumnHidden(0, true);
    SetColumnWidthForTitle(*DBGrid1, 2, 94);
    // The names take the room that the birth dates leave.
    if (DBGrid1->model()->columnCount() > 2)
        DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid2->setColumnHidden(0, true);
}

// The subjects grid's titles come from the field labels; the prescriptions grid's title is
// the data module's own, translated there. Birth dates read as they are typed.
void TpMainFormPeriodization::TitleSubjectGrids()
{
    pDataModule->pQuerySubjects->DeclareField(QStringLiteral("NOME"), Translate("Name"), 60);
    pDataModule->pQuerySubjects->DeclareField(QStringLiteral("DATANASCIMENTO"), Translate("Birth Date"), 10,
                                              ShortDateFormat());
}

void TpMainFormPeriodization::BuildSubjectDataPage(QWidget& page)
{
    pFlatEditSubjectName = Entry("pFlatEditSubjectName", 50);
    pFlatEditSubjectID = Entry("pFlatEditSubjectID", TSubject::CodeSize);
    // The order matters: GenderIndex in the controller answers 0 for male and 1 for female, and
    // FillSubjectPage picks the item by that number.
    pFlatComboBoxSubjectGender = List("pFlatComboBoxSubjectGender", {"Male", "Female"});
    // The 1 in the mask's second part keeps the slashes in the field's text, so that the text can
    // go to StrToDate as it stands. It also means that an untouched field need not read as empty,
    // which SubjectPageIsValid allows for.
    pFlatEditSubjectBirthDate = MaskEntry("pFlatEditSubjectBirthDate", "!99/99/0000;1;_", 10);
    pFlatEditAddress = Entry("pFlatEditAddress", 50);
    pFlatEditCity = Entry("pFlatEditCity", 30);
    pFlatEditState = Entry("pFlatEditState", 2);
    // The size is asked of the CEP column, as the ID's is taken from TSubject, so that these two
    // follow the model instead of repeating a number.
    pFlatEditZIP = Entry("pFlatEditZIP", ColumnSize("Avaliados", "CEP"));
    pFlatEditSubjectPhone = Entry("pFlatEditSubjectPhone", 12);
    pFlatEditHomePhone = Entry("pFlatEditHomePhone", 12);
    pFlatButtonSaveSubject = Button("pFlatButtonSaveSubject", "Save");
    pFlatButtonSaveSubjectAndNewPrescription =
        Button("pFlatButtonSaveSubjectAndNewPrescription", "Save && New Prescription");
    pFlatButtonCancelSubjectChanges = Button("pFlatButtonCancelSubjectChanges", "Cancel");

    TFlatGroupBox* data = Group("FlatGroupBoxData", "Data");
    auto* grid = new QGridLayout(data);
    grid->addWidget(Caption("Name"), 0, 0);
    grid->addWidget(pFlatEditSubjectName, 0, 1, 1, 3);
    grid->addWidget(Caption("ID"), 1, 0);
    grid->addWidget(pFlatEditSubjectID, 1, 1);
    grid->addWidget(Caption("Gender"), 2, 0);
    grid->addWidget(pFlatComboBoxSubjectGender, 2, 1);
    grid->addWidget(Caption("Birth Date"), 2, 2);
    grid->addWidget(pFlatEditSubjectBirthDate, 2, 3);
    grid->addWidget(Caption("Address"), 3, 0);
    grid->addWidget(pFlatEditAddress, 3, 1, 1, 3);
    grid->addWidget(Caption("City"), 4, 0);
    grid->addWidget(pFlatEditCity, 4, 1);
    grid->addWidget(Caption("State"), 4, 2);
    grid->addWidget(pFlatEditState, 4, 3);
    grid->addWidget(Caption("ZIP Code"), 5, 0);
    grid->addWidget(pFlatEditZIP, 5, 1);
    grid->addWidget(Caption("Phone # (Work)"), 6, 0);
    grid->addWidget(pFlatEditSubjectPhone, 6, 1);
    grid->addWidget(Caption("Phone # (Home)"), 6, 2);
    grid->addWidget(pFlatEditHomePhone, 6, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (TFlatButton* button :
         {pFlatButtonSaveSubject, pFlatButtonSaveSubjectAndNewPrescription, pFlatButtonCancelSubjectChanges})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(data);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TpMainFormPeriodization::BindSubjectPages()
{
    // Wraps a member function as a button's click handler. The inner lambda copies the window
    // pointer and the handler, because bind's own parameters are gone by the time a button is
    // clicked.
    const auto bind = [this](TFlatButton* button, void (TpMainFormPeriodization::*handler)(QObject*)) {
        button->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    pFlatEditSubjectFind->OnChange = [this](QObject* sender) { pFlatEditSubjectFindChange(sender); };
    bind(pFlatButtonNewSubject, &TpMainFormPeriodization::pFlatButtonNewSubjectClick);
    bind(pFlatButtonEditSubject, &TpMainFormPeriodization::pFlatButtonEditSubjectClick);
    bind(pFlatButtonDeleteSubject, &TpMainFormPeriodization::pFlatButtonDeleteSubjectClick);
    bind(pFlatButtonNewPrescription, &TpMainFormPeriodization::pFlatButtonNewPrescriptionClick);
    bind(pFlatButtonEditPrescription, &TpMainFormPeriodization::pFlatButtonEditPrescriptionClick);
    bind(pFlatButtonDeletePrescription, &TpMainFormPeriodization::pFlatButtonDeletePrescriptionClick);
    bind(pFlatButtonSaveSubject, &TpMainFormPeriodization::pFlatButtonSaveSubjectClick);
    bind(pFlatButtonSaveSubjectAndNewPrescription,
         &TpMainFormPeriodization::pFlatButtonSaveSubjectAndNewPrescriptionClick);
    bind(pFlatButtonCancelSubjectChanges, &TpMainFormPeriodization::pFlatButtonCancelSubjectChangesClick);
    pFlatEditSubjectBirthDate->OnExit = [this](QObject* sender) { pFlatEditSubjectBirthDateExit(sender); };
    // The key of the menu's New, which the subject list disables: here it makes a new subject.
    auto* newSubjectKey = new QShortcut(QKeySequence::New, pFlatButtonNewSubject);
    connect(newSubjectKey, &QShortcut::activated, pFlatButtonNewSubject, &QAbstractButton::click);
}

void TpMainFormPeriodization::pFlatEditSubjectFindChange(QObject*)
{
    TDataSet& subjects = *pDataModule->pQuerySubjects;
    if (subjects.IsEmpty())
        return;
    // Matches the start of the name without regard to case: typing "an" moves to a name that
    // begins with "An". The move changes the query's current row, and with it the subject that
    // Edit and Delete act on, and New Prescription too when the controller holds no subject.
    subjects.Locate(QStringLiteral("Nome"), pFlatEditSubjectFind->Text(), loCaseInsensitive | loPartialKey);
}

void TpMainFormPeriodization::pFlatButtonNewSubjectClick(QObject*)
{
    pPrescriptionController->ClearSubjectPage();
    pFlatComboBoxSubjectGender->SetItemIndex(-1);
}

void TpMainFormPeriodization::pFlatButtonEditSubjectClick(QObject*)
{
    pPrescriptionController->EditSubject(CurrentID(*pDataModule->pQuerySubjects));
}

// The controller can decline, because of assessments in Tarsine or because the user cancels; the
// queries are reopened either way. The prescriptions are reopened too, as a deletion takes the
// subject's prescriptions along.
void TpMainFormPeriodization::pFlatButtonDeleteSubjectClick(QObject*)
{
    pPrescriptionController->DeleteSubject(CurrentID(*pDataModule->pQuerySubjects));
    Reopen(*pDataModule->pQuerySubjects);
    Reopen(*pDataModule->pQueryPrescriptions);
    // Set after the controller's own call to SetFormState, so that this value is the last one
    // written.
    ReturnState = stSubjectList;
}

void TpMainFormPeriodization::pFlatButtonNewPrescriptionClick(QObject*)
{
    pPrescriptionController->NewPrescription();
    SetFormState(stPrescriptionData);
}

// Both grids' rows are read at the click, before the progress window shows.
void TpMainFormPeriodization::pFlatButtonEditPrescriptionClick(QObject*)
{
    const int subjectID = CurrentID(*pDataModule->pQuerySubjects);
    const int prescriptionID = CurrentID(*pDataModule->pQueryPrescriptions);
    // The lambda takes copies of the two numbers, so the opening does not depend on where the
    // queries' rows stand while the progress window is up.
    RunWithProgressWindow(QStringLiteral("Opening the exercise prescription..."), [subjectID, prescriptionID] {
        pPrescriptionController->OpenPrescription(subjectID, prescriptionID);
    });
    SetFormState(stPrescriptionData);
}

void TpMainFormPeriodization::pFlatButtonDeletePrescriptionClick(QObject*)
{
    const int prescriptionID = CurrentID(*pDataModule->pQueryPrescriptions);
    RunWithProgressWindow(QStringLiteral("Delete the exercise prescription..."),
                          [prescriptionID] { pPrescriptionController->DeletePrescription(prescriptionID); });
    SetFormState(stSavedOrDeleted);
    // The list stays on screen: the configuration's OK and Cancel come back to it, not to
    // a prescription page with nothing open.
    ReturnState = stSubjectList;
}

void TpMainFormPeriodization::pFlatButtonCancelSubjectChangesClick(QObject*)
{
    pPrescriptionController->CancelSubject();
    SetFormState(stSubjectList);
}

void TpMainFormPeriodization::pFlatButtonSaveSubjectClick(QObject*)
{
    // The page is checked first, and a failed check keeps the save from being tried at all. A save
    // that raises, on a birth date such as 31/02/2000 for one, leaves from here as well: the list
    // is not reopened and the page stays with its text.
    if (!SubjectPageIsValid() || !Saved(pPrescriptionController->SaveSubject()))
        return;
    Reopen(*pDataModule->pQuerySubjects);
    SetFormState(stSubjectList);
}

void TpMainFormPeriodization::pFlatButtonSaveSubjectAndNewPrescriptionClick(QObject*)
{
    if (!SubjectPageIsValid() || !Saved(pPrescriptionController->SaveSubjectAndNewPrescription()))
        return;
    // By now the new prescription is linked to the saved subject itself, so it does not matter
    // which row the reopened query stands on.
    Reopen(*pDataModule->pQuerySubjects);
    SetFormState(stPrescriptionData);
}

// Texts count as they stand: a blank is content.
bool TpMainFormPeriodization::SubjectPageIsValid()
{
    // The birth date counts as entered once it holds a digit, because the mask's slashes can stand
    // in an untouched field and make it look filled. A lone day without month and year passes
    // here; StrToDate turns it down later, in ReadSubjectPage.
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    struct Check {
        bool failed;
        QString message;
        QWidget* field;
    };
    // All four conditions are worked out as the array is built, but only the first failure is
    // reported, so the order here is the order in which the user is asked. With the name given and
    // both gender and code missing, the gender comes up first and the code on the next try.
    const Check checks[] = {
        {pFlatEditSubjectName->Text().isEmpty(), Translate("The subject must have a name."), pFlatEditSubjectName},
        {pFlatComboBoxSubjectGender->Text().isEmpty(), Translate("Please select the subject's gender."),
         pFlatComboBoxSubjectGender},
        {!pFlatEditSubjectBirthDate->Text().contains(digit), Translate("Please enter the subject's birth date."),
         pFlatEditSubjectBirthDate},
        {pFlatEditSubjectID->Text().isEmpty(), Translate("Please enter the subject's code."), pFlatEditSubjectID},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            check.field->setFocus();
            ShowError(check.message);
            return false;
        }
    }
    return true;
}

// Today passes: a birth date lies after the present moment only from tomorrow on. A text
// that is no date gives way to the stored birth date (none for a new subject).
void TpMainFormPeriodization::pFlatEditSubjectBirthDateExit(QObject*)
{
    const TSubject* stored = pPrescriptionController->CurrentSubject.get();
    const std::optional<TDateTime> kept =
        stored != nullptr && stored->GetState() != psNew ? std::optional(stored->GetBirthDate()) : std::nullopt;
    // Now carries the time of day, while a typed date stands for its midnight. At 15:00 on 10 May,
    // 10 May lies earlier and passes, and 11 May lies later and is refused.
    if (TypedDate(*pFlatEditSubjectBirthDate, kept) <= Now())
        return;
    ShowError(Translate("It's not a valid birth date"));
    pFlatEditSubjectBirthDate->setFocus();
}
