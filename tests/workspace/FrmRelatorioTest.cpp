/*
 * Prints reports through TpFrmRelatorio into a PDF and checks both the positions the engine keeps
 * and the finished pages, read back as words with coordinates or as an image. A test first settles
 * the printer output and the user row, then makes the engine, begins the document, starts a page,
 * prints panels or cards and ends the document; the PDF is read only after that. Three measures
 * meet here: panel units, 504 across the page; printer dots; and PDF points, 0.24 to a dot at 300
 * dpi.
 */
#include "workspace/report/FrmRelatorio.h"
#include "tests/support/ExternalTools.h"

#include "platform/engine/Query.h"
#include "platform/ui/DialogScript.h"
#include "tests/model/ModelDatabase.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

bool Near(QColor a, QColor b) { return ColorsNear(a, b, 40); }

QByteArray RedPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

class FrmRelatorioTest : public ModelDatabase {
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        pdf = dir.filePath("report.pdf");
        // The tests that do not choose a resolution count on this output being A4 at 300 dpi
        // without margins.
        Printer()->SetOutputPdf(pdf);
    }

    void TearDown() override
    {
        // The engine goes while the printer and the database it works with are still set up. The
        // printer object is shared between tests, so its output and the visibility of system
        // printers are put back too.
        engine.reset();
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
        ModelDatabase::TearDown();
    }

    // The engine is made once the user row is in place, as the print run makes it.
    TpFrmRelatorio& Engine()
    {
        // Made on first use, which leaves a test time to change the printer's output or add a user
        // before the engine exists.
        if (!engine)
            engine = std::make_unique<TpFrmRelatorio>();
        return *engine;
    }

    static void AddUser(const QByteArray& logo)
    {
        auto insert = NewStatement({"INSERT INTO usuario (NOME, ENDERECO, TELEFONE, LOGOTIPO)",
                                    "VALUES (:Nome, :Endereco, :Telefone, :Logotipo)"});
        insert->ParamByName("Nome")->SetAsString("Vitalis");
        insert->ParamByName("Endereco")->SetAsString("Alameda");
        insert->ParamByName("Telefone")->SetAsString("5551234");
        insert->ParamByName("Logotipo")->SetAsBlob(logo);
        insert->ExecSQL();
        // Opened after the insert, so that the new row is part of the result.
        pDataModule->pQueryUser->Open();
    }

    // The first word of page 1 with that text.
    TPdfWord Word(const QString& text)
    {
        // The file is read anew on each call, so the document must be finished. A missing word
        // fails the test but does not stop it: an empty word is returned and the comparisons go
        // on.
        const std::vector<TPdfWord> words = PdfWords(pdf, 1);
        const auto found = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; });
        EXPECT_NE(found, words.end()) << text.toStdString();
        return found != words.end() ? *found : TPdfWord{};
    }

    // One page of the printed file at 300 dots per inch, dots from the paper's corner.
    QImage Page(int number)
    {
        const QString prefix = dir.filePath(QStringLiteral("page%1").arg(number));
        // At 300 dpi one pixel of the image is one printer dot, so the tests can address pixels
        // with the engine's own figures. With -singlefile the tool adds no page number to the
        // name.
        RunTool("pdftoppm", {"-r", "300", "-f", QString::number(number), "-l", QString::number(number), "-png",
                             "-singlefile", pdf, prefix});
        return QImage(prefix + ".png");
    }

    int PageCount() { return PdfPageCount(pdf); }

    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<TpFrmRelatorio> engine;
};

struct TGeometryCase {
    int dotsPerInch;
    double marginMm;
    int pageWidth;
    int bottomLimit;
    int offset;
    int headerHeight;
    int cardWidth;
};

class FrmRelatorioGeometryTest : public FrmRelatorioTest, public ::testing::WithParamInterface<TGeometryCase> {};

