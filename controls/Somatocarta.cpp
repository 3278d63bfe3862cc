/*
 * Draws a three-cornered chart of points, with optional axes, pictures and legend, into an
 * off-screen image that paintEvent copies to the widget. A setter stores its value and redraws
 * what depends on it, and Mostrar then asks Qt for a repaint. The point list, the legend and the
 * pictures know nothing of the chart: they report changes through callbacks that the chart's
 * constructor connects. Chart and legend share one canvas, so each sets font, pen and brush again
 * before it draws. Printing runs the same drawing code with another canvas, scale and origin. The
 * points can also be stored as JSON text and read back.
 */
#include "controls/Somatocarta.h"

#include "controls/Paleta.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Printer.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr double Raiz3 = 1.7320508075688772;
// The printable width assumed when there is no printer or it reports none.
constexpr int LarguraImprimivelPadraoMM = 210;

QString Coordenadas(const TPonto& ponto)
{
    return QStringLiteral("(") + FloatToStr(ponto.X) + QStringLiteral("; ") + FloatToStr(ponto.Y) + QStringLiteral(")");
}

// Truncates toward zero. Values beyond any device, such as a point typed at X 1e12, are held
// at a limit that still leaves room to add a pixel.
int Truncar(double value)
{
    constexpr double Limite = 1 << 30;
    return static_cast<int>(std::clamp(value, -Limite, Limite));
}

