#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// Mereni_10: the run of the aerosol window (Mereni10): UCA (efficiency standard, evaluated at
// once), POZ and VZO are counted, STA measures the working point. The series always starts
// again from dish 1, with a notice when the last one was left part-way; the slot's voltages
// are set at dish 1 without a question; the changer moves the dish numbered in column 0; no
// magazine question. ResumeDish is stored only at the end. Czech texts.
//
// Only a series whose last dish was counted to its end is evaluated: the old run evaluated
// from the next-to-last row on, so a stop there put a half-measured series into the results.
bool Mereni_10(MethodWindow& window);

extern const RunVariant kAerosolRun;