TEST_P(FrmRelatorioGeometryTest, PageAndCardMeasuresFollowThePrinter)
{
    const TGeometryCase& c = GetParam();
    // Has to come before Engine() and the start of the document, since the measures follow the
    // output in force then.
    Printer()->SetOutputPdf(pdf, c.dotsPerInch, QPageSize::A4,
                            QMarginsF(c.marginMm, c.marginMm, c.marginMm, c.marginMm));
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");
    report.NovaPagina(false);

    EXPECT_EQ(report.fResolucaoVertical_dpi, static_cast<float>(c.dotsPerInch));
    EXPECT_EQ(report.iLarguraPagina_pixels, c.pageWidth);
    EXPECT_EQ(report.iLimiteInferior, c.bottomLimit);
    EXPECT_EQ(report.iPosicaoVertical, 0);
    EXPECT_EQ(report.iDeslocamentoX, c.offset);
    EXPECT_EQ(report.iDeslocamentoY, c.offset);
    EXPECT_EQ(report.pCanvas, Printer()->Canvas());
    EXPECT_EQ(report.EscalaPagina(91, 504), c.headerHeight);
    // The whole card is 212 units wide, so this figure must equal the width the card panel gets
    // when it is fitted below.
    EXPECT_EQ(report.EscalaCartao(212, 212), c.cardWidth);
    report.AjustarAoCartao(report.pPanelCard);
    EXPECT_EQ(report.pPanelCard->Width(), c.cardWidth);
    report.FinalizarDocumento();
    EXPECT_FALSE(Printer()->Printing());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, FrmRelatorioGeometryTest,
                         ::testing::Values(TGeometryCase{300, 0, 2480, 3271, 0, 448, 1043},
                                           TGeometryCase{600, 0, 4961, 6543, 0, 896, 2087},
                                           TGeometryCase{300, 10, 2480, 3271, -118, 448, 1043}));

// Left, top, width, height.
struct TBox {
    int left, top, width, height;
    friend bool operator==(const TBox&, const TBox&) = default;
};

TBox BoxOf(const TControl& control) { return {control.Left(), control.Top(), control.Width(), control.Height()}; }

TEST_F(FrmRelatorioTest, PageScalingTakesChildrenOneLevelDownAndHandsPicturesToPaper)
{
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");  // 300 dpi: factor 2480 / 504

    TPanel panel("panel");
    // 504 units are the full page width, so the panel becomes 2480 dots wide and its height 58 x
    // 4.92 = 285.4 becomes 285.
    panel.SetBounds(0, 0, 504, 58);
    // Starts above the panel on purpose, to cover a negative position: -7 x 4.92 is -34.4, and
    // with half a dot added and the rest cut off it becomes -33. The left edge, 27 x 4.92 = 132.9,
    // becomes 133 in the same way.
    panel.Add<TShape>("edge")->SetBounds(27, -7, 450, 10);
    panel.Add<TShape>("line")->SetBounds(5, 5, 1, 1);
    panel.Add<TLabel>("label")->SetBounds(36, 17, 120, 11);
    auto* box = panel.Add<TPanel>("box");
    box->SetBounds(10, 10, 20, 20);
    box->Add<TLabel>("inner")->SetBounds(2, 2, 5, 5);
    auto* innerBox = box->Add<TPanel>("innerBox");
    innerBox->SetBounds(2, 2, 5, 5);
    innerBox->Add<TLabel>("deepest")->SetBounds(3, 3, 4, 4);
    TImage* picture = panel.Add<TImage>("picture");

    // For the label, width 120 gives 119 x 4.92 = 585.6, cut to 585, plus 1: 586. Its height has
    // no such rule: 11 x 4.92 = 54.1 gives 54.
    report.AjustarAPagina(&panel);

    EXPECT_EQ(BoxOf(panel), (TBox{0, 0, 2480, 285}));
    struct {
        const char* name;
        TBox after;
        int fontSize;  // 0: no font to scale
    } const expected[] = {
        {"edge", {133, -33, 2210, 49}, 0},  // truncated towards zero above the panel
        {"line", {25, 25, 1, 1}, 0},        // one unit across stays one dot
        {"label", {177, 84, 586, 54}, 39},  // width (w - 1) x f + 1 keeps shared borders
        {"box", {49, 49, 94, 98}, 39},      {"inner", {10, 10, 20, 25}, 39},  // children of a child panel
        {"innerBox", {10, 10, 20, 25}, 39}, {"deepest", {3, 3, 4, 4}, 8},     // but no deeper
    };
    for (const auto& c : expected) {
        TControl* child = panel.FindChild(c.name);
        EXPECT_EQ(BoxOf(*child), c.after) << c.name;
        // Shapes have no font to scale and return null, which the table writes as 0. "deepest"
        // keeps size 8 while the levels above it go from 8 to 39.
        TFont* font = TpFrmRelatorio::FonteEscalavel(child);
        EXPECT_EQ(font != nullptr ? font->Size() : 0, c.fontSize) << c.name;
    }
    // The picture is hidden on the panel once scaling has taken it over, so the panel does not
    // draw it as well.
    EXPECT_FALSE(picture->Visible());
    EXPECT_EQ(panel.Tag(), 22);
    report.FinalizarDocumento();
}

