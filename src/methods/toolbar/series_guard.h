#pragma once

#include <QString>

class DishGrid;
class MethodWindow;

// While a series or a start owns the automat (SeriesBeingMeasured) its series and its result file
// belong to it alone: nothing else may reshape, reload, evaluate or overwrite them. Per key:
// - "novy", "nov", "opa" and "load" are refused in every window: they replace a series and the
//   program-wide values the run reads or writes (ResultFilePath names its communication log; a
//   par. 5 file fills the BETA window as well);
// - "anal" and "save" are refused in the running window itself (its keys come back on "stop"
//   before the run has ended); in any other window "anal" works on that window's own series, and
//   "save" writes any file but the running series' own;
// - "start" is refused in every window: one series or start at a time in the program (the
//   running window's own key is off meanwhile); "stop", "tisk" and "exel" stay usable.
// A refused key changes nothing and says why in panel 1 and in the window's own status bar (the
// run rewrites panel 1 every second; the window's bar keeps the reason until its next estimate).
enum class SeriesKey { Start, NewSeries, Clearing, Load, Save, Evaluate };

// True (and the reason shown) when `key` of `window` may not act while a series is measured.
bool RefusedDuringRun(MethodWindow& window, SeriesKey key);

// True (and the reason shown) when `path`, chosen in `window`, is the result file of the series
// being measured.
bool RefusedOverRunningFile(MethodWindow& window, const QString& path);

// The cells from (row, col) to (lastRow, lastCol), both corners included; none when an end lies
// before its start.
struct CellBlock {
    int row, col, lastRow, lastCol;
};

// True (and the reason shown) when a change of `cells` of `grid` would change the dish the run
// handles in it: a cell of its row, or of the beta-alpha alpha row whose entries the editor also
// writes into that beta row. The dish is the run's until it is done, whatever else of the grid
// the operator edits meanwhile. The editor, Delete, paste and the "Grid" menu all ask this.
bool RefusedOverHandledDish(const DishGrid& grid, const CellBlock& cells);
