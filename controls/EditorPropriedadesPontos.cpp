/*
 * Builds and runs a modal dialog that shows one point of a collection at a time and adds, changes
 * or deletes points. EditarPontos creates it, has Inicializar load the first point and then shows
 * it. The position of the arrows is the index of the point on view, and MostrarPonto copies that
 * point into the fields. What is typed stays in the fields until a button converts it and hands it
 * to the collection. After an addition or deletion the arrows' maximum is set before a point is
 * shown, because the position is clamped to it.
 */
#include "controls/EditorPropriedadesPontos.h"

#include "controls/Somatocarta.h"
#include "platform/core/Conversions.h"
#include "platform/ui/ModalHost.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <memory>

// Not owning: EditarPontos sets it and clears it again.
TEditorPropriedadesPontos* EditorPropriedadesPontos = nullptr;

const QString TEditorPropriedadesPontos::TextoCamposObrigatorios =
    QStringLiteral("O único campo não obrigatório é a descrição. Preencha todos os outros.");
const QString TEditorPropriedadesPontos::TextoErroNosValores = QStringLiteral("Erro nos valores informados.");
const QString TEditorPropriedadesPontos::TituloAtencao = QStringLiteral("Atenção");

// ---------------------------------------------------------------------------------------
// TSetasDePosicao

TSetasDePosicao::TSetasDePosicao(QWidget* parent)
    : QWidget(parent), anterior_(new QToolButton(this)), proximo_(new QToolButton(this))
{
    anterior_->setArrowType(Qt::LeftArrow);
    proximo_->setArrowType(Qt::RightArrow);
    anterior_->setObjectName(QStringLiteral("BotaoAnterior"));
    proximo_->setObjectName(QStringLiteral("BotaoProximo"));
    connect(anterior_, &QToolButton::clicked, this, [this] { Passo(-1); });
    connect(proximo_, &QToolButton::clicked, this, [this] { Passo(1); });
}

void TSetasDePosicao::AjustarMax(int value)
{
    // The maximum cannot drop below the minimum, which std::clamp in AjustarPosition requires. An
    // emptied collection passes -1 and gets 0.
    max_ = std::max(value, min_);
    position_ = std::min(position_, max_);
}

void TSetasDePosicao::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int metade = width() / 2;
    anterior_->setGeometry(0, 0, metade, height());
    // The right arrow takes the odd pixel: a width of 39 gives 19 and 20.
    proximo_->setGeometry(metade, 0, width() - metade, height());
}

// Does not call OnClick, so MostrarPonto can set the position without being called back.
void TSetasDePosicao::AjustarPosition(int value) { position_ = std::clamp(value, min_, max_); }

void TSetasDePosicao::Passo(int passo)
{
    // At either end the position stays put, yet OnClick still runs and the same point is loaded
    // again.
    AjustarPosition(position_ + passo);
    if (OnClick)
        OnClick();
}

// ---------------------------------------------------------------------------------------
// TEditorPropriedadesPontos

