/*
 * Keeps the cells of a grid in one flat vector in row-major order (index row * cols_ + col),
 * beside per-column widths and alignments and per-row heights. Every change goes through notify.
 * With drawing on, notify calls onChange at once; with drawing off, it gathers the change into
 * held_, which setRedraw(true) replays. Setters clamp or ignore positions outside the grid. A text
 * change in a data cell sets the modified flag, and each write replaces the cell's source rows.
 */
#include "core/dish_grid.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {
// Width given to each column that resize adds.
constexpr int kDefaultWidth = 960;  // [twips]
}

// Negative counts become 0. resize starts from the empty members, so every column gets
// kDefaultWidth and every row kDefaultRowHeight.
DishGrid::DishGrid(int rows, int cols) {
    resize(std::max(0, rows), std::max(0, cols));
}

// onChange, redraw_ and held_ are not copied, so the new grid starts with drawing on, nothing held
// and no listener.
DishGrid::DishGrid(const DishGrid& other)
    : enabled(other.enabled),
      visible(other.visible),
      fontName(other.fontName),
      fontSize(other.fontSize),
      rows_(other.rows_),
      cols_(other.cols_),
      row_(other.row_),
      col_(other.col_),
      rowSel_(other.rowSel_),
      colSel_(other.colSel_),
      cells_(other.cells_),
      widths_(other.widths_),
      alignments_(other.alignments_),
      heights_(other.heights_),
      modified_(other.modified_) {}

// This grid's onChange, redraw_ and held_ stay as they were. The Layout change is therefore held
// rather than told when drawing is off here.
DishGrid& DishGrid::operator=(const DishGrid& other) {
    if (this != &other) {
        enabled = other.enabled;
        visible = other.visible;
        fontName = other.fontName;
        fontSize = other.fontSize;
        rows_ = other.rows_;
        cols_ = other.cols_;
        row_ = other.row_;
        col_ = other.col_;
        rowSel_ = other.rowSel_;
        colSel_ = other.colSel_;
        cells_ = other.cells_;
        widths_ = other.widths_;
        alignments_ = other.alignments_;
        heights_ = other.heights_;
        modified_ = other.modified_;
        notify({Change::Layout});
    }
    return *this;
}

// The overlap is moved into a new vector before cols_ changes, because at() still indexes with the
// old width. For example, 3x4 to 2x5 keeps rows 0-1 and columns 0-3, and column 4 starts empty.
void DishGrid::resize(int rows, int cols) {
    std::vector<Cell> cells(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            cells[static_cast<std::size_t>(r * cols + c)] = std::move(at(r, c));
        }
    }
    cells_ = std::move(cells);
    // Existing widths, alignments and heights stay. New entries get the defaults, and shrinking
    // drops the tail.
    widths_.resize(static_cast<std::size_t>(cols), kDefaultWidth);
    alignments_.resize(static_cast<std::size_t>(cols), Alignment::General);
    heights_.resize(static_cast<std::size_t>(rows), kDefaultRowHeight);
    rows_ = rows;
    cols_ = cols;
    // With n = 0 the range is 0..0, so an empty grid keeps position 0 although no cell exists
    // there.
    const auto clampTo = [](int v, int n) { return std::clamp(v, 0, std::max(0, n - 1)); };
    row_ = clampTo(row_, rows_);
    rowSel_ = clampTo(rowSel_, rows_);
    col_ = clampTo(col_, cols_);
    colSel_ = clampTo(colSel_, cols_);
    notify({Change::Layout});
}

// An unchanged count skips resize and its Layout notification.
void DishGrid::setRows(int rows) {
    if (rows != rows_) {
        resize(std::max(0, rows), cols_);
    }
}

void DishGrid::setCols(int cols) {
    if (cols != cols_) {
        resize(rows_, std::max(0, cols));
    }
}

// The current cell and the selection corner both take the clamped value, so the selection becomes
// this one cell.
void DishGrid::setRow(int row) {
    row_ = rowSel_ = std::clamp(row, 0, std::max(0, rows_ - 1));
    notify({Change::Current});
}

