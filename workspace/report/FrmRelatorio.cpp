/*
 * Prints the report by scaling its template panels to the printer's pixels and painting them one
 * below the other. IniciarDocumento takes the canvas, resolution and unprintable offsets from the
 * printer, then NovaPagina sets the vertical limits and may paint the header; both must come
 * before the first panel. ImprimirPainel then moves iPosicaoVertical down by each panel it paints.
 * Scaling changes the panels in place, so a page panel counts as done once its width equals the
 * page's, while cards are remembered in a set. Pictures on page panels are hidden and drawn
 * separately from reduced copies.
 */
#include "workspace/report/FrmRelatorio.h"

#include "platform/ui/Application.h"

#include <QStringList>

#include <cmath>

// The constructor leaves this unset; the destructor clears it only when it points at the object
// being destroyed.
TpFrmRelatorio* pFrmRelatorio = nullptr;

namespace {

// A card is this fraction of the page width (about 88.3 x 50 mm).
constexpr double CardFraction = 0.420627590247362;
// Marks a panel whose pictures were hidden while scaling. The mark stays on the panel, so later
// pages still draw its pictures although the scaling is not repeated.
constexpr int PictureTag = 22;

// Truncation towards zero; a value no int holds is an invalid operation, not a wrap.
int Trunc(double value)
{
    // The lower bound lies one below the smallest int because truncation happens afterwards:
    // -2147483648.9 still becomes -2147483648. NaN and infinity are refused as well.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) {
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    }
    return static_cast<int>(value);
}

// The factor is taken in single precision before it is applied.
float Factor(double length, int width)
{
    if (width == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    return static_cast<float>(length / width);
}

// Rounds positive measures to the nearest unit: 100 at a factor of 1.256 gives 125.6, plus 0.5 is
// 126.1, cut to 126.
int Scale(int value, float factor) { return Trunc(value * static_cast<double>(factor) + 0.5); }

// DesenharImagens casts to TImage on the strength of this test, so a class name added here must
// belong to a type derived from TImage.
bool IsPicture(const TControl* control)
{
    const QString name = control->ClassName();
    return name == QLatin1String("TDBImage") || name == QLatin1String("TImage");
}

bool IsPanel(const TControl* control) { return control->ClassName() == QLatin1String("TPanel"); }

}  // namespace

TpFrmRelatorio::TpFrmRelatorio(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("pFrmRelatorio"));
    BuildTemplate();
    pCabecalho = pPanelCabecalho;
    iPaginas = 0;
    pCanvas = &ownCanvas_;
}

TpFrmRelatorio::~TpFrmRelatorio()
{
    if (pFrmRelatorio == this)
        pFrmRelatorio = nullptr;
}

// With no printer it returns at once and leaves the canvas, resolution and counters as they were.
// A job already running keeps its title, author and orientation.
void TpFrmRelatorio::IniciarDocumento(const QString& titulo)
{
    TPrinter* printer = Printer();
    if (!printer->HasPrinters())
        return;
    if (!printer->Printing()) {
        printer->SetTitle(titulo);
        // The document is the studio's, whose name heads its pages.
        printer->SetAuthor(pDBTextServicoNome->Text());
        printer->SetOrientation(poPortrait);
        printer->BeginDoc();
    }
    pCanvas = printer->Canvas();
    fResolucaoHorizontal_dpi = static_cast<float>(printer->DeviceCaps(LOGPIXELSX));
    fResolucaoVertical_dpi = static_cast<float>(printer->DeviceCaps(LOGPIXELSY));
    // A page 210 mm wide at 600 dpi gives 4960.63, rounded to 4961 pixels. Page panels are
    // compared with this exact width to tell whether they are scaled.
    iLarguraPagina_pixels = Trunc(iLarguraPagina_mm * fResolucaoHorizontal_dpi / 25.4 + 0.5);
    // Positions are counted from the paper's edge, but the canvas starts at the printable area;
    // the negative offset converts one to the other. With an offset of 100, position 236 is
    // painted at 136.
    iDeslocamentoY = -printer->DeviceCaps(PHYSICALOFFSETY);
    iDeslocamentoX = -printer->DeviceCaps(PHYSICALOFFSETX);
    bImagensVisiveis = false;
    iPaginas = 0;
    // Limit and position both at 0 leave no room, so Cabe refuses any panel with a height until
    // NovaPagina runs.
    iLimiteInferior = 0;
    iPosicaoVertical = 0;
}

