/*
 * Shows a small fixed-size dialog with two language choices and stays open until the choice is
 * confirmed. The Ok button, Escape and the close button all lead to done, which asks
 * FormCloseQuery and hands the result to QDialog only after a yes. The dialog stores the choice
 * nowhere but in its radio buttons, so the caller reads them while the object still exists.
 */
#include "repair/FrmPrimeiraExecucao.h"

#include "platform/ui/Application.h"
#include "repair/RovezoStyle.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

TpFrmPrimeiraExecucao* pFrmPrimeiraExecucao = nullptr;

TpFrmPrimeiraExecucao::TpFrmPrimeiraExecucao(QWidget* owner) : QDialog(owner)
{
    pFrmPrimeiraExecucao = this;
    setObjectName(QStringLiteral("pFrmPrimeiraExecucao"));
    setWindowTitle(QStringLiteral("Primeira Vez / First Time"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(RovezoStyle::FormFont());
    // The size must be set before CreateControls, which derives the panels from width() and
    // height(): 211 - 38 gives Panel1 a height of 173, and Panel2 starts at y 173.
    setFixedSize(351, 211);
    CreateControls();
    RovezoStyle::CentreOnScreen(*this);
}

TpFrmPrimeiraExecucao::~TpFrmPrimeiraExecucao()
{
    if (pFrmPrimeiraExecucao == this)
        pFrmPrimeiraExecucao = nullptr;
}

void TpFrmPrimeiraExecucao::CreateControls()
{
    constexpr int Panel2Height = 38;
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, width(), height() - Panel2Height);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(9, 12, 336, 84);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Without focus, text selection or scroll bars the memo behaves like a label, and tabbing
    // passes over it.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Base is the palette role a text edit fills its background with; giving it the button colour
    // makes the memo blend into a dialog surface.
    QPalette buttonFace = Memo1->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    Memo1->setPalette(buttonFace);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    Memo1->setPlainText(QStringLiteral("Você está executando a Ruzevovoravi pela primeira vez.\n"
                                       "Escolha o idioma padrão.\n"
                                       "\n"
                                       "You are executing DADARUdavariruzuzo for the first time.\n"
                                       "Choose default language."));
    // A QPlainTextEdit gets its mouse presses on the viewport, so a filter on Memo1 itself would
    // miss them.
    Memo1->viewport()->installEventFilter(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Idioma / Language"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(21, 92, 312, 73);

    pRadioButtonPortugues = new QRadioButton(QStringLiteral("Português"), GroupBox1);
    pRadioButtonPortugues->setObjectName(QStringLiteral("pRadioButtonPortugues"));
    pRadioButtonPortugues->setGeometry(24, 22, 113, 17);
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // there is always a choice, and testing this button alone is enough to know it.
    pRadioButtonPortugues->setChecked(true);

    pRadioButtonIngles = new QRadioButton(QStringLiteral("English"), GroupBox1);
    pRadioButtonIngles->setObjectName(QStringLiteral("pRadioButtonIngles"));
    pRadioButtonIngles->setGeometry(24, 45, 113, 17);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, height() - Panel2Height, width(), Panel2Height);

    pBotaoOk = new QPushButton(QStringLiteral("&Ok"), Panel2);
    pBotaoOk->setObjectName(QStringLiteral("pBotaoOk"));
    pBotaoOk->setGeometry(139, 7, 75, 24);
    pBotaoOk->setDefault(true);
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void TpFrmPrimeiraExecucao::FormCloseQuery(QObject*, bool& CanClose)
{
    const bool portuguese = pRadioButtonPortugues->isChecked();
    const int answer =
        portuguese ? Application->MessageBox(QStringLiteral("O idioma padrão será o Português! Confirma?"),
                                             QStringLiteral("Ruzevovoravi"), MB_ICONQUESTION | MB_YESNO)
                   : Application->MessageBox(QStringLiteral("English will be the default language! Is that correct?"),
                                             QStringLiteral("VYMEX Rorurododozor"), MB_ICONQUESTION | MB_YESNO);
    // Only an explicit yes lets the window close; after a no the user can pick the other language
    // and press Ok again.
    CanClose = answer == IDYES;
}

void TpFrmPrimeiraExecucao::Memo1MouseDown(QObject*) { pBotaoOk->setFocus(); }

void TpFrmPrimeiraExecucao::done(int result)
{
    // Escape and the close button arrive here through QDialog::reject, so they too keep the
    // checked language once it is confirmed. Returning without calling QDialog::done leaves the
    // modal loop running.
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        QDialog::done(result);
}

bool TpFrmPrimeiraExecucao::eventFilter(QObject* watched, QEvent* event)
{
    // The press is observed, not swallowed: the event still goes on to the base class, whose
    // answer is returned.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonPress)
        RunGuarded(Memo1, [this] { Memo1MouseDown(Memo1); });
    return QDialog::eventFilter(watched, event);
}
