#pragma once

// The detector the automat reports, learnt at start-up with a count of one second, and the
// main window's caption that names it.

// A count of one second (commands 3, 5 and 7, then the record decoded) that leaves the reported
// type in DetectorType. True when every step went through (RunState not 2 after it), or when the
// record came for another channel count (its type is taken, its counts are not needed, and the
// operator has been told once); the earlier MeasuringTime is then put back. On failure the menus
// are set by the type held (SetMenuState 1, or 3 without a detector) and MeasuringTime stays 1.
// While a count may still run (a STOP got no answer), STOP goes first; when it gets no answer
// either, the identification fails without a command.
bool IdentifyDetector();
