#include "results/alpha_beta_record_file.h"

#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "results/record_files.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kFirstRecord = 6;
constexpr int kDateLength = 16;
constexpr int kColumns = 21;
// Record 216's counting time would lie beyond the last offset the old program could reach.
constexpr int kMostDishes = 107;
constexpr qint16 kMostResumeDish = 500;

// Written in this order: columns 1, 3, 4 to 10, 15 to 19, 2.
constexpr std::array<RecordField, 15> kFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {104, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Digits},
    {108, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {110, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::General},
    {114, 4, FieldType::R4, 7, FromCell::ParsedSingle, ToCell::General},
    {118, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::General},
    {122, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::General},
    {126, 4, FieldType::R4, 10, FromCell::LeadingNumber, ToCell::Whole},
    {130, 4, FieldType::I4, 15, FromCell::WholeNumber, ToCell::Whole},
    {134, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Whole},
    {138, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Whole},
    {142, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Whole},
    {146, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Whole},
    {150, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::SampleNumber},
}};

int recordStart(int row) {
    return kFirstRecord + kDishRecordSize * (row - 1);
}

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
    for (int row = 1; row <= 2 * dishes + 1; ++row) {
        if (auto fault = EncodeRecord(bytes, recordStart(row), kFields, grid, row)) {
            return GridFileFault{*fault};
        }
    }
    PutText(bytes, dateOffset(dishes), kDateLength, date);
    return bytes;
}

GridFileRead DecodeAlphaBetaRecordFile(QByteArrayView bytes) {
    if (bytes.size() < 4) {
        return GridFileFault{QStringLiteral("Súbor je kratší ako jeho hlavička.")};
    }
    const int dishes = std::max<int>(GetI16(bytes, 0), 1);
    if (dishes > kMostDishes) {
        return tooManyDishes(dishes);
    }
    const int length = dateOffset(dishes) + kDateLength;
    if (bytes.size() < length) {
        return GridFileFault{QStringLiteral("Súbor je kratší (") + QString::number(bytes.size()) +
                             QStringLiteral(" B), ako vyžaduje ") + QString::number(dishes) +
                             QStringLiteral(" misiek (") + QString::number(length) +
                             QStringLiteral(" B).")};
    }
    GridFileImage image;
    image.dishCount = static_cast<qint16>(dishes);
    image.gridRows = 2 * dishes + 2;
    image.cols = kColumns;
    const qint16 resume = GetI16(bytes, 2);
    image.resumeDish = resume > kMostResumeDish ? qint16{1} : resume;
    for (int row = 1; row <= 2 * dishes + 1; ++row) {
        QStringList cells(kColumns);
        cells[0] = AlphaBetaRowLabel(row, dishes);
        DecodeRecord(bytes, recordStart(row), kFields, cells);
        image.rowCells.push_back(std::move(cells));
    }
    image.date = GetText(bytes, dateOffset(dishes), kDateLength);
    return image;
}
