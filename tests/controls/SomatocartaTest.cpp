/*
 * Checks the TSomatocarta chart mostly by reading pixels from the image it draws, and its printing
 * by reading back a PDF. Setters on the chart work out the geometry again or redraw at once, so a
 * test can change a value and look at Imagem() on the next line without an event loop. Points live
 * in a collection whose notifications make the chart redraw, and the legend measures and draws the
 * same points. The printing tests set a PDF file as the printer, run a print job, and then use the
 * pdftotext and pdftoppm programs to find where things landed on the page.
 */
#include "controls/Somatocarta.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Printer.h"
#include "tests/support/LocaleScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A chart without points draws nothing in Verde or Azul by default, so finding either colour
// proves that the test's own item was drawn. Vermelho is the default colour of the frame and the
// arcs.
constexpr TColor Verde = RGBColor(0, 160, 0);
constexpr TColor Vermelho = RGBColor(255, 0, 0);
constexpr TColor Azul = RGBColor(0, 0, 255);

TColor PixelDe(const QImage& image, int x, int y) { return QColorToColor(image.pixelColor(x, y)); }

// QRect's bottom and right are the last row and column inside it, hence the <=. The colour must
// match exactly, so a blended edge pixel does not count, and the area has to lie inside the image.
bool TemCor(const QImage& image, const QRect& area, TColor cor)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelDe(image, x, y) == cor)
                return true;
    return false;
}

// Every test starts without system printers: the PDF stand-in is the only printer when set.
class SomatocartaTest : public ::testing::Test {
protected:
    void SetUp() override { Printer()->SetSystemPrintersVisible(false); }
    // The printer is shared by the whole process, so the PDF output is removed and the system
    // printers shown again for the tests that follow.
    void TearDown() override
    {
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
    }
};

// With a size of 300 the side is L = 300 - C - 2B = 300 - 19 - 64 = 217, and H is the height of an
// equilateral triangle, 217 x 0.866 = 187.93. M lies at x = B + C + L / 2 = 159.5, cut to 159, and
// N at y = B + H = 219.93, cut to 219.
TEST_F(SomatocartaTest, DefaultGeometry)
{
    TSomatocarta carta;
    const TGeometriaSomatocarta& g = carta.Geometria();
    EXPECT_EQ(g.A, 13);
    EXPECT_EQ(g.B, 32);
    EXPECT_EQ(g.C, 19);
    EXPECT_EQ(g.L, 217);
    EXPECT_NEAR(g.H, 187.93, 0.005);
    EXPECT_EQ(g.M, QPoint(159, 32));
    EXPECT_EQ(g.N, QPoint(51, 219));
    EXPECT_EQ(g.E, QPoint(267, 219));
    EXPECT_EQ(carta.size(), QSize(375, 305));
}

// Drawn at once into the image the control shows, with no paint event in between.
TEST_F(SomatocartaTest, DrawsTheChartAtOnce)
{
    TSomatocarta carta;
    const QImage& imagem = carta.Imagem();
    EXPECT_EQ(PixelDe(imagem, 159, 32), Vermelho) << "top vertex on the arcs";
    EXPECT_EQ(PixelDe(imagem, 159, 248), Vermelho) << "lowest point of the lower arc, inside its box";
    EXPECT_EQ(PixelDe(imagem, 19, 281), clBlack) << "X axis starts at C";
    EXPECT_EQ(PixelDe(imagem, 299, 281), clBlack) << "X axis ends before 2B + C + L";
    EXPECT_EQ(PixelDe(imagem, 19, 100), clBlack) << "Y axis";
    EXPECT_EQ(PixelDe(imagem, 0, 150), Vermelho) << "frame";
    EXPECT_EQ(PixelDe(imagem, 374, 150), Vermelho) << "frame";
    EXPECT_EQ(PixelDe(imagem, 200, 150), clWhite) << "background";

    // Each colour setter has to redraw by itself; nothing else runs between the call and the pixel
    // read.
    carta.AjustarFcCorDeFundo(clYellow);
    EXPECT_EQ(PixelDe(carta.Imagem(), 200, 150), clYellow);
    carta.AjustarFcCorDaBorda(Verde);
    EXPECT_EQ(PixelDe(carta.Imagem(), 0, 150), Verde);
    carta.AjustarFcCorDosEixos(Azul);
    EXPECT_EQ(PixelDe(carta.Imagem(), 19, 281), Azul);
}

