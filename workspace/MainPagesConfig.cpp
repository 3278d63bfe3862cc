// The configuration page of the main window: User, Training Zones and System tabs.
#include "workspace/Main.h"

#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Pages.h"
#include "workspace/FormLayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// The leading stretch pushes both buttons to the right edge. The row has no parent yet: the caller
// must add it to a layout installed on a widget, which then takes over the row and the two
// buttons.
QHBoxLayout* OkCancelRow(TFlatButton* ok, TFlatButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Name("pFlatEditZone", 2, "Low") gives "pFlatEditZone2Low". The array is returned by value, so a
// constData() pointer taken from the result is good only until the end of the calling expression.
QByteArray Name(const char* prefix, int zone, const char* suffix = "")
{
    return QByteArray(prefix) + QByteArray::number(zone) + QByteArray(suffix);
}

// The low and the high reference list of a zone both take their items from here in this order, so
// Resting is item 0 and Max is item 3 in either.
const QStringList ZoneReferences{"Resting", "VT", "Peak", "Max"};

}  // namespace

// The sheets have to be added before the tabs are built, as each Build method installs its layout
// on the sheet it is given. The order of the AddSheet calls is the order of the tabs. The page
// control is created without a parent and gets one when it is added to the page's layout.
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

// Creates the controls that are kept in members first and arranges them afterwards. The layouts
// give them their parents, so a control added here also needs a place in one of the layouts to
// appear on the tab.
void TpMainFormPeriodization::BuildUserTab(QWidget& tab)
{
    pFlatEditUserServiceName = Entry("pFlatEditUserServiceName");
    pFlatEditUserAddress = Entry("pFlatEditUserAddress");
    pFlatEditUserPhoneNumber = Entry("pFlatEditUserPhoneNumber");
    pDBImageLogo = new QLabel;
    pDBImageLogo->setObjectName(QStringLiteral("pDBImageLogo"));
    // Together with the fixed size, this stretches a logo of any shape to 185 by 105 pixels; its
    // proportions are not kept.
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

// Builds the boxes of all five zones, whatever number is chosen in the list above them; nothing is
// hidden here to match the choice.
void TpMainFormPeriodization::BuildZonesTab(QWidget& tab)
{
    pFlatComboBoxNumberOfZones = List("pFlatComboBoxNumberOfZones", {"1", "2", "3", "4", "5"});
    auto* layout = new QVBoxLayout(&tab);
    auto* count = new QHBoxLayout;
    count->addWidget(Caption("Number of Zones"));
    count->addWidget(pFlatComboBoxNumberOfZones);
    count->addStretch();
    layout->addLayout(count);
    for (int zone = 0; zone < 5; ++zone) {
        // The arrays and tags count from 0, the object names and titles from 1. With zone = 1 the
        // low limit is pFlatEditZoneLow[1], named "pFlatEditZone2Low", in the box titled "Zone 2".
        const int number = zone + 1;
        pFlatGroupBoxZone[zone] = Group(Name("pFlatGroupBoxZone", number).constData(), QStringLiteral("Zone %1").arg(number));
        pFlatPanelColorZone[zone] = new TFlatPanel;
        pFlatPanelColorZone[zone]->setObjectName(QString::fromLatin1(Name("pFlatPanelColorZone", number)));
        pFlatPanelColorZone[zone]->setFixedSize(32, 20);
        pFlatEditZoneLow[zone] = MaskEntry(Name("pFlatEditZone", number, "Low").constData(), "!999;0; ", 3);
        pFlatComboBoxZoneRefLow[zone] = List(Name("pFlatComboBoxZone", number, "RefLow").constData(), ZoneReferences);
        pFlatEditZoneHigh[zone] = MaskEntry(Name("pFlatEditZone", number, "High").constData(), "!999;0; ", 3);
        pFlatComboBoxZoneRefHigh[zone] = List(Name("pFlatComboBoxZone", number, "RefHigh").constData(), ZoneReferences);
        pFlatEditZoneLow[zone]->setFixedWidth(40);
        pFlatEditZoneHigh[zone]->setFixedWidth(40);
        // The six controls of a zone carry the same tag, the index into the member arrays, so a
        // handler shared by the zones can get from its sender to the other controls of that zone.
        // The tag must stay equal to the index.
        pFlatGroupBoxZone[zone]->SetTag(zone);
        pFlatPanelColorZone[zone]->SetTag(zone);
        pFlatEditZoneLow[zone]->SetTag(zone);
        pFlatComboBoxZoneRefLow[zone]->SetTag(zone);
        pFlatEditZoneHigh[zone]->SetTag(zone);
        pFlatComboBoxZoneRefHigh[zone]->SetTag(zone);
        // Constructing the layout on the group box makes the box the parent of what is added
        // below. The row reads as a sentence: from so many % of one reference to so many % of
        // another.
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
    // Takes up the spare height, so the zone boxes stay together at the top and the buttons at the
    // bottom.
    layout->addStretch();
    layout->addLayout(OkCancelRow(pFlatButtonOkZones, pFlatButtonCancelZones));
}

// Puts the language and the report colours in a left column and a sample of the report heading
// beside them. Of the sample, pPanelHeading is kept in a member and can be recoloured later
// through it; the captions around it are fixed text without a member.
void TpMainFormPeriodization::BuildSystemTab(QWidget& tab)
{
    pFlatComboBoxLanguage = List("pFlatComboBoxLanguage", {"English", "Portuguese"});
    TFlatGroupBox* language = Group("FlatGroupBoxLanguage", "Language");
    (new QHBoxLayout(language))->addWidget(pFlatComboBoxLanguage);

    pPanelFontColor = new TFlatPanel;
    pPanelFontColor->setObjectName(QStringLiteral("pPanelFontColor"));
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
    // Spans the three columns of caption, swatch and button above it.
    colourGrid->addWidget(pFlatButtonColorsDefault, 2, 0, 1, 3);

    auto* preview = new QFrame;
    preview->setObjectName(QStringLiteral("PanelPreview"));
    // The selector confines the style to this frame by its object name. QLabel derives from
    // QFrame, so with a plain QFrame selector labels inside the preview would get the border too.
    // The name in the selector and the object name must change together.
    preview->setStyleSheet(QStringLiteral("QFrame#PanelPreview { background: white; border: 1px solid gray; }"));
    auto* previewLayout = new QVBoxLayout(preview);
    for (const char* text : {"Service Name", "address", "Phone"})
        previewLayout->addWidget(Caption(text));
    pPanelHeading = new TFlatPanel(nullptr, "Heading");
    pPanelHeading->setObjectName(QStringLiteral("pPanelHeading"));
    pPanelHeading->setFixedHeight(20);
    previewLayout->addWidget(pPanelHeading);
    auto* block = new QGridLayout;
    const char* labels[] = {"Name:", "Goal:", "System User", "VT Assessment :", "Birth Date :", "Gender :",
                            "Next Assessment Date:"};
    // Fills the first column downwards, then the second: labels 0 to 3 go to rows 0 to 3 of column
    // 0, and label 5, "Gender :", to row 1 of column 1. The limit 7 is the length of the array and
    // has to follow it.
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
    // The stretch of 1 gives the spare width to the preview, while the left column has none.
    columns->addWidget(preview, 1);
    auto* layout = new QVBoxLayout(&tab);
    // The columns take the spare height, which keeps the button row at the bottom.
    layout->addLayout(columns, 1);
    layout->addLayout(OkCancelRow(pFlatButtonOkSystem, pFlatButtonCancelSystem));
}
