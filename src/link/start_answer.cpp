#include "link/start_answer.h"

#include "app/program.h"

namespace {
// A refused start answer on one of the first three sends still begins the counting wait; from
// the fourth send on it runs the failure exit (Part 1.103, row 6).
constexpr int kSendsBeforeStartFailure = 3;
}  // namespace

AttemptVerdict StartAnswerContinuation(CommandCall& /*call*/) {
    const Program& p = program();
    const StartAnswer answer = classifyStartAnswer(p.link.AnswerBuffer, p.config.DetectorType);
    if (answer == StartAnswer::Unexpected && p.link.AttemptCount > kSendsBeforeStartFailure) {
        return AttemptVerdict::FailureExit;
    }
    return AttemptVerdict::SuccessEnd;
}
