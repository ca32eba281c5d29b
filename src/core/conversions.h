#pragma once

#include "core/numbers.h"

#include <QString>
#include <QStringView>

// Hexadecimal texts of the command values and the status byte, and the short pause between
// instrument commands.

// Each hexadecimal digit ("0"-"9", "A"-"F", capitals only) as four binary digits, most
// significant first; any other character is copied as it stands ("4F" gives "01001111").
QString HexToBinaryText(QStringView text);

// The value of a hexadecimal text: "A"-"F" capitals count 10-15, decimal digits their value,
// any other character 0 but keeps its place. Above 2147483647 the result stays 2147483647;
// an empty text gives 0.
qint32 HexToLong(QStringView text);

// Waits more than `seconds` with the wait pointer shown, handling no event meanwhile (the window
// is still repainted; input waits until the end), and
// returns at once when RunState is 2. Elapsed time is measured on the monotonic clock, so a
// wait across midnight lasts as long as any other.
void WaitSeconds(float seconds);
