#pragma once

// The power supervision between commands and the shutdown after a power failure. The waits of
// the link poll the power themselves (core/power_status); this adds the rest.

// Connects the UPS timer's event to UPS_Timer and starts the power poll, so that mains coming
// back while no command runs is seen as well. Once per Program, after start-up has set the UPS
// interval and the countdown.
void InstallPowerSupervision();

// The UPS timer ran out: the power and UPS mode are looked at again. Only on battery with UPS
// mode on does the shutdown follow; otherwise the timer is switched off (mains came back, or
// UPS mode was switched off, after the last poll) and nothing else happens.
void UPS_Timer();

// RunState 2 (the run and every wait end at their next poll), "VÝPADOK NAPÁJANIA ! " in the
// communication log, the automat configuration dialog closed without saving, and the countdown
// window shown with its tick (Form5_Timer1_Timer) running; returns to the wait that was running.
// Once in a process: the UPS timer is switched off and a second call does nothing. A log that
// cannot be written is reported in panel 1 and in the countdown window; the shutdown goes on.
void PowerFailureShutdown();

// Form5's tick: Label1 shows the seconds left and the count goes down. Once below 0 the program
// is ending (ProgramIsEnding): every open box and dialog, those of the toolkit's own dialogs
// included, is closed with its cancelling answer, so nothing waits for an operator; then, as soon
// as no command holds the line (one that stood in a box returns, the stopped run's last dish move
// gets its status, a record still coming has come), the series a run has not written is written
// as it stands (PowerSupervision::unsavedSeries), a count that may run is stopped, the dish goes
// back onto the conveyor, a second passes without events and the program ends, once. The
// countdown's run-out sets the end's one deadline (SetEndDeadline): every wait on the line ends
// by it, the record a completed count owes may still come, and the process ends by it. A line
// still held at its first bound is not waited for: the series is written and the program ends
// without the STOP and the move.
void Form5_Timer1_Timer();
