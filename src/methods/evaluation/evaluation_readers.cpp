#include "methods/evaluation/evaluation_readers.h"

#include "core/dish_grid.h"
#include "core/numbers.h"
#include "methods/evaluation/evaluation_arithmetic.h"

namespace {

constexpr int kCodeLength = 3;

}  // namespace

void MakeCurrentRow(DishGrid& grid, int row) {
    if (row < 0 || row >= grid.rows()) {
        throw EvaluationError(QStringLiteral("Riadok ") + QString::number(row) +
                              QStringLiteral(" je mimo mriežky."));
    }
    grid.setRow(row);
}

QString ReadSampleCode(const DishGrid& grid, int row, int col) {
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
    const qsizetype length = close < 0 ? -1 : close - open - 1;
    return WholeNumber16(LeadingNumber(text.mid(open + 1, length)));
}

float ReadNormalisedNumber(DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    const float value = ParseSingle(text);
    grid.setCell(row, col, text);
    return value;
}

void NormaliseCell(DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    CommaToPoint(text);
    grid.setCell(row, col, text);
}

float ReadVolume(DishGrid& grid, int row, int col) {
    const float volume = ReadNormalisedNumber(grid, row, col);
    return volume == 0 ? 1.0f : volume;
}

float ReadDecimalCommaNumber(const DishGrid& grid, int row, int col) {
    QString text = grid.cell(row, col);
    return ParseSingle(text);
}

bool HasCounts(const DishGrid& grid, int row, int col) {
    return !grid.cell(row, col).trimmed().isEmpty();
}
