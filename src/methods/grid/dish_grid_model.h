#pragma once

#include "core/dish_grid.h"

#include <QAbstractTableModel>

// Shows a DishGrid in a QTableView: grid row 0 is the horizontal header, grid column 0 the
// vertical header, so model cell (r, c) is grid cell (r + 1, c + 1). Read-only; the grid's
// own changes reach the view through its onChange, which the model takes over while attached.
class DishGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid must outlive the model or be detached first.
    explicit DishGridModel(DishGrid& grid, QObject* parent = nullptr);
    ~DishGridModel() override;

    DishGrid* grid() const { return grid_; }
    // Lets go of the grid: the model is empty from then on and the grid's onChange is cleared.
    void detach();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What a grid cell shows for a role: text (the old grid's CR line break as a line feed),
    // alignment, colours, picture. Row 0 and column 0 included.
    QVariant cellData(int row, int col, int role) const;

Q_SIGNALS:
    // The grid's current cell or selection moved.
    void gridCurrentChanged();
    // Widths, heights, alignment or font changed, or the grid was reshaped (after the reset).
    void gridFormatChanged();

private:
    void onGridChange(const DishGrid::Change& change);

    DishGrid* grid_;
};
