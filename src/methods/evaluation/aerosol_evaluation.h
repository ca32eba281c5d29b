#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Alpha in aerosols, the evaluation of Mereni10: background from the POZ rows; each row carries
// its own efficiency in column 9 (typed, else ConfiguredAlphaPar5Efficiency), which a standard
// of known activity (UCA row, its activity typed into column 11) overwrites on the VZO and UCA
// rows; A, NVA, NDA and NMP/KSN [Bq/m3] for every VZO row. `dr_vyh` above 0 ends after the first
// UCA row (the run calls it so right after counting one) and leaves the grid shown; 0 hides the
// grid and evaluates the whole series.
//
// No background, or a standard without its activity, ends with its box; a measured efficiency
// not above 0 is refused with a box (a count below the background would give negative
// activities). Returns true only when every result could be worked out.
bool Vyhodnoceni_10A(DishGrid& grid, qint16 dr_vyh);

extern const EvaluationDescription kAerosolEvaluation;
