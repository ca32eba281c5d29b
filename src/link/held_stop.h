#pragma once

#include <functional>

// The operator's stops (a method window's stop key, the working-point window's, the hand
// plateau's STOP, the service menu's "&7-Stop") go through here. A stop that came while a command
// waited for an answer of the automat (the probe's echo, the command's echo, the data record, a
// status byte, STOP's own answer) would end that wait with the answer still on its way: the next
// command would read it as its own, and a count the answer started would go on unstopped. Such a
// stop is held and acts as soon as the command has its answer: at the counting wait that answer
// began (where it ends the count with STOP), or when the command ends; panel 1 says meanwhile that
// it will. A stop while nothing waits, during a count, or without a port (demonstration) acts at
// once.
void RequestStop(std::function<void()> stop);

// Whether a stop asked for now would be held: a command waits for an answer on the line.
bool StopWouldBeHeld();

// What a stop key that sends STOP itself does when its press was not held and no count may run.
enum class IdleStopKey {
    SendsStop,          // par. 4's and BETA-ALFA's stop keys: STOP also gives the menus back
    SendsWhileRunning,  // the hand plateau's stop, the service menu's "&7-Stop": while RunState 1
};

// A press of a stop key that sends STOP itself, acting as RequestStop says. When it acts it
// sends STOP while the automat's count may still run (LinkState::Count: its start went out and
// neither its end byte nor STOP's answer has been read), held or not, also after a STOP that got
// no answer: the automat may be counting on. A held press sends none once the count is known to
// have ended, and panel 1 then says how it ended, unless a series or a start owns the automat
// (panel 1 then keeps "STOP !"). A press that was not held, while no count may run, does what
// `idle` says. `then` runs after it in every case.
void PressStopKey(IdleStopKey idle, std::function<void()> then = {});

// While stops are held: panel 1 says that they act once the automat has answered command N,
// and the transfer bar that would cover it is hidden. The executor calls it again once the
// command's own text and bar are up, for a stop held through the probe.
void ShowHeldStops();

// Runs the stops held so far, each once, in the order they were asked for. The link calls it
// where a stop may act: at each poll of a counting wait and when the line is free again.
void ActOnHeldStops();
