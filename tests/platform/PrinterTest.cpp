/*
 * Runs print jobs into PDF files and checks both the device figures the printer reports and where
 * text lands in the finished file. Tests share the printer that Printer() returns, so the fixture
 * resets it after each one. A job goes through SetOutputPdf, BeginDoc, drawing on the canvas and
 * EndDoc, and the file is read after EndDoc. Drawing uses printer dots, while the PDF is measured
 * in points, 72 to the inch.
 */
#include "platform/ui/Printer.h"
#include "platform/core/Exceptions.h"
#include "tests/support/ExternalTools.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The box of the first word with that text, in points from the page's top-left corner.
QRectF WordBox(const QString& pdf, const QString& word)
{
    for (const TPdfWord& found : PdfWords(pdf, 0))
        if (found.text == word)
            return QRectF(QPointF(found.xMin, found.yMin), QPointF(found.xMax, found.yMax));
    return {};
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { pdf = dir.filePath("job.pdf"); }
    void TearDown() override
    {
        // The output path and the hidden system printers outlive a test, so both are put back here
        // or the next test would start with them.
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PrinterTest, PdfOutputIsAnA4PrinterAt300Dots)
{
    TPrinter* printer = Printer();
    printer->SetOutputPdf(pdf);
    ASSERT_TRUE(printer->HasPrinters());
    EXPECT_EQ(printer->PrinterIndex(), 0);
    EXPECT_EQ(printer->DeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(printer->DeviceCaps(LOGPIXELSY), 300);
    // A4 is 210 by 297 mm: 210 / 25.4 * 300 = 2480 dots across and 297 / 25.4 * 300 = 3508 down.
    EXPECT_EQ(printer->DeviceCaps(PHYSICALWIDTH), 2480);
    EXPECT_EQ(printer->DeviceCaps(PHYSICALHEIGHT), 3508);
    EXPECT_EQ(printer->DeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_EQ(printer->DeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(printer->PageWidth(), 2480);

    printer->SetOutputPdf(pdf, 600, QPageSize::A4, QMarginsF(5, 4, 5, 4));
    // The margins are in millimetres: 5 / 25.4 * 600 = 118 dots on the left and 4 / 25.4 * 600 =
    // 94 at the top. HORZSIZE and PageWidth cover the printable part, 210 - 5 - 5 = 200 mm, or
    // 4724 dots.
    EXPECT_EQ(printer->DeviceCaps(PHYSICALOFFSETX), 118);
    EXPECT_EQ(printer->DeviceCaps(PHYSICALOFFSETY), 94);
    EXPECT_EQ(printer->DeviceCaps(HORZSIZE), 200);
    EXPECT_EQ(printer->PageWidth(), 4724);
}

TEST_F(PrinterTest, TextLandsWherePrintedOnEachPage)
{
    TPrinter* printer = Printer();
    printer->SetOutputPdf(pdf);
    printer->SetTitle("Job title");
    printer->BeginDoc();
    EXPECT_TRUE(printer->Printing());
    // A second BeginDoc throws but leaves the running job intact, as the drawing below still
    // reaches the file.
    EXPECT_THROW(printer->BeginDoc(), EPrinter);
    EXPECT_THROW(printer->SetPrinterIndex(0), EPrinter) << "the job keeps its device";
    TCanvas* canvas = printer->Canvas();
    canvas->Font()->SetSize(12);
    // 12 points at 300 dots per inch are 12 * 300 / 72 = 50 dots. The sign is negative, as in
    // Windows fonts, where that means character height rather than cell height.
    EXPECT_EQ(canvas->Font()->Height(), -50);
    canvas->TextOut(300, 600, "Firstpage");
    printer->NewPage();
    // The same canvas pointer goes on working after NewPage, now drawing on page 2.
    canvas->TextOut(600, 300, "Secondpage");
    EXPECT_EQ(printer->PageNumber(), 2);
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());

    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+2)"))) << info.toStdString();
    EXPECT_TRUE(info.contains("595 x 842")) << info.toStdString();
    EXPECT_TRUE(info.contains("Job title")) << info.toStdString();

    // 300 dots = 72 points; the text's cell starts at its top-left corner.
    const QRectF first = WordBox(pdf, "Firstpage");
    EXPECT_NEAR(first.left(), 72.0, 1.5);
    EXPECT_NEAR(first.top(), 144.0, 2.0);
    const QRectF second = WordBox(pdf, "Secondpage");
    EXPECT_NEAR(second.left(), 144.0, 1.5);
    EXPECT_NEAR(second.top(), 72.0, 2.0);
    // A font sized for a 96-dot screen would be 16 dots high, under 4 points on this page, and
    // fail here.
    EXPECT_NEAR(first.height(), 12.0 * 1.15, 2.0) << "12 points at the printer's resolution";
}

TEST_F(PrinterTest, PaperSizeChangesAndComesBack)
{
    TPrinter* printer = Printer();
    printer->SetOutputPdf(pdf);
    QString device, driver, port;
    std::optional<TDeviceMode> mode;
    printer->GetPrinter(device, driver, port, mode);
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    const short saved = mode->dmPaperSize;

    // dmFields tells which members of the mode count, so just the paper size is applied. Letter is
    // 8.5 inches wide: 8.5 * 300 = 2550 dots.
    mode->dmFields = DM_PAPERSIZE;
    mode->dmPaperSize = DMPAPER_LETTER;
    printer->SetPrinter(device, driver, port, *mode);
    EXPECT_EQ(printer->DeviceCaps(PHYSICALWIDTH), 2550);

    mode->dmPaperSize = saved;
    printer->SetPrinter(device, driver, port, *mode);
    EXPECT_EQ(printer->DeviceCaps(PHYSICALWIDTH), 2480);
    EXPECT_EQ(printer->Orientation(), poPortrait);
}

TEST_F(PrinterTest, WithoutPrintersNothingStarts)
{
    TPrinter* printer = Printer();
    printer->SetOutputPdf({});
    // Clearing the PDF path is not enough on a machine with printers installed, so those are
    // hidden as well.
    printer->SetSystemPrintersVisible(false);
    EXPECT_FALSE(printer->HasPrinters());
    // Asking for figures without a printer gives 0 instead of throwing; starting a job does throw.
    EXPECT_EQ(printer->DeviceCaps(PHYSICALWIDTH), 0);
    EXPECT_THROW(printer->BeginDoc(), EPrinter);
    QString device, driver, port;
    std::optional<TDeviceMode> mode;
    printer->GetPrinter(device, driver, port, mode);
    EXPECT_FALSE(mode.has_value());
}

TEST_F(PrinterTest, EveryJobGetsAFileOfItsOwn)
{
    TPrinter* printer = Printer();
    const auto print = [printer](const QStringList& texts) {
        for (const QString& text : texts) {
            printer->BeginDoc();
            printer->Canvas()->TextOut(100, 100, text);
            printer->EndDoc();
        }
    };
    // %1 is replaced by the number of the job, counted from 1 since the last SetOutputPdf.
    printer->SetOutputPdf(dir.filePath("job%1.pdf"));
    print({"First", "Second"});
    EXPECT_FALSE(WordBox(dir.filePath("job1.pdf"), "First").isEmpty());
    EXPECT_FALSE(WordBox(dir.filePath("job2.pdf"), "Second").isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("job%1.pdf")));

    printer->SetOutputPdf(dir.filePath("again%1.pdf"));
    print({"Again"});
    EXPECT_TRUE(QFile::exists(dir.filePath("again1.pdf"))) << "numbering starts again";

    // A path without a number keeps the first job; later ones go beside it.
    printer->SetOutputPdf(dir.filePath("report.pdf"));
    print({"Report", "Cards", "More"});
    EXPECT_FALSE(WordBox(dir.filePath("report.pdf"), "Report").isEmpty());
    EXPECT_FALSE(WordBox(dir.filePath("report-2.pdf"), "Cards").isEmpty());
    EXPECT_FALSE(WordBox(dir.filePath("report-3.pdf"), "More").isEmpty());
}

TEST_F(PrinterTest, AbortEndsTheJob)
{
    TPrinter* printer = Printer();
    printer->SetOutputPdf(pdf);
    printer->BeginDoc();
    printer->Abort();
    EXPECT_FALSE(printer->Printing());
    EXPECT_TRUE(printer->Aborted());
}

}  // namespace
