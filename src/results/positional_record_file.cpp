/*
 * Reads the rows and date of a positional record file after checking the row count against the old
 * offset limit and against the file's length, and builds the faults these checks report.
 */
#include "results/positional_record_file.h"

GridFileFault ShortRecordFile(qsizetype size, qsizetype needed) {
    return {QStringLiteral("Súbor je kratší (") + QString::number(size) +
            QStringLiteral(" B), ako vyžaduje jeho hlavička (") + QString::number(needed) +
            QStringLiteral(" B).")};
}

GridFileFault BadRowCount(int rows) {
    // No writer put a count below 0 where the reader takes it as it stands.
    return {
        QStringLiteral("Neplatný počet riadkov v hlavičke súboru: ") + QString::number(rows) + u'.',
        {},
        true};
}

GridFileRead DecodePositionalRecords(QByteArrayView bytes, int rows,
                                     const PositionalLayout& layout) {
    if (rows < 0) {
        return BadRowCount(rows);
    }
    // The old program's offsets were 16-bit: the date, the last field, had to start by 32766.
    const int most = (kLastFieldOffset - layout.dateBase) / layout.recordSize;
    if (rows > most) {
        return BeyondLastOffset(rows, most);
    }
    const int dateOffset = layout.dateOffset(rows);
    // The file must reach the date's last byte, so every record before the date is present too and
    // DecodeRecord needs no check of its own.
    const qsizetype needed = dateOffset + kRecordDateLength;
    if (bytes.size() < needed) {
        return ShortRecordFile(bytes.size(), needed);
    }
    GridFileImage image;
    image.dishCount = static_cast<qint16>(rows);
    image.gridRows = rows + 1;
    image.cols = layout.cols;
    image.resumeDish = GetI16(bytes, 2);
    // Row 0 is not filled here; the dish rows are 1 to rows.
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
