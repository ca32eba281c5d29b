/*
 * Turns a result grid into boxes and text positions in twips, then paints them page by page.
 * LayOutGridPrint does all the placing: it scales each cell by 0.82 and moves rows past the first
 * page up to the places of the rows near its top. PrintGrid converts each position to device units
 * and adds pages as the cells' page numbers rise. PrintGridJob opens the painter, writes the
 * caption and closes the job.
 */
#include "results/print_grid.h"

#include "core/dish_grid.h"
#include "core/grid_text.h"

#include <QColor>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTopTwips = 500.0;  // room for the caption line above the table
constexpr double kTextInset = 50.0;
constexpr double kHeadingTextTop = 180.0;  // row 0 is taller: its text sits lower
constexpr double kCaptionAt = 100.0;
constexpr int kCaptionPoints = 10;
// The outline colour the old printout used: red 8, green 0, blue 0.
const QColor kBoxColour(8, 0, 0);

// The page a row prints on and the row whose place it takes there.
struct RowPlace {
    int page;
    int placeRow;
};

// Row 36 goes to page 1 at row 4's place (36 − 32), row 68 to page 2 again at place 4, and row 67
// stays on page 1 at place 35.
RowPlace placeOf(int row) {
    if (row < kRowsOnFirstPage) {
        return {0, row};
    }
    const int page = 1 + (row - kRowsOnFirstPage) / kRowsPerFurtherPage;
    return {page, row - page * kRowsPerFurtherPage};
}

class TwipsToDevice {
public:
    // Device units per twip come from the device's logical DPI: at 300 dpi one twip is 300 / 1440,
    // about 0.21 units.
    explicit TwipsToDevice(const QPaintDevice& device)
        : x_(device.logicalDpiX() / kTwipsPerInch), y_(device.logicalDpiY() / kTwipsPerInch) {}
    QPointF operator()(QPointF twips) const { return {twips.x() * x_, twips.y() * y_}; }
    QRectF operator()(const QRectF& twips) const {
        return {(*this)(twips.topLeft()), QSizeF(twips.width() * x_, twips.height() * y_)};
    }

private:
    double x_;
    double y_;
};

// Arial, as the workstations' printers had it by default; fontconfig gives a metric twin where
// it is missing. The boxes are sized for its narrow figures.
QFont printFont(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

void drawText(QPainter& painter, QPointF topLeft, const QString& text) {
    // A zero-size rectangle with TextDontClip lets the text run right and down from its corner
    // without being cut.
    painter.drawText(QRectF(topLeft, QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text);
}

}  // namespace

QString PrintedHeading(int col, const QString& heading) {
    static constexpr const char16_t* kFirstColumns[] = {u"č.", u"Kód", u"č.v."};
    if (col >= 0 && col < 3) {
        return QString::fromUtf16(kFirstColumns[col]);
    }
    if (heading == u"Účinnosť [1/(s.Bq)]" || heading == u"Účinnost [%]") {
        return QStringLiteral("u [1/(s.Bq)]");
    }
    if (heading == u"NMP\rKSN") {
        return QStringLiteral("NMP / KSN");
    }
    return heading;
}

std::vector<PrintedCell> LayOutGridPrint(const DishGrid& grid) {
    std::vector<PrintedCell> cells;
    cells.reserve(static_cast<std::size_t>(grid.rows() * grid.cols()));
    const double f = kGridPrintScale;
    for (int row = 0; row < grid.rows(); ++row) {
        const RowPlace place = placeOf(row);
        // The top comes from the place row's position and the height from the row itself, so a
        // moved row keeps its own height.
        const double y = f * (grid.rowPos(place.placeRow) + kTopTwips);
        const double height = f * grid.rowHeight(row);
        for (int col = 0; col < grid.cols(); ++col) {
            PrintedCell cell;
            cell.page = place.page;
            cell.row = row;
            cell.col = col;
            cell.box = QRectF(f * grid.colPos(col), y, f * grid.colWidth(col), height);
            if (cell.box.width() > 0) {
                const QString text = grid.cell(row, col);
                cell.text = WithLineFeeds(row == 0 ? PrintedHeading(col, text) : text);
            }
            cell.textAt =
                cell.box.topLeft() + QPointF(kTextInset, row == 0 ? kHeadingTextTop : kTextInset);
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

bool PrintGrid(const DishGrid& grid, QPainter& painter, QPagedPaintDevice& pages) {
    const TwipsToDevice toDevice(pages);
    painter.setFont(printFont(kGridPrintScale * grid.fontSize));
    // A pen width of 0 makes a cosmetic pen, one device pixel wide at any scale.
    painter.setPen(QPen(kBoxColour, 0));
    painter.setBrush(Qt::NoBrush);

    int page = 0;
    for (const PrintedCell& cell : LayOutGridPrint(grid)) {
        // Pages are added one by one until the cell's page is reached; cells come in row order, so
        // their page numbers never fall.
        for (; page < cell.page; ++page) {
            if (!pages.newPage()) {
                return false;
            }
        }
        painter.drawRect(toDevice(cell.box));
        if (!cell.text.isEmpty()) {
            drawText(painter, toDevice(cell.textAt), cell.text);
        }
    }
    return true;
}

bool PrintGridJob(const QString& caption, const DishGrid& grid, QPagedPaintDevice& pages) {
    // The orientation is set before begin so that the first page is already landscape.
    pages.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&pages)) {
        return false;
    }
    painter.setFont(printFont(kCaptionPoints));
    painter.setPen(Qt::black);
    drawText(painter, TwipsToDevice(pages)(QPointF(kCaptionAt, kCaptionAt)), caption);
    const bool drawn = PrintGrid(grid, painter, pages);
    // end runs even when drawing failed, so the job is closed either way; both must succeed for
    // true.
    return painter.end() && drawn;
}
