#pragma once

#include "link/executor_steps.h"

// The behaviour of a command without a port (CommPortNumber 0), run by the executor after the
// command line has been logged. Nothing is written or awaited; the two commands whose duration
// the operator sees are played:
// - 5 StartCount counts the set time down in panel 1 ("DEMO - Prebieha meranie, …"), letting
//   the interface process events; the operator's stop ends it. Run out, it leaves "Meranie bolo
//   ukončené .", MeasuringTime := the seconds counted, RunState 1, and returns true: the call
//   keeps LinkUp and the link-up picture. With UPS mode on every poll checks the power.
// - 7 TransferData empties AnswerBuffer, so the decoder that follows makes demonstration counts
//   and never decodes an answer left from an earlier exchange with a port, then steps the
//   transfer bar from 0 to the record length in steps of 64 and hides it.
// Every other code (55 included) ends at once. Returns false where the executor runs the
// demonstration end (LinkUp 0, link-down picture).
bool DemonstrationBehaviour(CommandCall& call);