TEST_F(SomatocartaTest, PointPositions)
{
    struct Caso {
        double x, y;
        QPoint posicao;
    };
    // The origin sits two thirds down the triangle, at y = 32 + 125.29 = 157. One unit of x is L /
    // 12 = 18.08 pixels and one of y is H / 18 = 10.44, so (-6, -6) gives x = 159.5 - 108.5 = 51
    // and y = 157.29 + 62.64 = 219.
    for (const Caso& caso : {Caso{0, 0, {159, 157}}, Caso{-6, -6, {51, 219}}, Caso{6, -6, {268, 219}}}) {
        TSomatocarta carta;
        carta.AjustarFbMostrarCoord(false);
        carta.Pontos().AdicionarPonto(Verde, 0, caso.x, caso.y, 3, "p");
        const TPonto& ponto = carta.Pontos().Items(0);
        EXPECT_EQ(carta.PosicaoDoPonto(ponto), caso.posicao) << caso.x << ", " << caso.y;
        EXPECT_EQ(PixelDe(carta.Imagem(), caso.posicao.x(), caso.posicao.y()), Verde) << caso.x << ", " << caso.y;
    }
}

TEST_F(SomatocartaTest, PointsOutsideTheControlAreSkipped)
{
    TSomatocarta carta;
    // The legend would draw a blue sample for the skipped points and spoil the search for Azul
    // below.
    carta.Legenda().AjustarFbVisivel(false);
    carta.AjustarFbMostrarCoord(false);
    carta.Pontos().AdicionarPonto(Verde, 1, 7, 0, 4, "inside");
    // Its centre falls at x = 159.5 + 217 = 376, past the last column, 374. A mark of size 30
    // would still reach into the image, so the check shows that the centre alone decides.
    carta.Pontos().AdicionarPonto(Azul, 0, 12, 0, 30, "beyond the right edge");
    EXPECT_EQ(carta.PosicaoDoPonto(carta.Pontos().Items(0)).x(), 286);
    EXPECT_EQ(carta.PosicaoDoPonto(carta.Pontos().Items(1)).x(), 376);
    // The position is about 1.8e13 pixels, far more than an int holds. It must stay large and
    // positive, because a wrapped value could land inside the chart.
    carta.Pontos().AdicionarPonto(Azul, 0, 1e12, 0, 3, "typed far beyond the axis");
    EXPECT_GT(carta.PosicaoDoPonto(carta.Pontos().Items(2)).x(), carta.width());
    EXPECT_TRUE(TemCor(carta.Imagem(), QRect(282, 150, 9, 15), Verde));
    EXPECT_FALSE(TemCor(carta.Imagem(), carta.Imagem().rect(), Azul));
}

TEST_F(SomatocartaTest, MultiplierOutsideZeroToFiveIsIgnored)
{
    TSomatocarta carta;
    // NaN compares false with everything, so a range check written as "below 0 or above 5" would
    // let it in.
    for (const double fora : {-0.1, 5.01, -3.0, 100.0, std::numeric_limits<double>::quiet_NaN()}) {
        carta.AjustarFdOffsetCartaMultiplicador(fora);
        EXPECT_EQ(carta.OffsetCartaMultiplicador(), 2.5) << fora;
        EXPECT_EQ(carta.Geometria().B, 32) << fora;
    }
    // Both ends of the range are allowed. B is the multiplier times A, cut to a whole number: 2.5
    // x 13 = 32, 5 x 13 = 65, and 0 leaves L = 300 - 19 = 281.
    carta.AjustarFdOffsetCartaMultiplicador(0);
    EXPECT_EQ(carta.Geometria().B, 0);
    EXPECT_EQ(carta.Geometria().L, 281);
    carta.AjustarFdOffsetCartaMultiplicador(5);
    EXPECT_EQ(carta.Geometria().B, 65);
}

