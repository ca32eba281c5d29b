#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Alpha in air by the DIAMO GEAM method, the evaluation of Mereni6: the background is the
// configured GeamBackgroundCounts over GeamBackgroundTime [s], the efficiency each row's
// per cent (column 7, else GeamEfficiency), the volume litres of air; every VZO row gets A,
// NVA, NDA and NMP/KSN [Bq/m3], a negative A as it is. The flag has no meaning here (the method
// has no standard); nobody hides the grid.
//
// A background time that rounds to 0 or below, or a sample without an efficiency above 0, ends
// the evaluation with its box; the configuration is left as it is. Returns true only when every
// result could be worked out.
bool EvaluateGeamSeries(DishGrid& grid, qint16 flag = 0);

extern const EvaluationDescription kGeamEvaluation;