TEST_F(FrmRelatorioTest, PanelsStackDownThePageAndBreakOnlyWhenAsked)
{
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");
    report.NovaPagina(false);
    EXPECT_EQ(Printer()->PageNumber(), 1) << "the first page is the one the document began with";

    TPanel empty("empty");
    empty.SetBounds(0, 0, 504, 20);
    EXPECT_TRUE(report.ImprimirPainel(&empty, true));
    EXPECT_EQ(empty.Width(), 2480) << "scaled on first print";
    // The height of 20 units is scaled along with the width, 20 x 4.92 = 98.4, and the position
    // moves down by the resulting 98 dots.
    EXPECT_EQ(report.iPosicaoVertical, 98);

    TPanel block("block");
    // Already as wide as the page in dots, so it is not scaled again and its height stays exactly
    // 100 for the steps below.
    block.SetBounds(0, 0, 2480, 100);
    report.iPosicaoVertical = report.iLimiteInferior - 100;
    // The two checks differ by one dot: Cabe refuses a height equal to the room left, while
    // ImprimirPainel accepts it. Code that asks Cabe first is therefore slightly stricter.
    EXPECT_FALSE(report.Cabe(100)) << "Cabe wants room to spare";
    EXPECT_TRUE(report.Cabe(99));
    EXPECT_TRUE(report.ImprimirPainel(&block, true)) << "exactly the room left fits";
    EXPECT_EQ(report.iPosicaoVertical, report.iLimiteInferior);
    // With true, a panel that does not fit is refused and the position stays, so the caller can
    // start a new page and print it there. With false it is printed regardless.
    EXPECT_FALSE(report.ImprimirPainel(&block, true));
    EXPECT_EQ(report.iPosicaoVertical, report.iLimiteInferior);
    EXPECT_TRUE(report.ImprimirPainel(&block, false)) << "printed past the bottom limit";
    EXPECT_EQ(report.iPosicaoVertical, report.iLimiteInferior + 100);
    EXPECT_TRUE(report.ImprimirPainel(nullptr, true));

    report.NovaPagina(false);
    EXPECT_EQ(Printer()->PageNumber(), 2);
    EXPECT_EQ(report.iPaginas, 2);
    EXPECT_EQ(report.iPosicaoVertical, 0);
    report.FinalizarDocumento();
    // Ending the document twice must do no harm; the page count afterwards is still 2.
    report.FinalizarDocumento();
    EXPECT_EQ(PageCount(), 2);
}

struct THeaderCase {
    bool withLogo;
    double textCentre;  // points from the paper's left edge
};

class FrmRelatorioHeaderTest : public FrmRelatorioTest, public ::testing::WithParamInterface<THeaderCase> {};

