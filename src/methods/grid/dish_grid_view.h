#pragma once

#include "core/dish_grid.h"

#include <QHeaderView>
#include <QTableView>

#include <functional>

class DishGridModel;
class QKeyEvent;

// Twips to device-independent pixels: 15 twips per pixel at 96 dpi.
int TwipsToPixels(int twips, double dpi = 96.0);

// The lines a column heading shows in a box of `room`: broken at blanks (within a word only when
// the word alone is too wide) and at the heading's own line breaks, as many lines as the height
// holds, at least one. What still does not fit ends the last line with an ellipsis, so the
// heading's start always shows.
QStringList HeadingLines(const QString& text, const QFont& font, QSize room);

// The column headings of a dish grid, wrapped into the tall header row by HeadingLines instead
// of being cut on both sides as one centred line.
class DishGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DishGridHeader(QWidget* parent = nullptr);

    // The lines the section shows at its present size.
    QStringList sectionLines(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Where the heading's text goes: the section less its frame, the side margins and the picture.
    QRect textRect(const QRect& section, int logicalIndex) const;
};

// A table view of a DishGrid: row 0 as the column headers, column 0 as the row headers, the
// grid's widths (0 hides a column), heights, font, alignment and colours. The current cell and
// the selection follow the grid both ways: what the operator clicks becomes the grid's Row/Col
// (the anchor) and RowSel/ColSel (the moving end), and what the program sets is shown.
class DishGridView : public QTableView {
    Q_OBJECT
public:
    explicit DishGridView(DishGrid& grid, QWidget* parent = nullptr);

    DishGrid* grid() const;
    DishGridModel* gridModel() const { return model_; }
    // Lets go of the grid before it goes away; the view is empty from then on.
    void detach();

    // Offered every key press first; returning true consumes the key (the grid key commands).
    std::function<bool(QKeyEvent& event)> keyHandler;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFormat();
    void showGridCurrent();
    void takeViewSelection();
    int px(int twips) const;

    DishGridModel* model_;
    QWidget* corner_ = nullptr;
    bool syncing_ = false;
    bool hiddenByGrid_ = false;
};
