/*
 * Turns a button click or a plain close into one of five scheduling answers, given back as the
 * dialog's result. The button handlers combine their choice with the check box and call done;
 * closing without a button reaches done through reject. There FormClose replaces the general
 * cancel result with this dialog's own before QDialog ends the dialog. The constructor places the
 * controls at fixed positions, except the date line, which a layout arranges.
 */
#include "workspace/dialogs/FrmConfirmInsertion.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "workspace/support/FormLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TpFrmConfirmInsertion* pFrmConfirmInsertion = nullptr;

namespace {
// The scheduling answers this dialog gives.
constexpr int AnswerOverwrite = 20;
constexpr int AnswerOverwriteAlways = 30;
constexpr int AnswerAdd = 40;
constexpr int AnswerAddAlways = 50;
constexpr int AnswerCancel = 60;

// The buttons share their left edge and size and differ in top: 56, 88 and 120, which leaves 7
// pixels between buttons 25 high. The parent owns the button.
TFlatButton* NewButton(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* button = new TFlatButton(parent, caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(104, top, 230, 25);
    return button;
}
}  // namespace

TpFrmConfirmInsertion::TpFrmConfirmInsertion(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFrmConfirmInsertion"));
    setWindowTitle(QStringLiteral("Workout Insert"));
    setFixedSize(424, 185);
    // Must follow setFixedSize, because the date line takes its width from the dialog's.
    CreateDateLine();
    Label2 = new QLabel(QStringLiteral("What do you want to do?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 34, 380, 16);
    pFlatButtonOverwrite =
        NewButton(this, "pFlatButtonOverwrite", QStringLiteral("&Overwrite the existing workout"), 56);
    pFlatButtonAdd = NewButton(this, "pFlatButtonAdd", QStringLiteral("&Add Another Workout at this day"), 88);
    pFlatButtonCancel = NewButton(this, "pFlatButtonCancel", QStringLiteral("&Cancel Insertion"), 120);
    pFlatCheckBoxDoNotAskAgain = new TFlatCheckBox(this, QStringLiteral("&Do not ask me again"));
    pFlatCheckBoxDoNotAskAgain->setObjectName(QStringLiteral("pFlatCheckBoxDoNotAskAgain"));
    pFlatCheckBoxDoNotAskAgain->setGeometry(16, 160, 300, 17);
    pFlatButtonOverwrite->OnClick = [this](QObject* sender) { pFlatButtonOverwriteClick(sender); };
    pFlatButtonAdd->OnClick = [this](QObject* sender) { pFlatButtonAddClick(sender); };
    pFlatButtonCancel->OnClick = [this](QObject* sender) { pFlatButtonCancelClick(sender); };
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    FormLayout::UseDialogFont(*this);
    // Runs once all the captions exist. Without a data module there is no dictionary, and they
    // stay as written above.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

// The text follows the date at whatever width the caller's date takes.
void TpFrmConfirmInsertion::CreateDateLine()
{
    auto* line = new QWidget(this);
    // Reaches from 24 to the right edge of the dialog: 424 - 24 = 400 wide.
    line->setGeometry(24, 10, width() - 24, 16);
    DateLabel = new QLabel(QStringLiteral("88/88/8888 "), line);
    DateLabel->setObjectName(QStringLiteral("DateLabel"));
    Label1 = new QLabel(QStringLiteral(" -  There is already a workout scheduled at this day."), line);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DateLabel);
    layout->addWidget(Label1);
    // The stretch takes the spare width; without it the two labels would share that width and a
    // gap could open between them.
    layout->addStretch(1);
}

void TpFrmConfirmInsertion::pFlatButtonOverwriteClick(QObject*)
{
    // With the box ticked the answer is 30 instead of 20, so the caller learns both choices from
    // one number.
    done(pFlatCheckBoxDoNotAskAgain->Checked() ? AnswerOverwriteAlways : AnswerOverwrite);
}

void TpFrmConfirmInsertion::pFlatButtonAddClick(QObject*)
{
    done(pFlatCheckBoxDoNotAskAgain->Checked() ? AnswerAddAlways : AnswerAdd);
}

// Cancelling has a single answer, so the check box is not read here.
void TpFrmConfirmInsertion::pFlatButtonCancelClick(QObject*) { done(AnswerCancel); }

void TpFrmConfirmInsertion::FormClose(QObject*, int& Result)
{
    // Changes the result in place; answers from the buttons, such as 40, pass through untouched.
    if (Result == mrCancel)
        Result = AnswerCancel;
}

void TpFrmConfirmInsertion::done(int result)
{
    // Has to come before QDialog::done, which stores the result that exec returns.
    FormClose(this, result);
    QDialog::done(result);
}

// Goes through the override above, so the caller receives 60 and not mrCancel.
void TpFrmConfirmInsertion::reject() { done(mrCancel); }
