#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Beta Pb-210, the evaluation of Mereni7: background from the POZ rows, efficiency from Pb-210
// standards (PBB rows, the standard's activity A(Pb) [Bq] typed into the row), else the
// configured Pb210Constants[0], and A, NVA, NDA and NMP/KSN [Bq/l] for every VZO row, with
// neither chemical yield nor residue ratio. `dr_vyh` above 0 ends after the first PBB row (the
// run calls it so right after counting one); 0 evaluates the whole series.
//
// Sets MeasuredPb210Efficiency, BackgroundCounts and SampleCounts; RunState 0 when the operator
// declines the measured efficiency. A standard without its activity, or with an efficiency not
// above 0, ends the evaluation with its box. Returns true only when every result could be
// worked out.
bool Vyhodnoceni_7(DishGrid& grid, qint16 dr_vyh);

extern const EvaluationDescription kPb210Evaluation;
