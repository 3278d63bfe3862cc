#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// What the tests read printed output with (pdftotext, pdfinfo, pdftoppm).

// The program's standard output; empty when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments);

// Each channel within tolerance: rasterised output blends edges and anti-aliases.
bool ColorsNear(QColor a, QColor b, int tolerance);