// Hiding the axes sets C to 0 and shifts everything 19 pixels left, from 159 to 140, but L keeps
// its old value. Only the next size change shares out the freed width: 300 - 0 - 64 = 236.
TEST_F(SomatocartaTest, HidingTheAxesMovesTheTriangleLeftUntilTheNextSizeChange)
{
    TSomatocarta carta;
    carta.AjustarFbMostrarEixos(false);
    EXPECT_EQ(carta.Geometria().C, 0);
    EXPECT_EQ(carta.Geometria().L, 217);
    EXPECT_EQ(carta.PosicaoDoPonto(TPonto{}), QPoint(140, 157));
    EXPECT_EQ(carta.Geometria().M, QPoint(140, 32));
    EXPECT_NE(PixelDe(carta.Imagem(), 19, 281), clBlack);
    carta.AjustarTamanhoDaCarta(300);
    EXPECT_EQ(carta.Geometria().L, 236);
}

TEST_F(SomatocartaTest, SizeAndMillimetres)
{
    QTemporaryDir pasta;
    {
        TSomatocarta semImpressora;
        // 300 / 96 x 25.4 = 79.4, cut to 79.
        EXPECT_EQ(semImpressora.TamanhoDaCartaMM(), 79) << "300 pixels at 96 per inch";
        // Setting the size the chart already has is not skipped: it works out the millimetres
        // again, now from the page, 300 x 210 / 504 = 125.
        semImpressora.AjustarTamanhoDaCarta(300);
        EXPECT_EQ(semImpressora.TamanhoDaCartaMM(), 125) << "210 mm without a printer";
    }
    Printer()->SetOutputPdf(pasta.filePath("a4.pdf"));
    TSomatocarta carta;
    EXPECT_EQ(carta.TamanhoDaCartaMM(), 79) << "a new chart asks no printer";
    carta.AjustarTamanhoDaCarta(300);
    EXPECT_EQ(carta.TamanhoDaCartaMM(), 125);
    // The other direction: 100 x 504 / 210 = 240.
    carta.AjustarTamanhoDaCartaMM(100);
    EXPECT_EQ(carta.TamanhoDaCarta(), 240);
    EXPECT_EQ(carta.Geometria().A, 10);

    // With 10 mm margins the printable width is 190 mm, and 300 x 190 / 504 = 113.1 gives 113.
    // Going back, 113 x 504 / 190 = 299.7 has to be rounded to reach 300 again; cutting it would
    // lose a pixel on every round trip.
    Printer()->SetOutputPdf(pasta.filePath("margens.pdf"), 300, QPageSize::A4, QMarginsF(10, 10, 10, 10));
    carta.AjustarTamanhoDaCarta(300);
    EXPECT_EQ(carta.TamanhoDaCartaMM(), 113) << "190 mm printable";
    carta.AjustarTamanhoDaCartaMM(113);
    EXPECT_EQ(carta.TamanhoDaCarta(), 300);

    carta.AjustarLargDaPaginaNaTela(0);
    EXPECT_EQ(carta.LargDaPaginaNaTela(), 504) << "a zero divisor is refused";
    carta.AjustarLargDaPaginaNaTela(252);
    // The size is set once more so that the new page width counts: 300 x 190 / 252 = 226.
    carta.AjustarTamanhoDaCarta(300);
    EXPECT_EQ(carta.TamanhoDaCartaMM(), 226);
}

TEST_F(SomatocartaTest, ChangedPictureIsDrawnOnlyWhilePicturesAreShown)
{
    QImage verde(45, 45, QImage::Format_RGB32);
    verde.fill(ColorToQColor(Verde));
    const QRect endo(20, 220, 24, 24);  // C + 0.1 B .. C + 0.9 B, B + H .. H + 1.8 B

    TSomatocarta carta;
    carta.AjustarFbMostrarFiguras(false);
    // A picture set while pictures are hidden is stored without being drawn, and appears when they
    // are shown again.
    carta.Figuras().AjustarFiguraEndo(verde);
    EXPECT_FALSE(TemCor(carta.Imagem(), carta.Imagem().rect(), Verde));
    carta.AjustarFbMostrarFiguras(true);
    EXPECT_EQ(PixelDe(carta.Imagem(), endo.center().x(), endo.center().y()), Verde);
    EXPECT_TRUE(carta.Figuras().FiguraMeso().size() == QSize(45, 45));
}

