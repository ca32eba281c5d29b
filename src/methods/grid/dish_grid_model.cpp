/*
 * Adapts a DishGrid to Qt's table model. Grid cells are shifted by one so that the grid's row 0
 * and column 0 serve as the headers. The grid's change notices become model resets, header updates
 * and dataChanged ranges. The constructor installs the model as the grid's onChange handler, and
 * the destructor and detach remove it; after detach every query answers as an empty model. Every
 * role is read from the grid on each request, so the model caches nothing.
 */
#include "methods/grid/dish_grid_model.h"

#include "core/grid_text.h"

#include <QBrush>
#include <QPixmap>

#include <algorithm>

namespace {

// The old grid's general alignment: numbers to the right, other text to the left.
Qt::Alignment generalAlignment(const QString& text) {
    // A comma decimal separator counts as a point, so "1,5" and " 2.0 " align right, while "POZ"
    // or an empty text align left.
    bool number = false;
    QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// An explicit grid alignment always wins. General centres header cells and otherwise falls back to
// the number test.
Qt::Alignment toQt(DishGrid::Alignment alignment, const QString& text, bool header) {
    switch (alignment) {
        case DishGrid::Alignment::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case DishGrid::Alignment::Center:
            return Qt::AlignCenter;
        case DishGrid::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case DishGrid::Alignment::General:
            break;
    }
    return header ? Qt::Alignment(Qt::AlignCenter) : generalAlignment(text);
}

}  // namespace

DishGridModel::DishGridModel(DishGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid) {
    // The lambda captures this, so the destructor and detach both clear it to keep the grid from
    // calling into a destroyed model.
    grid_->onChange = [this](const DishGrid::Change& change) { onGridChange(change); };
}

DishGridModel::~DishGridModel() {
    if (grid_ != nullptr) {
        grid_->onChange = nullptr;
    }
}

void DishGridModel::detach() {
    if (grid_ == nullptr) {
        return;
    }
    // The reset brackets the pointer change so that views drop their indexes before rowCount and
    // columnCount start answering 0.
    beginResetModel();
    grid_->onChange = nullptr;
    grid_ = nullptr;
    endResetModel();
}

int DishGridModel::rowCount(const QModelIndex& parent) const {
    // The header row is not a model row: a grid of 5 rows gives 4 model rows, and a grid of 0 rows
    // gives 0 rather than -1.
    return parent.isValid() || grid_ == nullptr ? 0 : std::max(0, grid_->rows() - 1);
}

int DishGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || grid_ == nullptr ? 0 : std::max(0, grid_->cols() - 1);
}

QVariant DishGridModel::cellData(int row, int col, int role) const {
    if (grid_ == nullptr) {
        return {};
    }
    const bool header = row == 0 || col == 0;
    switch (role) {
        case Qt::DisplayRole:
            return WithLineFeeds(grid_->cell(row, col));
        case Qt::TextAlignmentRole:
            // Views and headers read the role as an int.
            return static_cast<int>(
                toQt(grid_->cellAlignment(row, col), grid_->cell(row, col), header).toInt());
        case Qt::BackgroundRole:
            if (const QColor c = grid_->cellBackColor(row, col); c.isValid()) {
                return QBrush(c);
            }
            return {};
        case Qt::ForegroundRole:
            if (const QColor c = grid_->cellForeColor(row, col); c.isValid()) {
                return QBrush(c);
            }
            return {};
        case Qt::DecorationRole:
            if (const QImage picture = grid_->cellPicture(row, col); !picture.isNull()) {
                return QPixmap::fromImage(picture);
            }
            return {};
        default:
            return {};
    }
}

QVariant DishGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // The +1 skips the header row and column, so model cell (0, 0) reads grid cell (1, 1).
    return cellData(index.row() + 1, index.column() + 1, role);
}

// Horizontal section 2 reads grid cell (0, 3), and vertical section 2 reads grid cell (3, 0).
QVariant DishGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Horizontal ? cellData(0, section + 1, role)
                                         : cellData(section + 1, 0, role);
}

Qt::ItemFlags DishGridModel::flags(const QModelIndex& index) const {
    // A disabled grid leaves every cell neither enabled nor selectable. No edit flag is given in
    // any case.
    if (!index.isValid() || grid_ == nullptr || !grid_->enabled) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DishGridModel::onGridChange(const DishGrid::Change& change) {
    switch (change.kind) {
        // A reshape invalidates all indexes, so the model resets. Both signals follow, as sizes
        // and the current cell may have changed with it.
        case DishGrid::Change::Layout:
            beginResetModel();
            endResetModel();
            Q_EMIT gridFormatChanged();
            Q_EMIT gridCurrentChanged();
            break;
        case DishGrid::Change::Format:
            // Formatting may touch any section or cell, so everything is refreshed. With an empty
            // grid the header ranges collapse to 0..0 and dataChanged is skipped.
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
            Q_EMIT headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
            if (rowCount() > 0 && columnCount() > 0) {
                Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            }
            Q_EMIT gridFormatChanged();
            break;
        case DishGrid::Change::Cells: {
            // Changed cells in grid row 0 or column 0 are headers, and their range is shifted to
            // sections: grid columns 0..3 give horizontal sections 0..2.
            if (change.row0 == 0) {
                Q_EMIT headerDataChanged(Qt::Horizontal, std::max(0, change.col0 - 1),
                                         std::max(0, change.col1 - 1));
            }
            if (change.col0 == 0) {
                Q_EMIT headerDataChanged(Qt::Vertical, std::max(0, change.row0 - 1),
                                         std::max(0, change.row1 - 1));
            }
            // Worked example on a 5x4 grid (4x3 model) with a change over rows 0..2 and columns
            // 2..4: r0=0, c0=1, r1=min(1,3)=1, c1=min(3,2)=2, which gives model (0,1)..(1,2). A
            // change lying only in row 0 gives r1=-1, so no dataChanged is sent.
            const int r0 = std::max(change.row0, 1) - 1, c0 = std::max(change.col0, 1) - 1;
            const int r1 = std::min(change.row1 - 1, rowCount() - 1);
            const int c1 = std::min(change.col1 - 1, columnCount() - 1);
            if (r0 <= r1 && c0 <= c1) {
                Q_EMIT dataChanged(index(r0, c0), index(r1, c1));
            }
            break;
        }
        case DishGrid::Change::Current:
            Q_EMIT gridCurrentChanged();
            break;
    }
}
