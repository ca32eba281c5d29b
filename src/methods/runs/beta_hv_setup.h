#pragma once

#include <QString>

class DishGrid;
class MethodWindow;

// The two steps of the BETA run that bring the detector to its working point. Both report a
// refusal or failure only through RunState 2, after which the run ends.

// Sets the main and secondary HV before the first dish when the series does not begin with a
// working-point standard: the method slot's voltages (Yes), or the working point of a stored
// plateau file (No, shown in the working-point window); Cancel ends the run. Writes the
// configured efficiency into the VZO rows of `grid` after a plateau file. The working-point
// window is minimised afterwards.
void SetUpBetaHighVoltage(DishGrid& grid);

// The working-point standard on row `row` of the window's grid: the plateau measured (shown live
// in the working-point window), evaluated, the HV set, the secondary channel's working point
// searched, the slot's secondary HV stored in AUTOMAT.CFG and the plateau saved beside the
// result file; then the working-point window minimised and the method window shown. A stop or
// failure before the end writes nothing to AUTOMAT.CFG. `methodSlot` serves a standard whose
// name matches no slot.
void MeasureWorkingPointStandard(MethodWindow& window, int row, int methodSlot);

// The standard slot (1 to 5) named by a description cell: the first of StandardNames equal to
// the cell's text cut to 20 characters (letter case ignored); `methodSlot` when none is.
int StandardSlotOfName(const QString& description, int methodSlot);
