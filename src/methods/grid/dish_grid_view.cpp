#include "methods/grid/dish_grid_view.h"

#include "methods/grid/dish_grid_model.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

int TwipsToPixels(int twips, double dpi) {
    constexpr double kTwipsPerInch = 1440.0;
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

namespace {

// "Arial CE" was the Central European variant of Arial; the family here is plain Arial.
QString fontFamily(const QString& name) {
    QString family = name;
    if (family.endsWith(QLatin1String(" CE"))) {
        family.chop(3);
    }
    return family;
}

}  // namespace

QStringList HeadingLines(const QString& text, const QFont& font, QSize room) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(font);
    const int width = std::max(1, room.width());
    const int maxLines = std::max(1, room.height() / std::max(1, metrics.lineSpacing()));
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (static_cast<int>(lines.size()) == maxLines - 1) {
            // The last line there is room for takes the rest of the heading.
            QString rest = shown.mid(line.textStart()).trimmed();
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        QString part = shown.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        lines << part.trimmed();
    }
    layout.endLayout();
    return lines;
}

DishGridHeader::DishGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As the table's own header: a click selects the column, which the header then shows.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void DishGridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The style would draw the text as one line; paintSection draws the wrapped lines.
    option->text.clear();
}

QRect DishGridHeader::textRect(const QRect& section, int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = section;
    QRect room = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    // Only the frame lines above and below: two lines fit the shorter 500-twip rows as well.
    room.setTop(section.top() + 1);
    room.setBottom(section.bottom() - 1);
    if (!option.icon.isNull()) {
        // The style puts the picture at the left and the text after it.
        const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, &option, this);
        const QSize picture = option.icon.actualSize(QSize(extent, extent));
        room.setLeft(room.left() + picture.width() + 2);
    }
    return room;
}

QStringList DishGridHeader::sectionLines(int logicalIndex) const {
    const QString text = model() != nullptr
                             ? model()->headerData(logicalIndex, orientation()).toString()
                             : QString();
    const QRect section(0, 0, sectionSize(logicalIndex), height());
    return HeadingLines(text, font(), textRect(section, logicalIndex).size());
}

void DishGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!rect.isValid() || model() == nullptr) {
        return;
    }
    const QRect room = textRect(rect, logicalIndex);
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    const QStringList lines = HeadingLines(text, font(), room.size());
    const QVariant alignment =
        model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    const Qt::Alignment horizontal =
        (alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment()) &
        Qt::AlignHorizontal_Mask;
    QPen pen = painter->pen();
    const QVariant foreground =
        model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    // Greyed with the grid while a run holds it, as the style greys its own header text.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    pen.setColor(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                 : palette().color(group, QPalette::ButtonText));

    painter->save();
    painter->setFont(font());
    painter->setPen(pen);
    painter->setClipRect(rect);
    const int lineHeight = fontMetrics().lineSpacing();
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    int top = room.top() + (room.height() - blockHeight) / 2;
    for (const QString& line : lines) {
        const QRect lineRect(room.left(), top, room.width(), lineHeight);
        painter->drawText(lineRect, static_cast<int>(horizontal | Qt::AlignVCenter), line);
        top += lineHeight;
    }
    painter->restore();
}

DishGridView::DishGridView(DishGrid& grid, QWidget* parent)
    : QTableView(parent), model_(new DishGridModel(grid, this)) {
    setHorizontalHeader(new DishGridHeader(this));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Hidden while an evaluation or a file fills it, the grid keeps its place: the tool bar and
    // the window around it do not jump as its layout would close the gap.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // The old grid cut a long text at the cell edge; an ellipsis would hide short codes ("POZ").
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The corner cell shows the text of cell (0, 0), which the table's own corner leaves out.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_ != nullptr) {
        corner_->installEventFilter(this);
    }

    connect(model_, &DishGridModel::gridFormatChanged, this, &DishGridView::applyFormat);
    connect(model_, &DishGridModel::gridCurrentChanged, this, &DishGridView::showGridCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DishGridView::takeViewSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DishGridView::takeViewSelection);
    applyFormat();
    showGridCurrent();
}

DishGrid* DishGridView::grid() const {
    return model_->grid();
}

