#pragma once

#include <QString>

// The keys of the working-point window's tool bar, by their key texts: "start" (the plateau
// measurement window, service mode only), "stop", "novy", "uloz", "nacti", "anal", "nastav" and
// "mini". "tisk" prints the window's chart and is the window's own. Any other text does
// nothing. "nastav" offers no working point at a row that holds no measured point. Once the
// program is ending every key but "stop" and "mini" is refused (RefusedAsProgramEnds), "uloz"
// and "nacti" again after their file dialog, "anal" and "nastav" after each question. A failure
// inside a key goes to panel 1 of the status bar, which then holds for 1 s.
void PlateauToolKey(const QString& key);

// The file dialogs' filter for plateau files of a method, and the extension of its own files
// ("plp", "pla", "plb"; empty for a method without one).
QString PlateauFileFilter(int methodId);
QString PlateauFileSuffix(int methodId);

// Half-life [days] of the standard of a slot as "nastav" decays it (slots 2 and 4 practically
// do not decay there); 0 outside 1-5.
double NastavHalfLifeDays(int slot);
