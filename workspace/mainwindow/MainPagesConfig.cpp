// The configuration page of the main window (User, Training Zones and System tabs) and the
// assessment program's announcement of a result file.
#include "workspace/mainwindow/Main.h"

#include "model/ColumnSize.h"
#include "model/SystemConfig.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/support/FormLayout.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// The stretch comes first, so both buttons sit at the right edge. The row has no parent yet; it
// belongs to the tab's layout once the caller passes it to addLayout.
QHBoxLayout* OkCancelRow(TFlatButton* ok, TFlatButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Builds the numbered object names: prefix "pFlatEditZone", zone 3 and suffix "Low" give
// "pFlatEditZone3Low". Callers take constData() of the returned temporary, so the pointer may be
// used only within that same statement.
QByteArray Name(const char* prefix, int zone, const char* suffix = "")
{
    return QByteArray(prefix) + QByteArray::number(zone) + QByteArray(suffix);
}

// A list position is cast straight to TZoneReference, and a stored reference is set straight as
// the list position. The entries must therefore stay in the order of that enumeration.
const QStringList ZoneReferences{"Resting", "VT", "Peak", "Max"};

// Both defaults reach the configuration only through pFlatButtonColorsDefaultClick, after the user
// has confirmed.
constexpr TColor DefaultReportFontColor = clBlack;
constexpr TColor DefaultReportBarColor = 12632256;

// The Training Zones and System tabs edit this one object. Its Modified flag therefore does not
// tell which of the two tabs was changed, and a save or a reload covers both.
TSystemConfig& Config() { return *pSystem->Config; }

// The query may be closed when this returns it: StoreUserRow and Cancel both close it. Callers
// open it or test Active() before reading a field.
TDataSet& UserRow() { return *pDataModule->pQueryUser; }

// The one user row, open and being edited: appended when the table has none.
TDataSet& EditedUserRow()
{
    // The query is opened before IsEmpty() is asked, because StoreUserRow leaves it closed. The
    // caller has to Post what it sets, as the row is handed over in the middle of an append or an
    // edit.
    TDataSet& user = UserRow();
    user.Open();
    if (user.IsEmpty())
        user.Append();
    else
        user.Edit();
    return user;
}

// Only an explicit Yes returns true; any other result counts as No.
bool AskYesNo(const QString& question)
{
    return Application->MessageBox(question, Translate("Vymex Rorurododozor"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowError(const QString& text) { Application->MessageBox(text, Translate("Error"), MB_OK | MB_ICONERROR); }

// A percentage edit as a whole number; raises the conversion error for an empty or
// non-numeric text.
int Percentage(const TFlatMaskEdit& edit) { return StrToInt(edit.Text().trimmed()); }

TZoneReference Reference(const TFlatComboBox& list) { return static_cast<TZoneReference>(list.ItemIndex()); }

// The picture the file holds, read before the row is touched so a bad file changes nothing.
QByteArray ReadPicture(const QString& fileName)
{
    // A file that cannot be opened leaves the bytes empty. Empty bytes decode to a null image, so
    // an unreadable file and a file that is no picture raise the same exception.
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (QImage::fromData(bytes).isNull())
        throw Exception(Translate("Bitmap image is not valid."));
    // The decoding above is only a test. The file's own bytes are returned, so the picture is
    // stored in its original format and not encoded again.
    return bytes;
}

// The import lists the imported subject's prescriptions while the subject list's selection
// stays; listing the selected subject's again keeps a click there from pairing one subject
// with another's prescription.
void FollowSelectedSubject() { pDataModule->pQuerySubjectsAfterScroll(pDataModule->pQuerySubjects.get()); }

}  // namespace

// Creates all three tabs at once and must run before BindConfigPage, which dereferences the
// widgets made here. The sheets have to exist before the three builders fill them, and the layout
// set on the page takes ownership of the page control.
void TpMainFormPeriodization::BuildConfigPage(QWidget& page)
{
    pvgPageControlConfig = new TvgPageControl;
    pvgPageControlConfig->setObjectName(QStringLiteral("pvgPageControlConfig"));
    pvgPageControlConfig->SetTabSize(150, 20);
    pTabSheetUser = pvgPageControlConfig->AddSheet("User");
    pTabSheetUser->setObjectName(QStringLiteral("pTabSheetUser"));
    pTabSheetTrainingZones = pvgPageControlConfig->AddSheet("Training Zones");
    pTabSheetTrainingZones->setObjectName(QStringLiteral("pTabSheetTrainingZones"));
    pTabSheetSystem = pvgPageControlConfig->AddSheet("System");
    pTabSheetSystem->setObjectName(QStringLiteral("pTabSheetSystem"));
    BuildUserTab(*pTabSheetUser);
    BuildZonesTab(*pTabSheetTrainingZones);
    BuildSystemTab(*pTabSheetSystem);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pvgPageControlConfig);
}

// Each edit is created with the size of the Usuario column that StoreUserRow writes it to, so edit
// and column must be kept paired. The widgets start without a parent and get one when the layouts
// take them in.
void TpMainFormPeriodization::BuildUserTab(QWidget& tab)
{
    pFlatEditUserServiceName = Entry("pFlatEditUserServiceName", ColumnSize("Usuario", "Nome"));
    pFlatEditUserAddress = Entry("pFlatEditUserAddress", ColumnSize("Usuario", "Endereco"));
    pFlatEditUserPhoneNumber = Entry("pFlatEditUserPhoneNumber", ColumnSize("Usuario", "Telefone"));
    pDBImageLogo = new QLabel;
    pDBImageLogo->setObjectName(QStringLiteral("pDBImageLogo"));
    // The picture is stretched to fill the fixed box below, whatever its own proportions are.
    pDBImageLogo->setScaledContents(true);
    pDBImageLogo->setFixedSize(185, 105);
    pDBImageLogo->setStyleSheet(QStringLiteral("background: white;"));
    pFlatButtonChangeLogo = Button("pFlatButtonChangeLogo", "Change Logo");
    pFlatButtonClearLogo = Button("pFlatButtonClearLogo", "Clear Logo");
    pFlatButtonOkUser = Button("pFlatButtonOkUser", "Ok");
    pFlatButtonCancelUser = Button("pFlatButtonCancelUser", "Cancel");

    TFlatGroupBox* service = Group("FlatGroupBoxUser", "User");
    auto* grid = new QGridLayout(service);
    grid->addWidget(Caption("Service Name"), 0, 0);
    grid->addWidget(pFlatEditUserServiceName, 0, 1);
    grid->addWidget(Caption("Address"), 1, 0);
    grid->addWidget(pFlatEditUserAddress, 1, 1);
    grid->addWidget(Caption("Phone #"), 2, 0);
    grid->addWidget(pFlatEditUserPhoneNumber, 2, 1);
    TFlatGroupBox* logo = Group("FlatGroupBoxLogo", "Logo");
    auto* logoLayout = new QHBoxLayout(logo);
    logoLayout->addWidget(pDBImageLogo);
    auto* logoButtons = new QVBoxLayout;
    logoButtons->addWidget(pFlatButtonChangeLogo);
    logoButtons->addWidget(pFlatButtonClearLogo);
    logoButtons->addStretch();
    logoLayout->addLayout(logoButtons);
    logoLayout->addStretch();
    auto* layout = new QVBoxLayout(&tab);
    layout->addWidget(service);
    layout->addWidget(logo);
    layout->addStretch();
    layout->addLayout(OkCancelRow(pFlatButtonOkUser, pFlatButtonCancelUser));
}

// All five zone rows are built here whatever number is configured; ShowZoneGroupsByNumber later
// hides those beyond it. This lets the fill and change handlers index any zone from 0 to 4 without
// a null check.
void TpMainFormPeriodization::BuildZonesTab(QWidget& tab)
{
    // The entries run from 1 without gaps because the handlers convert by position: item 0 means
    // one zone, item 4 means five.
    pFlatComboBoxNumberOfZones = List("pFlatComboBoxNumberOfZones", {"1", "2", "3", "4", "5"});
    auto* layout = new QVBoxLayout(&tab);
    auto* count = new QHBoxLayout;
    count->addWidget(Caption("Number of Zones"));
    count->addWidget(pFlatComboBoxNumberOfZones);
    count->addStretch();
    layout->addLayout(count);
    for (int zone = 0; zone < 5; ++zone) {
        // Names and captions count from 1, arrays and tags from 0. With zone at 2 the group is
        // called "pFlatGroupBoxZone3", reads "Zone 3" and carries tag 2.
        const int number = zone + 1;
        pFlatGroupBoxZone[zone] =
            Group(Name("pFlatGroupBoxZone", number).constData(), QStringLiteral("Zone %1").arg(number));
        pFlatPanelColorZone[zone] = new TFlatPanel;
        pFlatPanelColorZone[zone]->setObjectName(QString::fromLatin1(Name("pFlatPanelColorZone", number)));
        pFlatPanelColorZone[zone]->setFixedSize(32, 20);
        // The digits in the mask are optional, so the field can be left blank. Percentage trims
        // the text and raises the conversion error for such a field, which TrainingZoneItemChange
        // handles.
        pFlatEditZoneLow[zone] = MaskEntry(Name("pFlatEditZone", number, "Low").constData(), "!999;0; ", 3);
        pFlatComboBoxZoneRefLow[zone] = List(Name("pFlatComboBoxZone", number, "RefLow").constData(), ZoneReferences);
        pFlatEditZoneHigh[zone] = MaskEntry(Name("pFlatEditZone", number, "High").constData(), "!999;0; ", 3);
        pFlatComboBoxZoneRefHigh[zone] = List(Name("pFlatComboBoxZone", number, "RefHigh").constData(), ZoneReferences);
        pFlatEditZoneLow[zone]->setFixedWidth(40);
        pFlatEditZoneHigh[zone]->setFixedWidth(40);
        pFlatGroupBoxZone[zone]->SetTag(zone);
        // The swatch's tag is what OnZoneColorPanelClick uses as the zone index, which lets one
        // handler serve all five swatches.
        pFlatPanelColorZone[zone]->SetTag(zone);
        pFlatEditZoneLow[zone]->SetTag(zone);
        pFlatComboBoxZoneRefLow[zone]->SetTag(zone);
        pFlatEditZoneHigh[zone]->SetTag(zone);
        pFlatComboBoxZoneRefHigh[zone]->SetTag(zone);
        auto* row = new QHBoxLayout(pFlatGroupBoxZone[zone]);
        row->setContentsMargins(8, 2, 8, 4);
        row->addWidget(pFlatPanelColorZone[zone]);
        row->addWidget(Caption("From "));
        row->addWidget(pFlatEditZoneLow[zone]);
        row->addWidget(Caption("% of"));
        row->addWidget(pFlatComboBoxZoneRefLow[zone]);
        row->addWidget(Caption("to"));
        row->addWidget(pFlatEditZoneHigh[zone]);
        row->addWidget(Caption("% of"));
        row->addWidget(pFlatComboBoxZoneRefHigh[zone]);
        row->addStretch();
        layout->addWidget(pFlatGroupBoxZone[zone]);
    }
    pFlatButtonOkZones = Button("pFlatButtonOkZones", "&Ok");
    pFlatButtonCancelZones = Button("pFlatButtonCancelZones", "&Cancel");
    layout->addStretch();
    layout->addLayout(OkCancelRow(pFlatButtonOkZones, pFlatButtonCancelZones));
}

void TpMainFormPeriodization::BuildSystemTab(QWidget& tab)
{
    // The position in this list is itself the language number that the configuration and the
    // dictionary use, so the entries cannot be reordered on their own.
    pFlatComboBoxLanguage = List("pFlatComboBoxLanguage", {"English", "Portuguese"});
    TFlatGroupBox* language = Group("FlatGroupBoxLanguage", "Language");
    (new QHBoxLayout(language))->addWidget(pFlatComboBoxLanguage);

    pPanelFontColor = new TFlatPanel;
    pPanelFontColor->setObjectName(QStringLiteral("pPanelFontColor"));
    // FlatSpeedButton1 picks the report's font colour and FlatSpeedButton2 its bar colour; the
    // names do not say which is which.
    FlatSpeedButton1 = new TFlatSpeedButton(nullptr, "...");
    FlatSpeedButton1->setObjectName(QStringLiteral("FlatSpeedButton1"));
    pPanelBarColor = new TFlatPanel;
    pPanelBarColor->setObjectName(QStringLiteral("pPanelBarColor"));
    FlatSpeedButton2 = new TFlatSpeedButton(nullptr, "...");
    FlatSpeedButton2->setObjectName(QStringLiteral("FlatSpeedButton2"));
    pFlatButtonColorsDefault = Button("pFlatButtonColorsDefault", "Default");
    for (TFlatPanel* swatch : {pPanelFontColor, pPanelBarColor})
        swatch->setFixedSize(40, 20);
    TFlatGroupBox* colours = Group("FlatGroupBoxReportColors", "Report Colors");
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->addWidget(Caption("Font :"), 0, 0);
    colourGrid->addWidget(pPanelFontColor, 0, 1);
    colourGrid->addWidget(FlatSpeedButton1, 0, 2);
    colourGrid->addWidget(Caption("Bar :"), 1, 0);
    colourGrid->addWidget(pPanelBarColor, 1, 1);
    colourGrid->addWidget(FlatSpeedButton2, 1, 2);
    colourGrid->addWidget(pFlatButtonColorsDefault, 2, 0, 1, 3);

    auto* preview = new QFrame;
    preview->setObjectName(QStringLiteral("PanelPreview"));
    // A page of white paper: its texts stay dark whatever the desktop's palette.
    preview->setStyleSheet(QStringLiteral(
        "QFrame#PanelPreview { background: white; border: 1px solid gray; } QLabel { color: #1c1c1c; }"));
    auto* previewLayout = new QVBoxLayout(preview);
    for (const char* text : {"Service Name", "address", "Phone"})
        previewLayout->addWidget(Caption(text));
    // The one part of the sample page that follows the chosen colours: FillColorPreviews gives it
    // the font colour for its text and the bar colour for its background.
    pPanelHeading = new TFlatPanel(nullptr, "Heading");
    pPanelHeading->setObjectName(QStringLiteral("pPanelHeading"));
    pPanelHeading->setFixedHeight(20);
    previewLayout->addWidget(pPanelHeading);
    auto* block = new QGridLayout;
    const char* labels[] = {
        "Name:", "Goal:", "System User", "VT Assessment :", "Birth Date :", "Gender :", "Next Assessment Date:"};
    // Fills the block column by column, four rows deep: i = 3 lands in row 3 of column 0, and i =
    // 5 ("Gender :") in row 1 of column 1. The bound of 7 must match the number of labels.
    for (int i = 0; i < 7; ++i)
        block->addWidget(Caption(labels[i]), i % 4, i / 4);
    previewLayout->addLayout(block);
    previewLayout->addStretch();

    pFlatButtonOkSystem = Button("pFlatButtonOkSystem", "&Ok");
    pFlatButtonCancelSystem = Button("pFlatButtonCancelSystem", "&Cancel");
    auto* left = new QVBoxLayout;
    left->addWidget(language);
    left->addWidget(colours);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    // The stretch factor gives the spare width to the preview, so the settings on the left keep
    // their natural width.
    columns->addWidget(preview, 1);
    auto* layout = new QVBoxLayout(&tab);
    layout->addLayout(columns, 1);
    layout->addLayout(OkCancelRow(pFlatButtonOkSystem, pFlatButtonCancelSystem));
}

// Runs once the page is built, since each line dereferences a widget or menu item. Handlers on the
// text and zone fields hang on leaving the field, those on buttons, swatches and the zone count on
// the click or choice itself.
void TpMainFormPeriodization::BindConfigPage()
{
    ConfigurationTrainingZones->OnClick = [this](QObject* sender) { ConfigurationTrainingZonesClick(sender); };
    ConfigurationUser->OnClick = [this](QObject* sender) { ConfigurationUserClick(sender); };
    ConfigSystem->OnClick = [this](QObject* sender) { ConfigSystemClick(sender); };
    pvgPageControlConfig->OnEnter = [this](QObject* sender) { pvgPageControlConfigEnter(sender); };
    pvgPageControlConfig->OnChange = [this](QObject* sender) { pvgPageControlConfigChange(sender); };
    pvgPageControlConfig->OnChanging = [this](QObject* sender, bool& allow) {
        pvgPageControlConfigChanging(sender, allow);
    };

    pFlatEditUserServiceName->OnExit = [this](QObject* sender) { pFlatEditUserServiceNameExit(sender); };
    pFlatEditUserAddress->OnExit = [this](QObject* sender) { pFlatEditUserAddressExit(sender); };
    pFlatEditUserPhoneNumber->OnExit = [this](QObject* sender) { pFlatEditUserPhoneNumberExit(sender); };
    pFlatButtonOkUser->OnClick = [this](QObject* sender) { pFlatButtonOkUserClick(sender); };
    pFlatButtonCancelUser->OnClick = [this](QObject* sender) { pFlatButtonCancelUserClick(sender); };
    pFlatButtonChangeLogo->OnClick = [this](QObject* sender) { pFlatButtonChangeLogoClick(sender); };
    pFlatButtonClearLogo->OnClick = [this](QObject* sender) { pFlatButtonClearLogoClick(sender); };
    // The logo is redrawn from the query's own signal, which is why the handlers that store or
    // clear the picture do not call ShowLogo. With the form as the receiver, the connection ends
    // when the form is destroyed.
    connect(pDataModule->pQueryUser.get(), &TDataSet::DataChanged, this, [this] { ShowLogo(); });

    // The position in this array is the zone index, so the handler numbered 1 belongs at 0. The
    // four fields of a zone share one handler because leaving any of them stores the whole zone
    // again.
    const std::array<TNotifyEvent, 5> zoneItemChange = {[this](QObject* sender) { TrainingZone1ItemChange(sender); },
                                                        [this](QObject* sender) { TrainingZone2ItemChange(sender); },
                                                        [this](QObject* sender) { TrainingZone3ItemChange(sender); },
                                                        [this](QObject* sender) { TrainingZone4ItemChange(sender); },
                                                        [this](QObject* sender) { TrainingZone5ItemChange(sender); }};
    for (int zone = 0; zone < 5; ++zone) {
        pFlatEditZoneLow[zone]->OnExit = zoneItemChange[zone];
        pFlatComboBoxZoneRefLow[zone]->OnExit = zoneItemChange[zone];
        pFlatEditZoneHigh[zone]->OnExit = zoneItemChange[zone];
        pFlatComboBoxZoneRefHigh[zone]->OnExit = zoneItemChange[zone];
        pFlatPanelColorZone[zone]->OnClick = [this](QObject* sender) { OnZoneColorPanelClick(sender); };
    }
    pFlatComboBoxNumberOfZones->OnChange = [this](QObject* sender) { pFlatComboBoxNumberOfZonesChange(sender); };
    pFlatButtonOkZones->OnClick = [this](QObject* sender) { pFlatButtonOkZonesClick(sender); };
    pFlatButtonCancelZones->OnClick = [this](QObject* sender) { pFlatButtonCancelZonesClick(sender); };

    FlatSpeedButton1->OnClick = [this](QObject* sender) { FlatSpeedButton1Click(sender); };
    FlatSpeedButton2->OnClick = [this](QObject* sender) { FlatSpeedButton2Click(sender); };
    pFlatButtonColorsDefault->OnClick = [this](QObject* sender) { pFlatButtonColorsDefaultClick(sender); };
    pFlatButtonOkSystem->OnClick = [this](QObject* sender) { pFlatButtonOkSystemClick(sender); };
    pFlatButtonCancelSystem->OnClick = [this](QObject* sender) { pFlatButtonCancelSystemClick(sender); };
}

void TpMainFormPeriodization::ConfigurationTrainingZonesClick(QObject*)
{
    SetFormState(stConfiguration);
    pvgPageControlConfig->SetActivePage(pTabSheetTrainingZones);
}

void TpMainFormPeriodization::ConfigurationUserClick(QObject*)
{
    SetFormState(stConfiguration);
    pvgPageControlConfig->SetActivePage(pTabSheetUser);
    // The focus is set last, once the configuration page and the User tab are in front.
    pFlatEditUserServiceName->setFocus(Qt::OtherFocusReason);
}

void TpMainFormPeriodization::ConfigSystemClick(QObject*)
{
    SetFormState(stConfiguration);
    pvgPageControlConfig->SetActivePage(pTabSheetSystem);
}

// Text typed but not yet stored stays: the focus may leave the page and come back before
// the user decides.
void TpMainFormPeriodization::pvgPageControlConfigEnter(QObject*)
{
    // The query is opened whichever tab is showing, because UserEditExit compares the edits with
    // the row. A closed query counts as empty text there, so merely leaving a filled edit would
    // mark the data as changed.
    UserRow().Open();
    if (!UserDataChanged)
        ShowUserRow();
}

// Returning to the User tab shows the stored row again. The query has to be opened first, since
// saving on the way out of the tab closes it.
void TpMainFormPeriodization::pvgPageControlConfigChange(QObject*)
{
    if (pvgPageControlConfig->ActivePage() != pTabSheetUser)
        return;
    UserRow().Open();
    ShowUserRow();
}

// Settles unsaved changes before another tab comes to the front. The second argument is left
// alone, so this handler does not hold the user on the tab: the answer decides only whether the
// changes are kept or dropped.
void TpMainFormPeriodization::pvgPageControlConfigChanging(QObject*, bool&)
{
    // The switch has not happened yet at this point, so the active page is still the one being
    // left.
    const TTabSheet* leaving = pvgPageControlConfig->ActivePage();
    if (leaving == pTabSheetUser) {
        if (!UserDataChanged)
            return;
        if (AskYesNo(Translate("The User Config was changed.\nSave changes?")))
            StoreUserRow();
        // Cleared after both answers, but only once StoreUserRow has returned. If storing raises,
        // the flag stays set and the edits still count as unsaved.
        UserDataChanged = false;
        return;
    }
    if (!Config().Modified)
        return;
    // Only the wording depends on the tab. Save and Load below act on the whole configuration,
    // zones and system settings together.
    const QString question = leaving == pTabSheetTrainingZones
                               ? Translate("The Training Zones was changed.\nSave changes?")
                               : Translate("The System Config was changed.\nSave changes?");
    if (AskYesNo(question)) {
        Config().Save();
        return;
    }
    // On No the stored values are loaded first and shown afterwards, because
    // ShowReloadedConfiguration fills the widgets from the configuration object.
    Config().Load();
    ShowReloadedConfiguration();
}

// Copies the row into the three edits and expects the query to be open. With no row in the table
// the edits keep what they hold.
void TpMainFormPeriodization::ShowUserRow()
{
    const TDataSet& user = UserRow();
    if (user.IsEmpty())
        return;
    pFlatEditUserServiceName->SetText(user.FieldByName("Nome")->AsString());
    pFlatEditUserAddress->SetText(user.FieldByName("Endereco")->AsString());
    pFlatEditUserPhoneNumber->SetText(user.FieldByName("Telefone")->AsString());
}

// Only ever raises the flag. If a name is changed and left, then typed back and left again, the
// data still counts as changed until it is stored or dropped.
void TpMainFormPeriodization::UserEditExit(const TFlatEdit& edit, const char* fieldName)
{
    const TDataSet& user = UserRow();
    const QString stored = user.Active() ? user.FieldByName(fieldName)->AsString() : QString();
    if (edit.Text() != stored)
        UserDataChanged = true;
}

void TpMainFormPeriodization::pFlatEditUserServiceNameExit(QObject*)
{
    UserEditExit(*pFlatEditUserServiceName, "Nome");
}

void TpMainFormPeriodization::pFlatEditUserAddressExit(QObject*) { UserEditExit(*pFlatEditUserAddress, "Endereco"); }

void TpMainFormPeriodization::pFlatEditUserPhoneNumberExit(QObject*)
{
    UserEditExit(*pFlatEditUserPhoneNumber, "Telefone");
}

// Writes all three fields even if only one was edited, so the edits must hold the full row
// beforehand. It does not touch UserDataChanged; the callers clear that flag after it returns.
void TpMainFormPeriodization::StoreUserRow()
{
    TDataSet& user = EditedUserRow();
    user.FieldByName("Nome")->SetAsString(pFlatEditUserServiceName->Text());
    user.FieldByName("Endereco")->SetAsString(pFlatEditUserAddress->Text());
    user.FieldByName("Telefone")->SetAsString(pFlatEditUserPhoneNumber->Text());
    user.Post();
    // From here on the row cannot be read until something opens the query again, as entering the
    // page or EditedUserRow does.
    user.Close();
}

void TpMainFormPeriodization::pFlatButtonOkUserClick(QObject*)
{
    // The flag is raised when an edit loses the focus, so this relies on the last edit having been
    // left before the click is handled.
    if (UserDataChanged) {
        StoreUserRow();
        UserDataChanged = false;
    }
    SetFormState(ReturnState);
}

void TpMainFormPeriodization::pFlatButtonCancelUserClick(QObject*)
{
    // Nothing typed has reached the row yet, so closing the query and clearing the flag is enough.
    // With the flag down, the next entry to the page reloads the edits from the table.
    UserRow().Close();
    UserDataChanged = false;
    SetFormState(ReturnState);
}

// Stored at once: Cancel does not take the picture back.
void TpMainFormPeriodization::pFlatButtonChangeLogoClick(QObject*)
{
    // The process's current folder, which the picture dialog may change, is put back.
    const auto currentDir = qScopeGuard([saved = QDir::currentPath()] { QDir::setCurrent(saved); });
    // The guard above is already in place, so the folder is put back on this early return and also
    // when ReadPicture raises.
    if (!pOpenPictureDialog->Execute())
        return;
    const QByteArray picture = ReadPicture(pOpenPictureDialog->FileName());
    // Only the picture goes into the row. Service name, address and phone typed but not stored
    // stay in their edits, and UserDataChanged stays as it was. With an empty table this appends a
    // row that holds just the logo.
    TDataSet& user = EditedUserRow();
    user.FieldByName("Logotipo")->SetAsBlob(picture);
    user.Post();
}

// Like a changed logo, the removal is posted at once and Cancel does not undo it. It does not go
// through EditedUserRow, which would append a row merely to clear its picture.
void TpMainFormPeriodization::pFlatButtonClearLogoClick(QObject*)
{
    TDataSet& user = UserRow();
    if (!user.Active() || user.IsEmpty())
        return;
    user.Edit();
    user.FieldByName("Logotipo")->Clear();
    user.Post();
}

// The logo follows the user row, as an image bound to the data source would.
void TpMainFormPeriodization::ShowLogo()
{
    const TDataSet& user = UserRow();
    // A closed query and a missing field are treated alike: both give a null pointer and an empty
    // label.
    const TField* logo = user.Active() ? user.FindField(QStringLiteral("Logotipo")) : nullptr;
    if (logo == nullptr) {
        pDBImageLogo->clear();
        return;
    }
    // A row without a picture gives empty bytes, hence a null image and a null pixmap, and the
    // label shows nothing.
    pDBImageLogo->setPixmap(QPixmap::fromImage(QImage::fromData(logo->AsBlob())));
}

// Fills all five zones, hidden ones included, so that raising the number of zones reveals
// configured values and not blank fields. Three configured zones select item 2 of the list.
void TpMainFormPeriodization::FillZonesPage()
{
    const TSystemConfig& config = Config();
    for (int zone = 0; zone < 5; ++zone)
        FillZone(zone);
    pFlatComboBoxNumberOfZones->SetItemIndex(config.NumberOfZones - 1);
    ShowZoneGroupsByNumber(config.NumberOfZones);
}

// The counterpart of TrainingZoneItemChange: it copies one zone from the configuration to its
// widgets. The zone fields report only on losing the focus, so filling them here does not write
// anything back.
void TpMainFormPeriodization::FillZone(int zone)
{
    const TTrainingZone& configured = *Config().Zones[zone];
    pFlatPanelColorZone[zone]->SetColor(configured.GetColor());
    pFlatEditZoneLow[zone]->SetText(QString::number(configured.GetInitialPerc()));
    pFlatComboBoxZoneRefLow[zone]->SetItemIndex(configured.GetInitialRef());
    pFlatEditZoneHigh[zone]->SetText(QString::number(configured.GetFinalPerc()));
    pFlatComboBoxZoneRefHigh[zone]->SetItemIndex(configured.GetFinalRef());
}

// Zone 1 always shows; a number outside 1 to 5 leaves the groups as they are.
void TpMainFormPeriodization::ShowZoneGroupsByNumber(int numberOfZones)
{
    if (numberOfZones < 1 || numberOfZones > 5)
        return;
    // With three zones the groups at 1 and 2 show and those at 3 and 4 are hidden.
    for (int zone = 1; zone < 5; ++zone)
        pFlatGroupBoxZone[zone]->setVisible(zone < numberOfZones);
    pFlatGroupBoxZone[0]->setVisible(true);
}

// Reads the configuration and not the colour dialog, so it must be called after the new colour has
// been set there. The same call serves a picked colour, the defaults and a reload.
void TpMainFormPeriodization::FillColorPreviews()
{
    const TSystemConfig& config = Config();
    pPanelFontColor->SetColor(config.GetReportFontColor());
    pPanelHeading->SetFontColor(config.GetReportFontColor());
    pPanelBarColor->SetColor(config.GetReportBarColor());
    pPanelHeading->SetColor(config.GetReportBarColor());
}

// Both tabs show what the registry holds, and so do the texts: one reload covers both tabs.
void TpMainFormPeriodization::ShowReloadedConfiguration()
{
    FillZonesPage();
    FillColorPreviews();
    const int language = Config().GetLanguage();
    // The handler is taken off while the stored language is selected, so that filling the list
    // does not pass for a choice by the user. It must be put back afterwards, or later choices
    // would go unnoticed.
    const TNotifyEvent languageChange = pFlatComboBoxLanguage->OnChange;
    pFlatComboBoxLanguage->OnChange = nullptr;
    pFlatComboBoxLanguage->SetItemIndex(language);
    pFlatComboBoxLanguage->OnChange = languageChange;
    if (pDataModule->pDictionary->Language() == language)
        return;
    // The dictionary changes language before the menu and the runtime texts are refreshed, because
    // they are to be shown in the new one.
    pDataModule->pDictionary->SetLanguage(language);
    pMainMenu->Refresh();
    TranslateRuntimeTexts();
}

// The high bound is read first, so its conversion error is the one reported; a percentage
// that is no number leaves the zone as stored, on screen too.
void TpMainFormPeriodization::TrainingZoneItemChange(int zone)
{
    // All four fields are read before SetZone is called, so a failed conversion cannot leave a
    // zone half changed. Leaving any field of zone 2 set to 60 % of VT up to 80 % of Peak stores
    // colour, VT, 60, Peak and 80 at index 1.
    try {
        const int highPercent = Percentage(*pFlatEditZoneHigh[zone]);
        const TZoneReference highReference = Reference(*pFlatComboBoxZoneRefHigh[zone]);
        const int lowPercent = Percentage(*pFlatEditZoneLow[zone]);
        const TZoneReference lowReference = Reference(*pFlatComboBoxZoneRefLow[zone]);
        Config().SetZone(zone, pFlatPanelColorZone[zone]->Color(), lowReference, lowPercent, highReference,
                         highPercent);
    } catch (const EConvertError&) {
        FillZone(zone);
        // Passed on after the fields are restored, so the user still gets to see the conversion
        // error.
        throw;
    }
}

// The handler's number counts from 1, the index it passes on from 0.
void TpMainFormPeriodization::TrainingZone1ItemChange(QObject*) { TrainingZoneItemChange(0); }

void TpMainFormPeriodization::TrainingZone2ItemChange(QObject*) { TrainingZoneItemChange(1); }

void TpMainFormPeriodization::TrainingZone3ItemChange(QObject*) { TrainingZoneItemChange(2); }

void TpMainFormPeriodization::TrainingZone4ItemChange(QObject*) { TrainingZoneItemChange(3); }

void TpMainFormPeriodization::TrainingZone5ItemChange(QObject*) { TrainingZoneItemChange(4); }

void TpMainFormPeriodization::OnZoneColorPanelClick(QObject* Sender)
{
    auto* swatch = qobject_cast<TFlatPanel*>(Sender);
    // The sender is tested first, so the dialog does not open for anything but a swatch.
    // Cancelling it leaves the colour as it is.
    if (swatch == nullptr || !pColorDialog->Execute())
        return;
    // Swatch and configuration must both get the new colour. TrainingZoneItemChange takes the
    // colour from the swatch, so a swatch left behind would write the old colour back when the
    // next field of that zone is left.
    swatch->SetColor(pColorDialog->Color());
    Config().SetZoneColor(swatch->Tag(), pColorDialog->Color());
}

void TpMainFormPeriodization::pFlatComboBoxNumberOfZonesChange(QObject*)
{
    const int index = pFlatComboBoxNumberOfZones->ItemIndex();
    // No selection: subtracting nothing sensible from the list, the configured number is kept.
    // Otherwise index 3 stands for four zones.
    if (index < 0)
        return;
    Config().SetNumberOfZones(index + 1);
    // The number is read back from the configuration, so the visible groups match what it holds.
    ShowZoneGroupsByNumber(Config().NumberOfZones);
}

void TpMainFormPeriodization::pFlatButtonOkZonesClick(QObject*)
{
    if (Config().Modified) {
        Config().Save();
        // The bounds of the zones may have moved, so the prescription's zones are rebuilt, after
        // the save and only if something was changed.
        pPrescriptionController->RecalculateZones();
    }
    SetFormState(ReturnState);
}

void TpMainFormPeriodization::pFlatButtonCancelZonesClick(QObject*)
{
    // An unchanged configuration needs no reload, so Cancel then only leaves the page.
    if (Config().Modified) {
        Config().Load();
        ShowReloadedConfiguration();
    }
    SetFormState(ReturnState);
}

void TpMainFormPeriodization::FlatSpeedButton1Click(QObject*)
{
    if (!pColorDialog->Execute())
        return;
    // The colour goes into the configuration at once so that the preview can show it. Saving is
    // left to Ok, and Cancel loads the stored colours again.
    Config().SetReportFontColor(pColorDialog->Color());
    FillColorPreviews();
}

void TpMainFormPeriodization::FlatSpeedButton2Click(QObject*)
{
    if (!pColorDialog->Execute())
        return;
    Config().SetReportBarColor(pColorDialog->Color());
    FillColorPreviews();
}

void TpMainFormPeriodization::pFlatButtonColorsDefaultClick(QObject*)
{
    if (!AskYesNo(Translate("Are you sure to set the default report colors?")))
        return;
    // Sets both colours in the configuration without calling Save, so the defaults too wait for
    // Ok.
    Config().SetReportFontColor(DefaultReportFontColor);
    Config().SetReportBarColor(DefaultReportBarColor);
    FillColorPreviews();
}

void TpMainFormPeriodization::pFlatButtonOkSystemClick(QObject*)
{
    if (Config().Modified)
        Config().Save();
    SetFormState(ReturnState);
}

// The zones and the system settings share one configuration and one way back.
void TpMainFormPeriodization::pFlatButtonCancelSystemClick(QObject* Sender) { pFlatButtonCancelZonesClick(Sender); }

// Handles the announcement of a result file: it refuses while the form is anywhere but on the
// start page, then imports, realigns the lists and opens the imported prescription. A message
// whose WParam is not 1 is ignored without a word.
void TpMainFormPeriodization::ImportAssessmentMessage(TMessage& Message)
{
    if (Message.WParam != 1)
        return;
    if (FormState != stStartPage) {
        ShowError(Translate("There are an active exercise prescription.\nPlease close the exercise prescription "
                            "before exporting data from Tarsine."));
        return;
    }
    const bool imported = pPrescriptionController->ImportAssessment();
    // Done before the result is looked at, because a failed import may already have changed the
    // listed prescriptions.
    FollowSelectedSubject();
    if (!imported) {
        // The general message always appears; the controller's reason follows after a blank line
        // only when there is one.
        const QString& reason = pPrescriptionController->ImportFailure;
        ShowError(Translate("Error importing VT Assessment data.") + (reason.isEmpty() ? QString() : "\n\n" + reason));
        return;
    }
    // Reached only after a successful import, so a failure leaves the form on the start page with
    // its menu items as they were.
    SetFormState(stPrescriptionData);
    // As on every other way into an open prescription: another one cannot be started over it.
    NewPrescription->SetEnabled(false);
    OpenPrescription->SetEnabled(false);
}
