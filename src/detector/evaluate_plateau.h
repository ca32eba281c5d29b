#pragma once

#include <QtGlobal>

// EvaluatePlateau: evaluates PlateauData rows 1-100 into a working point (pure part in
// plateau_evaluation.h), shows it on the working-point window's view and, when askStore is 1,
// offers to store it into the standard's slot and AUTOMAT.CFG.
//
// The four arguments are the caller's working-point values (WorkingPointCounts, -Hv,
// -Efficiency, -Intercept). `hv` is written only when a working point is found, so a caller that
// set it to 0 reads 0 as "none". The standard's reference date is read as "dd.mm.yyyy" or
// "dd/mm/yyyy" and left as it is; a date that cannot be read is reported and ends the call.
void EvaluatePlateau(float& counts, qint16& hv, float& slope, float& intercept, qint16 askStore);
