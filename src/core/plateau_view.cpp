/*
 * Builds the model with 101 grid rows, row 0 holding the headers, plus 100 chart points, and
 * bounds grid access: reads outside give an empty text, writes past the last row land on it.
 */
#include "core/plateau_view.h"

#include <algorithm>

namespace {
constexpr std::array<const char16_t*, PlateauView::kColumns> kHeaders = {
    u"č.", u"U[V]-Hl", u"N[imp]", u"U[V]-Ve", u"N[imp]", u"ACO"};
}

PlateauView::PlateauView() {
    setRowCount(101);
    setPointCount(100);
    for (int c = 0; c < kColumns; ++c) {
        cells_[0][c] = QString::fromUtf16(kHeaders[c]);
    }
    axisTitle = QStringLiteral("N[imp]");
}

void PlateauView::setRowCount(int rows) {
    // At least one row remains, so row 0 exists and setCell's clamp to rowCount()-1 stays in
    // range.
    cells_.resize(std::max(rows, 1));
}

QString PlateauView::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) {
        return {};
    }
    return cells_[row][column];
}

void PlateauView::setCell(int row, int column, const QString& text) {
    if (row < 0 || column < 0 || column >= kColumns) {
        return;
    }
    cells_[std::min(row, rowCount() - 1)][column] = text;
}

void PlateauView::setPointCount(int points) {
    points_.resize(std::max(points, 0));
}
