/*
 * Reads a dish row's cells for every evaluation: the three-character code, counting time and
 * repetitions as whole numbers, single-precision numbers written back with a normalised decimal
 * mark, and laboratory dates. The writers pass each cell's own sources back in, so an efficiency
 * linked to its standard keeps that link.
 */
#include "methods/evaluation/evaluation_readers.h"

#include "core/dish_grid.h"
#include "core/numbers.h"
#include "methods/evaluation/evaluation_arithmetic.h"

#include <QLocale>

namespace {

constexpr int kCodeLength = 3;

}  // namespace

// Row 0 is accepted here; only a row outside 0..rows()-1 throws.
void MakeCurrentRow(DishGrid& grid, int row) {
    if (row < 0 || row >= grid.rows()) {
        throw EvaluationError(QStringLiteral("Riadok ") + QString::number(row) +
                              QStringLiteral(" je mimo mriežky."));
    }
    grid.setRow(row);
}

QString ReadSampleCode(const DishGrid& grid, int row, int col) {
    // Upper-cased, cut, then padded: "vzorka" gives "VZO", "er" gives "ER ".
    return grid.cell(row, col).toUpper().left(kCodeLength).leftJustified(kCodeLength, u' ');
}

double ReadLeadingNumber(const DishGrid& grid, int row, int col) {
    return LeadingNumber(grid.cell(row, col));
}

qint32 ReadCountingTime(const DishGrid& grid, int row, int col) {
    return WholeNumber32(ReadLeadingNumber(grid, row, col));
}

qint16 ReadRepetitions(const DishGrid& grid, int row, int col) {
    return WholeNumber16(ReadLeadingNumber(grid, row, col));
}

qint16 ReadBracketedRepetitions(const DishGrid& grid, int row, int col) {
    const QString text = grid.cell(row, col);
    const qsizetype open = text.indexOf(u'[');
    if (open < 0) {
        return ReadRepetitions(grid, row, col);
    }
    const qsizetype close = text.indexOf(u']', open + 1);
    // No "]" gives length -1, so mid takes the rest of the text. For "3 [2]", open is 2 and close
    // is 4, so length is 1 and mid(3, 1) is "2".
    const qsizetype length = close < 0 ? -1 : close - open - 1;
    return WholeNumber16(LeadingNumber(text.mid(open + 1, length)));
}

namespace {

// The same value with its decimal mark normalised: the cell keeps its source (a standard's
// efficiency stays the standard's).
void writeNormalised(DishGrid& grid, int row, int col, const QString& text) {
    // Passing the cell's current sources keeps the links that a plain setCell would lose.
    grid.setCellFrom(row, col, text, grid.cellSources(row, col));
}

}  // namespace

float ReadNormalisedNumber(DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    // The text, as ParseSingle leaves it, is what gets written back.
    const float value = ParseSingle(text);
    writeNormalised(grid, row, col, text);
    return value;
}

float ReadShownNumber(DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    const float value = ParseSingle(text);
    // Each point becomes the display mark, so the cell matches the numbers the evaluation writes
    // into this column.
    writeNormalised(grid, row, col, text.replace(u'.', DisplayDecimalMark()));
    return value;
}

void NormaliseCell(DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    CommaToPoint(text);
    writeNormalised(grid, row, col, text);
}

float ReadVolume(DishGrid& grid, int row, int col) {
    const float volume = ReadNormalisedNumber(grid, row, col);
    // Only exactly 0 becomes 1; a negative volume passes through unchanged.
    return volume == 0 ? 1.0f : volume;
}

float ReadDecimalCommaNumber(const DishGrid& grid, int row, int col) {
    // A copy, so that ParseSingle never alters the cell's text.
    QString text = grid.cell(row, col);
    return ParseSingle(text);
}

bool HasCounts(const DishGrid& grid, int row, int col) {
    return !grid.cell(row, col).trimmed().isEmpty();
}

std::optional<QDateTime> ReadDateTime(const QString& text) {
    const QString simplified = text.simplified();
    if (simplified.isEmpty()) {
        return std::nullopt;
    }
    // Times are wall-clock readings of the laboratory: no time zone, no daylight saving jump.
    for (const QStringView format : {u"d.M.yyyy H:mm", u"d.M.yyyy H:mm:ss"}) {
        const QDateTime value = QDateTime::fromString(simplified, format.toString());
        if (value.isValid()) {
            // Rebuilt as UTC from the date and time alone, so no zone conversion or
            // daylight-saving shift moves the reading.
            return QDateTime(value.date(), value.time(), Qt::UTC);
        }
    }
    const QDate date = QDate::fromString(simplified, QStringLiteral("d.M.yyyy"));
    if (date.isValid()) {
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    // Tried last, after the fixed day.month.year forms have failed.
    const QDateTime value = QLocale::system().toDateTime(simplified, QLocale::ShortFormat);
    if (value.isValid()) {
        return QDateTime(value.date(), value.time(), Qt::UTC);
    }
    return std::nullopt;
}
