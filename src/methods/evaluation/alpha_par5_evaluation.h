#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Gross alpha by STN 75 7611 paragraph 5, the evaluation of Mereni3: background from the POZ
// rows; each row carries its own efficiency in column 9 (typed, else
// ConfiguredAlphaPar5Efficiency), which a uranium standard (URA row of known mass and specific
// activity) overwrites on the VZO and URA rows; with the residue ratio R of each row it writes
// A, NVA, NDA and NMP/KSN [Bq/l] for every VZO row. `checkMode` above 0 ends after the first
// URA row (the run passes AlphaPar5CheckMode, 1 right after counting one); 0 evaluates the
// whole series. The grid is hidden while it runs.
//
// Bad standard constants or a measured efficiency not above 0 end the evaluation with their
// box; the configuration is left as it is. A sample without an efficiency gets no result and
// panel 1 names it. Returns true only when every result could be worked out.
bool EvaluateAlphaPar5Series(DishGrid& grid, qint16 checkMode);

extern const EvaluationDescription kAlphaPar5Evaluation;
