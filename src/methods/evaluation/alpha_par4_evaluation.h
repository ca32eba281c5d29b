#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Gross alpha by STN 75 7611 paragraph 4, the evaluation of Mereni1, by standard addition: each
// sample (VZO row) is counted again with a known addition of uranium solution (VZP row directly
// below it); the difference of the two count rates per Bq added is the sample's own efficiency
// u. With the background from the POZ rows it writes u, A, NVA, NDA and NMP/KSN [Bq/l] into the
// sample's row. The flag has no meaning here (the method has no standard); the grid is hidden
// while it runs.
//
// An empty or zero uranium concentration (column 8) is 1000 mg/l and written so; Au or Vu of 0
// in the configuration is announced once and replaced by 25 Bq/mg or 0.001 l. A pair that
// cannot be worked out (no spiked row below its sample, a spiked row without its sample above
// it, an efficiency not above 0) gets empty cells and panel 1 names it. Returns true only when
// every result could be worked out.
bool EvaluateAlphaPar4Series(DishGrid& grid, qint16 flag = 0);

extern const EvaluationDescription kAlphaPar4Evaluation;
