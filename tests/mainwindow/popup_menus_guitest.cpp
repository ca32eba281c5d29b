// The main window's hidden pop-ups: "Graf" over the plateau chart (print, LOG and LIN axis) and
// "Grid" over the Ra-226 grid (copy, paste, clear with the remembered block).
#include "core/program.h"
#include "detector/windows/napeti.h"
#include "mainwindow/mdi_automat.h"
#include "methods/grid/dish_grid_view.h"
#include "methods/grid/install_method_windows.h"
#include "methods/grid/method_form.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialog>
#include <QLogValueAxis>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// The constructor body runs after p and window are built, so InstallMethodWindows is called only
// once the main window exists. click triggers the window's own QAction by name, the same path a
// menu selection takes.
struct PopupRig {
    PopupRig() { InstallMethodWindows(); }
    void click(const char* item) { window.menuItem(QLatin1String(item))->trigger(); }
    napeti& chart() { return *qobject_cast<napeti*>(window.workingPointSubWindow()->widget()); }
    DishGrid& ra226() { return p->methodWindows.get(QStringLiteral("trasa01")).grid(); }

    // p is declared before window, so it is built before the window and destroyed after it.
    TestProgram p;
    MDIautomat window;
};

// This blocks until the program ends and returns only its standard output, decoded as UTF-8.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// (row, col) is the current cell and (rowSel, colSel) is the other corner of the selection. Either
// corner may be the larger one.
void select(DishGrid& grid, int row, int col, int rowSel, int colSel) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(rowSel);
    grid.setColSel(colSel);
}

}  // namespace

TEST(ChartPopup, LogThenLinLeavesALinearAxis) {
    PopupRig rig;
    PlateauView& view = rig.p->plateau.view;
    // Points 1 to 3 get 100, 200 and 300, so a linear axis fitted to them must reach at least 300.
    for (int i = 1; i <= 3; ++i) {
        view.point(i).series[0] = static_cast<float>(100 * i);
    }
    view.notify();

    rig.click("g1(2)");
    EXPECT_TRUE(view.logarithmic);
    const QAbstractAxis* shown = nullptr;
    // The loop keeps the last visible vertical axis, because the chart may hold both a log and a
    // linear axis with only one of them shown.
    for (QAbstractAxis* a : rig.chart().MSChart1->chart()->axes(Qt::Vertical)) {
        if (a->isVisible()) {
            shown = a;
        }
    }
    EXPECT_NE(qobject_cast<const QLogValueAxis*>(shown), nullptr);

    rig.click("g1(3)");
    EXPECT_FALSE(view.logarithmic);
    for (QAbstractAxis* a : rig.chart().MSChart1->chart()->axes(Qt::Vertical)) {
        if (a->isVisible()) {
            shown = a;
        }
    }
    ASSERT_NE(qobject_cast<const QValueAxis*>(shown), nullptr);
    EXPECT_GE(static_cast<const QValueAxis*>(shown)->max(), 300.0) << "scaled to the points";
}

TEST(ChartPopup, TiskGrafuPrintsTheChartAndItsCaptionOnALandscapePage) {
    PopupRig rig;
    QTemporaryDir dir;
    rig.p->plateau.view.setCaption(QStringLiteral("Nastavenie pracovného bodu [ kcl.plb ]"));
    // The chart window is put into its normal state before printing, and its size is saved below
    // to check that printing does not resize it.
    rig.p->plateau.view.requestWindow(PlateauView::WindowState::Normal);
    const QString pdf = dir.filePath(QStringLiteral("graf.pdf"));
    rig.window.printer().setOutputFormat(QPrinter::PdfFormat);
    rig.window.printer().setOutputFileName(pdf);
    // The status text is cleared so that the check after the click sees only what this print
    // wrote.
    rig.p->statusBar.setText(1, QString());
    const QSize chartSize = rig.chart().MSChart1->size();
    auto accept = [](QDialog& dialog) { dialog.accept(); };
    // The handler answers the modal print dialog by accepting it, so printing goes on to the PDF
    // file set above.
    rig.p.dialogs.answerModal(accept);

    rig.click("g1(1)");

    // pdfinfo reports the page as "Page size: W x H pts". A width larger than the height means the
    // page is landscape.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto page = size.match(run(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(page.hasMatch()) << "no PDF written";
    EXPECT_GT(page.captured(1).toDouble(), page.captured(2).toDouble()) << "landscape";
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Nastavenie pracovného bodu [ kcl.plb ]")));
    EXPECT_EQ(rig.p->statusBar.text(1), QString());
    EXPECT_EQ(rig.chart().MSChart1->size(), chartSize) << "the window keeps its chart's size";

    // A printer that cannot start after the dialog prints nothing and says so.
    rig.p.dialogs.answerModal([&rig](QDialog& dialog) {
        dialog.accept();
        // The output file is changed after the dialog is accepted, to a path that cannot be
        // created, so the printer fails to start.
        rig.window.printer().setOutputFileName(QStringLiteral("/proc/no-such-folder/graf.pdf"));
    });
    rig.click("g1(1)");
    EXPECT_EQ(rig.p->statusBar.text(1),
              QStringLiteral("Graf nie je možné vytlačiť, tlačiareň nie je pripravená."));

    // A cancelled dialog prints nothing and is no failure.
    rig.p->statusBar.setText(1, QString());
    rig.p.dialogs.answerModal([](QDialog& dialog) { dialog.reject(); });
    rig.click("g1(1)");
    EXPECT_EQ(rig.p->statusBar.text(1), QString());
}

