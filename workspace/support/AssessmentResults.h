#pragma once

class TPhysicalEvaluation;
class TStringGrid;

// The 4 x 4 results grid of a VT assessment, shown alike on the VT assessment page and in
// the VT data window: row 0 the column titles, column 0 start, VT and peak.
namespace AssessmentResults {

// The titles, and "--" where an assessment has no value: no predicted heart rate at start
// and at VT, no VO2 at start. The grid then takes the size its cells need, with every
// column wide enough for its title.
void WriteTitles(TStringGrid& grid);

// Column 1 the actual heart rates, column 2 row 3 the predicted peak, column 3 rows 2 and 3
// the VO2 with one decimal.
void WriteValues(TStringGrid& grid, const TPhysicalEvaluation& assessment);

}  // namespace AssessmentResults
