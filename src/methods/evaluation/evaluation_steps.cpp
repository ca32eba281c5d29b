/*
 * Shows an evaluation's error box: beforeBox first if set, then the method's text, a line break
 * and the error.
 */
#include "methods/evaluation/evaluation_steps.h"

#include "core/program.h"

void EvaluationSteps::showBox(const EvaluationError& error) const {
    if (beforeBox_) {
        beforeBox_();
    }
    appDialogs().message(boxText_ + u'\n' + error.description(), QStringLiteral("Chyba"),
                         MsgIcon::Critical);
}