TEST_P(FrmRelatorioHeaderTest, HeaderAndPanelArePrintedInPlace)
{
    AddUser(GetParam().withLogo ? RedPicture() : QByteArray());
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");
    report.NovaPagina(true);
    // The header's 91 units are 447.8 dots, so the next panel starts at 448; the expectations
    // below add that figure to positions inside the data panel.
    EXPECT_EQ(report.iPosicaoVertical, 448);
    report.pPanelTitleTrainingPlan->SetColor(clBlue);
    report.pPanelTitleTrainingPlan->Font()->SetColor(clWhite);
    report.pLabelSubjectName->SetCaption("Souza");
    report.ImprimirPainel(report.pPanelTrainingPlanData, false);
    report.FinalizarDocumento();

    // Header texts centred in their area (450 units from 27, or 316 from 176 beside the
    // logo), the name 29 units and the address 58 units from the top: 24 units per cm.
    for (const char* text : {"Vitalis", "Alameda", "5551234"}) {
        EXPECT_NEAR(Word(text).X(), GetParam().textCentre, 3.0) << text;
    }
    EXPECT_NEAR(Word("Vitalis").yMin, 34.3, 6.0);
    EXPECT_NEAR(Word("Alameda").yMin, 68.5, 4.0);
    // The data panel below the 448-dot header: "Name:" at (36, 17), the value at (64, 17).
    EXPECT_NEAR(Word("Name:").xMin, 42.5, 2.0);
    // 84 is the label's top, 17 units, in dots; 0.24 turns dots into points (72 / 300).
    EXPECT_NEAR(Word("Name:").yMin, (448 + 84) * 0.24, 4.0);
    EXPECT_NEAR(Word("Souza").xMin, 75.6, 2.0);

    const QImage page = Page(1);
    // An assertion, because the pixel checks need the exact scale, and an image that could not be
    // read has no pixels to ask for.
    ASSERT_EQ(page.width(), 2480);
    const QColor logoDot = page.pixelColor(138 + 347, 108 + 155);
    EXPECT_TRUE(Near(logoDot, GetParam().withLogo ? QColor(Qt::red) : QColor(Qt::white))) << "logo";
    EXPECT_TRUE(Near(page.pixelColor(160, 448 + 40), Qt::blue)) << "title bar in the report colour";
    // Shape5 (27, 15, 450 x 42): one-dot edges at x 133 and 133 + 2210 - 1, bottom at 74 + 207 - 1.
    EXPECT_TRUE(Near(page.pixelColor(1200, 448 + 280), Qt::black)) << "frame's bottom edge";
    // One dot below the edge is paper again, which pins the frame's height to the dot; the right
    // edge is checked in the same way at 2342 and 2343.
    EXPECT_TRUE(Near(page.pixelColor(1200, 448 + 281), Qt::white));
    EXPECT_TRUE(Near(page.pixelColor(133, 448 + 150), Qt::black)) << "frame's left edge";
    EXPECT_TRUE(Near(page.pixelColor(2342, 448 + 150), Qt::black)) << "frame's right edge";
    EXPECT_TRUE(Near(page.pixelColor(2343, 448 + 150), Qt::white));
}

// A unit is 72 / (2.54 x 24) = 1.181 points. Without a logo the centre is 27 + 450 / 2 = 252
// units, 297.6 points; beside the logo it is 176 + 316 / 2 = 334 units, 394.5 points.
INSTANTIATE_TEST_SUITE_P(Logo, FrmRelatorioHeaderTest,
                         ::testing::Values(THeaderCase{false, 297.6}, THeaderCase{true, 394.5}));

TEST_F(FrmRelatorioTest, PanelsCountFromThePapersEdgeAndCardsFromThePrintableCorner)
{
    // Margins are needed to tell the two origins apart; without them the paper's edge and the
    // printable corner coincide.
    Printer()->SetOutputPdf(pdf, 300, QPageSize::A4, QMarginsF(10, 10, 10, 10));
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Cards");
    report.NovaPagina(false);
    report.ImprimirPainel(report.pPanelTrainingPlanData, false);
    report.pLabelSessionName->SetCaption("Intervals");
    report.ImprimirCartao(report.pPanelCard, 100, 100);
    // The same panel is printed a second time: it was brought to dots by the first call and must
    // not grow again.
    report.ImprimirCartao(report.pPanelCard, 100, 700);
    EXPECT_EQ(report.pPanelCard->Width(), 1043) << "scaled once";
    report.FinalizarDocumento();

    EXPECT_NEAR(Word("Name:").xMin, 42.5, 2.0) << "36 units from the paper's edge, margins or not";
    EXPECT_NEAR(Word("Name:").yMin, 84 * 0.24, 4.0);
    // 118 dots of margin, then the card's session label 34 dots in, 965 wide, centred.
    EXPECT_NEAR(Word("Intervals").X(), (118 + 100 + 34 + 482) * 0.24, 3.0);
    EXPECT_NEAR(Word("Intervals").yMin, (118 + 100 + 15) * 0.24, 4.0);
}

