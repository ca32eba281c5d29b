#pragma once

#include "link/executor_steps.h"

// What follows an accepted acknowledgement of a mechanics command: Part 1.105's status-byte
// wait (up to 360 s for 8 InitMechanics and 9 MoveDish, with the decoding and the row marking;
// up to 30 s for the service commands 13 to 22, shown as status bits). Called by the executor
// after the table's acceptance effects (LinkUp, "Prišla odpoveď." for 8).
//
// This step of the build: the call ends through the success end at the point where the
// status-byte wait of Part 1.105 begins.
AttemptVerdict StatusByteWait(CommandCall& call);