TEST_F(SomatocartaTest, ShippedPicturesAreLoaded)
{
    TFigurasSomatocarta figuras;
    for (const QImage* figura : {&figuras.FiguraEndo(), &figuras.FiguraMeso(), &figuras.FiguraEcto()}) {
        // A picture that failed to load would be a null image of size 0 x 0, so this check also
        // proves that loading worked.
        EXPECT_EQ(figura->size(), QSize(45, 45));
        EXPECT_EQ(figura->format(), QImage::Format_Indexed8) << "256 colours";
    }
}

// --- points and legend

TEST_F(SomatocartaTest, AlterarPontoKeepsWhatItIsToldToKeep)
{
    TColecaoDePontos pontos;
    int alterados = 0;
    pontos.OnPontoAlterado = [&](TColecaoDePontos&) { ++alterados; };
    pontos.AdicionarPonto(Verde, 1, 1, 2, 4, "antes");

    // CorInalterada, a negative shape or size and an empty description each mean "keep the old
    // value", while X and Y are always replaced. A description therefore cannot be emptied this
    // way. Zero is a real shape, as the second call shows.
    pontos.AlterarPonto(0, TColecaoDePontos::CorInalterada, 3, 4, -1, -1, "");
    // The reference is read again after the second change, so the test relies on AlterarPonto
    // changing the point in place.
    const TPonto& ponto = pontos.Items(0);
    EXPECT_EQ(ponto.X, 3);
    EXPECT_EQ(ponto.Y, 4);
    EXPECT_EQ(ponto.Cor, Verde);
    EXPECT_EQ(ponto.Forma, 1);
    EXPECT_EQ(ponto.Tamanho, 4);
    EXPECT_EQ(ponto.Descricao, "antes");

    pontos.AlterarPonto(0, Azul, 5, 6, 0, 2, "depois");
    EXPECT_EQ(ponto.Cor, Azul);
    EXPECT_EQ(ponto.Forma, 0);
    EXPECT_EQ(ponto.Tamanho, 2);
    EXPECT_EQ(ponto.Descricao, "depois");
    // One notice for each AlterarPonto call, however many fields it changed, and none for adding
    // the point.
    EXPECT_EQ(alterados, 2);
}

TEST_F(SomatocartaTest, IndexOutsideTheCollectionChangesAndNotifiesNothing)
{
    TColecaoDePontos pontos;
    int avisos = 0;
    pontos.OnPontoAdicionado = [&](TColecaoDePontos&) { ++avisos; };
    pontos.OnPontoAlterado = [&](TColecaoDePontos&) { ++avisos; };
    pontos.OnPontoExcluido = [&](TColecaoDePontos&) { ++avisos; };
    pontos.AdicionarPonto(Verde, 0, 1, 1, 3, "um");
    // With one point in the collection, -1 and 1 are the nearest indexes outside it on either
    // side.
    for (const int fora : {-1, 1}) {
        pontos.AlterarPonto(fora, Azul, 9, 9, 1, 9, "x");
        pontos.ExcluirPonto(fora);
    }
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(pontos.Count(), 1);
    EXPECT_EQ(pontos.Items(0).X, 1);
    // Reading is stricter than changing: Items throws for a bad index, while AlterarPonto and
    // ExcluirPonto do nothing.
    EXPECT_THROW(pontos.Items(1), EListError);
    pontos.ExcluirPonto(0);
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(pontos.Count(), 0);
}

TEST_F(SomatocartaTest, ChartRedrawsOnNotificationsOnly)
{
    TSomatocarta carta;
    carta.AjustarFbMostrarCoord(false);
    carta.Pontos().AdicionarPonto(Verde, 0, 0, 0, 3, "p");
    // Items gives access to the stored point itself, so the data changes here without a
    // notification. The picture catches up only with the next notified change.
    carta.Pontos().Items(0).Cor = Azul;
    EXPECT_EQ(PixelDe(carta.Imagem(), 159, 157), Verde) << "a direct change redraws nothing";
    carta.Pontos().AlterarPonto(0, Azul, 0, 0, -1, -1, "");
    EXPECT_EQ(PixelDe(carta.Imagem(), 159, 157), Azul);
    carta.Pontos().ExcluirPonto(0);
    EXPECT_FALSE(TemCor(carta.Imagem(), QRect(150, 150, 20, 20), Azul));
}