// A text longer than its box is drawn smaller, down to two thirds of its size; what still
// does not fit is cut with an ellipsis. It never passes its box.
TEST_F(FrmRelatorioTest, ALongTextIsDrawnSmallerThenCut)
{
    // 72 points to the inch, 2.54 cm to the inch and 24 units to the cm make about 1.181 points
    // per unit.
    constexpr double PointsPerUnit = 72.0 / 2.54 / 24.0;
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");
    report.NovaPagina(false);
    report.pLabelSubjectName->SetCaption("Maria Aparecida dos Santos Albuquerque Cavalcanti Junqueira");
    report.pLabelGoal->SetCaption("Lose weight and build the aerobic base for the first marathon of the season, then "
                                  "keep it through the winter");
    report.pLabelNotes->SetCaption(QString("Steady pace on flat ground. ").repeated(30).trimmed());
    report.ImprimirPainel(report.pPanelTrainingPlanData, false);
    report.ImprimirPainel(report.pPanelDayNotes, false);
    report.FinalizarDocumento();

    const std::vector<TPdfWord> words = PdfWords(pdf, 1);
    const auto find = [&](const QString& text) {
        const auto found = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; });
        EXPECT_NE(found, words.end()) << text.toStdString();
        return found != words.end() ? *found : TPdfWord{};
    };
    // "Name:" is short enough to be drawn at full size, so its height is the yardstick for the
    // shrunken texts.
    const double fullHeight = find("Name:").yMax - find("Name:").yMin;
    const TPdfWord lastOfName = find("Junqueira");
    EXPECT_LT(lastOfName.yMax - lastOfName.yMin, fullHeight * 0.98) << "smaller";
    // The value's box starts at unit 64 and is 223 wide, so the last word has to end before 287
    // units, about 339 points.
    EXPECT_LE(lastOfName.xMax, (64 + 223) * PointsPerUnit);

    const TPdfWord goal = find("Lose");
    EXPECT_NEAR(goal.yMax - goal.yMin, fullHeight * 2 / 3, 0.6) << "two thirds at least";
    const auto cut =
        std::find_if(words.begin(), words.end(), [](const TPdfWord& w) { return w.text.endsWith(u'\u2026'); });
    ASSERT_NE(cut, words.end());
    EXPECT_LE(cut->xMax, (70 + 177) * PointsPerUnit);
    // "winter" closes the goal's text, so it must have been lost to the cut.
    EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](const TPdfWord& w) { return w.text == "winter"; }));

    // The notes keep to the lines their box holds (2 to 33 units down the notes panel,
    // which follows the 58 units of the data panel); the last line shown ends cut.
    double lowest = 0;
    int cutLines = 0;
    for (const TPdfWord& w : words)
        if (w.yMin > 58 * PointsPerUnit) {
            lowest = std::max(lowest, w.yMax);
            // Counting the ellipses shows that only one line is cut, the last that fits, and not
            // each line that is too long.
            cutLines += w.text.endsWith(u'\u2026') ? 1 : 0;
        }
    EXPECT_LE(lowest, (58 + 33) * PointsPerUnit);
    EXPECT_EQ(cutLines, 1);
}

