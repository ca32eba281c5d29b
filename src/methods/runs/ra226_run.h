#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// Mereni_3R: the run of the Ra-226 window (trasa01). The method measures no working point: the
// HV question comes at dish 1 whatever it carries (or before the loop of a resumed series), and a
// plateau file's working point goes out with command 4. POZ, VZO and URA are counted, each with
// the time the run reached it in "Čas startu" (the evaluation's ingrowth starts from it) and its
// total in column 8. A stop in the last dish still lets the series be evaluated. Czech texts.
bool Mereni_3R(MethodWindow& window);

extern const RunVariant kRa226Run;
