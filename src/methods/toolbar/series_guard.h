#pragma once

#include <QString>

class MethodWindow;

// While a start key or a run is active (RunActive, StartActive) its series and its result file
// belong to it alone: nothing else may reshape, reload, evaluate or overwrite them. Per key:
// - "novy", "nov", "opa" and "load" are refused in every window: they replace a series and the
//   program-wide values the run reads or writes (ResultFilePath names its communication log; a
//   par. 5 file fills the BETA window as well);
// - "anal" and "save" are refused in the running window itself (its keys come back on "stop"
//   before the run has ended); in any other window "anal" works on that window's own series, and
//   "save" writes any file but the running series' own;
// - "start" refuses a second start itself; "stop", "tisk" and "exel" stay usable.
// A refused key changes nothing and says why in panel 1.
enum class SeriesKey { NewSeries, Clearing, Load, Save, Evaluate };

// True (panel 1 then says why) when `key` of `window` may not act while a series is measured.
bool RefusedDuringRun(const MethodWindow& window, SeriesKey key);

// True (panel 1 then says why) when `path` is the result file of the series being measured.
bool RefusedOverRunningFile(const QString& path);

// Whether a start key or a run is active.
bool SeriesBeingMeasured();
