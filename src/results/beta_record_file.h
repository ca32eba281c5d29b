#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>

// The BETA record files of Mereni4 (21 columns), kept from earlier versions and only read.
// Both begin with the I2 count word and the I2 ResumeDish.
// Older layout, count word n up to 1024:
//   4 + 150(i−1)   150  row i: C3 code, C100 description, I2 t at 104, I2 N at 106, five R4
//                       at 108 (columns 6 to 10), five I4 counts at 128, I2 sample number at 148
//   151 + 150n     C16  date of writing
// Newer layout, count word n + 1024 (above 1024):
//   4 + 152(i−1)   152  DishRecord of row i
//   159 + 152n     C16  date of writing
//   175 + 152n     I2   mass-correction flag (never taken: a load always clears it)
//   177 + 152n     I2   L, the length of the mass-correction file name
//   179 + 152n     L    the name, into MassCorrectionFile
// More rows than the old 16-bit offsets reach (217 of 150 bytes, 214 of 152) are refused.
GridFileRead DecodeBetaRecordFile(QByteArrayView bytes);
