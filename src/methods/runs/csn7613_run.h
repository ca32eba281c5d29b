#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// Mereni_11: the run of the BETA ČSN 75 7613 window (Mereni11). POZ and VZO are counted; the
// method has no standard of its own, so the HVs are those held in memory (both shown in the
// question) or a plateau file's working points. A dish 1 coded STB is neither set up nor
// counted. A stop in the last dish still lets the series be evaluated. Czech texts.
bool Mereni_11(MethodWindow& window);

extern const RunVariant kCsn7613Run;