TEST(Popups, ARightClickOpensTheMainWindowsMenuOverTheChartAndTheRa226Grid) {
    PopupRig rig;
    // The window is shown first, because a pop-up menu cannot become visible over a hidden window.
    rig.window.show();
    Q_EMIT rig.chart().MSChart1->customContextMenuRequested(QPoint(5, 5));
    QMenu* graf = rig.window.menuItem(QStringLiteral("g"))->menu();
    EXPECT_TRUE(graf->isVisible());
    graf->hide();

    // The Ra-226 window is the "trasa01" method window, reached here as a MethodForm to get its
    // grid view.
    auto& ra226 = dynamic_cast<MethodForm&>(rig.p->methodWindows.get(QStringLiteral("trasa01")));
    Q_EMIT ra226.gridView()->customContextMenuRequested(QPoint(5, 5));
    QMenu* grid = rig.window.menuItem(QStringLiteral("gr"))->menu();
    EXPECT_TRUE(grid->isVisible());
    grid->hide();
}

TEST(GridPopup, CopyPasteAndClearWorkOnTheRa226GridWithTheRememberedBlock) {
    PopupRig rig;
    DishGrid& grid = rig.ra226();
    // Each cell in rows 1-8 and columns 1-4 holds "row.col", so any cell that has moved shows
    // where it came from.
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 4; ++c) {
            grid.setCell(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
    // Three rows, two columns, dragged from the lower right.
    select(grid, 4, 3, 2, 2);
    // The block covers rows 2-4 and columns 2-3. On the clipboard, cells are split by a tab and
    // rows by \r, with no break after the last row. The remembered block keeps the corners as they
    // were dragged, with row 4 first and row 2 second.
    rig.click("gr1");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2.2\t2.3\r3.2\t3.3\r4.2\t4.3"));
    EXPECT_EQ(rig.p->clipBlock.ClipRow, 4);
    EXPECT_EQ(rig.p->clipBlock.ClipRowSel, 2);

    // On one cell the block lands with its top-left corner there.
    select(grid, 6, 1, 6, 1);
    // With the 3-by-2 block, a paste at (6,1) fills rows 6-8 and columns 1-2. Cell (8,3) keeps
    // "8.3", so nothing is written past the block's width.
    rig.click("gr2");
    const struct {
        int row, col;
        const char* text;
    } pasted[] = {{6, 1, "2.2"}, {6, 2, "2.3"}, {8, 1, "4.2"}, {8, 2, "4.3"}, {8, 3, "8.3"}};
    for (const auto& e : pasted) {
        EXPECT_EQ(grid.cell(e.row, e.col), QLatin1String(e.text)) << e.row << "," << e.col;
    }

    // A block of two columns over a selection of several cells changes nothing.
    select(grid, 1, 1, 2, 1);
    // The selection is one column wide and the block is two, so the paste is refused and both
    // cells keep their text.
    rig.click("gr2");
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("1.1"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("2.1"));

    // Clear on one cell empties a block of the remembered size.
    select(grid, 1, 3, 1, 3);
    // The block remembered from the copy is 3 rows by 2 columns, so clearing at (1,3) empties rows
    // 1-3 in columns 3-4. Row 4 and column 2 are left as they were.
    rig.click("gr3");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid.cell(r, 3) + grid.cell(r, 4), QString()) << r;
    }
    EXPECT_EQ(grid.cell(4, 3), QStringLiteral("4.3"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("1.2"));
}