void DishGridView::detach() {
    model_->detach();
}

int DishGridView::px(int twips) const {
    return TwipsToPixels(twips, logicalDpiX());
}

void DishGridView::applyFormat() {
    const DishGrid* g = grid();
    if (g == nullptr) {
        return;
    }
    QFont font(fontFamily(g->fontName));
    font.setPointSizeF(g->fontSize);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    setEnabled(g->enabled);
    // Showing is the window's business; the grid only takes back what it hid.
    if (!g->visible && !hiddenByGrid_) {
        hide();
        hiddenByGrid_ = true;
    } else if (g->visible && hiddenByGrid_) {
        show();
        hiddenByGrid_ = false;
    }

    horizontalHeader()->setFixedHeight(px(g->rowHeight(0)));
    verticalHeader()->setFixedWidth(px(g->colWidth(0)));
    verticalHeader()->setDefaultSectionSize(px(DishGrid::kDefaultRowHeight));
    for (int r = 1; r < g->rows(); ++r) {
        if (g->rowHeight(r) != DishGrid::kDefaultRowHeight) {
            verticalHeader()->resizeSection(r - 1, px(g->rowHeight(r)));
        }
    }
    for (int c = 1; c < g->cols(); ++c) {
        const int width = g->colWidth(c);
        setColumnHidden(c - 1, width == 0);
        if (width > 0) {
            horizontalHeader()->resizeSection(c - 1, px(width));
        }
    }
    if (corner_ != nullptr) {
        corner_->update();
    }
}

void DishGridView::showGridCurrent() {
    const DishGrid* g = grid();
    if (g == nullptr || syncing_) {
        return;
    }
    syncing_ = true;
    const int rows = model_->rowCount(), cols = model_->columnCount();
    if (rows == 0 || cols == 0) {
        selectionModel()->clear();
    } else {
        // The fixed row and column have no cell of their own here; the nearest cell stands in.
        const auto cellOf = [&](int row, int col) {
            return model_->index(std::clamp(row - 1, 0, rows - 1),
                                 std::clamp(col - 1, 0, cols - 1));
        };
        const QModelIndex anchor = cellOf(g->row(), g->col());
        const QModelIndex end = cellOf(g->rowSel(), g->colSel());
        selectionModel()->setCurrentIndex(end, QItemSelectionModel::NoUpdate);
        const QModelIndex topLeft = model_->index(std::min(anchor.row(), end.row()),
                                                  std::min(anchor.column(), end.column()));
        const QModelIndex bottomRight = model_->index(std::max(anchor.row(), end.row()),
                                                      std::max(anchor.column(), end.column()));
        selectionModel()->select(QItemSelection(topLeft, bottomRight),
                                 QItemSelectionModel::ClearAndSelect);
        scrollTo(end);
    }
    syncing_ = false;
}

void DishGridView::takeViewSelection() {
    DishGrid* g = grid();
    const QModelIndex current = selectionModel()->currentIndex();
    if (g == nullptr || syncing_ || !current.isValid()) {
        return;
    }
    // The anchor is the corner of the selected block opposite the moving end.
    int anchorRow = current.row(), anchorCol = current.column();
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (range.contains(current)) {
            anchorRow = current.row() == range.top() ? range.bottom() : range.top();
            anchorCol = current.column() == range.left() ? range.right() : range.left();
            break;
        }
    }
    syncing_ = true;
    const bool drawing = g->redraw();
    g->setRedraw(false);
    g->setRow(anchorRow + 1);
    g->setCol(anchorCol + 1);
    g->setRowSel(current.row() + 1);
    g->setColSel(current.column() + 1);
    g->setRedraw(drawing);
    syncing_ = false;
}

void DishGridView::keyPressEvent(QKeyEvent* event) {
    if (keyHandler && keyHandler(*event)) {
        event->accept();
        return;
    }
    // The old grid had no "select all": Ctrl+A is the main menu's automat configuration, and
    // while that cannot act the key does nothing here.
    if (event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DishGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint && grid() != nullptr) {
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = grid()->cell(0, 0);
        option.textAlignment = Qt::AlignCenter;
        painter.setFont(horizontalHeader()->font());
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
