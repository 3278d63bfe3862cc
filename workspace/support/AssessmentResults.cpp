/*
 * Fills the results grid of an assessment in two steps. WriteTitles sets the titles and the "--"
 * cells and sizes the grid; WriteValues writes the other six cells and leaves those alone, so it
 * can be repeated for another assessment without writing the titles again.
 */
#include "workspace/support/AssessmentResults.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "platform/core/Conversions.h"
#include "platform/ui/StringGrid.h"

#include <QLocale>

#include <utility>

namespace {

// "#0.0" in the locale's decimal separator.
QString OneDecimal(float value)
{
    // Without group separators 1234.5 does not gain a thousands mark.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(value), 'f', 1);
}

}  // namespace

namespace AssessmentResults {

void WriteTitles(TStringGrid& grid)
{
    grid.SetCells(0, 0, QStringLiteral(" "));
    grid.SetCells(1, 0, Translate("Act HR (bpm)"));
    grid.SetCells(2, 0, Translate("Pred HR (bpm)"));
    grid.SetCells(3, 0, Translate("Act VO2 (ml/kg/min)"));
    grid.SetCells(0, 1, Translate("Start"));
    grid.SetCells(0, 2, Translate("VT"));
    grid.SetCells(0, 3, Translate("Peak"));
    // Pairs are column first, then row, as in SetCells; these are the cells that WriteValues
    // skips.
    for (const auto& [column, row] : {std::pair{2, 1}, std::pair{2, 2}, std::pair{3, 1}})
        grid.SetCells(column, row, QStringLiteral("--"));
    // Columns get their final widths before the grid is sized to them.
    grid.FitColumnsToTitles();
    grid.SizeToCells();
}

void WriteValues(TStringGrid& grid, const TPhysicalEvaluation& assessment)
{
    grid.SetCells(1, 1, IntToStr(assessment.GetRestingHR()));
    grid.SetCells(1, 2, IntToStr(assessment.GetVTHR()));
    grid.SetCells(1, 3, IntToStr(assessment.GetPeakHR()));
    grid.SetCells(2, 3, IntToStr(assessment.GetPredictedPeakHR()));
    grid.SetCells(3, 2, OneDecimal(assessment.GetVTVO2()));
    grid.SetCells(3, 3, OneDecimal(assessment.GetPeakVO2()));
}

}  // namespace AssessmentResults
