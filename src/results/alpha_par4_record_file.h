#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The record file of the alpha method, paragraph 4 (Mereni1, 22 columns), kept from earlier
// versions and only read. The count word w at offset 0 chooses the layout:
//   1025 to 2047   positional, n = w − 1024
//   above 2048     sequential, n = w − 2048
//   otherwise      positional, n = w (2048 itself too: far too many rows)
// Positional: I2 ResumeDish at 2, row i's DishRecord at 4 + 152(i−1) (singles into columns 6,
// 8 to 11, counts into 16 to 20), the date at 156 + 152n; more than 214 rows lie beyond the old
// 16-bit offsets and are refused.
// Sequential: I2 ResumeDish at 2, the date at 4, row i at 20 + 159(i−1): C3 code, C10 sample
// number as text, C100 description, I4 t, I2 N, four R4 shown "##0.000" (columns 6, 8 to 10),
// R4 counts (column 11), five I4 counts (16 to 20). No offset limit.
// Either way column 0 is numbered 1 to n and the columns a file does not hold are empty.
GridFileRead DecodeAlphaPar4RecordFile(QByteArrayView bytes);
