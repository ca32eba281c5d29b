#pragma once

#include <QString>

class DishGrid;

// The two steps of the BETA run that bring the detector to its working point. Both report a
// refusal or failure only through RunState 2, after which the run ends.

// Sets the main and secondary HV before the first dish when the series does not begin with a
// working-point standard: the method slot's voltages (Yes), or the working point of a stored
// plateau file (No); Cancel ends the run. Writes the configured efficiency into the VZO rows
// of `grid` after a plateau file.
void SetUpBetaHighVoltage(DishGrid& grid);

// The working-point standard on row `row` of `grid`: the plateau measured, evaluated, the HV
// set, the secondary channel's working point searched, the slot's secondary HV stored in
// AUTOMAT.CFG and the plateau saved beside the result file. A stop or failure before the end
// writes nothing to AUTOMAT.CFG. `methodSlot` serves a standard whose name matches no slot.
void MeasureWorkingPointStandard(DishGrid& grid, int row, int methodSlot);

// The standard slot (1 to 5) named by a description cell: the first of StandardNames equal to
// the cell's text cut to 20 characters (letter case ignored); `methodSlot` when none is.
int StandardSlotOfName(const QString& description, int methodSlot);