// Measures as the legend does, on a canvas of its own with the legend's font.
struct TMedida {
    int altura;
    int larguraDe(const QString& texto) const { return canvas.TextWidth(texto); }
    // Declared before the canvas that draws on it, so the canvas is destroyed first.
    QImage imagem{10, 10, QImage::Format_RGB32};
    TCanvas canvas;
    TMedida()
    {
        canvas.SetDevice(&imagem);
        canvas.Font()->SetName("Times New Roman");
        // The same whole-number steps as the legend's font: at 96 pixels per inch, 8 x 96 / 72 is
        // cut to 10. Sizes are measured and not written as constants because they depend on the
        // fonts of the machine.
        canvas.Font()->SetHeight(-(8 * ScreenPixelsPerInch() / 72));
        altura = canvas.TextHeight("Ag");
    }
};

TEST_F(SomatocartaTest, LegendSize)
{
    TSomatocarta carta;
    TLegendaSomatocarta& legenda = carta.Legenda();
    // Without points the legend takes no room at all, not even its margins.
    EXPECT_EQ(legenda.Tamanho(), QSize(0, 0));
    EXPECT_EQ(legenda.CoordIniX(), 250);
    EXPECT_EQ(legenda.CoordIniY(), 5);

    carta.Pontos().AdicionarPonto(Verde, 0, 1.5, -2, 3, "Atleta");
    EXPECT_EQ(legenda.TextoDaLinha(carta.Pontos().Items(0)), "(1.5; -2) - Atleta");
    const TMedida medida;
    const int linha = medida.larguraDe("(1.5; -2) - Atleta");
    // The width is 13, half a line height for the mark, and the widest text; the height is one
    // line per point plus 10 in total. With a line height of 12, one point would give 22 and two
    // points 34.
    EXPECT_EQ(legenda.Tamanho(), QSize(13 + medida.altura / 2 + linha, medida.altura + 10));

    carta.Pontos().AdicionarPonto(Azul, 1, 0, 0, 3, "Um nome bem mais comprido");
    const int maisLarga = medida.larguraDe("(0; 0) - Um nome bem mais comprido");
    EXPECT_EQ(legenda.Tamanho(), QSize(13 + medida.altura / 2 + maisLarga, 2 * medida.altura + 10));
    EXPECT_TRUE(TemCor(carta.Imagem(), QRect(250, 5, 20, 2 * medida.altura + 10), Azul)) << "the cross";

    legenda.AjustarFbMostrarCoord(false);
    // Without coordinates a line is the description alone, so the widest line is measured from
    // that.
    EXPECT_EQ(legenda.Tamanho().width(), 13 + medida.altura / 2 + medida.larguraDe("Um nome bem mais comprido"));
}

