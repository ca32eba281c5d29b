#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The columns every method window's dish grid shares; the others are each window's own.
namespace DishColumn {
inline constexpr int Position = 0;  // the dish's place in the changer
inline constexpr int Code = 1;      // VZO, POZ, STB, ...
inline constexpr int SampleNumber = 2;
inline constexpr int Description = 3;
inline constexpr int Time = 4;         // counting time t [s] of one repetition
inline constexpr int Repetitions = 5;  // n
}  // namespace DishColumn

// The most those two cells hold: the dish-cell editor cuts a larger number to them.
inline constexpr int kLongestCountingTime = 99999;  // [s]
inline constexpr int kMostRepetitions = 5;

// The dish grid of a method window as a model free of widgets: text cells including the header
// row 0 and the label column 0, column widths in twips (0 = hidden but kept and saved),
// alignment, cell colours, the current cell and the other corner of the selection, and the clip
// text of the selection (cells separated by TAB, rows by CR). Runs, evaluations, tool bars and
// result files work on this alone; a table view shows it through DishGridModel.
class DishGrid {
public:
    enum class Alignment { General, Left, Center, Right };

    // What changed, for the view: a block of cells, the current cell, everything (the shape),
    // or the look of the columns and rows (widths, heights, alignment, font) with the same shape.
    struct Change {
        enum Kind { Cells, Current, Layout, Format } kind;
        int row0 = 0, col0 = 0, row1 = 0, col1 = 0;
    };
    std::function<void(const Change&)> onChange;

    DishGrid(int rows = 2, int cols = 2);
    // Copies cells, layout and current cell; keeps this grid's onChange and tells it of the reset.
    DishGrid(const DishGrid& other);
    DishGrid& operator=(const DishGrid& other);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Grows or shrinks, keeping the cells that remain; the current cell is clamped.
    void setRows(int rows);
    void setCols(int cols);

    // Current cell and the other corner of the selection (on either side of it).
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    // Setting Row or Col also collapses the selection onto the new current cell.
    void setRow(int row);
    void setCol(int col);
    void setRowSel(int row);
    void setColSel(int col);

    // Text of the current cell.
    QString text() const { return cell(row_, col_); }
    void setText(const QString& text) { setCell(row_, col_, text); }
    // Text by position; out of range reads empty and writes nothing. A write takes the cell's
    // source (below) away, also one that leaves the text as it was.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    // The rows whose value a cell repeats, where the writer that put it there says so (an
    // evaluation writing the efficiency a standard row gave into the samples' cells; after a
    // load, every standard that shows it, where a file cannot tell which gave it). It lasts
    // until anyone else writes the cell (setCell, setText, setClip, a file's load), so a value
    // typed over it, even the same text, is never taken for the copy. Ascending, each row once;
    // empty: no source.
    using SourceRows = std::vector<int>;
    SourceRows cellSources(int row, int col) const;
    void setCellFrom(int row, int col, const QString& text, SourceRows sourceRows);

    // The selection as text: cells of a row joined by TAB, rows by CR.
    QString clip() const;
    // Fills the selection's cells from such a text, starting at its top-left cell; text beyond
    // the selection or the grid is dropped.
    void setClip(const QString& text);

    int colWidth(int col) const;  // [twips]
    void setColWidth(int col, int twips);
    Alignment colAlignment(int col) const;
    void setColAlignment(int col, Alignment alignment);
    // A cell's own alignment where one is set, else its column's.
    Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Alignment alignment);

    static constexpr int kDefaultRowHeight = 255;  // [twips], a line of the 9.75 pt grid font
    int rowHeight(int row) const;                  // [twips]
    void setRowHeight(int row, int twips);
    // Left edge of a column and top edge of a row from the grid's top-left corner [twips];
    // hidden columns add nothing.
    int colPos(int col) const;
    int rowPos(int row) const;

    // A picture drawn in a cell beside its text (the header symbol of Mereni1's column 8).
    QImage cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QImage& picture);

    // Drawing off gathers the changes and tells them once when it is switched on again, as the
    // old grid's Redraw did.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // Set when the text of a data cell (row and column from 1) changes; cleared by whoever
    // stores the series in a file or reads one, and by the window's set-up.
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    // Whether any data cell holds text.
    bool hasData() const;

    // An invalid colour means the view's default.
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour);
    void setCellForeColor(int row, int col, const QColor& colour);
    // On the current cell, as the old grid's CellBackColor did.
    void setCellBackColor(const QColor& colour) { setCellBackColor(row_, col_, colour); }
    void setCellForeColor(const QColor& colour) { setCellForeColor(row_, col_, colour); }

    // The view follows these through the setters; a plain assignment shows at the next change.
    bool enabled = true;
    bool visible = true;
    void setEnabled(bool on) {
        enabled = on;
        notify({Change::Format});
    }
    void setVisible(bool on) {
        visible = on;
        notify({Change::Format});
    }
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9.75;  // [pt]

private:
    struct Cell {
        QString text;
        QColor back;
        QColor fore;
        std::optional<Alignment> alignment;
        QImage picture;
        SourceRows sources;
    };
    bool inRange(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }
    Cell& at(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
    const Cell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>(row * cols_ + col)];
    }
    void resize(int rows, int cols);
    void notify(const Change& change);

    int rows_ = 0;
    int cols_ = 0;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> widths_;
    std::vector<Alignment> alignments_;
    std::vector<int> heights_;
    bool modified_ = false;
    bool redraw_ = true;
    // What changed while drawing was off.
    struct Held {
        bool layout = false, format = false, current = false;
        std::optional<Change> cells;
    } held_;
};