void TpFrmRelatorio::FinalizarDocumento()
{
    if (Printer()->Printing())
        Printer()->EndDoc();
}

void TpFrmRelatorio::NovaPagina(bool comCabecalho)
{
    // BeginDoc has already opened the first page, so only later ones ask the printer for a new
    // one.
    if (Printer()->Printing() && iPaginas > 0)
        Printer()->NewPage();
    ++iPaginas;
    iLimiteInferior = Trunc((iAlturaPagina_mm - iMargemInferior_mm) * fResolucaoVertical_dpi / 25.4);
    iPosicaoVertical = Trunc(iMargemSuperior_mm * fResolucaoVertical_dpi / 25.4);
    if (!comCabecalho)
        return;

    if (pCabecalho->Width() != iLarguraPagina_pixels)
        AjustarAPagina(pCabecalho);
    const TPaintBox* area =
        !ImagemParaOPapel(pDBImageLogotipo).isNull() ? pPaintBoxForneceDimensoesComLogo : pPaintBoxLargura;
    // The texts copy their place from a paint box that is scaled with the header, so this must
    // follow AjustarAPagina.
    for (TDBText* text : {pDBTextServicoNome, pDBTextServicoEndereco, pDBTextServicoTelefone}) {
        text->SetLeft(area->Left());
        text->SetWidth(area->Width());
    }
    const int y = iPosicaoVertical + iDeslocamentoY;
    pCabecalho->PaintTo(*pCanvas, iDeslocamentoX, y);
    if (pCabecalho->Tag() == PictureTag)
        DesenharImagens(pCabecalho, iDeslocamentoX, y);
    iPosicaoVertical += pCabecalho->Height();
}

// Returns false only when bDeveCaber is set and the room is too small; nothing is painted then and
// the position stays. Without bDeveCaber the panel is painted even past the lower limit, so the
// caller has to check the room first.
bool TpFrmRelatorio::ImprimirPainel(TPanel* painel, bool bDeveCaber)
{
    if (painel == nullptr)
        return true;
    // Scaling comes before the height test because a template height cannot be compared with
    // printer pixels.
    if (painel->Width() != iLarguraPagina_pixels)
        AjustarAPagina(painel);
    // Equal to the room left still fits here; Cabe is stricter.
    if (iLimiteInferior - iPosicaoVertical < painel->Height() && bDeveCaber)
        return false;
    const int y = iPosicaoVertical + iDeslocamentoY;
    painel->PaintTo(*pCanvas, iDeslocamentoX, y);
    if (painel->Tag() == PictureTag)
        DesenharImagens(painel, iDeslocamentoX, y);
    iPosicaoVertical += painel->Height();
    return true;
}

// With 500 pixels left, a height of 499 passes and 500 does not.
bool TpFrmRelatorio::Cabe(int iAltura) const { return iAltura < iLimiteInferior - iPosicaoVertical; }

// Computes a scaled measure without touching any panel. A width of zero throws EZeroDivide to the
// caller, whereas AjustarAPagina and AjustarAoCartao turn it into a message box.
int TpFrmRelatorio::EscalaPagina(int iValor, int iLargura) const
{
    return Scale(iValor, Factor(iLarguraPagina_pixels, iLargura));
}

int TpFrmRelatorio::EscalaCartao(int iValor, int iLargura) const
{
    return Scale(iValor, Factor(iLarguraPagina_pixels * CardFraction, iLargura));
}

void TpFrmRelatorio::AjustarAPagina(TPanel* painel)
{
    if (painel == nullptr)
        return;
    try {
        EscalarPainel(painel, Factor(iLarguraPagina_pixels, painel->Width()), true);
    } catch (const std::exception&) {
        MostrarErroDeEscala(QStringLiteral("522"));
    }
}