void DishGrid::setCol(int col) {
    col_ = colSel_ = std::clamp(col, 0, std::max(0, cols_ - 1));
    notify({Change::Current});
}

void DishGrid::setRowSel(int row) {
    rowSel_ = std::clamp(row, 0, std::max(0, rows_ - 1));
    notify({Change::Current});
}

void DishGrid::setColSel(int col) {
    colSel_ = std::clamp(col, 0, std::max(0, cols_ - 1));
    notify({Change::Current});
}

QString DishGrid::cell(int row, int col) const {
    return inRange(row, col) ? at(row, col).text : QString();
}

// The empty source list means even a write of the same text removes the cell's sources.
void DishGrid::setCell(int row, int col, const QString& text) {
    setCellFrom(row, col, text, {});
}

DishGrid::SourceRows DishGrid::cellSources(int row, int col) const {
    return inRange(row, col) ? at(row, col).sources : SourceRows();
}

void DishGrid::setCellFrom(int row, int col, const QString& text, SourceRows sourceRows) {
    if (!inRange(row, col)) {
        return;
    }
    // Sorting and removing duplicates keep the rows ascending and each once, so {5,2,5} becomes
    // {2,5}. Sources are stored before the text check, so they change even when the text is the
    // same, and that case notifies nothing.
    std::sort(sourceRows.begin(), sourceRows.end());
    sourceRows.erase(std::unique(sourceRows.begin(), sourceRows.end()), sourceRows.end());
    at(row, col).sources = std::move(sourceRows);
    if (at(row, col).text == text) {
        return;
    }
    at(row, col).text = text;
    // Header row 0 and label column 0 never mark the grid modified.
    if (row > 0 && col > 0) {
        modified_ = true;
    }
    notify({Change::Cells, row, col, row, col});
}

