#pragma once

#include <QString>
#include <QtGlobal>

// PlateauFileIO: mode 0 writes PlateauData rows 1-100 and the plateau's settings (its own
// voltages when it is one looked at, ShownProposedHv) to `path`
// (through a temporary file, over the old file's bytes), the counting time being the points'
// (PlateauCountTime; MeasuringTime while no plateau has set one); mode 1 reads it into PlateauData,
// the working-point window's view and the settings, sets the HV range from the limits and warns
// when the file was measured on another detector or for another method. Any other mode only
// makes sure the file exists.
//
// A read opens the file read-only and takes nothing over unless the whole file is there: a
// missing or short file is reported ("Chyba") and leaves the plateau as it was. True when the
// file was written or read. While the program is ending (ProgramIsEnding) a write writes
// nothing and returns false.
inline constexpr qint16 kPlateauWrite = 0;
inline constexpr qint16 kPlateauRead = 1;

// What a read takes over besides the plateau: the HV range and the file's counting time and
// voltages (HvStart, HvEnd, HvStep, MeasuringTime, ProposedHv, SecondaryHv), or none of them, for
// a file only looked at while a series is measured with them: the plateau then keeps its file's
// voltages and its range as its own (PlateauState::LookedAt), which a write stores.
enum class PlateauSettings { TakeOver, Keep };

bool PlateauFileIO(const QString& path, qint16 mode,
                   PlateauSettings settings = PlateauSettings::TakeOver);
