#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The Pb-210 record file of Mereni7 (21 columns), kept from earlier versions and only read:
//   0              I2   count word: n + 1024 (a word up to 1024 is n itself)
//   2              I2   ResumeDish
//   4 + 152(i−1)   152  DishRecord of row i
//   159 + 152n     C16  date of writing
// More than 214 rows lie beyond the old 16-bit offsets and are refused.
GridFileRead DecodePb210RecordFile(QByteArrayView bytes);