// The corners are ordered because rowSel_ and colSel_ may lie on either side. For example, row_ 3
// and rowSel_ 1 give rows 1 to 3.
QString DishGrid::clip() const {
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    QStringList lines;
    for (int r = r0; r <= r1; ++r) {
        QStringList cells;
        for (int c = c0; c <= c1; ++c) {
            cells << cell(r, c);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

// Lines and cells beyond the selection are dropped. Selection cells that the text does not reach
// keep their text and sources. For example, a 2x2 selection with "a\tb\tc" fills the top row with
// a and b, drops c and leaves the second row alone.
void DishGrid::setClip(const QString& text) {
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (int i = 0; i < lines.size() && r0 + i <= r1; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && c0 + j <= c1; ++j) {
            if (!inRange(r0 + i, c0 + j)) {
                continue;
            }
            Cell& cell = at(r0 + i, c0 + j);
            // Every cell reached loses its sources, even when its text is unchanged.
            cell.sources.clear();
            if (cell.text != cells[j]) {
                cell.text = cells[j];
                modified_ = modified_ || (r0 + i > 0 && c0 + j > 0);
            }
        }
    }
    // The whole selection block is reported, whether or not any text changed.
    notify({Change::Cells, r0, c0, r1, c1});
}

int DishGrid::colWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

// A negative width becomes 0, which hides the column but keeps it.
void DishGrid::setColWidth(int col, int twips) {
    if (col >= 0 && col < cols_) {
        widths_[static_cast<std::size_t>(col)] = std::max(0, twips);
        notify({Change::Format});
    }
}

DishGrid::Alignment DishGrid::colAlignment(int col) const {
    return col >= 0 && col < cols_ ? alignments_[static_cast<std::size_t>(col)]
                                   : Alignment::General;
}

void DishGrid::setColAlignment(int col, Alignment alignment) {
    if (col >= 0 && col < cols_) {
        alignments_[static_cast<std::size_t>(col)] = alignment;
        notify({Change::Format});
    }
}

DishGrid::Alignment DishGrid::cellAlignment(int row, int col) const {
    if (!inRange(row, col)) {
        return Alignment::General;
    }
    // A cell with no alignment of its own follows its column's current alignment.
    return at(row, col).alignment.value_or(colAlignment(col));
}

void DishGrid::setCellAlignment(int row, int col, Alignment alignment) {
    if (inRange(row, col)) {
        at(row, col).alignment = alignment;
        notify({Change::Cells, row, col, row, col});
    }
}

int DishGrid::rowHeight(int row) const {
    return row >= 0 && row < rows_ ? heights_[static_cast<std::size_t>(row)] : 0;
}

void DishGrid::setRowHeight(int row, int twips) {
    if (row >= 0 && row < rows_) {
        heights_[static_cast<std::size_t>(row)] = std::max(0, twips);
        notify({Change::Format});
    }
}

// Sums the widths of the columns before col. Above cols_ it gives the full width. For example,
// widths 960, 0 and 500 give colPos(3) = 1460.
int DishGrid::colPos(int col) const {
    int pos = 0;
    for (int c = 0; c < std::min(col, cols_); ++c) {
        pos += colWidth(c);
    }
    return pos;
}

int DishGrid::rowPos(int row) const {
    int pos = 0;
    for (int r = 0; r < std::min(row, rows_); ++r) {
        pos += rowHeight(r);
    }
    return pos;
}

QImage DishGrid::cellPicture(int row, int col) const {
    return inRange(row, col) ? at(row, col).picture : QImage();
}

void DishGrid::setCellPicture(int row, int col, const QImage& picture) {
    if (inRange(row, col)) {
        at(row, col).picture = picture;
        notify({Change::Cells, row, col, row, col});
    }
}

// Only rows and columns from 1 count, so header text alone gives false.
bool DishGrid::hasData() const {
    for (int r = 1; r < rows_; ++r) {
        for (int c = 1; c < cols_; ++c) {
            if (!at(r, c).text.isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

void DishGrid::setRedraw(bool on) {
    if (on == redraw_) {
        return;
    }
    redraw_ = on;
    if (!on) {
        return;
    }
    // held_ is emptied before replaying, and redraw_ is already true, so each replayed change goes
    // straight to onChange. A held Layout covers everything else, so only it is told.
    const Held held = std::exchange(held_, Held{});
    if (held.layout) {
        notify({Change::Layout});
        return;
    }
    if (held.format) {
        notify({Change::Format});
    }
    if (held.cells) {
        notify(*held.cells);
    }
    if (held.current) {
        notify({Change::Current});
    }
}

QColor DishGrid::cellBackColor(int row, int col) const {
    return inRange(row, col) ? at(row, col).back : QColor();
}

QColor DishGrid::cellForeColor(int row, int col) const {
    return inRange(row, col) ? at(row, col).fore : QColor();
}

void DishGrid::setCellBackColor(int row, int col, const QColor& colour) {
    if (inRange(row, col)) {
        at(row, col).back = colour;
        notify({Change::Cells, row, col, row, col});
    }
}

void DishGrid::setCellForeColor(int row, int col, const QColor& colour) {
    if (inRange(row, col)) {
        at(row, col).fore = colour;
        notify({Change::Cells, row, col, row, col});
    }
}

// While drawing is off, successive cell blocks merge into one bounding block. For example, (2,3)
// then (5,1) becomes rows 2-5 and columns 1-3.
void DishGrid::notify(const Change& change) {
    if (redraw_) {
        if (onChange) {
            onChange(change);
        }
        return;
    }
    switch (change.kind) {
        case Change::Layout:
            held_.layout = true;
            break;
        case Change::Format:
            held_.format = true;
            break;
        case Change::Current:
            held_.current = true;
            break;
        case Change::Cells:
            if (!held_.cells) {
                held_.cells = change;
            } else {
                Change& c = *held_.cells;
                c.row0 = std::min(c.row0, change.row0);
                c.col0 = std::min(c.col0, change.col0);
                c.row1 = std::max(c.row1, change.row1);
                c.col1 = std::max(c.col1, change.col1);
            }
            break;
    }
}
