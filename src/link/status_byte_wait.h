#pragma once

#include "link/executor_steps.h"

#include <QString>
#include <QStringView>

#include <optional>

// What follows an accepted acknowledgement of a mechanics command: the status byte the automat
// sends once the movement has ended. Called by the executor after the table's acceptance effects
// (LinkUp, "Prišla odpoveď." for 8).
//
// 8 InitMechanics and 9 MoveDish wait up to 360 s with the stop keys disabled. RunState 2 from
// elsewhere (the exit, a power failure) does not end the wait, whose byte would otherwise come
// into the next exchange; the program's end (LineWaitBound) does, with RunState 2 and no box.
// Then:
// - no status byte: "Neprišlo stavové slovo z automatu.", message box "Kritická chyba",
//   RunState 2;
// - 0: "Automat je pripravený.";
// - 0x40 alone (E2, the dish is not in its position): the dish's row is marked "Er" and the run
//   goes on (it passes over that dish);
// - any other: message box "Kritická chyba...", STOP while a count runs, RunState 2, the row
//   marked.
// The row is the current row of the grid of the active method's window (MethodId 1, 2, 3, 5 to
// 10), column 1 "Er" and column 3 the error texts (GridMessage); only a loaded window is marked.
//
// The service steps 13 to 22 wait up to 30 s and only append the status bits to panel 1.
// Either wait ends at once on a lost line (LostLineExit).
AttemptVerdict StatusByteWait(CommandCall& call);

// The status byte as eight digits 0 and 1, the bit of value 128 first ("01000001" for 0x41).
QString statusBitsText(quint8 statusByte);

// The error texts of the set bits, bit 128 first: "Chyba :" for 128, then "E2 miska nie je
// v polohe," … "E8 nastavovanie zásobníka do požadované polohy," for 64 down to 1. Empty for 0.
QString mechanicsErrorText(QStringView statusBits);

// Whether the status bits end the run: any set bit but the dish-not-in-position bit alone.
bool isCriticalMechanicsError(QStringView statusBits);

// The method window whose current row a mechanics error marks, by MethodId.
std::optional<QString> mechanicsMarkWindowForMethod(qint16 methodId);
