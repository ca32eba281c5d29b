#pragma once

// The calibration slot of the active method (MethodId): its main HV goes into SlotHvProportional
// and SlotHvScintillation, its secondary HV into SecondaryHv, and ProposedHv follows the
// installed detector type. A detector type the method cannot use is refused with a message and
// RunState 2; the values are set all the same. Ids without a slot change only ProposedHv.
void SelectStandardForMethod();