TEST_F(SomatocartaTest, LegendUsesThePlatformDecimalSeparator)
{
    const LocaleScope portugues(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TColecaoDePontos pontos;
    pontos.AdicionarPonto(Verde, 0, 1.5, -2, 3, "Atleta");
    TCanvas canvas;
    // The legend is given pointers to the canvas and the points, so it is declared after both and
    // goes first.
    const TLegendaSomatocarta legenda(&canvas, &pontos);
    EXPECT_EQ(legenda.TextoDaLinha(pontos.Items(0)), "(1,5; -2) - Atleta");
}

TEST_F(SomatocartaTest, ShrinkingTheLegendAsksForTheBackground)
{
    TSomatocarta carta;
    TLegendaSomatocarta& legenda = carta.Legenda();
    carta.Pontos().AdicionarPonto(Verde, 0, 0, 0, 3, "Atleta");
    const QSize grande = legenda.Tamanho();
    int pedidos = 0;
    // This takes the place of any handler set before, so from here on the requests are only
    // counted.
    legenda.OnFundoPrecisaRepaint = [&](TLegendaSomatocarta&) { ++pedidos; };
    // A smaller legend uncovers pixels it drew before, and only the chart can repaint those. A
    // larger one covers its old area by itself, so growing to 12 must send no request.
    legenda.AjustarTamDaFonte(6);
    EXPECT_EQ(pedidos, 1);
    EXPECT_LT(legenda.Tamanho().width(), grande.width());
    legenda.AjustarTamDaFonte(12);
    EXPECT_EQ(pedidos, 1);
}

TEST_F(SomatocartaTest, HiddenLegendLeavesTheChartBackground)
{
    TSomatocarta carta;
    carta.Legenda().AjustarFcCorDeFundo(Azul);
    carta.Pontos().AdicionarPonto(Verde, 0, 0, 0, 3, "Atleta");
    // Two pixels in from the legend's corner at (250, 5), past its border and before its contents.
    const QPoint dentro(252, 7);
    EXPECT_EQ(PixelDe(carta.Imagem(), dentro.x(), dentro.y()), Azul);
    carta.AjustarFcCorDeFundo(clYellow);
    EXPECT_EQ(PixelDe(carta.Imagem(), dentro.x(), dentro.y()), Azul) << "the background leaves the legend out";
    carta.Legenda().AjustarFbVisivel(false);
    // The yellow set while the legend was on top has to show now, so the chart's background must
    // be painted under the legend when it is hidden.
    EXPECT_EQ(PixelDe(carta.Imagem(), dentro.x(), dentro.y()), clYellow);
}

TEST_F(SomatocartaTest, LegendMovesWithItsCorner)
{
    TSomatocarta carta;
    TLegendaSomatocarta& legenda = carta.Legenda();
    legenda.AjustarFcCorDeFundo(Azul);
    carta.Pontos().AdicionarPonto(Verde, 0, 0, 0, 3, "Atleta");
    // The old place and the new one both need painting. The probes at 252 and 42 are two pixels
    // inside the old and the new left edge.
    legenda.AjustarCoordIniX(40);
    EXPECT_EQ(PixelDe(carta.Imagem(), 252, 7), clWhite) << "the old place gets the chart back";
    EXPECT_EQ(PixelDe(carta.Imagem(), 42, 7), Azul);

    legenda.AjustarFbVisivel(false);
    legenda.AjustarCoordIniY(100);
    EXPECT_EQ(legenda.CoordIniX(), 40);
    EXPECT_NE(PixelDe(carta.Imagem(), 42, 102), Azul) << "hidden, it is only stored";
    legenda.AjustarFbVisivel(true);
    EXPECT_EQ(PixelDe(carta.Imagem(), 42, 102), Azul);
}

// --- printing

QString Executar(const QString& programa, const QStringList& argumentos)
{
    // If the program cannot be started or does not finish within 30 seconds, the output is empty
    // or incomplete. The two helpers below then find nothing and return -1, which fails the
    // comparison in the calling test.
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(30000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The left edge of the first word with that text, in points from the page's left edge.
double InicioDaPalavra(const QString& pdf, const QString& palavra)
{
    // With -bbox, pdftotext writes one word element per word, with its edges in points. The word
    // is escaped so that characters special to a regular expression are taken literally.
    const QRegularExpression padrao(R"re(<word xMin="([\d.]+)"[^>]*>)re" + QRegularExpression::escape(palavra)
                                    + "</word>");
    const auto achado = padrao.match(Executar("pdftotext", {"-bbox", pdf, "-"}));
    return achado.hasMatch() ? achado.captured(1).toDouble() : -1;
}

// The first column, from the left, that holds the colour on the row of the page at 300 dpi.
int PrimeiraColunaCom(const QString& pdf, int linha, TColor cor)
{
    // With -singlefile, pdftoppm writes only one page and adds no page number, so the file is
    // called pagina.png. At 300 dpi one pixel of it is one dot of the printer used in these tests.
    const QString base = QFileInfo(pdf).path() + "/pagina";
    Executar("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, base});
    const QImage pagina(base + ".png");
    for (int x = 0; x < pagina.width(); ++x)
        if (PixelDe(pagina, x, linha) == cor)
            return x;
    return -1;
}

TEST_F(SomatocartaTest, PrintsAtAPositionInMillimetresFromTheSheetEdge)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("carta.pdf");
    Printer()->SetOutputPdf(pdf);
    TSomatocarta carta;
    // With the pictures hidden their names are printed as text, which is what lets pdftotext find
    // "ECTO".
    carta.AjustarFbMostrarFiguras(false);
    carta.Pontos().AdicionarPonto(Verde, 0, 0, 0, 3, "SoNaLegenda");

    // Outside a print job the call has no effect, and it does not start a job of its own.
    carta.ImprimirSomatocarta(20, 30, TSomatocarta::UnidadeMilimetros);
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "no job, nothing printed";

    Printer()->BeginDoc();
    carta.ImprimirSomatocarta(20, 30, TSomatocarta::UnidadeMilimetros);
    Printer()->EndDoc();

    // Origin 20 x 504 / 210 = 48 chart units from the edge, scale 2480 / 504 dots per unit.
    const double escala = 2480.0 / 504;
    const double pontosPorDot = 72.0 / 300;
    // (51 + 217 + 48) x 4.9206 = 1554.9, cut to 1554 dots, which is 372.96 points. The tolerance
    // of one point is about four dots.
    EXPECT_NEAR(InicioDaPalavra(pdf, "ECTO"), std::trunc((51 + 217 + 48) * escala) * pontosPorDot, 1.0);
    // 30 mm are 30 x 504 / 210 = 72 units, and 150 is half the chart's height, so the row is 222 x
    // 4.9206 = 1092. The frame's left side crosses it at 48 x 4.9206 = 236.
    const int linhaDoMeio = static_cast<int>((72 + 150) * escala);
    EXPECT_EQ(PrimeiraColunaCom(pdf, linhaDoMeio, Vermelho), static_cast<int>(48 * escala)) << "left frame";
    const QString texto = Executar("pdftotext", {pdf, "-"});
    EXPECT_TRUE(texto.contains("(0; 0)"));
    EXPECT_FALSE(texto.contains("SoNaLegenda")) << "the legend is not printed";

    // Printing works with positions for the paper, so it has to put the screen geometry back
    // before it returns.
    EXPECT_EQ(carta.PosicaoDoPonto(carta.Pontos().Items(0)), QPoint(159, 157)) << "screen values are back";
    EXPECT_EQ(PixelDe(carta.Imagem(), 0, 150), Vermelho);
}

TEST_F(SomatocartaTest, PrintsAtAPositionInChartUnitsCorrectedByTheOffsets)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("carta.pdf");
    Printer()->SetOutputPdf(pdf, 300, QPageSize::A4, QMarginsF(25.4, 25.4, 25.4, 25.4));  // 300 dots
    TSomatocarta carta;
    Printer()->BeginDoc();
    carta.ImprimirSomatocarta(100, 50, 0);
    Printer()->EndDoc();

    const double escala = 2480.0 / 504;
    // The frame's left side is a long vertical line, so this row needs to be only roughly halfway
    // down the chart.
    const int linhaDoMeio = static_cast<int>((50 + 150) * escala);
    // trunc(100 - 300 / s + 0.5) = 39 units from the printable area, which starts 300 dots in.
    EXPECT_EQ(PrimeiraColunaCom(pdf, linhaDoMeio, Vermelho), static_cast<int>(39 * escala) + 300);
}

// Not a check: leaves the chart as a picture under build/ to look at.
TEST_F(SomatocartaTest, RendersAPicture)
{
    TSomatocarta carta;
    carta.Pontos().AdicionarPonto(Verde, 0, 2.5, 4, 4, "Atleta A");
    carta.Pontos().AdicionarPonto(Azul, 1, -3, -1.5, 5, "Atleta B");
    carta.Pontos().AdicionarPonto(RGBColor(200, 0, 200), 0, 4, -4, 3, "Atleta C");
    // The path is relative to the test program, not to the current folder, and each run overwrites
    // the two files. The test fails only if they cannot be written.
    const QString caminho = QDir(QCoreApplication::applicationDirPath()).filePath("../somatocarta.png");
    EXPECT_TRUE(carta.Imagem().save(caminho));
    carta.AjustarFbMostrarFiguras(false);
    EXPECT_TRUE(carta.Imagem().save(QDir(QCoreApplication::applicationDirPath()).filePath("../somatocarta-nomes.png")));
}

}  // namespace
