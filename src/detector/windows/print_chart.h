#pragma once

#include "core/window_requests.h"

class QPagedPaintDevice;
class napeti;

// The plateau chart of the working-point window on one landscape page of `printer`: the chart
// from the page's top-left corner over the page less 1000 twips at the right and at the
// bottom, the window's caption over its top-left corner in 12 pt. The chart is laid out at that
// size for the page and drawn there directly, so neither the window on the screen nor the
// operator's clipboard changes. False when the print job cannot start or finish (no printer,
// a file that cannot be written); nothing is printed then.
bool PrintChart(napeti& window, QPagedPaintDevice& printer);

// The chart through the program's print dialog (requests.PrintPages), for the menu item "Tisk
// grafu" and the tool bar's "tisk". A job that fails is told in panel 1 of the status bar.
PrintOutcome PrintPlateauChart(napeti& window);