namespace {
// The two panels share this height: the fields get 178 - 41 = 137 pixels, the buttons the rest.
constexpr int LarguraDoCliente = 327;
constexpr int AlturaDoCliente = 178;
constexpr int AlturaDoPainelDosBotoes = 41;

// Returns the widget with its own type, so creating, placing and assigning fit in one expression.
template <typename Widget>
Widget* Colocar(Widget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* Rotulo(QWidget* parent, const QString& texto, int left, int top)
{
    auto* rotulo = new QLabel(texto, parent);
    rotulo->move(left, top);
    // No layout manages these labels, so each has to take the size of its text here.
    rotulo->adjustSize();
    return rotulo;
}

QLineEdit* Edit(QWidget* parent, const char* nome, int left, int top, int width)
{
    auto* edit = Colocar(new QLineEdit(parent), left, top, width, 21);
    edit->setObjectName(QString::fromLatin1(nome));
    return edit;
}

QPushButton* Botao(QWidget* parent, const char* nome, const QString& texto, int left)
{
    auto* botao = Colocar(new QPushButton(texto, parent), left, 8, 69, 25);
    botao->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default; left so, Enter in a field could click one of
    // them.
    botao->setAutoDefault(false);
    return botao;
}

// Straight to the modal host: in a form designer there is no application object of ours.
void Avisar(const QString& texto, int icone)
{
    CurrentModalHost().ShowBox({texto, TEditorPropriedadesPontos::TituloAtencao, MB_OK | icone});
}
}  // namespace

TEditorPropriedadesPontos::TEditorPropriedadesPontos(TColecaoDePontos& pontos, QWidget* owner)
    : QDialog(owner), pontos_(pontos)
{
    setObjectName(QStringLiteral("EditorPropriedadesPontos"));
    setWindowTitle(QStringLiteral("Editor dos Pontos da Somatocarta"));
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    setFont(fonte);
    setFixedSize(LarguraDoCliente, AlturaDoCliente);
    move(324, 173);
    CriarCampos();
    CriarBotoes();
    pColorDialog = new QColorDialog(this);
    pColorDialog->setObjectName(QStringLiteral("pColorDialog"));
    pColorDialog->setOption(QColorDialog::DontUseNativeDialog);
}

void TEditorPropriedadesPontos::CriarCampos()
{
    Panel1 = Colocar(new QFrame(this), 0, 0, LarguraDoCliente, AlturaDoCliente - AlturaDoPainelDosBotoes);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    pLabelEditor = Colocar(new QLabel(QStringLiteral("Propriedades do ponto X"), Panel1), 0, 0, LarguraDoCliente, 20);
    pLabelEditor->setAlignment(Qt::AlignCenter);
    QFont titulo = pLabelEditor->font();
    titulo.setBold(true);
    titulo.setUnderline(true);
    pLabelEditor->setFont(titulo);

    Label1 = Rotulo(Panel1, QStringLiteral("Coordenada X"), 6, 33);
    pEditCoordX = Edit(Panel1, "pEditCoordX", 86, 29, 40);
    Label2 = Rotulo(Panel1, QStringLiteral("Coordenada Y"), 153, 33);
    pEditCoordY = Edit(Panel1, "pEditCoordY", 233, 29, 40);
    // Both coordinate edits send their keys through eventFilter first. The size edit has no such
    // filter, and its text is checked when StrToInt converts it.
    pEditCoordX->installEventFilter(this);
    pEditCoordY->installEventFilter(this);

    Label3 = Rotulo(Panel1, QStringLiteral("Cor"), 58, 59);
    pShapeCor = Colocar(new QFrame(Panel1), 86, 55, 40, 21);
    pShapeCor->setObjectName(QStringLiteral("pShapeCor"));
    pShapeCor->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Needed for the frame to paint the palette's Window colour, which is how AjustarCorDaForma
    // shows the colour.
    pShapeCor->setAutoFillBackground(true);
    pShapeCor->installEventFilter(this);
    AjustarCorDaForma(clWhite);

    Label7 = Rotulo(Panel1, QStringLiteral("Tamanho"), 176, 59);
    pEditTamanho = Edit(Panel1, "pEditTamanho", 233, 55, 40);

    Label6 = Rotulo(Panel1, QStringLiteral("Formato"), 36, 85);
    pComboBoxFormato = Colocar(new QComboBox(Panel1), 86, 81, 59, 21);
    pComboBoxFormato->setObjectName(QStringLiteral("pComboBoxFormato"));
    // The order matters: the index of an entry is the value passed to the collection as the
    // point's shape, and MostrarPonto selects the entry by it.
    pComboBoxFormato->addItems({QStringLiteral("Círculo"), QStringLiteral("Cruz")});
    // Adding entries to an empty combo box selects the first one. Index -1 means no choice yet,
    // which CamposObrigatoriosPreenchidos reports as missing.
    pComboBoxFormato->setCurrentIndex(-1);

    Label4 = Rotulo(Panel1, QStringLiteral("Descrição"), 176, 85);
    pEditDescricao = Edit(Panel1, "pEditDescricao", 233, 81, 86);

    pUpDown = Colocar(new TSetasDePosicao(Panel1), 142, 110, 38, 19);
    pUpDown->setObjectName(QStringLiteral("pUpDown"));
    pUpDown->AjustarMax(0);
    pUpDown->OnClick = [this] { pUpDownClick(); };

    pLabelAtual_Total = Colocar(new QLabel(QStringLiteral("1/1"), Panel1), 183, 113, 32, 13);
    pLabelAtual_Total->setAlignment(Qt::AlignCenter);
    QFont contagem = pLabelAtual_Total->font();
    contagem.setBold(true);
    pLabelAtual_Total->setFont(contagem);
}

void TEditorPropriedadesPontos::CriarBotoes()
{
    Panel2 = Colocar(new QFrame(this), 0, AlturaDoCliente - AlturaDoPainelDosBotoes, LarguraDoCliente,
                     AlturaDoPainelDosBotoes);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pBotaoAcrescentar = Botao(Panel2, "pBotaoAcrescentar", QStringLiteral("Acrescentar"), 23);
    pBotaoEditar = Botao(Panel2, "pBotaoEditar", QStringLiteral("Editar"), 128);
    pBotaoExcluir = Botao(Panel2, "pBotaoExcluir", QStringLiteral("Excluir"), 233);
    connect(pBotaoAcrescentar, &QPushButton::clicked, this, [this] { pBotaoAcrescentarClick(); });
    connect(pBotaoEditar, &QPushButton::clicked, this, [this] { pBotaoEditarClick(); });
    connect(pBotaoExcluir, &QPushButton::clicked, this, [this] { pBotaoExcluirClick(); });
}

void TEditorPropriedadesPontos::AjustarCorDaForma(TColor cor)
{
    // The colour is kept here as well as in the palette, because the add and edit buttons pass
    // this value on.
    corDaForma_ = cor;
    QPalette paleta = pShapeCor->palette();
    paleta.setColor(QPalette::Window, ColorToQColor(cor));
    pShapeCor->setPalette(paleta);
}

void TEditorPropriedadesPontos::Inicializar()
{
    if (pontos_.Count() > 0) {
        // MostrarContagem derives the total from the maximum, so it is set first: three points
        // give a maximum of 2 and the text "1/3".
        pUpDown->AjustarMax(pontos_.Count() - 1);
        MostrarPonto(0);
        return;
    }
    // A maximum of 0 also stands for a single point, so MostrarContagem would say "1/1" here. The
    // empty texts are therefore set directly.
    pUpDown->AjustarMax(0);
    pLabelEditor->setText(QStringLiteral("Nenhum ponto na carta"));
    pLabelAtual_Total->setText(QStringLiteral("0/0"));
}

void TEditorPropriedadesPontos::MostrarPonto(int index)
{
    if (index < 0 || index >= pontos_.Count())
        return;
    const TPonto& ponto = pontos_.Items(index);
    pLabelEditor->setText(QStringLiteral("Propriedades do ponto ") + IntToStr(index + 1));
    pEditCoordX->setText(FloatToStr(ponto.X));
    pEditCoordY->setText(FloatToStr(ponto.Y));
    AjustarCorDaForma(ponto.Cor);
    pEditTamanho->setText(IntToStr(ponto.Tamanho));
    pComboBoxFormato->setCurrentIndex(ponto.Forma);
    pEditDescricao->setText(ponto.Descricao);
    // Must come before MostrarContagem, which reads the position back from the arrows.
    pUpDown->AjustarPosition(index);
    MostrarContagem();
}

void TEditorPropriedadesPontos::MostrarContagem()
{
    // Both numbers are zero-based inside: position 1 with maximum 2 reads "2/3".
    pLabelAtual_Total->setText(IntToStr(pUpDown->Position() + 1) + QStringLiteral("/") + IntToStr(pUpDown->Max() + 1));
}

// After the last point is gone nothing of it may stay on view.
void TEditorPropriedadesPontos::MostrarNenhumPonto()
{
    pLabelEditor->setText(QStringLiteral("Nenhum ponto na carta"));
    pLabelAtual_Total->setText(QStringLiteral("0/0"));
    pEditCoordX->clear();
    pEditCoordY->clear();
    pEditTamanho->clear();
    pEditDescricao->clear();
    pComboBoxFormato->setCurrentIndex(-1);
    // White is also the colour the dialog starts with.
    AjustarCorDaForma(clWhite);
}

bool TEditorPropriedadesPontos::CamposObrigatoriosPreenchidos() const
{
    // The colour is not checked, since corDaForma_ holds a value from the start.
    return !pEditCoordX->text().isEmpty() && !pEditCoordY->text().isEmpty() && pComboBoxFormato->currentIndex() != -1
        && !pEditTamanho->text().isEmpty();
}

TEditorPropriedadesPontos::TValores TEditorPropriedadesPontos::ValoresInformados() const
{
    // Does no checking of its own. The callers keep it inside their try block, where a failed
    // conversion ends in the error box.
    return {StrToFloat(pEditCoordX->text()), StrToFloat(pEditCoordY->text()), StrToInt(pEditTamanho->text())};
}

void TEditorPropriedadesPontos::pBotaoAcrescentarClick()
{
    if (!CamposObrigatoriosPreenchidos()) {
        Avisar(TextoCamposObrigatorios, MB_ICONINFORMATION);
        return;
    }
    try {
        // Converted before the collection is called, so text that is no number leaves the
        // collection as it was.
        const TValores valores = ValoresInformados();
        // The shape comes before the coordinates here but after them in AlterarPonto, so the
        // argument lists cannot be copied from one call to the other.
        pontos_.AdicionarPonto(corDaForma_, pComboBoxFormato->currentIndex(), valores.X, valores.Y, valores.Tamanho,
                               pEditDescricao->text());
    } catch (const std::exception&) {
        Avisar(TextoErroNosValores, MB_ICONERROR);
        return;
    }
    // The maximum has to grow first. Adding a fourth point needs maximum 3 before MostrarPonto(3);
    // otherwise the position would be held at 2 and the count would read "3/3".
    pUpDown->AjustarMax(pontos_.Count() - 1);
    MostrarPonto(pontos_.Count() - 1);
    pUpDown->update();
}

void TEditorPropriedadesPontos::pBotaoEditarClick()
{
    if (!CamposObrigatoriosPreenchidos()) {
        Avisar(TextoCamposObrigatorios, MB_ICONINFORMATION);
        return;
    }
    try {
        const TValores valores = ValoresInformados();
        pontos_.AlterarPonto(pUpDown->Position(), corDaForma_, valores.X, valores.Y, pComboBoxFormato->currentIndex(),
                             valores.Tamanho, pEditDescricao->text());
    } catch (const std::exception&) {
        // The fields are not reloaded, so the typed values can be corrected and sent again.
        Avisar(TextoErroNosValores, MB_ICONERROR);
    }
}

void TEditorPropriedadesPontos::pBotaoExcluirClick()
{
    // With nothing to delete, the fields keep what was typed into them.
    if (pontos_.Count() == 0)
        return;
    pontos_.ExcluirPonto(pUpDown->Position());
    pUpDown->AjustarMax(pontos_.Count() - 1);
    pUpDown->update();
    // MostrarPonto ignores index 0 of an empty collection and would leave the deleted point on
    // view, hence the separate clearing.
    if (pontos_.Count() == 0) {
        MostrarNenhumPonto();
        return;
    }
    // Moves to the point before the deleted one: deleting index 2 of five shows index 1. Deleting
    // index 0 shows the new first point.
    MostrarPonto(std::max(pUpDown->Position() - 1, 0));
}

// The arrows have already moved. Loading the point replaces whatever was typed and not yet passed
// to the collection.
void TEditorPropriedadesPontos::pUpDownClick() { MostrarPonto(pUpDown->Position()); }

void TEditorPropriedadesPontos::pShapeCorMouseDown()
{
    // Changes just the colour on view; the point gets it when a button passes the fields on.
    // Cancelling keeps the old colour.
    if (ShowModal(*pColorDialog) == mrOk)
        AjustarCorDaForma(QColorToColor(pColorDialog->currentColor()));
}

// Lets digits, the minus sign and editing keys through to the edit, and turns a point or comma
// into the locale's decimal separator.
bool TEditorPropriedadesPontos::pEditCoordXKeyPress(QLineEdit& edit, const QKeyEvent& key)
{
    const QString texto = key.text();
    // Tab and Delete come with a control character for their text, yet type nothing.
    const bool semCaractere =
        texto.isEmpty() || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Delete;
    // Arrow keys and the like have an empty text. Backspace carries a control character, which the
    // digit test below would reject.
    if (semCaractere || key.key() == Qt::Key_Backspace)
        return false;
    if (texto == u"." || texto == u",") {
        // Like typing, insert replaces the selected text and puts the separator at the caret.
        edit.insert(QLocale().decimalPoint());
        return true;
    }
    const QChar caractere = texto.front();
    // Judges the single character, not the number it makes: "1-2" can be typed, and the conversion
    // decides about it later.
    const bool passa = texto.size() == 1 && ((caractere >= u'0' && caractere <= u'9') || caractere == u'-');
    return !passa;
}

bool TEditorPropriedadesPontos::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false from the key handler lets the edit process the key as usual.
    if (event->type() == QEvent::KeyPress && (watched == pEditCoordX || watched == pEditCoordY))
        return pEditCoordXKeyPress(*static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress && watched == pShapeCor) {
        pShapeCorMouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

void EditarPontos(TColecaoDePontos& pontos)
{
    auto editor = std::make_unique<TEditorPropriedadesPontos>(pontos);
    EditorPropriedadesPontos = editor.get();
    // Declared after the editor, so it runs before the editor is destroyed, also when an exception
    // leaves ShowModal. The global thus never points to a destroyed dialog.
    const auto esquecer = qScopeGuard([] { EditorPropriedadesPontos = nullptr; });
    // Has to precede showing, or the placeholder texts from the constructor would appear.
    editor->Inicializar();
    ShowModal(*editor);
}
