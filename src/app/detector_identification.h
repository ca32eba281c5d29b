#pragma once

#include <QString>

#include <array>

// The detector the automat reports, learnt at start-up with a count of one second, and the
// main window's caption that names it.

// The four alpha/beta method windows whose keys 2 ("stop") and 4 ("save") follow the detector
// type and the runs.
inline constexpr std::array<const char*, 4> kAlphaBetaWindows{"Mereni1", "Mereni3", "Mereni4",
                                                              "Mereni6"};

// A count of one second (commands 3, 5 and 7, then the record decoded) that leaves the reported
// type in DetectorType. True when every step went through (RunState not 2 after it); the earlier
// MeasuringTime is then put back. On failure the menus are set by the type held (SetMenuState 1,
// or 3 without a detector) and MeasuringTime stays 1.
bool IdentifyDetector();

// "QRV3-SK - detektor: " and the type: "scintilačný", "proporcionálny", "BEZ DETEKTORA" for 0
// and for 3 and above, nothing more for a negative type.
QString DetectorCaption(qint16 detectorType);

// Keys 2 and 4 of the four alpha/beta tool bars: enabled for types 1 and 2, disabled for 3 and
// above, left as they are for 0 and below. A window that does not exist yet is made for it.
void ApplyDetectorKeys(qint16 detectorType);
