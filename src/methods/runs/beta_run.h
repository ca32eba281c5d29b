#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// MeasureBetaSeries: the run of the BETA STN 75 7612 window (Mereni4), the series run
// (series_run.h) with the BETA variant: STB measures the working point (with the secondary
// channel's), POZ, VZO and KCL are counted with their repetitions, KCL then yields the measured
// efficiency, and a complete series is evaluated at the end. Slovak texts.
bool MeasureBetaSeries(MethodWindow& window);

extern const RunVariant kBetaRun;
