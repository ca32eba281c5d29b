#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// MeasureAlphaPar4Series: the run of the ALFA STN 75 7611 par. 4 window (Mereni1), the
// standard-addition method: POZ, VZO and VZP (the sample with its uranium addition) are counted,
// STA measures the working point of the main detector only, SER is reported. The main HV
// follows the detector type; every HV is left HvSettleSeconds to settle. No standard is
// evaluated during the run. Slovak texts.
//
// The set-up also runs when the series resumes past dish 1: the exit sequence of the last
// session has left the detector at 10 V, at which every count would be wrong.
bool MeasureAlphaPar4Series(MethodWindow& window);

extern const RunVariant kAlphaPar4Run;