void TpFrmRelatorio::AjustarAoCartao(TPanel* painel)
{
    if (painel == nullptr)
        return;
    // Recorded before scaling, so a card that fails shows its error once and ImprimirCartao does
    // not try again.
    cardsAtCardScale_.insert(painel);
    try {
        EscalarPainel(painel, Factor(iLarguraPagina_pixels * CardFraction, painel->Width()), false);
    } catch (const std::exception&) {
        MostrarErroDeEscala(QStringLiteral("275"));
    }
}

void TpFrmRelatorio::EscalarPainel(TPanel* painel, float fAjuste, bool bImagens)
{
    painel->SetWidth(Scale(painel->Width(), fAjuste));
    painel->SetHeight(Scale(painel->Height(), fAjuste));
    for (int i = 0; i < painel->ControlCount(); ++i) {
        TControl* filho = painel->Controls(i);
        EscalarFilho(filho, fAjuste);
        if (IsPanel(filho)) {
            // One level down only: deeper controls keep their template measures.
            const auto* interno = static_cast<const TPanel*>(filho);
            for (int j = 0; j < interno->ControlCount(); ++j)
                EscalarFilho(interno->Controls(j), fAjuste);
        }
        // A picture left visible would be painted by PaintTo and then again by DesenharImagens.
        // Cards pass bImagens as false and keep their pictures as they are.
        if (bImagens && IsPicture(filho)) {
            // The picture goes to paper through DesenharImagens, not with the panel.
            filho->SetVisible(bImagensVisiveis);
            painel->SetTag(PictureTag);
        }
    }
}

// Neighbouring boxes that share a border column still share it after scaling. At factor 4, a box
// at 0 with width 10 becomes 37 wide and covers columns 0 to 36; its neighbour at 9 moves to 36.
void TpFrmRelatorio::EscalarFilho(TControl* filho, float fAjuste)
{
    filho->SetTop(Scale(filho->Top(), fAjuste));
    filho->SetLeft(Scale(filho->Left(), fAjuste));
    // Boxes one unit across stay lines; wider ones keep their shared borders together.
    if (filho->Width() > 1)
        filho->SetWidth(Trunc((filho->Width() - 1) * static_cast<double>(fAjuste) + 1));
    if (filho->Height() > 1)
        filho->SetHeight(Scale(filho->Height(), fAjuste));
    if (TFont* fonte = FonteEscalavel(filho))
        fonte->SetSize(Scale(fonte->Size(), fAjuste));
}

// sLinha ends the text and tells the two callers apart: 522 for the page, 275 for a card.
void TpFrmRelatorio::MostrarErroDeEscala(const QString& sLinha) const
{
    const QString texto = QStringLiteral("\niAlturaPagina_mm - iMargemInferior_mm: ")
                        + QString::number(iAlturaPagina_mm - iMargemInferior_mm)
                        + QStringLiteral("\niMargemSuperior_mm: ") + QString::number(iMargemSuperior_mm)
                        + QStringLiteral("\nfResolucaoVertical_dpi: ") + QString::number(fResolucaoVertical_dpi)
                        + QStringLiteral("\n") + QStringLiteral("FrmRelatorio") + QStringLiteral("\n") + sLinha;
    Application->MessageBox(texto, QStringLiteral("Erro!"), MB_OK | MB_ICONERROR);
}

// Takes canvas coordinates as they are: no offset is added and iPosicaoVertical does not move, so
// the caller places every card.
void TpFrmRelatorio::ImprimirCartao(TPanel* cartao, int iEsquerda, int iTopo)
{
    if (cartao == nullptr)
        return;
    if (!cardsAtCardScale_.contains(cartao))
        AjustarAoCartao(cartao);
    cartao->PaintTo(*pCanvas, iEsquerda, iTopo);
}

void TpFrmRelatorio::DesenharImagens(TPanel* painel, int x, int y)
{
    if (painel == nullptr)
        return;
    for (int i = 0; i < painel->ControlCount(); ++i) {
        TControl* filho = painel->Controls(i);
        if (!IsPicture(filho))
            continue;
        const QImage& imagem = ImagemParaOPapel(static_cast<const TImage*>(filho));
        if (imagem.isNull())
            continue;
        const int left = x + filho->Left();
        const int top = y + filho->Top();
        pCanvas->StretchDraw(FittedInBox({left, top, left + filho->Width(), top + filho->Height()}, imagem.size()),
                             imagem);
    }
}

