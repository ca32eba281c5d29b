#pragma once

#include <QByteArrayView>

// Whether a result file to be loaded is a text grid file or one of the older record files.
//
// A text grid file begins with its dish count alone on the first line: blanks, decimal digits,
// blanks and the line end (" 16 \r\n"). A record file begins with its count word, two
// little-endian bytes: even where the first byte is a digit (49 to 57 dishes, 1073 = 1024 + 49,
// 2097 = 2048 + 49) the second is a 0 byte or a mark byte, never a digit or a line end. Reading
// the first number as text would take such a file for a grid file of one to nine dishes.
// Par. 4's sequential counts of 304 to 313 and 560 to 569 dishes are the exception: their high
// byte is a TAB (a line end where the first-dish word is 10 or 13) or a line end, so they look
// like text here, and the grid load gives them to the record reader once the text reader finds
// no grid file in them.
//
// False also for bytes that end before the first line does (an empty file, a lone number): the
// grid file's reader says what is missing.
bool IsRecordFile(QByteArrayView bytes);
