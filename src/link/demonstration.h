#pragma once

#include "link/executor_steps.h"

// The behaviour of a command without a port (CommPortNumber 0, Part 1.106), run by the executor
// after the command line has been logged. Returns true when the call must keep LinkUp and the
// link-up picture (a completed demonstration count of code 5); otherwise the executor runs the
// demonstration end (LinkUp 0, link-down picture).
//
// This step of the build: every code ends at once (the transfer bar of code 7 is hidden); the
// countdown of StartCount and the transfer animation of Part 1.106 take this place.
bool DemonstrationBehaviour(CommandCall& call);
