#pragma once

// CheckDetectorBeforeRun: a count of RowMeasuringTime seconds (1, as the start keys set it)
// with the quiet start, so that DetectorType holds what the automat reports when a run begins.
// On success MeasuringTime is 0 and the count results hold this count; on a failed command, a
// changed detector or a stop RunState is 2 and the menus are set by the detector type
// (SetMenuState 1, or 3 without a detector). A count that may still run is stopped first; a
// STOP that gets no answer again fails the check without a command.
void CheckDetectorBeforeRun();
