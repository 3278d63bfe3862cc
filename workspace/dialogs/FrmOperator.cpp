/*
 * Builds a fixed-size dialog with an edit for the code and one for the name, above a panel with OK
 * and Cancel. All the work is done in the constructor. The texts are neither checked nor stored
 * here, so a caller must test the modal result before it uses them.
 */
#include "workspace/dialogs/FrmOperator.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "workspace/support/FormLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TpFormOperator* pFormOperator = nullptr;

TpFormOperator::TpFormOperator(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFormOperator"));
    setWindowTitle(QStringLiteral("Operator"));
    setFixedSize(385, 129);

    FlatGroupBox1 = FormLayout::Group("FlatGroupBox1", "Enter the new operator data");
    // The group is made without a parent and gets one before its geometry is set, because the
    // coordinates count from the parent's corner.
    FlatGroupBox1->setParent(this);
    FlatGroupBox1->setGeometry(8, 4, 369, 80);
    Label1 = FormLayout::Caption("Code", FlatGroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 22, 100, 16);
    pFlatEditOperatorID = FormLayout::Entry("pFlatEditOperatorID", 15);
    pFlatEditOperatorID->setParent(FlatGroupBox1);
    pFlatEditOperatorID->setGeometry(12, 40, 105, 22);
    Label2 = FormLayout::Caption("Name", FlatGroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(128, 22, 100, 16);
    pFlatEditOperatorName = FormLayout::Entry("pFlatEditOperatorName", 50);
    pFlatEditOperatorName->setParent(FlatGroupBox1);
    pFlatEditOperatorName->setGeometry(128, 40, 229, 22);

    FlatPanel1 = new TFlatPanel(this);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    // The panel starts at 89 and is 40 high, which ends at the dialog's height of 129; a change to
    // one of these numbers needs the others changed too.
    FlatPanel1->setGeometry(0, 89, 385, 40);
    pFlatButtonOk = FormLayout::Button("pFlatButtonOk", "&OK");
    pFlatButtonOk->setParent(FlatPanel1);
    pFlatButtonOk->setGeometry(208, 7, 80, 26);
    pFlatButtonOk->SetModalResult(mrOk);
    pFlatButtonOk->setDefault(true);
    FlatButton2 = FormLayout::Button("FlatButton2", "&Cancel");
    FlatButton2->setParent(FlatPanel1);
    FlatButton2->setGeometry(296, 7, 80, 26);
    FlatButton2->SetModalResult(mrCancel);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Subtracting the window's own centre turns the screen's centre into a top left corner. For
    // 385 by 129 that centre is (192, 64).
    move(screen.center() - rect().center());
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}
