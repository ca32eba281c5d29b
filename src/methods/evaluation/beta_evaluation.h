#pragma once

#include "methods/evaluation/evaluation_description.h"

#include <QtGlobal>

#include <optional>

class DishGrid;

// Gross beta by STN 75 7612, the evaluation of Mereni4: background from the POZ rows, efficiency
// from KCl standards (KCL rows, else ConfiguredBetaEfficiency), and A, NVA, NDA and NMP/KSN
// [Bq/l] for every VZO row. A flag above 0 ends after the first KCL row (the run calls it so
// right after counting one); 0 evaluates the whole series.
//
// Sets MeasuredEfficiency, BackgroundCounts and SampleCounts; RunState 0 when the operator
// declines the measured efficiency. Rows not counted yet, and every sample while there is no
// background, get empty results, and the status line says why. Returns true only when every
// result could be worked out: false after a refusal, a declined efficiency, an error or a
// missing background, so no caller reports such a series as evaluated.
bool EvaluateBetaSeries(qint16 flag);
bool EvaluateBetaSeries(DishGrid& grid, qint16 flag);

// The first instance of the evaluation skeleton.
extern const EvaluationDescription kBetaEvaluation;

// E2 of both beta evaluations: R = m2 / m1 (the mass `strictMass` names taken as 1 when not
// above 0, the other when exactly 0; R not above 0 is 1), shown in `ratio` on sample and
// standard rows; V from `volume`; the efficiency cell only normalised.
struct ResidueRatioColumns {
    int mass2, mass1, volume, efficiency, ratio;
    int strictMass;  // mass2 or mass1
};
Verdict ReadResidueRatioInputs(EvaluationContext& x, int row, RowValues& r,
                               const ResidueRatioColumns& columns);

// Hooks the BETA-ALFA beta half shares. E4: the KCl standard's net count rate per Bq of its
// m(z) × a(KCl); without a mass 1. E5: K = ε V Y R; the counting uncertainty has no chemical
// yield in it.
Verdict MeasureKclStandard(EvaluationContext& x, int row, const RowValues& r);
std::optional<SampleFactors> BetaSampleFactors(EvaluationContext& x, int row, const RowValues& r);
