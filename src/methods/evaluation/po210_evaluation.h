#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Po-210 by ČSN 75 7626 by standard addition, the evaluation of Mereni9: every sample is counted
// alone (VZO) and with a known Po-210 addition A(z) (the VZP row directly below it); the rise of
// the count rate per Bq added is the efficiency u of that sample. Background from the POZ rows.
// Writes A, NVA, NDA and NMP/KSN [Bq/l] and u into the VZO row of each pair.
//
// No efficiency-only call: the flag changes nothing. An incomplete pair, a pair whose addition
// shows no rise and every pair without a background get empty results, named in panel 1. True
// only when every result could be worked out.
bool Vyhodnoceni_9(DishGrid& grid, qint16 flag = 0);

extern const EvaluationDescription kPo210Evaluation;
