/*
 * Puts two questions to the user and offers three programs as radio buttons, with OK and Cancel
 * below. Small helpers make each control with its name and place, and the constructor arranges
 * them in a group box that fills the window above a button panel. No choice is evaluated or stored
 * here; it stays in the radio buttons.
 */
#include "workspace/dialogs/FrmQuickReference.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "workspace/support/FormLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TpFrmQuickReference* pFrmQuickReference = nullptr;

namespace {
// Used for both parts of the window: the group box is 224 - 41 = 183 high and the panel starts at
// y = 183, so they meet without a gap.
constexpr int PanelHeight = 41;

// The rectangle counts from the parent's corner, not from the dialog's.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    return label;
}

// The three choices share the group box, which makes them one group.
TFlatRadioButton* NewChoice(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* choice = new TFlatRadioButton(parent, caption);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setGeometry(32, top, 320, 17);
    return choice;
}

// The top of 8 and height of 25 leave 8 pixels below, which together make the PanelHeight of 41.
TFlatButton* NewButton(QWidget* parent, const char* name, const QString& caption, int left, int result)
{
    auto* button = new TFlatButton(parent, caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 8, 75, 25);
    button->SetModalResult(result);
    return button;
}
}  // namespace

TpFrmQuickReference::TpFrmQuickReference(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFrmQuickReference"));
    setWindowTitle(QStringLiteral("Quick Reference"));
    setFixedSize(375, 224);
    FlatGroupBox1 = new TFlatGroupBox(this, QStringLiteral("Fit Subjects"));
    FlatGroupBox1->setObjectName(QStringLiteral("FlatGroupBox1"));
    // Width and height are those fixed just above, so the size has to be set before the parts are
    // placed.
    FlatGroupBox1->setGeometry(0, 0, width(), height() - PanelHeight);
    Label1 = NewLabel(FlatGroupBox1, "Label1",
                      QStringLiteral("According with the physical assessment, the subject has a VO2 at VT greater "
                                     "than 80% of Peak VO2."),
                      {12, 20, 351, 30});
    // The sentence is too long for one line of 351 pixels; the label's height of 30 leaves room
    // for it to wrap.
    Label1->setWordWrap(true);
    Label2 =
        NewLabel(FlatGroupBox1, "Label2", QStringLiteral("Legs fatigue occoured before Peak VO2?"), {12, 60, 351, 15});
    pFlatRadioButtonLegs =
        NewChoice(FlatGroupBox1, "pFlatRadioButtonLegs", QStringLiteral("Yes. Give Leg Strength Program."), 78);
    Label3 = NewLabel(FlatGroupBox1, "Label3", QStringLiteral("The subject has endurance or distance goals?"),
                      {12, 104, 351, 15});
    pFlatRadioButtonEndurance =
        NewChoice(FlatGroupBox1, "pFlatRadioButtonEndurance", QStringLiteral("Yes. Give Endurance Program."), 122);
    pFlatRadioButtonHighCardio = NewChoice(FlatGroupBox1, "pFlatRadioButtonHighCardio",
                                           QStringLiteral("None of above. Give High Cardio Program."), 152);
    // One choice is set from the start, so OK without any click still gives the caller a program.
    pFlatRadioButtonHighCardio->SetChecked(true);
    FlatPanel1 = new TFlatPanel(this);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    FlatPanel1->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    // The buttons cover 104 to 179 and 196 to 271. With the window 375 wide, 104 pixels remain on
    // either side and the pair is centred.
    FlatButtonOk = NewButton(FlatPanel1, "FlatButtonOk", QStringLiteral("&Ok"), 104, mrOk);
    FlatButtonOk->setDefault(true);
    FlatButtonOk->setFocus();
    FlatButtonCancel = NewButton(FlatPanel1, "FlatButtonCancel", QStringLiteral("&Cancel"), 196, mrCancel);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    FormLayout::UseDialogFont(*this);
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

TpFrmQuickReference::~TpFrmQuickReference()
{
    // Another instance may have been published since, and its pointer must survive this
    // destructor.
    if (pFrmQuickReference == this)
        pFrmQuickReference = nullptr;
}

// The base class would finish with QDialog::Rejected; going to done() keeps callers on the one set
// of mr codes.
void TpFrmQuickReference::reject() { done(mrCancel); }
