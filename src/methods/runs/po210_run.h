#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// Mereni_9: the run of the Po-210 window (Mereni9), ČSN 75 7626. POZ, VZO and VZP (the sample
// with its Po-210 addition) are counted; STA measures the working point, which goes out with
// command 4 and is left HvSettleSeconds to settle. Nothing is evaluated before the end; a stop
// in the last dish still lets the series be evaluated. After a plateau file the VZO rows show
// the spike activity A(z). Czech texts.
bool Mereni_9(MethodWindow& window);

extern const RunVariant kPo210Run;