// At most twice the pixels the printer has for the box, whatever the stored picture holds,
// and the same image on every page, so that a document carries one copy of it.
const QImage& TpFrmRelatorio::ImagemParaOPapel(const TImage* imagem)
{
    // The copy is kept per control together with the box size it was made for, so a control that
    // is scaled afterwards gets a new one.
    const QSize caixa(imagem->Width(), imagem->Height());
    auto preparada = imagensParaOPapel_.find(imagem);
    if (preparada != imagensParaOPapel_.end() && preparada->second.caixa == caixa)
        return preparada->second.imagem;
    QImage original = imagem->Picture();
    QImage reduzida;
    // An empty picture is stored as a null image, which callers test for. Where the fitted area is
    // 400 by 200, a 3000 by 1500 picture shrinks to 800 by 400, and a smaller one is never
    // enlarged.
    if (original.width() > 0 && original.height() > 0) {
        const TRect area = FittedInBox({0, 0, caixa.width(), caixa.height()}, original.size());
        const QSize maxima(2 * area.Width(), 2 * area.Height());
        reduzida = original.width() > maxima.width() || original.height() > maxima.height()
                     ? original.scaled(maxima, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : std::move(original);
        reduzida = reduzida.convertToFormat(QImage::Format_RGB32);
    }
    return imagensParaOPapel_.insert_or_assign(imagem, TImagemPreparada{caixa, reduzida}).first->second.imagem;
}

// Controls of other classes yield null and keep their font size.
TFont* TpFrmRelatorio::FonteEscalavel(TControl* controle)
{
    static const QStringList comFonte{"TLabel", "TPanel",    "TStaticText",  "TDBText",   "TDBMemo",    "TEdit",
                                      "TMemo",  "TCheckBox", "TRadioButton", "TGroupBox", "TRadioGroup"};
    if (controle == nullptr || !comFonte.contains(controle->ClassName()))
        return nullptr;
    return controle->Font();
}

bool TpFrmRelatorio::LerModoDispositivo()
{
    Printer()->GetPrinter(sDispositivo, sDriver, sPorta, hModoDispositivo);
    return hModoDispositivo.has_value();
}

// Dereferences the device mode, so LerModoDispositivo must have returned true first.
void TpFrmRelatorio::DevolverModoDispositivo()
{
    try {
        Printer()->SetPrinter(sDispositivo, sDriver, sPorta, *hModoDispositivo);
    } catch (const Exception&) {
        // A printer that refuses the paper prints on the one it holds.
    }
}

// Only one size is remembered, so each change needs its RestaurarTamanhoPapel before the next.
void TpFrmRelatorio::MudarTamanhoPapel(std::int16_t iTamanho)
{
    if (!LerModoDispositivo())
        return;
    iTamanhoPapelSalvo = hModoDispositivo->dmPaperSize;
    // The flag tells the driver that dmPaperSize holds a valid value; without it the size may be
    // ignored.
    hModoDispositivo->dmFields |= DM_PAPERSIZE;
    hModoDispositivo->dmPaperSize = iTamanho;
    DevolverModoDispositivo();
}

void TpFrmRelatorio::RestaurarTamanhoPapel()
{
    // Reads the device mode again, so that only the paper size goes back and other settings
    // changed meanwhile survive.
    if (!LerModoDispositivo())
        return;
    hModoDispositivo->dmFields |= DM_PAPERSIZE;
    hModoDispositivo->dmPaperSize = iTamanhoPapelSalvo;
    DevolverModoDispositivo();
}

TControl* TpFrmRelatorio::FindComponent(const QString& name) const
{
    if (note_->Name() == name)
        return note_.get();
    for (const auto& panel : panels_) {
        if (TControl* found = panel->FindChild(name))
            return found;
    }
    return nullptr;
}