TEST_F(FrmRelatorioTest, ScalingFailuresAreShownAndLeaveThePanelWhereItGot)
{
    TpFrmRelatorio& report = Engine();
    report.IniciarDocumento("Report");
    const QString details = "\niAlturaPagina_mm - iMargemInferior_mm: 277\niMargemSuperior_mm: 0"
                            "\nfResolucaoVertical_dpi: 300\nFrmRelatorio\n";

    // Gets no bounds of its own. A measure taken against a width of 0 raises EZeroDivide, as the
    // direct calls at the end show, but while a panel is fitted the failure ends in a message box.
    TPanel collapsed("collapsed");
    TPanel huge("huge");
    huge.SetBounds(0, 0, 504, 10);
    TShape* far = huge.Add<TShape>("far");
    // Times 4.92 this position no longer fits an int, so scaling fails at the child, after the
    // panel itself was done.
    far->SetBounds(INT_MAX / 2, 0, 10, 10);
    {
        DialogScript script;
        script.ExpectBox(details + "522", "Erro!", MB_OK | MB_ICONERROR, IDOK);
        script.ExpectBox(details + "522", "Erro!", MB_OK | MB_ICONERROR, IDOK);
        script.ExpectBox(details + "275", "Erro!", MB_OK | MB_ICONERROR, IDOK);
        report.AjustarAPagina(&collapsed);
        report.AjustarAPagina(&huge);
        report.AjustarAoCartao(&collapsed);
    }
    EXPECT_EQ(huge.Width(), 2480) << "scaled before the child failed";
    // Nothing is rolled back or finished: the panel keeps its new width, while the child keeps the
    // measures it had before the failure.
    EXPECT_EQ(far->Top(), 0);
    EXPECT_EQ(far->Width(), 10);
    EXPECT_THROW(report.EscalaPagina(10, 0), EZeroDivide);
    EXPECT_THROW(report.EscalaCartao(10, 0), EZeroDivide);
    report.FinalizarDocumento();
}

TEST_F(FrmRelatorioTest, WithoutAPrinterNothingBeginsAndNothingBreaks)
{
    // Both are needed: clearing the PDF output alone could still leave a printer installed on the
    // machine.
    Printer()->SetOutputPdf({});
    Printer()->SetSystemPrintersVisible(false);
    TpFrmRelatorio& report = Engine();
    // Remembered to show that beginning without a printer leaves the engine on the canvas it had,
    // where a real start would switch it to the printer's.
    TCanvas* ownCanvas = report.pCanvas;
    report.IniciarDocumento("Report");
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(report.pCanvas, ownCanvas);
    EXPECT_EQ(report.iLarguraPagina_pixels, 0);

    report.NovaPagina(true);
    // On a page 0 dots wide the panel shrinks to nothing, so it fits and counts as printed without
    // moving the position.
    EXPECT_TRUE(report.ImprimirPainel(report.pPanelDay, true));
    EXPECT_EQ(report.iPosicaoVertical, 0) << "panels collapse on a page of no size";
    EXPECT_EQ(report.EscalaPagina(504, 504), 0);
    report.FinalizarDocumento();

    report.MudarTamanhoPapel(DMPAPER_A4);
    EXPECT_FALSE(report.hModoDispositivo.has_value());
    EXPECT_EQ(report.iTamanhoPapelSalvo, 0) << "nothing remembered without a device mode";
}

TEST_F(FrmRelatorioTest, PaperSizeIsSwitchedAndPutBack)
{
    // Starts from Letter, so that the switch to A4 and the return can both be seen.
    Printer()->SetOutputPdf(pdf, 300, QPageSize::Letter);
    TpFrmRelatorio& report = Engine();
    // Asks the printer itself and not the engine's fields, so the checks show what really took
    // effect.
    const auto paper = [] {
        QString device, driver, port;
        std::optional<TDeviceMode> mode;
        Printer()->GetPrinter(device, driver, port, mode);
        return mode->dmPaperSize;
    };

    report.MudarTamanhoPapel(DMPAPER_A4);
    EXPECT_EQ(report.iTamanhoPapelSalvo, DMPAPER_LETTER);
    EXPECT_EQ(paper(), DMPAPER_A4);
    EXPECT_EQ(report.sDispositivo, "PDF");
    report.RestaurarTamanhoPapel();
    EXPECT_EQ(paper(), DMPAPER_LETTER);

    // A refused size must leave the printer on the paper it had.
    report.MudarTamanhoPapel(777);  // a size this printer refuses
    EXPECT_EQ(paper(), DMPAPER_LETTER);
}

}  // namespace
