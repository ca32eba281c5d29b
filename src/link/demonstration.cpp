#include "link/demonstration.h"

#include "app/program.h"

bool DemonstrationBehaviour(CommandCall& call) {
    if (call.spec != nullptr && call.spec->rule == AnswerRule::WholeRecord) {
        program().progressBar.setVisible(false);
    }
    return false;
}