void Notificar(const TColecaoDePontos::TNotificacao& notificacao, TColecaoDePontos& colecao)
{
    // Calling an empty std::function throws, and a list may have no listener.
    if (notificacao)
        notificacao(colecao);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// TColecaoDePontos

TPonto& TColecaoDePontos::Items(int index)
{
    if (!IndiceValido(index))
        throw ListIndexError(index);
    // Each point is a heap object of its own, so a reference obtained here stays valid while the
    // list grows, until that very point is removed.
    return *pontos_[static_cast<std::size_t>(index)];
}

const TPonto& TColecaoDePontos::Items(int index) const
{
    if (!IndiceValido(index))
        throw ListIndexError(index);
    return *pontos_[static_cast<std::size_t>(index)];
}

// Listeners are told only once every field is set, because the chart draws the new point from
// within the notification.
void TColecaoDePontos::AdicionarPonto(TColor Cor, int Forma, double X, double Y, int Tamanho, const QString& Descricao)
{
    TPonto& ponto = Add();
    ponto.Cor = Cor;
    ponto.Forma = Forma;
    ponto.X = X;
    ponto.Y = Y;
    ponto.Tamanho = Tamanho;
    ponto.Descricao = Descricao;
    Notificar(OnPontoAdicionado, *this);
}

// Adds without notifying, which lets a caller fill in the point first or load many points and
// redraw once.
TPonto& TColecaoDePontos::Add() { return *pontos_.emplace_back(std::make_unique<TPonto>()); }

// X and Y are always replaced, while CorInalterada, -1 for Forma or Tamanho and an empty Descricao
// mean "leave as it is". A description therefore cannot be emptied through this method. An index
// out of range is ignored without a notification, whereas Items throws.
void TColecaoDePontos::AlterarPonto(int index, TColor Cor, double X, double Y, int Forma, int Tamanho,
                                    const QString& Descricao)
{
    if (!IndiceValido(index))
        return;
    TPonto& ponto = Items(index);
    ponto.X = X;
    ponto.Y = Y;
    if (Cor != CorInalterada)
        ponto.Cor = Cor;
    if (Forma != -1)
        ponto.Forma = Forma;
    if (Tamanho != -1)
        ponto.Tamanho = Tamanho;
    if (!Descricao.isEmpty())
        ponto.Descricao = Descricao;
    Notificar(OnPontoAlterado, *this);
}

void TColecaoDePontos::ExcluirPonto(int index)
{
    if (!IndiceValido(index))
        return;
    pontos_.erase(pontos_.begin() + index);
    Notificar(OnPontoExcluido, *this);
}

// ---------------------------------------------------------------------------------------
// TLegendaSomatocarta

namespace {
// The legend's clNone colours paint white, as the original surface did with them, so an
// erased or redrawn box never keeps the text it showed before.
TColor CorDaLegenda(TColor cor) { return cor == clNone ? clWhite : cor; }
}  // namespace

// Measuring needs a canvas that can already measure text, so the owner must give the canvas its
// device before it creates the legend. No callback is connected at this moment, so the measuring
// tells nobody.
TLegendaSomatocarta::TLegendaSomatocarta(TCanvas* canvas, TColecaoDePontos* pontos) : canvas_(canvas), pontos_(pontos)
{
    CalcularTamanhoDaLegenda();
}

QString TLegendaSomatocarta::TextoDaLinha(const TPonto& ponto) const
{
    if (mostrarCoord_)
        return Coordenadas(ponto) + QStringLiteral(" - ") + ponto.Descricao;
    return ponto.Descricao;
}

TRect TLegendaSomatocarta::Retangulo() const
{
    return {coordIniX_, coordIniY_, coordIniX_ + tamanho_.width(), coordIniY_ + tamanho_.height()};
}

void TLegendaSomatocarta::PrepararFonte()
{
    TFont* fonte = canvas_->Font();
    fonte->SetName(nomeDaFonte_);
    fonte->SetColor(corDaFonte_);
    fonte->SetStyle(0);
    // Points become pixels at 72 points to the inch; the negative sign asks, as in GDI, for the
    // height of the characters without the extra leading. At 96 pixels per inch, 8 points give
    // -(768 / 72) = -10, the fraction being dropped.
    fonte->SetHeight(-(tamDaFonte_ * ScreenPixelsPerInch() / 72));
}

// The width is both borders, the marker, the gap and the widest line; the height is both borders
// plus the height of every line. With a border of 4 and three lines of 12 pixels the height is 8 +
// 36 = 44. An empty list gives a size of zero, which PlotarLegenda takes as nothing to draw.
QSize TLegendaSomatocarta::CalcularTamanhoDaLegenda()
{
    const QSize anterior = tamanho_;
    if (pontos_->Count() == 0) {
        tamanho_ = {0, 0};
    } else {
        PrepararFonte();
        int larguraDoTexto = 0;
        int altura = 2 * offsetBorda_;
        for (int i = 0; i < pontos_->Count(); ++i) {
            const QString texto = TextoDaLinha(pontos_->Items(i));
            larguraDoTexto = std::max(larguraDoTexto, canvas_->TextWidth(texto));
            altura += canvas_->TextHeight(texto);
        }
        // Half a line's height, the same room PlotarLinha gives the marker as meia; the two must
        // change together or the text no longer fits the box.
        const int marcador = canvas_->TextHeight(pontos_->Items(0).Descricao) / 2;
        tamanho_ = {2 * offsetBorda_ + EspacoMarcadorTexto + marcador + larguraDoTexto, altura};
    }
    // A smaller box uncovers part of the chart, which only the chart can redraw. The new size is
    // already stored, so a visible legend has just its new box left out of the chart's background.
    if (tamanho_.width() < anterior.width() || tamanho_.height() < anterior.height())
        AvisarFundo();
    return tamanho_;
}

// Works on the position and size stored at the moment, so it has to run before either changes;
// otherwise the old box stays on the picture.
void TLegendaSomatocarta::ApagarLegenda()
{
    canvas_->Brush()->SetColor(CorDaLegenda(clNone));
    canvas_->FillRect(Retangulo());
    Desenhou();
}

void TLegendaSomatocarta::PlotarMoldura()
{
    canvas_->Brush()->SetColor(CorDaLegenda(corDaBorda_));
    canvas_->FrameRect(Retangulo());
}

// With recalcular the old box is erased and the text measured again; without it the stored size
// serves, which is enough when only colours or the position changed. A stored size of zero forces
// the measuring in either case.
void TLegendaSomatocarta::PlotarLegenda(bool recalcular)
{
    if (recalcular || tamanho_.width() == 0 || tamanho_.height() == 0) {
        ApagarLegenda();
        CalcularTamanhoDaLegenda();
    }
    if (tamanho_.width() == 0 || tamanho_.height() == 0)
        return;
    canvas_->Brush()->SetColor(CorDaLegenda(corDeFundo_));
    canvas_->FillRect(Retangulo());
    PlotarMoldura();
    // The font is set again even after measuring: the measuring may have made the chart redraw
    // itself, which leaves the chart's own font on the shared canvas.
    PrepararFonte();
    const int x0 = coordIniX_ + offsetBorda_;
    int y = coordIniY_ + offsetBorda_;
    for (int i = 0; i < pontos_->Count(); ++i) {
        const TPonto& ponto = pontos_->Items(i);
        if (ponto.Forma != 0 && ponto.Forma != 1)
            continue;
        const int alturaTexto = canvas_->TextHeight(TextoDaLinha(ponto));
        PlotarLinha(ponto, x0, y, alturaTexto);
        y += alturaTexto;
    }
    Desenhou();
}

void TLegendaSomatocarta::PlotarLinha(const TPonto& ponto, int x0, int y, int alturaTexto)
{
    const int meia = alturaTexto / 2;
    const int quarto = alturaTexto / 4;
    const int tresQuartos = 3 * alturaTexto / 4;
    TPen* caneta = canvas_->Pen();
    caneta->SetStyle(psSolid);
    caneta->SetColor(ponto.Cor);
    caneta->SetWidth(1);
    if (ponto.Forma == 0) {
        canvas_->Brush()->SetColor(ponto.Cor);
        canvas_->Ellipse(x0, y + quarto, x0 + meia, y + tresQuartos);
    } else {
        canvas_->MoveTo(x0, y + meia);
        canvas_->LineTo(x0 + meia + 1, y + meia);
        canvas_->MoveTo(x0 + quarto, y + quarto);
        canvas_->LineTo(x0 + quarto, y + tresQuartos + 1);
    }
    const QString texto = TextoDaLinha(ponto);
    const int xTexto = x0 + meia + EspacoMarcadorTexto;
    // The circle leaves the brush in the point's colour, and a solid brush would fill the box
    // behind the text with it.
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->TextRect({xTexto, y, xTexto + canvas_->TextWidth(texto), y + alturaTexto}, xTexto, y, texto);
}

// For changes that can alter the size of the box. A hidden legend only keeps the new value, since
// showing it later measures everything again.
void TLegendaSomatocarta::Redesenhar()
{
    if (!visivel_)
        return;
    ApagarLegenda();
    PlotarLegenda(true);
}

void TLegendaSomatocarta::AvisarFundo()
{
    if (OnFundoPrecisaRepaint)
        OnFundoPrecisaRepaint(*this);
}

void TLegendaSomatocarta::Desenhou()
{
    if (OnDesenhou)
        OnDesenhou();
}

void TLegendaSomatocarta::AjustarFbVisivel(bool value)
{
    // Stored before anything is drawn: the chart's redraw, requested below when hiding, asks
    // Visivel to decide whether to fill the area of the box.
    visivel_ = value;
    if (visivel_) {
        PlotarLegenda(true);
    } else {
        ApagarLegenda();
        AvisarFundo();
    }
}

void TLegendaSomatocarta::AjustarFbMostrarCoord(bool value)
{
    mostrarCoord_ = value;
    Redesenhar();
}

void TLegendaSomatocarta::AjustarCoordIniX(int value) { MoverPara(value, coordIniY_); }

void TLegendaSomatocarta::AjustarCoordIniY(int value) { MoverPara(coordIniX_, value); }

// The order matters: the box is erased at its old place, the new place is stored, the chart
// redraws itself around the new box, and only then is the legend drawn there. Storing the position
// first would erase the wrong area. The text is unchanged, so nothing is measured.
void TLegendaSomatocarta::MoverPara(int x, int y)
{
    if (!visivel_) {
        coordIniX_ = x;
        coordIniY_ = y;
        return;
    }
    ApagarLegenda();
    coordIniX_ = x;
    coordIniY_ = y;
    AvisarFundo();
    PlotarLegenda(false);
}

void TLegendaSomatocarta::AjustarOffsetBorda(int value)
{
    offsetBorda_ = value;
    Redesenhar();
}

void TLegendaSomatocarta::AjustarTamDaFonte(int value)
{
    tamDaFonte_ = value;
    Redesenhar();
}

void TLegendaSomatocarta::AjustarNomeDaFonte(const QString& value)
{
    nomeDaFonte_ = value;
    Redesenhar();
}

// A colour does not alter the size of the box, so a visible legend is drawn over itself without
// measuring or erasing.
void TLegendaSomatocarta::AjustarFcCorDeFundo(TColor value)
{
    corDeFundo_ = value;
    if (visivel_)
        PlotarLegenda(false);
}

void TLegendaSomatocarta::AjustarFcCorDaFonte(TColor value)
{
    corDaFonte_ = value;
    if (visivel_)
        PlotarLegenda(false);
}

void TLegendaSomatocarta::AjustarFcCorDaBorda(TColor value)
{
    corDaBorda_ = value;
    if (!visivel_ || tamanho_.width() == 0 || tamanho_.height() == 0)
        return;
    // The frame alone is redrawn. PlotarMoldura does not announce the drawing, so Desenhou has to
    // follow for the change to reach the screen.
    PlotarMoldura();
    Desenhou();
}

// ---------------------------------------------------------------------------------------
// TFigurasSomatocarta

// The images live in the controls library; a static library needs its resources pulled in.
// Outside any namespace, as the resource initialiser must be.
static void CarregarRecursosDasFiguras()
{
    static bool carregados = false;
    if (carregados)
        return;
    Q_INIT_RESOURCE(Somatocarta);
    carregados = true;
}

// The pictures are loaded straight into the fields and not through the setters, so no callback
// runs during construction. The chart connects its callbacks afterwards and draws the pictures
// with its first full drawing.
TFigurasSomatocarta::TFigurasSomatocarta()
{
    CarregarRecursosDasFiguras();
    figuraEndo_.load(QStringLiteral(":/somatocarta/ENDO"));
    figuraMeso_.load(QStringLiteral(":/somatocarta/MESO"));
    figuraEcto_.load(QStringLiteral(":/somatocarta/ECTO"));
}

namespace {
void TrocarFigura(QImage& figura, const QImage& nova, const std::function<void()>& aviso)
{
    // copy() gives the figure pixels of its own, also when the image passed in was built over a
    // buffer that its owner releases later.
    figura = nova.copy();
    if (aviso)
        aviso();
}
}  // namespace

void TFigurasSomatocarta::AjustarFiguraEndo(const QImage& value)
{
    TrocarFigura(figuraEndo_, value, OnFiguraEndoAlterada);
}

void TFigurasSomatocarta::AjustarFiguraMeso(const QImage& value)
{
    TrocarFigura(figuraMeso_, value, OnFiguraMesoAlterada);
}

void TFigurasSomatocarta::AjustarFiguraEcto(const QImage& value)
{
    TrocarFigura(figuraEcto_, value, OnFiguraEctoAlterada);
}

// ---------------------------------------------------------------------------------------
// TSomatocarta

namespace {
constexpr int LarguraInicial = 375;
constexpr int AlturaInicial = 305;
const QString FonteDaCarta = QStringLiteral("Times New Roman");

bool TemImpressora() { return Printer()->HasPrinters(); }

int LarguraImprimivelDaImpressoraMM()
{
    // The device is asked only when a printer exists. Zero, whether from a missing printer or from
    // the device, leads to the assumed width, so callers can divide by the result.
    const int largura = TemImpressora() ? Printer()->DeviceCaps(HORZSIZE) : 0;
    return largura > 0 ? largura : LarguraImprimivelPadraoMM;
}
}  // namespace

// Points the chart at the print job's surface, scale and origin for one drawing and puts the
// screen's values back afterwards, also when the drawing raises.
class TSomatocarta::Impressao {
public:
    Impressao(TSomatocarta& carta, TCanvas* canvas, float escala, int origemX, int origemY) : carta_(carta)
    {
        carta_.canvas_ = canvas;
        carta_.escala_ = escala;
        carta_.origemX_ = origemX;
        carta_.origemY_ = origemY;
    }
    ~Impressao()
    {
        // The values put back are the fixed ones of the screen, not ones saved on entry, so two of
        // these objects must not be nested: the inner one would send the rest of the outer drawing
        // to the screen image.
        carta_.canvas_ = &carta_.canvasProprio_;
        carta_.escala_ = 1.0F;
        carta_.origemX_ = 0;
        carta_.origemY_ = 0;
    }
    Impressao(const Impressao&) = delete;
    Impressao& operator=(const Impressao&) = delete;

private:
    TSomatocarta& carta_;
};

TSomatocarta::TSomatocarta(QWidget* owner)
    : QWidget(owner), imagem_(LarguraInicial, AlturaInicial, QImage::Format_RGB32),
      pontos_(std::make_unique<TColecaoDePontos>())
{
    // The image carries the screen's resolution in dots per metre: 96 per inch gives 96 / 0.0254 +
    // 0.5, cut to 3780.
    const int pontosPorMetro = Truncar(ScreenPixelsPerInch() / 0.0254 + 0.5);
    imagem_.setDotsPerMeterX(pontosPorMetro);
    imagem_.setDotsPerMeterY(pontosPorMetro);
    imagem_.fill(Qt::white);
    canvasProprio_.SetDevice(&imagem_);
    // Qt delivers the resize event of a widget not yet shown only later, so resizeEvent, which
    // draws with the legend and the pictures, does not run before they exist.
    resize(LarguraInicial, AlturaInicial);
    // No printer is asked yet: the millimetres of the chart's pixels on the screen.
    tamanhoDaCartaMM_ = Truncar(25.4 / ScreenPixelsPerInch() * tamanhoDaCarta_ + 0.5);

    legenda_ = std::make_unique<TLegendaSomatocarta>(&canvasProprio_, pontos_.get());
    legenda_->OnFundoPrecisaRepaint = [this](TLegendaSomatocarta&) { OnRepaintDevidoLegenda(); };
    legenda_->OnDesenhou = [this] { Mostrar(); };
    // A new point can simply be drawn on top of the picture. An altered or removed one leaves its
    // old mark behind, so those two cases redraw the whole chart.
    pontos_->OnPontoAdicionado = [this](TColecaoDePontos&) { OnPontoAdicionado(); };
    pontos_->OnPontoAlterado = [this](TColecaoDePontos&) { OnFPontosAlterado(); };
    pontos_->OnPontoExcluido = [this](TColecaoDePontos&) { OnFPontosAlterado(); };

    figuras_ = std::make_unique<TFigurasSomatocarta>();
    figuras_->OnFiguraEndoAlterada = [this] { PlotarFiguraEndo(); };
    figuras_->OnFiguraMesoAlterada = [this] { PlotarFiguraMeso(); };
    figuras_->OnFiguraEctoAlterada = [this] { PlotarFiguraEcto(); };

    // The first drawing comes last, because it uses the legend, the points and the pictures
    // created above.
    DepoisAjusteTamanhoDaCarta();
}

TSomatocarta::~TSomatocarta() = default;

// --- properties

void TSomatocarta::AjustarFdOffsetCartaMultiplicador(double value)
{
    // Written so that NaN, which no comparison admits, is refused too.
    if (!(value >= 0 && value <= 5))
        return;
    offsetCartaMultiplicador_ = value;
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarLargDaPaginaNaTela(int value)
{
    // MilimetrosDe and the print scale divide by this width, so it must stay at 1 or more. Sizes
    // already worked out are not converted again.
    if (value < 1)
        return;
    largDaPaginaNaTela_ = value;
}

// Pixels of the page on the screen to millimetres on paper, rounded to the nearest. With a
// printable width of 210 mm shown as 800 pixels, 400 pixels give 105 mm. The cast to double keeps
// the product from overflowing an int.
int TSomatocarta::MilimetrosDe(int tamanho) const
{
    return Truncar(static_cast<double>(LarguraImprimivelDaImpressoraMM()) * tamanho / largDaPaginaNaTela_ + 0.5);
}

// The reverse of MilimetrosDe, but rounding loses detail: at 210 mm for 800 pixels, 401 pixels
// give 105 mm and 105 mm give back 400 pixels.
int TSomatocarta::TamanhoDe(int milimetros) const
{
    return Truncar(static_cast<double>(milimetros) * largDaPaginaNaTela_ / LarguraImprimivelDaImpressoraMM() + 0.5);
}

void TSomatocarta::AjustarTamanhoDaCarta(int value)
{
    tamanhoDaCarta_ = value;
    tamanhoDaCartaMM_ = MilimetrosDe(value);
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarTamanhoDaCartaMM(int value)
{
    // The value given is kept as it is and only the other unit is derived. Passing through the
    // other setter would round it twice and could change what the caller set.
    tamanhoDaCartaMM_ = value;
    tamanhoDaCarta_ = TamanhoDe(value);
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarFbMostrarEixos(bool value)
{
    mostrarEixos_ = value;
    geometria_.C = mostrarEixos_ ? Truncar(geometria_.A * 1.5) : 0;
    CalcularVertices();
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFbMostrarCoord(bool value)
{
    mostrarCoord_ = value;
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFcCorDeFundo(TColor value)
{
    corDeFundo_ = value;
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFcCorDosEixos(TColor value)
{
    corDosEixos_ = value;
    PlotarEixos();
}

void TSomatocarta::AjustarFcCorDaFonte(TColor value)
{
    corDaFonte_ = value;
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFcCorDaCarta(TColor value)
{
    corDaCarta_ = value;
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFcCorDaBorda(TColor value)
{
    corDaBorda_ = value;
    // Only the outer edge changes. PlotarMoldura leaves the request for a repaint to its caller.
    PlotarMoldura();
    Mostrar();
}

void TSomatocarta::AjustarFbMostrarLinhasInternas(bool value)
{
    mostrarLinhasInternas_ = value;
    PlotarSomatocarta();
}

void TSomatocarta::AjustarFbMostrarFiguras(bool value)
{
    mostrarFiguras_ = value;
    PlotarSomatocarta();
}

// --- geometry and the drawing transform

void TSomatocarta::DepoisAjusteTamanhoDaCarta()
{
    // Every measure follows from the chart size. For a size of 500, a multiplier of 2 and the axes
    // shown, A is 22, the margin B 44, the strip C for the vertical axis 33, the side L 500 - 88 -
    // 33 = 379 and the height H about 328.2. The corners depend on these values and are worked out
    // next, before the drawing.
    TGeometriaSomatocarta& g = geometria_;
    g.A = Truncar(tamanhoDaCarta_ * 0.045);
    g.B = Truncar(g.A * offsetCartaMultiplicador_);
    g.C = mostrarEixos_ ? Truncar(g.A * 1.5) : 0;
    g.L = tamanhoDaCarta_ - 2 * g.B - g.C;
    g.H = Raiz3 * g.L * 0.5;
    CalcularVertices();
    PlotarSomatocarta();
}

// M is the upper corner, N the lower left and E the lower right. With B 44, C 33, L 379 and H
// 328.2, half the side is 189 in whole pixels, so M is (266, 44), N (77, 372) and E (455, 372).
void TSomatocarta::CalcularVertices()
{
    TGeometriaSomatocarta& g = geometria_;
    g.M = {g.B + g.C + g.L / 2, g.B};
    const int base = Truncar(g.B + g.H);
    g.N = {g.M.x() - g.L / 2, base};
    g.E = {g.M.x() + g.L / 2, base};
}

// X from -6 to 6 spans the side and Y from -6 to 12 the height, with Y growing upwards while
// pixels grow downwards. With B 44, C 33, L 379 and H 328.2, the point (0, 0) falls on pixel (266,
// 262), a third of the way up. The axes use the same scales, so a change here must be made there
// too.
QPoint TSomatocarta::PosicaoDoPonto(const TPonto& ponto) const
{
    const TGeometriaSomatocarta& g = geometria_;
    return {Truncar(g.L * (ponto.X + 6) / 12 + g.C + g.B), Truncar(g.B + g.H - g.H * (ponto.Y + 6) / 18)};
}

// The origin is added before scaling, so it counts in chart pixels and not in device pixels: x 100
// with origin 20 and scale 7.5 gives 900. On the screen, with scale 1 and origin 0, only the
// fraction is dropped.
int TSomatocarta::Dx(double x) const { return Truncar((x + origemX_) * static_cast<double>(escala_)); }

int TSomatocarta::Dy(double y) const { return Truncar((y + origemY_) * static_cast<double>(escala_)); }

TRect TSomatocarta::RetanguloDispositivo(double left, double top, double right, double bottom) const
{
    return {Dx(left), Dy(top), Dx(right), Dy(bottom)};
}

TRect TSomatocarta::RetanguloDoControle() const { return RetanguloDispositivo(0, 0, width(), height()); }

int TSomatocarta::TamanhoDaFonteDosRotulos() const { return Truncar(geometria_.A * static_cast<double>(escala_)); }

void TSomatocarta::PrepararFonte()
{
    TFont* fonte = canvas_->Font();
    fonte->SetName(FonteDaCarta);
    fonte->SetStyle(0);
    fonte->SetColor(corDaFonte_);
    fonte->SetHeight(TamanhoDaFonteDosRotulos());
}

// --- drawing

void TSomatocarta::Paint()
{
    PlotarSomatocarta();
    // The chart has left the box of a visible legend out of its background, so the legend is drawn
    // last to fill it. Its size is already known.
    if (legenda_->Visivel())
        legenda_->PlotarLegenda(false);
}

void TSomatocarta::PlotarSomatocarta()
{
    // Runs first, because a change of the widget's size replaces the image the screen canvas draws
    // on.
    AjustarImagem();
    PlotarFundo();
    PlotarEixos();
    PrepararFonte();
    // The pen is set only now, since PlotarEixos leaves its own colour on it. From here on the
    // drawing goes from back to front: outline, inner lines, pictures or names, points, and the
    // frame over everything.
    TPen* caneta = canvas_->Pen();
    caneta->SetStyle(psSolid);
    caneta->SetWidth(Truncar(escala_));
    caneta->SetColor(corDaCarta_);
    canvas_->Brush()->SetStyle(bsClear);
    PlotarContorno();
    if (mostrarLinhasInternas_)
        PlotarLinhasInternas();
    if (mostrarFiguras_)
        PlotarFiguras();
    else
        PlotarNomes();
    for (int i = 0; i < pontos_->Count(); ++i)
        PlotarPonto(pontos_->Items(i));
    PlotarMoldura();
    Mostrar();
}

void TSomatocarta::PlotarFundo()
{
    canvas_->Brush()->SetColor(corDeFundo_);
    // The printed page holds no legend, so its background is never left out there.
    if (!legenda_->Visivel() || Imprimindo()) {
        canvas_->FillRect(RetanguloDoControle());
        return;
    }
    const TRect caixa = legenda_->Retangulo();
    // Many setters redraw the chart without drawing the legend again, so the legend's box is cut
    // out of the fill. The region is in widget pixels, which fits because this branch runs only
    // for the screen, at scale 1 and origin 0.
    canvas_->FillRegion(QRegion(rect()).subtracted(QRegion(caixa.Left, caixa.Top, caixa.Width(), caixa.Height())));
}

// Each side is an arc of radius L centred on the opposite corner, so it runs through the other two
// corners. The points give the start and then the end, taken counterclockwise as in GDI;
// exchanging them would draw the rest of the circle instead.
void TSomatocarta::PlotarContorno()
{
    const TGeometriaSomatocarta& g = geometria_;
    const double L = g.L;
    const double meioL = L / 2;
    const auto arco = [this, L](QPoint centro, double x1, double y1, double x2, double y2) {
        const TRect caixa = RetanguloDispositivo(centro.x() - L, centro.y() - L, centro.x() + L, centro.y() + L);
        canvas_->Arc(caixa.Left, caixa.Top, caixa.Right, caixa.Bottom, Dx(x1), Dy(y1), Dx(x2), Dy(y2));
    };
    arco(g.M, g.M.x() - meioL, g.M.y() + g.H, g.M.x() + meioL, g.M.y() + g.H);
    arco(g.N, g.N.x() + L, g.N.y(), g.N.x() + meioL, g.N.y() - g.H);
    arco(g.E, g.E.x() - meioL, g.E.y() - g.H, g.E.x() - L, g.E.y());
}

void TSomatocarta::PlotarLinhasInternas()
{
    const TGeometriaSomatocarta& g = geometria_;
    TPen* caneta = canvas_->Pen();
    caneta->SetStyle(psDot);
    // The width does not grow with the print scale, because a GDI dotted pen needs a width of 1.
    caneta->SetWidth(1);
    const double base = g.B + g.H;
    // The height at which the two slanting lines end, not the one where they cross. Each rises L /
    // √3 over the width L, an angle of 30 degrees, and they meet halfway, a third of H above the
    // base.
    const double alturaDoCentro = base - Raiz3 * g.L / 3;
    const double esquerda = g.B + g.C;
    const double direita = g.B + g.C + g.L;
    const auto linha = [this](double x1, double y1, double x2, double y2) {
        canvas_->MoveTo(Dx(x1), Dy(y1));
        canvas_->LineTo(Dx(x2), Dy(y2));
    };
    // The vertical line is L long and not H, so that it reaches the lower arc, which bulges below
    // the base.
    linha(g.M.x(), g.B, g.M.x(), g.B + g.L);
    linha(esquerda, base, direita, alturaDoCentro);
    linha(direita, base, esquerda, alturaDoCentro);
}

// Drawn only while the pictures are shown, also when one of them changes.
void TSomatocarta::PlotarFigura(const QImage& figura, double left, double top)
{
    if (!mostrarFiguras_)
        return;
    // The picture takes 0.8 of the margin, which leaves a tenth of it free on either side: for a
    // margin of 44 the side is 35.2.
    const double lado = 0.8 * geometria_.B;
    canvas_->StretchDraw(RetanguloDispositivo(left, top, left + lado, top + lado), figura);
    // A changed picture is drawn through here alone, without PlotarSomatocarta, so the repaint has
    // to be requested here.
    Mostrar();
}

void TSomatocarta::PlotarFiguras()
{
    PlotarFiguraEndo();
    PlotarFiguraMeso();
    PlotarFiguraEcto();
}

void TSomatocarta::PlotarFiguraEndo()
{
    const TGeometriaSomatocarta& g = geometria_;
    PlotarFigura(figuras_->FiguraEndo(), g.C + 0.1 * g.B, g.B + g.H);
}

void TSomatocarta::PlotarFiguraMeso()
{
    const TGeometriaSomatocarta& g = geometria_;
    // Centres the picture on the upper corner: that corner lies B to the right of C + L / 2, and
    // the picture, 0.8 B wide, starts 0.4 B before it.
    PlotarFigura(figuras_->FiguraMeso(), g.C + g.L / 2 + 0.6 * g.B, 0.1 * g.B);
}

void TSomatocarta::PlotarFiguraEcto()
{
    const TGeometriaSomatocarta& g = geometria_;
    PlotarFigura(figuras_->FiguraEcto(), g.C + g.L + 1.1 * g.B, g.B + g.H);
}

// Relies on the font PlotarSomatocarta has set. ENDO ends at the left corner, MESO is centred
// above the upper one and ECTO starts at the right one. Text widths are already in device pixels,
// so they are subtracted after Dx and not inside it.
void TSomatocarta::PlotarNomes()
{
    const TGeometriaSomatocarta& g = geometria_;
    const QString endo = QStringLiteral("ENDO");
    const QString meso = QStringLiteral("MESO");
    const QString ecto = QStringLiteral("ECTO");
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->TextOut(Dx(g.B + g.C) - canvas_->TextWidth(endo), Dy(g.B + g.H), endo);
    canvas_->TextOut(Dx(g.M.x()) - canvas_->TextWidth(meso) / 2, Dy(g.B) - canvas_->TextHeight(meso), meso);
    canvas_->TextOut(Dx(g.B + g.C + g.L), Dy(g.B + g.H), ecto);
}

void TSomatocarta::PlotarMoldura()
{
    canvas_->Brush()->SetColor(corDaBorda_);
    canvas_->FrameRect(RetanguloDoControle());
}

void TSomatocarta::PlotarEixos()
{
    if (!mostrarEixos_)
        return;
    canvas_->Brush()->SetColor(corDeFundo_);
    TPen* caneta = canvas_->Pen();
    caneta->SetStyle(psSolid);
    caneta->SetColor(corDosEixos_);
    caneta->SetWidth(Truncar(escala_));
    PrepararFonte();
    // The axis lies a margin B below the lowest point of the outline, which is at B + L: for B 44
    // and L 379 that is 467 against 423.
    PlotarEixoX(2 * geometria_.B + geometria_.L);
    PlotarEixoY();
    Mostrar();
}

void TSomatocarta::PlotarEixoX(int y0)
{
    const TGeometriaSomatocarta& g = geometria_;
    const int fim = 2 * g.B + g.C + g.L;
    canvas_->MoveTo(Dx(g.C), Dy(y0));
    canvas_->LineTo(Dx(fim), Dy(y0));
    const QString x = QStringLiteral("X");
    canvas_->TextOut(Dx(fim) - canvas_->TextWidth(x), Dy(y0 - 1) - canvas_->TextHeight(x), x);
    for (int k = 0; k <= 12; ++k) {
        // Thirteen ticks labelled -6 to 6, on the same scale as PosicaoDoPonto. With B 44, C 33
        // and L 379, k = 6 gives pixel 266 and the label 0, just where a point with X 0 is drawn.
        const int xk = Truncar(g.B + g.C + (static_cast<double>(g.L) * k) / 12);
        canvas_->MoveTo(Dx(xk), Dy(y0 + 2));
        canvas_->LineTo(Dx(xk), Dy(y0));
        const QString rotulo = IntToStr(k - 6);
        const TRect caixa = RetanguloDispositivo(xk - g.A / 2, y0 + 2, xk + g.A / 2, y0 + 2 + g.A);
        canvas_->TextRect(caixa, Dx(xk) - canvas_->TextWidth(rotulo) / 2, caixa.Top, rotulo);
    }
}

void TSomatocarta::PlotarEixoY()
{
    const TGeometriaSomatocarta& g = geometria_;
    canvas_->MoveTo(Dx(g.C), Dy(2 * g.B + g.L));
    canvas_->LineTo(Dx(g.C), Dy(1));
    canvas_->TextOut(Dx(g.C + 1), Dy(1), QStringLiteral("Y"));
    const int base = Truncar(g.B + g.H);
    for (int j = 0; j <= 9; ++j) {
        // Ten ticks in steps of 2, labelled -6 to 12. With the base at 372 and H 328.2, j = 3
        // gives pixel 262 and the label 0, matching a point with Y 0.
        const int yj = Truncar(base - 2 * j * g.H / 18);
        canvas_->MoveTo(Dx(g.C - 2), Dy(yj));
        canvas_->LineTo(Dx(g.C), Dy(yj));
        const QString rotulo = IntToStr(2 * j - 6);
        const TRect caixa = RetanguloDispositivo(g.C - 2 - g.A, yj - g.A / 2, g.C - 2, yj + g.A / 2);
        // The label is aligned to the right, so that numbers of different widths all end at the
        // tick.
        canvas_->TextRect(caixa, caixa.Right - canvas_->TextWidth(rotulo), caixa.Top, rotulo);
    }
}

void TSomatocarta::PlotarPonto(const TPonto& ponto)
{
    const QPoint posicao = PosicaoDoPonto(ponto);
    const int x = posicao.x();
    const int y = posicao.y();
    // Only the centre is tested, so a mark near the edge may be cut but is still drawn. The test
    // uses chart pixels before scaling, which makes paper and screen leave out the same points.
    if (x < 0 || x > width() || y < 0 || y > height())
        return;
    // Tamanho works as a radius: a value of 3 gives a mark 6 chart pixels across.
    const double t = ponto.Tamanho;
    TPen* caneta = canvas_->Pen();
    caneta->SetStyle(psSolid);
    caneta->SetColor(ponto.Cor);
    caneta->SetWidth(Truncar(escala_));
    if (ponto.Forma == 0) {
        canvas_->Brush()->SetColor(ponto.Cor);
        const TRect caixa = RetanguloDispositivo(x - t, y - t, x + t, y + t);
        canvas_->Ellipse(caixa.Left, caixa.Top, caixa.Right, caixa.Bottom);
    } else if (ponto.Forma == 1) {
        canvas_->MoveTo(Dx(x), Dy(y - t));
        // The extra pixel is added after Dy, so it stays one device pixel at any print scale.
        canvas_->LineTo(Dx(x), Dy(y + t) + 1);
        canvas_->MoveTo(Dx(x - t), Dy(y));
        canvas_->LineTo(Dx(x + t) + 1, Dy(y));
    }
    if (mostrarCoord_) {
        const QString texto = Coordenadas(ponto);
        canvas_->Brush()->SetStyle(bsClear);
        canvas_->TextOut(Dx(x) - canvas_->TextWidth(texto) / 2, Dy(y + t), texto);
    }
    Mostrar();
}

// --- printing

void TSomatocarta::ImprimirSomatocarta(int left, int top, int unidade)
{
    TPrinter* impressora = Printer();
    const int larguraFisica = impressora->DeviceCaps(PHYSICALWIDTH);
    // The caller must already have started the print job and must end it; with no job running, or
    // no page width to scale by, nothing is drawn.
    if (!impressora->Printing() || larguraFisica <= 0)
        return;
    // Device pixels for each chart pixel: a sheet 4960 device pixels wide with a page of 800
    // pixels on the screen gives 6.2.
    const float escala = static_cast<float>(larguraFisica) / static_cast<float>(largDaPaginaNaTela_);
    const double s = escala;
    // The printer's canvas starts at the corner of the printable area. Subtracting the unprintable
    // margin, converted to chart pixels, makes left and top count from the edge of the sheet.
    const double offx = impressora->DeviceCaps(PHYSICALOFFSETX) / s;
    const double offy = impressora->DeviceCaps(PHYSICALOFFSETY) / s;
    int origemX = 0;
    int origemY = 0;
    if (unidade == UnidadeMilimetros) {
        const int larguraImprimivel = impressora->DeviceCaps(HORZSIZE);
        const double hz = larguraImprimivel > 0 ? larguraImprimivel : LarguraImprimivelPadraoMM;
        // Millimetres become chart pixels before the margin is taken off. With 800 pixels for 210
        // mm, a left of 21 mm is 80 pixels, and a margin of 20 leaves an origin of 60.
        origemX = Truncar(left * largDaPaginaNaTela_ / hz - offx + 0.5);
        origemY = Truncar(top * largDaPaginaNaTela_ / hz - offy + 0.5);
    } else {
        origemX = Truncar(left - offx + 0.5);
        origemY = Truncar(top - offy + 0.5);
    }
    // Has to be a named object: an unnamed one would be destroyed at the end of this statement and
    // the chart would be drawn on the screen image.
    const Impressao impressao(*this, impressora->Canvas(), escala, origemX, origemY);
    PlotarSomatocarta();
}

// --- the control

void TSomatocarta::OnPontoAdicionado()
{
    // Relies on new points going to the end of the list, so that the last one is the point just
    // added. The legend is measured again because it gains a line.
    PlotarPonto(pontos_->Items(pontos_->Count() - 1));
    if (legenda_->Visivel())
        legenda_->PlotarLegenda(true);
}

void TSomatocarta::OnFPontosAlterado()
{
    PlotarSomatocarta();
    if (legenda_->Visivel())
        legenda_->PlotarLegenda(true);
}

// Draws the chart alone. The legend calls this from the middle of its own work, and drawing it
// from here would enter it a second time.
void TSomatocarta::OnRepaintDevidoLegenda() { PlotarSomatocarta(); }

// --- the points as a form stores them

namespace {
// These names are written into stored forms; renaming one would make points saved under the old
// name be refused as having an unknown property.
const QString ChaveX = QStringLiteral("X");
const QString ChaveY = QStringLiteral("Y");
const QString ChaveCor = QStringLiteral("Cor");
const QString ChaveForma = QStringLiteral("Forma");
const QString ChaveTamanho = QStringLiteral("Tamanho");
const QString ChaveDescricao = QStringLiteral("Descricao");

// JSON has no NaN nor infinity: such a coordinate is left out and reads back as 0.
QJsonObject PontoPublicado(const TPonto& ponto)
{
    // Only values other than zero or empty are written, so reading relies on a new TPonto holding
    // just those values. A point at X 1.5 and Y 0 with Cor 255 and Forma 1 becomes
    // {"Cor":255,"Forma":1,"X":1.5}.
    QJsonObject publicado;
    if (ponto.X != 0 && std::isfinite(ponto.X))
        publicado[ChaveX] = ponto.X;
    if (ponto.Y != 0 && std::isfinite(ponto.Y))
        publicado[ChaveY] = ponto.Y;
    if (ponto.Cor != 0)
        publicado[ChaveCor] = ponto.Cor;
    if (ponto.Forma != 0)
        publicado[ChaveForma] = ponto.Forma;
    if (ponto.Tamanho != 0)
        publicado[ChaveTamanho] = ponto.Tamanho;
    if (!ponto.Descricao.isEmpty())
        publicado[ChaveDescricao] = ponto.Descricao;
    return publicado;
}

std::optional<int> InteiroPublicado(const QJsonValue& valor)
{
    const double numero = valor.toDouble(0.5);
    // JSON numbers arrive as double. The range is checked before the cast, whose result is
    // undefined for values an int cannot hold: 3.0 is taken as 3, while 3.5 and 1e10 are refused.
    if (!valor.isDouble() || numero != std::trunc(numero) || numero < std::numeric_limits<int>::min()
        || numero > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(numero);
}

// The name of a key whose value has the wrong type, with the type it takes; empty for a key
// that holds a value it takes.
QString TipoEsperado(const QString& nome, const QJsonValue& conteudo)
{
    if (nome == ChaveX || nome == ChaveY)
        return conteudo.isDouble() ? QString() : QStringLiteral("a number");
    if (nome == ChaveCor || nome == ChaveForma || nome == ChaveTamanho)
        return InteiroPublicado(conteudo) ? QString() : QStringLiteral("a whole number");
    // The caller has already refused unknown names, so only Descricao gets this far.
    return conteudo.isString() ? QString() : QStringLiteral("a text");
}

// A point with every property the object names; nothing, and why in motivo, when a name is
// unknown or a value has the wrong type.
std::optional<TPonto> PontoDoPublicado(const QJsonValue& valor, QString& motivo)
{
    if (!valor.isObject()) {
        motivo = QStringLiteral("is not an object");
        return std::nullopt;
    }
    static const QStringList chaves = {ChaveX, ChaveY, ChaveCor, ChaveForma, ChaveTamanho, ChaveDescricao};
    TPonto ponto;
    const QJsonObject publicado = valor.toObject();
    for (auto propriedade = publicado.begin(); propriedade != publicado.end(); ++propriedade) {
        const QString& nome = propriedade.key();
        const QJsonValue conteudo = propriedade.value();
        if (!chaves.contains(nome)) {
            motivo = QStringLiteral("has the unknown property \"%1\"").arg(nome);
            return std::nullopt;
        }
        // Past this check InteiroPublicado cannot come back empty for the whole-number keys, which
        // is why its result is dereferenced below without another test.
        if (const QString tipo = TipoEsperado(nome, conteudo); !tipo.isEmpty()) {
            motivo = QStringLiteral("has \"%1\" that is not %2").arg(nome, tipo);
            return std::nullopt;
        }
        if (nome == ChaveX)
            ponto.X = conteudo.toDouble();
        else if (nome == ChaveY)
            ponto.Y = conteudo.toDouble();
        else if (nome == ChaveCor)
            ponto.Cor = *InteiroPublicado(conteudo);
        else if (nome == ChaveForma)
            ponto.Forma = *InteiroPublicado(conteudo);
        else if (nome == ChaveTamanho)
            ponto.Tamanho = *InteiroPublicado(conteudo);
        else
            ponto.Descricao = conteudo.toString();
    }
    return ponto;
}
}  // namespace

QString TSomatocarta::TextoDosPontos() const
{
    // No points give empty text rather than "[]"; the setter reads either one as an empty list.
    if (pontos_->Count() == 0)
        return {};
    QJsonArray publicados;
    for (int i = 0; i < pontos_->Count(); ++i)
        publicados.append(PontoPublicado(pontos_->Items(i)));
    return QString::fromUtf8(QJsonDocument(publicados).toJson(QJsonDocument::Compact));
}

void TSomatocarta::AjustarTextoDosPontos(const QString& texto)
{
    // Everything is read into lidos before the current points are touched. Text that is not a list
    // is refused as a whole and the points stay; within a list only the faulty entries are
    // dropped, so a bad second entry of three leaves the first and third. Blank text empties the
    // chart.
    std::vector<TPonto> lidos;
    QStringList recusas;
    if (!texto.trimmed().isEmpty()) {
        QJsonParseError erro;
        const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
        // The parser's offset is the place of the character it stopped at, counted from 1.
        if (!documento.isArray()) {
            Recusar(QStringLiteral("Pontos"),
                    QStringLiteral("the text is not a JSON list of points")
                        + (erro.error == QJsonParseError::NoError
                               ? QString()
                               : QStringLiteral(" (%1 at character %2)").arg(erro.errorString()).arg(erro.offset)));
            return;
        }
        const QJsonArray publicados = documento.array();
        for (qsizetype i = 0; i < publicados.size(); ++i) {
            QString motivo;
            if (std::optional<TPonto> ponto = PontoDoPublicado(publicados.at(i), motivo))
                lidos.push_back(std::move(*ponto));
            else
                recusas << QStringLiteral("point %1 %2, left out").arg(i + 1).arg(motivo);
        }
    }
    pontos_->Clear();
    // Add does not notify, so the whole list costs one redraw, requested below, instead of one for
    // each point.
    for (TPonto& lido : lidos)
        pontos_->Add() = std::move(lido);
    OnFPontosAlterado();
    // Told once the points taken are in place, so whoever hears it reads them.
    for (const QString& motivo : recusas)
        Recusar(QStringLiteral("Pontos"), motivo);
}

void TSomatocarta::AjustarFiguraPublicada(const QString& propriedade, const QString& texto,
                                          void (TFigurasSomatocarta::*ajustar)(const QImage&))
{
    // Empty text counts as a valid value and sets an empty picture. Unreadable text leaves the
    // present picture in place and is reported.
    if (const std::optional<QImage> figura = FiguraDaPublicada(texto))
        (figuras_.get()->*ajustar)(*figura);
    else
        Recusar(propriedade, QStringLiteral("the text is not a PNG picture in base64"));
}

void TSomatocarta::Recusar(const QString& propriedade, const QString& motivo)
{
    // One call to arg puts in all three texts at once, so a "%1" within motivo, which may quote a
    // name from the stored text, is not replaced in turn.
    qWarning().noquote()
        << QStringLiteral("TSomatocarta \"%1\": %2 refused: %3").arg(objectName(), propriedade, motivo);
    emit ValorRecusado(propriedade, motivo);
}

void TSomatocarta::AjustarImagem()
{
    if (imagem_.size() == size())
        return;
    QImage nova(size(), QImage::Format_RGB32);
    // The resolution has to be carried over by hand, as a new QImage starts with a default one and
    // text sized in points would change.
    nova.setDotsPerMeterX(imagem_.dotsPerMeterX());
    nova.setDotsPerMeterY(imagem_.dotsPerMeterY());
    nova.fill(Qt::white);
    imagem_ = std::move(nova);
    // The drawing surface behind imagem_ has been replaced, so the canvas is attached again. The
    // new image is blank, and whoever calls this must redraw the whole chart.
    canvasProprio_.SetDevice(&imagem_);
}

void TSomatocarta::Mostrar()
{
    // An update requested while painting would bring on the next paint event without end, and
    // printing does not change the image on the screen.
    if (!pintando_ && !Imprimindo())
        update();
}

void TSomatocarta::paintEvent(QPaintEvent* event)
{
    pintando_ = true;
    // Clears the flag on every way out, also when the drawing throws; if it stayed set, Mostrar
    // would never again request a repaint.
    const auto fimDaPintura = qScopeGuard([this] { pintando_ = false; });
    Paint();
    QPainter painter(this);
    // Source and target are the same rectangle, because Paint has just made the image the size of
    // the widget. Only the exposed part is copied.
    painter.drawImage(event->rect(), imagem_, event->rect());
}

void TSomatocarta::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AjustarImagem();
    Paint();
}

void Somatocarta::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TSomatocarta>(PaginaCompsKXP, QStringLiteral("controls/Somatocarta.h"),
                                            QStringLiteral("Somatochart with its points and legend"));
}
