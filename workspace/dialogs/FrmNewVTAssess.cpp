/*
 * Asks for one date in a small fixed-size dialog that stays open until it has one. The typed text
 * becomes EnteredDate when the masked edit loses focus, or in done() if the edit still has the
 * focus then. done() next asks FormClose, which refuses while EnteredDate is 0. reject() goes
 * through done() too, so cancelling is held to the same rule.
 */
#include "workspace/dialogs/FrmNewVTAssess.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "workspace/support/DateEntry.h"
#include "workspace/support/FormLayout.h"

#include <QLabel>

TpFormNewVTAssess* pFormNewVTAssess = nullptr;

TpFormNewVTAssess::TpFormNewVTAssess(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFormNewVTAssess"));
    setWindowTitle(QStringLiteral("New VT Assessment"));
    setFixedSize(301, 94);
    move(280, 315);
    Label1 = new QLabel(QStringLiteral("Enter the new VT assessment date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 18, 192, 19);
    pFlatMaskEditAssessDate = new TFlatMaskEdit(this);
    pFlatMaskEditAssessDate->setObjectName(QStringLiteral("pFlatMaskEditAssessDate"));
    // Eight digit places and two slashes make the 10 characters set as the maximum length below,
    // so mask and length change together.
    pFlatMaskEditAssessDate->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
    pFlatMaskEditAssessDate->SetMaxLength(10);
    pFlatMaskEditAssessDate->SetColor(clBtnFace);
    pFlatMaskEditAssessDate->setFrame(false);
    pFlatMaskEditAssessDate->setGeometry(208, 18, 73, 19);
    pFlatMaskEditAssessDate->OnExit = [this](QObject* sender) { pFlatMaskEditAssessDateExit(sender); };
    pFlatButtonOk = new TFlatButton(this, QStringLiteral("&Ok"));
    pFlatButtonOk->setObjectName(QStringLiteral("pFlatButtonOk"));
    pFlatButtonOk->setGeometry(113, 56, 75, 25);
    pFlatButtonOk->SetModalResult(mrOk);
    pFlatButtonOk->setDefault(true);
    pFlatButtonOk->setFocus();
    FormLayout::UseDialogFont(*this);
    // Comes after the controls are built. Without a data module there is no dictionary, and
    // IvTranslator1 stays null.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

TpFormNewVTAssess::~TpFormNewVTAssess()
{
    // The global is cleared only if it points to this dialog, so destroying another instance
    // leaves it alone.
    if (pFormNewVTAssess == this)
        pFormNewVTAssess = nullptr;
}

// A text that is no date leaves the previous date, also on screen.
void TpFormNewVTAssess::pFlatMaskEditAssessDateExit(QObject*)
{
    // An EnteredDate of 0 means none yet, so it is passed as nullopt and not as a date to fall
    // back on.
    EnteredDate = TypedDate(*pFlatMaskEditAssessDate, EnteredDate != 0 ? std::optional(EnteredDate) : std::nullopt);
}

void TpFormNewVTAssess::FormClose(QObject*, bool& CanClose)
{
    // A date preset by the caller is enough to pass, even if nothing was typed.
    CanClose = EnteredDate != 0;
    if (!CanClose)
        Application->MessageBox(Translate("Please, enter a valid date."), Translate("Vymex Rorurododozor"),
                                MB_ICONWARNING | MB_OK);
}

// Enter presses OK while the date edit keeps the focus, so its exit has not run: the typed
// text is taken now rather than lost to the preset date.
void TpFormNewVTAssess::done(int result)
{
    // If the conversion raises, control leaves before QDialog::done and the dialog stays open.
    if (pFlatMaskEditAssessDate->hasFocus())
        pFlatMaskEditAssessDateExit(pFlatMaskEditAssessDate);
    bool canClose = true;
    FormClose(this, canClose);
    if (canClose)
        QDialog::done(result);
}

void TpFormNewVTAssess::reject() { done(mrCancel); }
