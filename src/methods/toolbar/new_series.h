#pragma once

class MethodWindow;

// The tool bar key "novy" of the method windows and its drop-down items "nov" and "opa", by the
// window's row in the method catalogue. The dish count of a series is the window's own: its
// grid's dish rows, never the program-wide DishCount that another window may have changed.
// While a start or a run is active none of them touches a grid (a status text says why).

// "novy": asks the dish count (preset: the window's count; a count not above 0 keeps it, one
// that rounds below 1 is refused with a message and becomes 16, or MagazineSize in Mereni1; one
// above MagazineSize is cut to it), sets DishCount and the window's resume dish 1, leaves the
// window without a result file and rebuilds the grid empty with the window's numbering and
// placeholders. A cancelled prompt changes no grid, nor does the program's end begun while it
// stood (refused, RefusedAsProgramEnds).
void NewSeries(MethodWindow& window);

enum class Clearing {
    NewMeasurement,      // "nov": every cell of the dish rows emptied, the rows renumbered
    RepeatedMeasurement  // "opa": only the measured and evaluated cells emptied
};
// "nov" or "opa" on the window's dish rows; its resume dish 1, the first dish's code current.
void ClearSeries(MethodWindow& window, Clearing clearing);

// The BETA window (Mereni4) made ready for a series combined with a par. 5 series of
// `dishCount` dishes: its caption, the rows, the numbering, the description placeholders and
// ConfiguredBetaEfficiency in column 9; everything else of the rows emptied; a new series
// (resume dish 1, no result file).
void PrepareCombinedBetaWindow(MethodWindow& beta, int dishCount);

// Connects "novy", "nov" and "opa" of a method window; a window without a row keeps its keys.
void ConnectNewSeriesKeys(MethodWindow& window);
