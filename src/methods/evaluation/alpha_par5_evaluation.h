#pragma once

#include "methods/evaluation/evaluation_description.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>

class DishGrid;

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

// Hooks the BETA-ALFA alpha half shares (its R is shown but enters no formula: it passes R 1).
// E2: volume, residue ratio (shown on sample and standard rows), then the row's efficiency,
// written back with the locale's decimal mark as the standard's and the configured one are; an
// empty efficiency cell takes the configured one, which a VZO row shows; without one the row
// has none (the old program made up 1.0 here).
Verdict ReadAlphaPar5Inputs(EvaluationContext& x, int row, RowValues& r);
// E4: the uranium standard's net count rate per Bq of its m(U) × a(U), with its R; bad
// constants end the evaluation with `constantsBox`.
Verdict MeasureUraniumStandard(EvaluationContext& x, const RowValues& r, QStringView constantsBox);
// E5: K = ε R V Y from the row's own efficiency, none without one above 0; the counting
// uncertainty has no chemical yield in it.
std::optional<SampleFactors> AlphaPar5SampleFactors(EvaluationContext& x, int row,
                                                    const RowValues& r);
