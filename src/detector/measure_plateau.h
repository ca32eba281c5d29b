#pragma once

// MeasurePlateau: a run's plateau of its working-point standard. With the HV at 0 and settled,
// the standard (CurrentDishNo) goes into the measuring position and the main-detector HV steps
// from HvStart by HvStep = (HvEnd - HvStart) / 100 (halves to even) while not above HvEnd, at
// most 100 points, counting MeasuringTime at each; the points land in PlateauData and the
// working-point window's view as they come. The caller has set MethodId, CurrentDishNo and
// MeasuringTime, which every point keeps as its time; a point whose count the program had to
// stop (no end byte by its time + 60 s) is marked in its counts cell and in panel 1.
//
// On return RunState 2 means stopped, aborted (a response above 20000 counts per 30 s on a
// scintillation detector or per 15 s on a proportional one) or not measured (a step below 1,
// reported); otherwise the main HV stands at the last point and the standard stays in place.
void MeasurePlateau();

// FindSecondaryWorkingPoint: with no dish in position, steps the secondary-channel HV over its
// limits by (MAX - MIN) / 100 and takes the point before the first whose counts over
// SecondaryTime reach SecondaryThreshold per minute. The points land in PlateauData columns
// 3 and 4 and the view. RunState 2 on return means stopped or failed (each failure reported);
// otherwise SecondaryHv holds the working point and the secondary supply stays at the HV of the
// point that reached the threshold. MeasuringTime is as it was on entry.
void FindSecondaryWorkingPoint();
