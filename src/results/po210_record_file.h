#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The Po-210 record file of Mereni9, kept from earlier versions and only read. n dishes:
//   0                    I2   n, without a layout mark
//   2                    I2   ResumeDish
//   4                    2    not read
//   6 + 152(j−1)         152  DishRecord of grid row j
//   152n + 6             153  not read (room of one more record and a byte)
//   152n + 159           C16  date of writing, "dd.mm.yyyy hh:nn"
//   152n + 175 + 6(j−1)  I2   row number j (not used)
//   152n + 177 + 6(j−1)  R4   activity of row j, column 11 "A [Bq/l]" (0 but on POA rows)
// A complete file is 158n + 175 bytes long.

// The grid of n + 1 rows and 21 columns, column 0 numbered 1 to n, column 11 the stored
// activity; the results columns 12 to 14 and column 20, which the file does not hold, empty.
// A count below 1 reads as 1, a ResumeDish above 500 as 1. More than 214 dishes (beyond the
// old 16-bit offsets) or a file shorter than 158n + 175 bytes is a fault.
GridFileRead DecodePo210RecordFile(QByteArrayView bytes);
