#include "methods/evaluation/evaluations.h"

#include "methods/evaluation/beta_evaluation.h"
#include "methods/evaluation/evaluation_description.h"

namespace {

constexpr qint16 kBetaMethod = 5;

constinit const EvaluationEntry kEvaluations[] = {
    {kBetaMethod, EvaluateBetaSeries, &kBetaEvaluation},
};

}  // namespace

bool EvaluationEntry::callerHidesGrid() const {
    return description->hiding == GridHiding::Caller;
}

const EvaluationEntry* EvaluationOf(qint16 methodId) {
    for (const EvaluationEntry& entry : kEvaluations) {
        if (entry.methodId == methodId) {
            return &entry;
        }
    }
    return nullptr;
}
