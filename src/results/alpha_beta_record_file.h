#pragma once

#include "results/grid_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <variant>

class DishGrid;

// The BETA-ALFA record file (.ABM), the only file of Mereni8: n dishes per pass, every grid row
// 1..2n+1 (alpha rows, the empty separator, beta rows) as one 152-byte DishRecord.
//   0              I2   n, without a layout mark
//   2              I2   ResumeDish
//   4              2    not written (zero)
//   6 + 152(j−1)   152  grid row j
//   304n + 158     1    not written (zero)
//   304n + 159     C16  date of writing, "dd.mm.yyyy hh:nn"
// A file is 304n + 175 bytes long. Columns 0, 11 to 14 and 20 are not stored.

// n is the grid's own ((rows − 2) / 2), never DishCount, which may belong to another window.
// More than 107 dishes per pass do not fit the old 16-bit offsets and are refused.
std::variant<QByteArray, GridFileFault> EncodeAlphaBetaRecordFile(const DishGrid& grid,
                                                                  qint16 resumeDish,
                                                                  const QString& date);

// The grid of 2n + 2 rows (a count below 1 reads as 1; a ResumeDish above 500 as 1), column 0
// labelled "j alfa", empty, "j beta". A file shorter than its count says, or counting more than
// 107 dishes, is a fault: the grid is left as it was.
GridFileRead DecodeAlphaBetaRecordFile(QByteArrayView bytes);
