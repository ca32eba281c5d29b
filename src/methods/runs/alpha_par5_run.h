#pragma once

#include "methods/runs/run_variant.h"

class MethodWindow;

// MeasureAlphaPar5Series: the run of the ALFA STN 75 7611 par. 5 window (Mereni3): POZ, VZO and
// the uranium standard URA are counted, URA's efficiency checked at once by the method's
// evaluation (its check mode, flag 1), STA measures the working point of the main detector
// only, SER is reported. Slovak texts; no end text.
//
// A standard whose description names no slot is measured for the method's own slot 1, after
// the notice: the plateau evaluation needs a slot's activity and date.
bool MeasureAlphaPar5Series(MethodWindow& window);

extern const RunVariant kAlphaPar5Run;
