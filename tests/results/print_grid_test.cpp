// The result grid printout: the layout's pages and places worked by hand, and whole printouts
// through the print key read back from the PDF with pdftotext and pdfinfo.
#include "results/print_grid.h"

#include "core/dish_grid.h"
#include "methods/grid/install_method_windows.h"
#include "methods/toolbar/file_keys.h"
#include "test_program.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Starts the tool and blocks until it exits, then hands back only its standard output decoded as
// UTF-8; a tool that is missing or fails yields an empty or partial string, which callers treat as
// "not found".
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The top of a word on a page of the PDF [pt], from pdftotext's word boxes; -1 when absent.
double wordTop(const QString& pdf, int page, const QString& word) {
    // With -bbox, pdftotext prints each word as an element carrying its yMin/yMax box, and "-"
    // sends that to stdout; -f and -l confine it to the one page.
    const QString html =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Matches the first element whose text is exactly the word, escaped so characters such as dots
    // match literally, and captures its yMin.
    const QRegularExpression box(
        QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>%1<").arg(QRegularExpression::escape(word)));
    const auto match = box.match(html);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

QString pageText(const QString& pdf, int page) {
    // With -layout the columns keep their horizontal places, so cell texts of one row stay on one
    // line of the returned text.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

}  // namespace

TEST(GridPrint, HeadingsPrintShortened) {
    struct Case {
        int col;
        QString heading;
        QString printed;
    };
    // Columns 0 and 2 are always shortened, while columns 8 and 13 are rewritten only for some
    // spellings; the near-misses here must come back unchanged.
    const Case cases[] = {
        {0, QStringLiteral("Poz."), QStringLiteral("č.")},
        {1, QStringLiteral("Kód vzorky"), QStringLiteral("Kód")},
        {2, QStringLiteral("Číslo vzorky"), QStringLiteral("č.v.")},
        {8, QStringLiteral("Účinnosť [1/(s.Bq)]"), QStringLiteral("u [1/(s.Bq)]")},
        {8, QStringLiteral("Účinnost [%]"), QStringLiteral("u [1/(s.Bq)]")},
        {8, QStringLiteral("Účinnost[%]"), QStringLiteral("Účinnost[%]")},
        {8, QStringLiteral("Účinnost [1/(s.Bq)]"), QStringLiteral("Účinnost [1/(s.Bq)]")},
        {13, QStringLiteral("NMP\rKSN"), QStringLiteral("NMP / KSN")},
        {13, QStringLiteral("A\r[Bq/l]"), QStringLiteral("A\r[Bq/l]")},
    };
    // The original heading goes into the failure message, so a failing case can be told apart from
    // others in the same column.
    for (const Case& c : cases) {
        EXPECT_EQ(PrintedHeading(c.col, c.heading), c.printed) << c.heading.toStdString();
    }
}

// Three columns, the middle one hidden; heading row 500 twips, dish rows 255.
TEST(GridPrint, RowsPastTheFirstPageStartAtRowFoursPlaceEvery32Rows) {
    DishGrid grid(100, 3);
    grid.setColWidth(0, 1000);
    grid.setColWidth(1, 0);
    grid.setColWidth(2, 2000);
    grid.setRowHeight(0, 500);
    grid.setCell(1, 1, QStringLiteral("hidden"));
    grid.setCell(4, 2, QStringLiteral("x"));

    const std::vector<PrintedCell> cells = LayOutGridPrint(grid);
    // One cell per row and column, hidden ones included: 100 × 3 = 300, stored row by row, so the
    // helper below indexes them as row × 3 + col.
    ASSERT_EQ(cells.size(), 300u);
    auto at = [&](int row, int col) { return cells[static_cast<std::size_t>(row * 3 + col)]; };

    // Row 4: 0.82 × (500 + 3 × 255 + 500) = 1447.3; column 2 from 0.82 × 1000.
    const double row4Top = 1447.3;
    struct Case {
        int row;
        int page;
        double top;
    };
    // Pages hold 32 dish rows after the first four. Row 35 is the last on page 0, at 0.82 × (500 +
    // 34 × 255 + 500) = 7929.4. Rows 36 and 68 then restart at row 4's place.
    const Case cases[] = {
        {0, 0, 410.0},    // 0.82 × 500
        {4, 0, row4Top},  //
        {35, 0, 0.82 * (500 + 34 * 255 + 500)},
        {36, 1, row4Top},  // the second page starts at row 4's place
        {67, 1, 0.82 * (500 + 34 * 255 + 500)},
        {68, 2, row4Top},  // and so does every further one
        {99, 2, 0.82 * (500 + 34 * 255 + 500)},
    };
    for (const Case& c : cases) {
        // Only column 2 is checked, because column 1 has width 0. So column 2's left edge is 0.82
        // × 1000 = 820.
        const PrintedCell cell = at(c.row, 2);
        EXPECT_EQ(cell.page, c.page) << "row " << c.row;
        EXPECT_NEAR(cell.box.top(), c.top, 0.01) << "row " << c.row;
        EXPECT_NEAR(cell.box.left(), 820.0, 0.01) << "row " << c.row;
        // The heading row keeps its own height, 0.82 × 500 = 410. Dish rows are 0.82 × 255 =
        // 209.1.
        EXPECT_NEAR(cell.box.height(), c.row == 0 ? 410.0 : 209.1, 0.01) << "row " << c.row;
    }
    EXPECT_EQ(at(1, 1).box.width(), 0.0) << "a hidden column keeps its box";
    EXPECT_EQ(at(1, 1).text, QString()) << "and prints no text";
    // Text is inset 50 from the cell's corner: 820 + 50 = 870 across and row4Top + 50 down.
    EXPECT_NEAR(at(4, 2).textAt.x(), 870.0, 0.01);
    EXPECT_NEAR(at(4, 2).textAt.y(), row4Top + 50, 0.01);
    EXPECT_NEAR(at(0, 2).textAt.y(), 410.0 + 180, 0.01) << "headings sit lower";
}

class PrintKey : public ::testing::Test {
protected:
    // Every print goes through the lambda below. It records the job's document name and offered
    // folder, then draws into one PDF in the temporary folder. A drawer that returns false makes
    // the print count as Failed.
    PrintKey() {
        InstallWidgetFreeMethodWindows();
        pdf = dir.filePath(QStringLiteral("tisk.pdf"));
        t->requests.PrintPages = [this](const PrintJob& job,
                                        const WindowRequests::PageDrawer& draw) {
            documents.push_back(job.document);
            folders.push_back(job.pdfFolder);
            QPdfWriter writer(pdf);
            return draw(writer) ? PrintOutcome::Printed : PrintOutcome::Failed;
        };
    }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    int pages() const {
        // Parses pdfinfo's page count. It returns 0 when the file is missing or unreadable, so a
        // print that wrote nothing fails the count check.
        const QRegularExpression count(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto match = count.match(run(QStringLiteral("pdfinfo"), {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        // Keeps only the message texts, in the order shown, so tests can compare the whole list
        // against the notices they expect.
        for (const auto& call : t.dialogs.messages()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    TestProgram t;
    QTemporaryDir dir;
    QString pdf;
    std::vector<QString> documents;
    std::vector<QString> folders;
};

TEST_F(PrintKey, BetaSeriesPrintsCaptionHeadingsAndRowsOnLandscapePages) {
    struct Case {
        int rows;
        int pages;
        int lastPageFirstRow;  // the row that takes row 4's place on the last page
    };
    // Each case names the first row on the last page: 36 for 40 rows and 68 for 100 rows, which is
    // 32 rows per page after the first.
    const Case cases[] = {{17, 1, 4}, {40, 2, 36}, {100, 3, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The same window is reused for every case, so each case resizes its grid and refills it
        // before printing.
        MethodWindow& beta = window("Mereni4");
        beta.setCaption(QStringLiteral("Metóda BETA - STN 75 7612 /data/BETA/SERIA.BET"));
        DishGrid& grid = beta.grid();
        grid.setRows(c.rows);
        // Row 0 is the heading row. Dish rows get labels padded to two digits in column 3, from
        // D01 up to D99 for 100 rows.
        for (int row = 1; row < c.rows; ++row) {
            grid.setCell(row, 3, QStringLiteral("D%1").arg(row, 2, 10, QLatin1Char('0')));
        }
        // Earlier cases' notices are cleared, so exactly one notice is expected from this print.
        t.dialogs.calls.clear();

        beta.clickToolKey(QStringLiteral("tisk"));

        ASSERT_EQ(pages(), c.pages);
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto page = size.match(info);
        ASSERT_TRUE(page.hasMatch());
        EXPECT_GT(page.captured(1).toDouble(), page.captured(2).toDouble()) << "landscape";

        const QString first = pageText(pdf, 1);
        for (const char* text : {"Metóda BETA - STN 75 7612 /data/BETA/SERIA.BET", "č.", "Kód",
                                 "č.v.", "u [1/(s.Bq)]", "D01", "D04"}) {
            EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
        }
        EXPECT_FALSE(first.contains(QStringLiteral("Číslo vzorky")));
        // For 17 rows the last dish row is 16, so D16 must appear. Otherwise row 35 ends the first
        // page and D36 must not be on it.
        const QString lastRowOnFirst = QStringLiteral("D%1").arg(std::min(35, c.rows - 1));
        EXPECT_TRUE(first.contains(lastRowOnFirst));
        EXPECT_FALSE(first.contains(QStringLiteral("D36")));

        const QString label = QStringLiteral("D%1").arg(c.lastPageFirstRow, 2, 10, QChar(u'0'));
        EXPECT_TRUE(pageText(pdf, c.pages).contains(label)) << label.toStdString();
        // Row 4's printed place is read from the first page and compared with the last page's
        // first row. A tolerance of half a point allows for rounding in the PDF output.
        const double row4Top = wordTop(pdf, 1, QStringLiteral("D04"));
        ASSERT_GT(row4Top, 0.0) << "no word D04 on the first page";
        EXPECT_NEAR(wordTop(pdf, c.pages, label), row4Top, 0.5)
            << "row " << c.lastPageFirstRow << " at row 4's place";

        EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Výsledky jsou vytištěny.")});
        EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Information);
        EXPECT_EQ(t.dialogs.messages().front().title, QStringLiteral("QRV3-SK"));
        EXPECT_EQ(documents.back(), QStringLiteral("BETA_2026-12-12_10-00-00"))
            << "a job name without the caption's path and colons";
        EXPECT_EQ(folders.back(), QDir(t.dataFolder()).filePath(QStringLiteral("BETA")))
            << "a PDF file is offered in the method's folder";
        // After printing, the grid's current cell is back at row 1, column 1.
        EXPECT_EQ(grid.row(), 1);
        EXPECT_EQ(grid.col(), 1);
    }
}

TEST_F(PrintKey, ThePrintedNoticeOnlyAfterAPrintThatSucceeded) {
    struct Case {
        const char* window;
        PrintOutcome outcome;
        const char* pdf;     // the PDF file printed to; empty: a printer
        const char* notice;  // empty: none
    };
    const Case cases[] = {
        {"Mereni1", PrintOutcome::Printed, "", "Výsledky sú vytlačené."},
        {"Mereni3", PrintOutcome::Printed, "", "Výsledky sú vytlačené."},
        {"Mereni8", PrintOutcome::Printed, "", "Výsledky sú vytľačené."},
        {"Mereni9", PrintOutcome::Printed, "", "Výsledky jsou vytištěny."},
        {"Mereni4", PrintOutcome::Printed, "/lab/BETA/BETA_2026-12-12_10-00-00.pdf",
         "Výsledky jsou vytištěny.\r/lab/BETA/BETA_2026-12-12_10-00-00.pdf"},
        {"Mereni4", PrintOutcome::NotPrinted, "", ""},
        {"Mereni4", PrintOutcome::Failed, "", "Výsledky sa nepodarilo vytlačiť."},
        {"trasa01", PrintOutcome::Failed, "", "Výsledky se nepodařilo vytisknout."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // This print draws nothing and returns the case's outcome and PDF path directly. The
        // notice is then built only from that result: a path is appended after a "\r", and
        // NotPrinted shows no notice at all.
        t->requests.PrintPages = [&c](const PrintJob&, const WindowRequests::PageDrawer&) {
            return PrintResult(c.outcome, QString::fromUtf8(c.pdf));
        };
        t.dialogs.calls.clear();
        // Windows differ in the language of their notices, so each window is listed with its own
        // expected text.
        window(c.window).clickToolKey(QStringLiteral("tisk"));
        const QString notice = QString::fromUtf8(c.notice);
        EXPECT_EQ(messages(),
                  notice.isEmpty() ? std::vector<QString>{} : std::vector<QString>{notice});
    }
}

TEST_F(PrintKey, AFileThatCannotBeWrittenIsAFailedPrint) {
    // The folder cannot be created under /proc, so the PDF cannot be written. The fixture's drawer
    // then fails, and the print must end with the exclamation-icon failure notice.
    pdf = QStringLiteral("/proc/no-such-folder/tisk.pdf");
    window("Mereni9").clickToolKey(QStringLiteral("tisk"));
    ASSERT_EQ(messages(),
              std::vector<QString>{QStringLiteral("Výsledky se nepodařilo vytisknout.")});
    EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Exclamation);
}
