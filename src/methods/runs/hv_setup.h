#pragma once

#include "methods/runs/run_variant.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class DishGrid;
class MethodWindow;

// The two steps of a run that bring the detector to its working point, driven by the run's
// variant (texts, commands, plateau files, secondary channel, settling). Both report a refusal
// or failure only through RunState 2, after which the run ends.

// Sets the main and secondary HV before the first dish when the series does not begin with a
// working-point standard: the method slot's voltages (Yes), or the working point of a stored
// plateau file (No, shown in the working-point window); Cancel ends the run. After a plateau
// file, writes what the variant names (an efficiency, the VZO rows of `grid`). The
// working-point window is minimised afterwards.
void SetUpHighVoltage(DishGrid& grid, const RunVariant& variant);

// The working-point standard on row `row` of the window's grid: the plateau measured (shown live
// in the working-point window), evaluated, the HV set and, where the variant has one, the
// secondary channel's working point searched and the slot's secondary HV stored in AUTOMAT.CFG;
// the plateau saved beside the window's result file; then the working-point window minimised
// and the method window shown. A stop or failure before the end writes nothing to AUTOMAT.CFG.
// A standard whose name matches no slot takes the method's slot from the catalogue (after the
// variant's notice, where it has one).
void MeasureWorkingPointStandard(MethodWindow& window, int row, const RunVariant& variant);

// The slot's voltages as they stand: WorkingPointHv := ProposedHv sent with `main`, SecondaryHv
// with command 2 (`secondary`), the settling window of a proportional detector (`settle`).
void SendSlotHv(HvCommand main, bool secondary = true, bool settle = true);

// Sets MainHv to `hv` and sends it with the command `command` names for the installed detector;
// none without one of the two detector types.
void SendMainHv(HvCommand command, qint16 hv);

// Panel 1 and the wait of `status`; nothing when it has no text.
void ShowHvStatus(const HvStatus& status);

// The standard slot (1 to 5) named by a description cell: the first of StandardNames equal to
// the cell's text cut to 20 characters (letter case ignored); none when no name is.
std::optional<int> StandardSlotOfName(const QString& description);
