/*
 * Prints the repair window's log to a PDF file and reads the file back with pdftotext and pdfinfo
 * to check its title, pages, text and line spacing. The first two tests send the output to a path
 * inside the database copy; the last one hides the system's printers, so that the program has to
 * choose a file itself. Both settings live in the shared Printer() object, so TearDown puts them
 * back for whatever test runs next.
 */
#include "tests/repair/RepairFixture.h"
#include "tests/support/ExternalTools.h"

#include "platform/core/DateTime.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Printer.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace RepairFixture;

namespace {

// Top edges of the words, in points, in the order pdftotext lists them.
QList<double> WordTops(const QString& pdf)
{
    // With -bbox the tool writes one element per word with its corner coordinates; the pattern
    // captures yMin, the distance from the top of the page.
    const QString boxes = RunTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)")re");
    QList<double> tops;
    for (auto it = word.globalMatch(boxes); it.hasNext();)
        tops << it.next().captured(1).toDouble();
    return tops;
}

class PrintLog : public RepairWindow {
protected:
    void SetUp() override
    {
        // The base class comes first because the path below lies in the database copy it creates.
        RepairWindow::SetUp();
        pdf = database->Path("log.pdf");
    }
    void TearDown() override
    {
        // These settings outlive the fixture, so they are restored even when a test stopped early
        // at an ASSERT.
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
        RepairWindow::TearDown();
    }
    QString pdf;
};

TEST_F(PrintLog, LogPrintsWithItsTitleLineUnderLine)
{
    Start();
    window->pMemoMensagem->setPlainText("Primeira\nSegunda\nTerceira");
    Printer()->SetOutputPdf(pdf);
    Click(window->pBotaoImprimirMensagem);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Mensagem de erro - Ruzevovoravi\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\n")));
    EXPECT_EQ(
        RunTool("pdftotext", {"-layout", pdf, "-"}).split('\n', Qt::SkipEmptyParts).mid(0, 3).join('|').simplified(),
        "Primeira|Segunda|Terceira");
    const QList<double> tops = WordTops(pdf);
    // Each log line is a single word, so entry i of the list is the top of line i; the indexing
    // below relies on there being three.
    ASSERT_EQ(tops.size(), 3);
    // Equal steps: the first line one step below the top, each next one a step further.
    EXPECT_NEAR(tops[2] - tops[1], tops[1] - tops[0], 0.5);
    // With a step of 12 points, for example, the tops would be 12, 24 and 36: the first top equals
    // the step itself.
    EXPECT_NEAR(tops[0], tops[1] - tops[0], 0.5);
    EXPECT_EQ(window->pMemoMensagem->toPlainText(), "Primeira\nSegunda\nTerceira");
}

TEST_F(PrintLog, LongLogGoesOnOnTheNextPage)
{
    Start();
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("Linha %1").arg(i);
    window->pMemoMensagem->setPlainText(lines.join('\n'));
    Printer()->SetOutputPdf(pdf);
    Click(window->pBotaoImprimirMensagem);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\n")));
    const QString text = RunTool("pdftotext", {pdf, "-"});
    // The line break belongs to the search text: without it "Linha 10" would satisfy the check for
    // "Linha 1".
    EXPECT_TRUE(text.contains("Linha 1\n"));
    EXPECT_TRUE(text.contains("Linha 80\n"));
}

// Without a printer the log becomes a PDF file in the documents folder, named after its title
// and the day (numbered when the name is taken), and a box says where, in the window's language.
TEST_F(PrintLog, WithoutPrinterTheLogIsSavedAsAPdfInTheDocumentsFolderAndABoxSaysWhere)
{
    Printer()->SetOutputPdf({});
    Printer()->SetSystemPrintersVisible(false);
    // The cases below only mean something when no printer can be found.
    ASSERT_FALSE(Printer()->HasPrinters());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString day = FormatDateTime("yyyy-mm-dd", Date());
    // clang-format off
    const struct {
        // 0 is English and 1 Portuguese. The rows depend on their order: the second repeats the
        // first, finds its name taken and gets " (2)", while the third has another title and so
        // needs no number.
        int language;
        QString file;
        QString text;
        QString caption;
    } cases[] = {
        {0, "Error message - DADARUdavariruzuzo - " + day + ".pdf",
            "No printer is installed. The log was saved as a PDF file in this folder:", "DADARUdavariruzuzo"},
        {0, "Error message - DADARUdavariruzuzo - " + day + " (2).pdf",
            "No printer is installed. The log was saved as a PDF file in this folder:", "DADARUdavariruzuzo"},
        {1, "Mensagem de erro - Ruzevovoravi - " + day + ".pdf",
            "Não há impressora instalada. O log foi salvo em PDF nesta pasta:", "Ruzevovoravi"},
    };
    // clang-format on
    for (const auto& [language, file, text, caption] : cases) {
        SCOPED_TRACE(file.toStdString());
        // Has to precede Start, as the window built there takes its language from this value.
        SetPeriodizationLanguage(language);
        Start();
        window->pMemoMensagem->setPlainText("Primeira\nSegunda");
        {
            DialogScript script;
            script.ExpectBox(text + "\n" + folder + "\n\n" + file, caption, MB_OK | MB_ICONINFORMATION, IDOK);
            Click(window->pBotaoImprimirMensagem);
        }
        // This local hides the fixture's member of the same name; the check after the loop looks
        // at the member's path, where nothing may have been written.
        const QString pdf = QDir(folder).filePath(file);
        EXPECT_EQ(RunTool("pdftotext", {"-layout", pdf, "-"})
                      .split('\n', Qt::SkipEmptyParts)
                      .mid(0, 2)
                      .join('|')
                      .simplified(),
                  "Primeira|Segunda");
        // Same order as in TearDown, window before data module, so that the next Start builds both
        // anew.
        window.reset();
        dataModule.reset();
    }
    // The printers are the system's again after the run.
    EXPECT_EQ(Printer()->OutputPdf(), QString());
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
