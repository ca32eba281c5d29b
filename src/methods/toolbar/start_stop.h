#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class MethodWindow;

// The tool bar keys "start" and "stop" of the ten method windows, one table row per window.
//
// "start" names the result file of the series (the name prompt, the window's extension and
// result folder, the overwrite question; a name too long for a file, with its log and spectra
// beside it, is refused with a message and asked again), makes it the window's own and
// ResultFilePath, checks the detector with a one-second count, initialises the mechanics and
// runs the window's measurement. The caption names the file, with the date word, once the run
// has written it; a start refused or stopped before that (the detector check, a detector the
// method cannot use, a failed command) leaves the window the caption and the file it had. Only one
// start or run is active in the whole program: a start meanwhile is refused with a status text. A
// window whose run is not built yet ends before the detector check, with a status text. Once the
// power-failure shutdown has begun (before the key or while the name is asked), a start ends
// without touching the automat or the window. "stop" asks the running series to end (RunState 2)
// and unlocks the window where it does so.
void ConnectStartStopKeys(MethodWindow& window);

// The result-file name the start key makes of a typed name for `windowName`, by the window's
// rule: SanitizeName and the extension appended; or the name taken as typed when, made safe
// (SafeFileName), it holds the extension, else its dots replaced, made safe and the extension
// appended. The name never leaves its folder and always holds the extension. Empty for an
// unknown window.
QString ResultFileNameForWindow(const QString& windowName, const QString& typed);

// The default name the start key proposes at `now`: "ddmmhhnn" (with ".abm" in Mereni8).
QString DefaultResultName(const QString& windowName, const QDateTime& now);