TEST(GridPopup, APasteRecoloursTheRa226RowsByTheirCodes) {
    PopupRig rig;
    // With MethodId 2, the paste recolours each row by the code in its first column.
    rig.p->config.MethodId = 2;
    DishGrid& grid = rig.ra226();
    grid.setCell(1, 1, QStringLiteral("VZO"));
    select(grid, 1, 1, 1, 1);
    rig.click("gr1");
    select(grid, 2, 1, 2, 1);
    rig.click("gr2");
    // Copying "VZO" from (1,1) and pasting it at (2,1) turns row 2 into a VZO row. Its column 6
    // goes pink while column 2 stays white.
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("VZO"));
    EXPECT_EQ(grid.cellBackColor(2, 6), QColor(255, 200, 255)) << "a VZO row";
    EXPECT_EQ(grid.cellBackColor(2, 2), QColor(255, 255, 255));
    EXPECT_EQ(grid.col(), 1) << "the colouring leaves the current cell in column 1";
}

// Text from other programs carries line breaks of every kind; none may reach a cell, where it
// would break the row in the result file.
TEST(GridPopup, APasteNeverLeavesATabOrALineBreakInACell) {
    // The list holds CR LF, LF, CR, VT, FF, NEL, LS and PS.
    const QString breaks[] = {
        QStringLiteral("\r\n"), QStringLiteral("\n"),   QStringLiteral("\r"),
        QStringLiteral("\v"),   QStringLiteral("\f"),   QString(QChar(0x0085)),
        QString(QChar(0x2028)), QString(QChar(0x2029)),
    };
    const QRegularExpression forbidden(
        QStringLiteral("[\\t\\r\\n\\v\\f\\x{0085}\\x{2028}\\x{2029}]"));
    for (const QString& lineBreak : breaks) {
        // The name uses the last character of the break as four hex digits; for example, "\r\n"
        // gives U+000a.
        const QString name =
            QStringLiteral("U+%1").arg(lineBreak.back().unicode(), 4, 16, QLatin1Char('0'));
        // Each break gets a fresh rig, so no pasted text or remembered block is left over from the
        // previous break.
        PopupRig rig;
        DishGrid& grid = rig.ra226();
        const QString text =
            QStringLiteral("a\tb") + lineBreak + QStringLiteral("c\td") + lineBreak;

        // Before any copy the block is one cell; then a one-column block filled down three rows.
        QApplication::clipboard()->setText(text);
        select(grid, 1, 2, 1, 2);
        rig.click("gr2");
        EXPECT_EQ(grid.cell(1, 2), QStringLiteral("a")) << name.toStdString();
        rig.p->clipBlock = {1, 1, 1, 1};
        select(grid, 3, 2, 5, 2);
        rig.click("gr2");
        // The whole clipboard lands in each cell of the selection. Each tab and each line break,
        // with CR LF counting as one, becomes a single space, which gives "a b c d ".
        EXPECT_EQ(grid.cell(4, 2), QStringLiteral("a b c d ")) << name.toStdString();
        // A two-by-two block on one cell.
        rig.p->clipBlock = {1, 2, 1, 2};
        select(grid, 7, 1, 7, 1);
        rig.click("gr2");
        // The 2-by-2 block pasted at (7,1) puts its bottom-right cell "d" at (8,2).
        EXPECT_EQ(grid.cell(8, 2), QStringLiteral("d")) << name.toStdString();

        // The scan covers every cell from row 1 and column 1 up to one less than rows() and
        // cols(), checking both the cells that were pasted into and the cells that should have
        // been left alone.
        for (int r = 1; r < grid.rows(); ++r) {
            for (int c = 1; c < grid.cols(); ++c) {
                EXPECT_FALSE(grid.cell(r, c).contains(forbidden))
                    << name.toStdString() << " in " << r << "," << c;
            }
        }
    }
}
