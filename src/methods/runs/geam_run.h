#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// MeasureGeamSeries: the run of the ALFA DIAMO GEAM window (Mereni6) on the scintillation
// detector: POZ and VZO are counted, STA measures the working point of the main detector and
// then writes the configured GEAM efficiency into the samples' column 7, SER is reported. The
// main HV always goes with command 4; the secondary HV only after a plateau file. No efficiency
// standard; Czech texts, no end text.
bool MeasureGeamSeries(MethodWindow& window);

extern const RunVariant kGeamRun;
