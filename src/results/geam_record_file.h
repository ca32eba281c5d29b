#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The record file of the GEAM window Mereni6, kept from earlier versions and only read. The
// sequential layout: every field where the previous one ended, no layout mark. n dishes:
//   0               I2   n
//   2               I2   ResumeDish
//   4 + 147(i−1)    147  row i:
//       0 C3 code (1), 3 I2 sample number (2), 5 C100 description (3), 105 I4 t [s] (4),
//       109 I2 N [o] (5), 111 R4 V [l] (6), 115 R4 efficiency [%] (7), 119 R4 N [imp] (8),
//       123 R4 A (9, only on rows coded "STA"), 127 … 143 five I4 N1 to N5 (13 to 17)
//   4 + 147n        C16  date of writing, "dd.mm.yyyy hh:nn"
// Nothing follows the date: a complete file is 147n + 20 bytes long.

// The grid of n + 1 rows and 18 columns, column 0 numbered 1 to n; the results columns 10 to 12,
// and column 9 but on rows coded "STA" in capitals, empty. A count below 1 reads as 1, a
// ResumeDish above 500 as 1. The fields are read one after another, so no 16-bit offset bounds
// the series; a file shorter than its count needs is a fault.
GridFileRead DecodeGeamRecordFile(QByteArrayView bytes);
