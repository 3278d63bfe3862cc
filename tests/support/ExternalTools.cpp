/*
 * Runs command-line programs and turns their output into words with boxes and page counts, so
 * tests can check printed PDFs. The PDF functions go through RunTool().
 */
#include "tests/support/ExternalTools.h"

#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The limit itself is excluded: channels 10 and 14 match with tolerance 5 but not 4, and tolerance
// 0 matches nothing.
bool ColorsNear(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance
        && std::abs(a.blue() - b.blue()) < tolerance;
}

namespace {

// The ampersand is replaced last; otherwise "&amp;lt;" would end up as "<" instead of "&lt;".
QString Unescaped(QString text)
{
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

}  // namespace

std::vector<TPdfWord> PdfWords(const QString& pdf, int page)
{
    QStringList arguments{"-bbox"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    const QString xml = RunTool("pdftotext", arguments << pdf << "-");
    static const QRegularExpression pattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<TPdfWord> words;
    for (auto it = pattern.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        words.push_back({Unescaped(match.captured(5)), match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

int PdfPageCount(const QString& pdf)
{
    // Without a match the captured text is empty and toInt() gives 0.
    return QRegularExpression(R"(Pages:\s+(\d+))").match(RunTool("pdfinfo", {pdf})).captured(1).toInt();
}
