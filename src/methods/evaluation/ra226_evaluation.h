#pragma once

#include <QDateTime>
#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// Ra-226, the evaluation of trasa01: background from the POZ rows (else the configured rate and
// time), efficiency U from the URA calibration samples (else Ra226Efficiency), and A, NVA, NDA
// and |NMP| [Bq/l] for every VZO row. Radon grows in after the precipitation, so the URA
// efficiency and a sample's activity are divided by the ingrowth factor Kt of the whole hours
// between "Čas srážení" (column 9) and "Čas startu" (column 10). The measured background rate
// and every measured U are offered for AUTOMAT.CFG and written there on consent.
//
// A row whose dates cannot be read, or whose counting started before the precipitation, is not
// evaluated: a box says so and panel 1 names it. The flag changes nothing. True only when every
// result could be worked out.
bool Vyhodnoceni_3R(DishGrid& grid, qint16 flag = 0);

// Whole hours from `from` to `to`, both cut down to the full hour: 10:05 to 10:55 is 0, 10:55 to
// 11:05 is 1; negative when `to` is earlier.
qint64 WholeHours(const QDateTime& from, const QDateTime& to);

// Kt = 2.7509922 × (1.3635031 − e^(−0.0075526747 h)) after h hours of ingrowth (radon-222,
// half-life 91.775 h): 0.99999 at 0 h, tending to 3.7510; a value not above 0 is 1.
double IngrowthFactor(double hours);

extern const EvaluationDescription kRa226Evaluation;
