/*
 * Maps each method id to its evaluation function and description, and routes re-counting and file
 * loading through that description. EvaluationOf searches the table; ClearCountedResults and
 * MarkLoadedEfficiencies do nothing for an id it lacks. The BETA-ALFA entry carries the beta
 * description, and a second alpha description covers its other half. A re-counted row takes the
 * description of the half it lies in, and a loaded series is marked under both.
 */
#include "methods/evaluation/evaluations.h"

#include "core/method_layout.h"
#include "methods/evaluation/aerosol_evaluation.h"
#include "methods/evaluation/alpha_beta_evaluation.h"
#include "methods/evaluation/alpha_par4_evaluation.h"
#include "methods/evaluation/alpha_par5_evaluation.h"
#include "methods/evaluation/beta7613_evaluation.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/evaluation/evaluation_description.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/geam_evaluation.h"
#include "methods/evaluation/pb210_evaluation.h"
#include "methods/evaluation/po210_evaluation.h"
#include "methods/evaluation/ra226_evaluation.h"

namespace {

// Ids 4 and 11 have no entry, so EvaluationOf gives nullptr for them and the two wrappers below
// return at once.
constinit const EvaluationEntry kEvaluations[] = {
    {1, EvaluateAlphaPar4Series, &kAlphaPar4Evaluation},
    {2, Vyhodnoceni_3R, &kRa226Evaluation},
    {3, EvaluateAlphaPar5Series, &kAlphaPar5Evaluation},
    {5, EvaluateBetaSeries, &kBetaEvaluation},
    {6, EvaluateGeamSeries, &kGeamEvaluation},
    {7, Vyhodnoceni_7, &kPb210Evaluation},
    {8, EvaluateAlphaBetaSeries, &kAlphaBetaBetaEvaluation},
    {9, Vyhodnoceni_9, &kPo210Evaluation},
    {10, Vyhodnoceni_10A, &kAerosolEvaluation},
    {12, Vyhodnoceni_11, &kBeta7613Evaluation},
};

}  // namespace

bool EvaluationEntry::callerHidesGrid() const {
    return description->hiding == GridHiding::Caller;
}

// Linear scan; each id appears once in the table, so the first match is the only one.
const EvaluationEntry* EvaluationOf(qint16 methodId) {
    for (const EvaluationEntry& entry : kEvaluations) {
        if (entry.methodId == methodId) {
            return &entry;
        }
    }
    return nullptr;
}

void ClearCountedResults(qint16 methodId, DishGrid& grid, int row) {
    const EvaluationEntry* entry = EvaluationOf(methodId);
    if (entry == nullptr) {
        return;
    }
    // Only the BETA-ALFA grid splits: rows up to AlphaRowOfDish(AlphaBetaHalf(grid)) are cleared
    // by the alpha description, later rows by the entry's beta one.
    const bool alphaRow = entry->description == &kAlphaBetaBetaEvaluation &&
                          row <= AlphaRowOfDish(AlphaBetaHalf(grid));
    ClearCountedResults(alphaRow ? kAlphaBetaAlphaEvaluation : *entry->description, grid, row);
}

void MarkLoadedEfficiencies(qint16 methodId, DishGrid& grid) {
    const EvaluationEntry* entry = EvaluationOf(methodId);
    if (entry == nullptr) {
        return;
    }
    MarkStandardEfficiencies(*entry->description, grid);
    // Each half marks its own standards, so a sample's efficiency is tied to a standard in the
    // same half's description.
    if (entry->description == &kAlphaBetaBetaEvaluation) {
        MarkStandardEfficiencies(kAlphaBetaAlphaEvaluation, grid);
    }
}
