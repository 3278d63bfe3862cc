#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// What the tests read printed output with (pdftotext, pdfinfo, pdftoppm).

// The program's standard output; empty when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments);

// Each channel within tolerance: rasterised output blends edges and anti-aliases.
bool ColorsNear(QColor a, QColor b, int tolerance);

// A printed word and its box, in points from the page's top-left corner.
struct TPdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double X() const { return (xMin + xMax) / 2; }
    double Y() const { return (yMin + yMax) / 2; }
};

// The words of one page (from 1) of a PDF file, or of every page (0), in reading order.
std::vector<TPdfWord> PdfWords(const QString& pdf, int page);

int PdfPageCount(const QString& pdf);
