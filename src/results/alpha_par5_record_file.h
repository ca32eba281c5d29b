#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The record file of the paragraph-5 alpha window Mereni3, kept from earlier versions and only
// read. n dishes:
//   0               I2   n + 1024 (a word of 1024 or less is n itself)
//   2               I2   ResumeDish
//   4               I2   CombinedAlphaBetaFlag: 1 = the series also fills the BETA window
//   6 + 152(j−1)    152  DishRecord of grid row j
//   152n + 6        153  not read (room of one more record and a byte)
//   152n + 159      C16  date of writing, "dd.mm.yyyy hh:nn"
// A complete file is 152n + 175 bytes long.

// The grid of n + 1 rows and 21 columns, column 0 numbered 1 to n; the results columns 11 to 14
// and column 20, which the file does not hold, empty. The flag word goes into the image
// whatever its value; with 1, the BETA grid's image: n + 1 rows of 21 columns, column 0 numbered,
// columns 1 to 7 from the records (by column number: the volume lands in its column 6 "m2 [g]"),
// a code "STA" in any letters as "STB", every other cell empty.
// A count below 1 reads as 1, a ResumeDish above 500 as 1. More than 214 dishes (beyond the old
// 16-bit offsets; a word of exactly 1024 is 1024 dishes) or a file shorter than 152n + 175 bytes
// is a fault.
GridFileRead DecodeAlphaPar5RecordFile(QByteArrayView bytes);
