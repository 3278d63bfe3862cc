/*
 * Builds the About box in its constructor: an upper white panel with two pictures and the version,
 * and a lower strip with the OK button. Positions are fixed pixels within the parent, and each
 * control has the dialog or a panel as its parent, so Qt deletes them all with the dialog.
 * Translation comes last, once the captions are in place.
 */
#include "workspace/dialogs/FrmAbout.h"

#include "controls/CustomVersao.h"
#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/FlatControls.h"
#include "workspace/support/Artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TpFrmAbout* pFrmAbout = nullptr;

TpFrmAbout::TpFrmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFrmAbout"));
    setWindowTitle(QStringLiteral("About - VYMEX Rorurododozor"));
    // The two panels fill this height exactly: 244 + 40 = 284. Change the three numbers together.
    setFixedSize(372, 284);
    FlatPanel1 = new TFlatPanel(this);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    FlatPanel1->SetColor(clWhite);
    FlatPanel1->setGeometry(0, 0, 372, 244);
    Image2 = new QLabel(FlatPanel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(13, 15, 346, 30);
    // The picture is made to the label's size, so the geometry has to be set first.
    Image2->setPixmap(Artwork::AboutMark(Image2->size()));
    Image1 = new QLabel(FlatPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(38, 55, 296, 110);
    Image1->setPixmap(Artwork::AboutEmblem(Image1->size()));
    const QFont arial(QStringLiteral("Arial"), 14);
    Label2 = new QLabel(QStringLiteral("Version"), FlatPanel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(0, 175, 372, 26);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(arial);
    CustomVersao1 = new TCustomVersao(FlatPanel1);
    CustomVersao1->setObjectName(QStringLiteral("CustomVersao1"));
    CustomVersao1->setGeometry(0, 203, 372, 26);
    CustomVersao1->setAlignment(Qt::AlignCenter);
    CustomVersao1->setFont(arial);
    FlatPanel2 = new TFlatPanel(this);
    FlatPanel2->setObjectName(QStringLiteral("FlatPanel2"));
    FlatPanel2->setGeometry(0, 244, 372, 40);
    BtOk = new TFlatButton(FlatPanel2);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setIcon(Artwork::OkIcon());
    BtOk->setIconSize(QSize(24, 24));
    BtOk->setGeometry(146, 5, 80, 30);
    BtOk->SetModalResult(1);
    BtOk->setDefault(true);
    BtOk->setFocus();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres on the free area of the primary screen, not over the owner. For an area of 1920 by
    // 1040 at 0, 0 the centres are 959, 519 and 185, 141, which puts the corner at 774, 378.
    move(screen.center() - rect().center());
    // The dictionary belongs to the data module; without one the captions stay in English.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}
