#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Gross beta by ČSN 75 7613, the evaluation of Mereni11: background from the POZ rows, no
// standard; every VZO row is evaluated with the efficiency typed into its own row (an empty cell:
// ConfiguredBetaEfficiency) and gets A, NVA, NDA and NMP/KSN [Bq/l].
//
// Leaves MeasuredEfficiency, the BETA window's stored efficiency, as it was. A row without an
// efficiency above 0, or whose formulas fail (after the method's error box), gets empty results,
// named in panel 1. The flag changes nothing. True only when every result could be worked out.
bool Vyhodnoceni_11(DishGrid& grid, qint16 dr_vyh = 0);

extern const EvaluationDescription kBeta7613Evaluation;
