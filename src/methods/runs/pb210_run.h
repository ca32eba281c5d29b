#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// Mereni_7: the run of the BETA Pb-210 window (Mereni7), the BETA run step for step with the
// Pb-210 standard PBB as its efficiency standard and Czech texts. The working-point standard
// does not tile the windows at its start. A plateau file leaves the beta method's measured and
// configured efficiencies, as the old run did; the Pb-210 evaluation replaces column 9.
bool Mereni_7(MethodWindow& window);

extern const RunVariant kPb210Run;
