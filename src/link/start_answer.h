#pragma once

#include "link/executor_steps.h"

// What follows the answer wait of a start command (5 StartCount, 55 StartCountQuiet):
// Part 1.103's start answers and the counting wait. Called by the executor with the answer in
// AnswerBuffer, already logged, and the stop keys enabled again.
//
// This step of the build: a refused start answer from the fourth send on runs the failure exit
// (the limit of Part 1.103); any other answer ends the call through the success end with
// RunState as the build of the command left it (1). The start-answer effects and the counting
// wait of Part 1.103 take this place.
AttemptVerdict StartAnswerContinuation(CommandCall& call);
