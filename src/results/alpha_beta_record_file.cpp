/*
 * Encodes and decodes the BETA-ALFA record file as its header lays it out. Grid rows 1 to 2n+1
 * each become one 152-byte DishRecord after a six-byte head, and the date's place follows from n
 * alone. Encoding fills a zeroed buffer in place, so bytes that no field writes stay zero.
 * Decoding checks the count word, the head and the whole length before it reads any record.
 */
#include "results/alpha_beta_record_file.h"

#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "results/record_files.h"

#include <algorithm>

namespace {

constexpr int kFirstRecord = 6;
constexpr int kDateLength = 16;
constexpr int kColumns = 21;
// Record 216's counting time would lie beyond the last offset the old program could reach.
constexpr int kMostDishes = 107;

// Row 1 begins at byte 6 and row 3 at 6 + 2·152 = 310.
int recordStart(int row) {
    return kFirstRecord + kDishRecordSize * (row - 1);
}

// Two records per dish plus 159 bytes. For 3 dishes the date sits at 1071 and the file ends at
// 1087.
int dateOffset(int dishes) {
    return 2 * kDishRecordSize * dishes + 159;
}

GridFileFault tooManyDishes(int dishes) {
    return {QStringLiteral("Počet misiek ") + QString::number(dishes) +
            QStringLiteral(" je väčší, ako súbor dovoľuje (najviac ") +
            QString::number(kMostDishes) + QStringLiteral(" v jednom prechode).")};
}

}  // namespace

std::variant<QByteArray, GridFileFault> EncodeAlphaBetaRecordFile(const DishGrid& grid,
                                                                  qint16 resumeDish,
                                                                  const QString& date) {
    // A grid of 8 rows gives 3 dishes, with rows 1 to 7 written. A grid of fewer than 4 rows gives
    // no dish.
    const int dishes = (grid.rows() - 2) / 2;
    if (dishes < 1) {
        return GridFileFault{QStringLiteral("Séria nemá žiadnu misku.")};
    }
    if (dishes > kMostDishes) {
        return tooManyDishes(dishes);
    }
    QByteArray bytes(dateOffset(dishes) + kDateLength, '\0');
    PutI16(bytes, 0, static_cast<qint16>(dishes));
    PutI16(bytes, 2, resumeDish);
    // The first record that fails to encode ends the whole encoding, and no partial buffer is
    // returned.
    for (int row = 1; row <= 2 * dishes + 1; ++row) {
        if (auto fault = EncodeRecord(bytes, recordStart(row), kDishRecordFields, grid, row)) {
            return GridFileFault{*fault};
        }
    }
    PutText(bytes, dateOffset(dishes), kDateLength, date);
    return bytes;
}

GridFileRead DecodeAlphaBetaRecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kMostSeriesDishes)) {
        return *std::move(refused);
    }
    if (bytes.size() < 4) {
        return ShortRecordHeader();
    }
    // The writer stores a series of no dishes as 0; read, it is one dish a pass.
    const int dishes = std::max<int>(GetI16(bytes, 0), 1);
    if (dishes > kMostDishes) {
        return tooManyDishes(dishes);
    }
    // This is checked before any record is read, so every offset used below lies inside the bytes.
    const int length = dateOffset(dishes) + kDateLength;
    if (bytes.size() < length) {
        return ShortRecordFile(bytes.size(), dishes, length);
    }
    // gridRows counts 2n + 2 rows, but only rows 1 to 2n + 1 get cells here.
    GridFileImage image;
    image.dishCount = static_cast<qint16>(dishes);
    image.gridRows = 2 * dishes + 2;
    image.cols = kColumns;
    image.resumeDish = ReadResumeDish(bytes);
    for (int row = 1; row <= 2 * dishes + 1; ++row) {
        QStringList cells(kColumns);
        cells[0] = AlphaBetaRowLabel(row, dishes);
        DecodeRecord(bytes, recordStart(row), kDishRecordFields, cells);
        image.rowCells.push_back(std::move(cells));
    }
    image.date = GetText(bytes, dateOffset(dishes), kDateLength);
    return image;
}
