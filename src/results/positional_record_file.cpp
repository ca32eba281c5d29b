#include "results/positional_record_file.h"

const std::array<RecordField, 15> kDishRecordFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {104, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Digits},
    {108, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {110, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::General},
    {114, 4, FieldType::R4, 7, FromCell::ParsedSingle, ToCell::General},
    {118, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::General},
    {122, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::General},
    {126, 4, FieldType::R4, 10, FromCell::ParsedSingle, ToCell::General},
    {130, 4, FieldType::I4, 15, FromCell::WholeNumber, ToCell::Whole},
    {134, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Whole},
    {138, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Whole},
    {142, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Whole},
    {146, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Whole},
    {150, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::SampleNumber},
}};

GridFileFault ShortRecordFile(qsizetype size, qsizetype needed) {
    return {QStringLiteral("Súbor je kratší (") + QString::number(size) +
            QStringLiteral(" B), ako vyžaduje jeho hlavička (") + QString::number(needed) +
            QStringLiteral(" B).")};
}

GridFileFault BadRowCount(int rows) {
    return {QStringLiteral("Neplatný počet riadkov v hlavičke súboru: ") + QString::number(rows) +
            u'.'};
}

GridFileFault TooManyRows(int rows, int most) {
    return {QStringLiteral("Počet riadkov ") + QString::number(rows) +
            QStringLiteral(" je väčší, ako súbor dovoľuje (najviac ") + QString::number(most) +
            QStringLiteral(").")};
}

GridFileRead DecodePositionalRecords(QByteArrayView bytes, int rows,
                                     const PositionalLayout& layout) {
    if (rows < 0) {
        return BadRowCount(rows);
    }
    // The old program's offsets were 16-bit: the date, the last field, had to start by 32766.
    const int most = (kLastFieldOffset - layout.dateBase) / layout.recordSize;
    if (rows > most) {
        return TooManyRows(rows, most);
    }
    const int dateOffset = layout.dateOffset(rows);
    const qsizetype needed = dateOffset + kRecordDateLength;
    if (bytes.size() < needed) {
        return ShortRecordFile(bytes.size(), needed);
    }
    GridFileImage image;
    image.dishCount = static_cast<qint16>(rows);
    image.gridRows = rows + 1;
    image.cols = layout.cols;
    image.resumeDish = GetI16(bytes, 2);
    for (int row = 1; row <= rows; ++row) {
        QStringList cells(layout.cols);
        cells[0] = QString::number(row);
        DecodeRecord(bytes, layout.firstRecord + layout.recordSize * (row - 1), layout.fields,
                     cells);
        image.rowCells.push_back(std::move(cells));
    }
    image.date = GetText(bytes, dateOffset, kRecordDateLength);
    return image;
}
