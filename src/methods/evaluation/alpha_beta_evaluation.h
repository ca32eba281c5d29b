#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// The BETA-ALFA window Mereni8 keeps every dish twice: alpha rows 1..N, an empty row, beta rows
// N+2..2N+1 (N from the grid, AlphaBetaHalf). Each half has its own background (POZ rows of that
// half).
//
// Beta half: the BETA evaluation on its rows, efficiency from KCl standards (KCL rows, else
// ConfiguredBetaEfficiency, carried in MeasuredEfficiency), "< NVA" below the decision threshold.
// Alpha half: by STN 75 7611 paragraph 5, each row's own efficiency (typed, else
// ConfiguredAlphaPar5Efficiency), which a uranium standard (URA row) overwrites; R is shown but
// enters no formula; A below 0 is 0.
//
// `dr_vyh` above 0 ends after the half's first standard (the run calls the half of the dish it
// just counted so); 0 evaluates the whole half. Both hide the grid while they run. A measured
// efficiency not above 0 is refused with a box. True only when every result was worked out.
bool Vyhodnoceni_8B(DishGrid& grid, qint16 dr_vyh);
bool Vyhodnoceni_8A(DishGrid& grid, qint16 dr_vyh);

// The "anal" key and the end of a run: the beta half, then the alpha half.
bool EvaluateAlphaBetaSeries(DishGrid& grid, qint16 flag);

extern const EvaluationDescription kAlphaBetaBetaEvaluation;
extern const EvaluationDescription kAlphaBetaAlphaEvaluation;
