#include "results/grid_file.h"
#include "core/dish_grid.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluation_series.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluations.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "methods/toolbar/file_keys.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A row line of `cols` cells: column 0, then a TAB before each further column; the cells not
// named are empty.
QByteArray rowLine(int cols, std::initializer_list<std::pair<int, QByteArray>> cells) {
    std::vector<QByteArray> texts(static_cast<std::size_t>(cols));
    for (const auto& [col, text] : cells) {
        texts[static_cast<std::size_t>(col)] = text;
    }
    QByteArray line = texts[0];
    for (int col = 1; col < cols; ++col) {
        line += '\t' + texts[static_cast<std::size_t>(col)];
    }
    return line + "\r\n";
}

// The file holds the cells' texts as they stand, so it reads the same under every locale.
class GridFile : public InLaboratoryLocale {
protected:
    GridFile() { InstallWidgetFreeMethodWindows(); }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    QString path(const char* name) const { return QDir(t.dataFolder()).filePath(name); }

    TestProgram t;  // the clock reads 12.12.2026 10:00
};
INSTANTIATE_TEST_SUITE_P(Locales, GridFile, LaboratoryLocales(), LocaleName);

class GridFileDecode : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, GridFileDecode, LaboratoryLocales(), LocaleName);

class GridFileFaults : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, GridFileFaults, LaboratoryLocales(), LocaleName);

}  // namespace

// Three dishes of Mereni4 (21 columns): every row line has column 0 and 20 TABs.
TEST_P(GridFile, WritesTheLayoutByteForByte) {
    MethodWindow& w = window("Mereni4");
    DishGrid& g = w.grid();
    g.setRows(4);
    g.setCell(1, 1, "POZ");
    g.setCell(1, 4, "1000");
    g.setCell(1, 5, "2");
    g.setCell(1, 10, "400");
    g.setCell(2, 1, "VZO");
    g.setCell(2, 11, "6.000E+00");
    g.setCell(3, 20, "0.500");
    w.setResumeDish(2);
    ASSERT_TRUE(GridFileIO(w, path("a.bet"), 0));

    const QByteArray expected =
        QByteArray(" 3 \r\n 21 \r\n 2 \r\n12.12.2026 10:00\r\n") +
        rowLine(21, {{0, "1"}, {1, "POZ"}, {4, "1000"}, {5, "2"}, {10, "400"}}) +
        rowLine(21, {{0, "2"}, {1, "VZO"}, {11, "6.000E+00"}}) +
        rowLine(21, {{0, "3"}, {20, "0.500"}});
    EXPECT_EQ(readBytes(path("a.bet")), expected);
    EXPECT_EQ(t->files.FileDateText, QStringLiteral("12.12.2026 10:00"));
    EXPECT_FALSE(t.desktop.waitPointer());
}

// 17 rows and 21 columns: 4 + 16 lines, 20 TABs in each row line.
TEST_P(GridFile, SixteenDishesGiveSixteenRowLinesOfTwentyTabs) {
    MethodWindow& w = window("Mereni4");
    w.grid().setRows(17);
    ASSERT_TRUE(GridFileIO(w, path("b.bet"), 0));
    const QList<QByteArray> lines = readBytes(path("b.bet")).split('\n');
    ASSERT_EQ(lines.size(), 4 + 16 + 1);  // the split leaves an empty piece after the last CR LF
    for (int i = 4; i < 20; ++i) {
        EXPECT_EQ(lines[i].count('\t'), 20) << "line " << i + 1;
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i + 1;
    }
}

// Slovak text in Windows-1250, TABs inside cells, an empty last cell and a negative number.
TEST_P(GridFile, SlovakTextTabsAndEmptyLastCell) {
    MethodWindow& w = window("Mereni6");  // 18 columns
    DishGrid& g = w.grid();
    g.setRows(3);
    w.setResumeDish(-1);
    g.setCell(1, 1, "VZO");
    g.setCell(1, 3, QStringLiteral("Žilina, čerpadlo\tč. 5\t\tľavé"));
    g.setCell(1, 17, "12");
    g.setCell(2, 0, QStringLiteral("2\tx"));  // column 0 is written as it is
    g.setCell(2, 2, QStringLiteral("Dúbrava"));
    ASSERT_TRUE(GridFileIO(w, path("c.gem"), 0));

    const QByteArray expected = QByteArray(" 2 \r\n 18 \r\n-1 \r\n12.12.2026 10:00\r\n") +
                                rowLine(18, {{0, "1"},
                                             {1, "VZO"},
                                             {3,
                                              "\x8Eilina, \xE8"
                                              "erpadlo_\xE8. 5__\xBE"
                                              "av\xE9"},
                                             {17, "12"}}) +
                                rowLine(18, {{0, "2\tx"},
                                             {2,
                                              "D\xFA"
                                              "brava"}});
    EXPECT_EQ(readBytes(path("c.gem")), expected);
    EXPECT_TRUE(expected.contains("brava\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n")) << "ends with a TAB";
}

// The same file read into a window whose grid has another shape and older content: the shape,
// every cell and the series values come from the file; nothing of the old series stays.
TEST_P(GridFile, ReadsIntoAGridOfAnotherShape) {
    writeBytes(path("d.gem"),
               QByteArray(" 2 \r\n 18 \r\n 7 \r\n01.02.2025 08:09\r\n") +
                   rowLine(18, {{0, "1"}, {1, "VZO"}, {3, "\x8Eilina_\xE8. 5"}, {17, "12"}}) +
                   rowLine(18, {{0, "2"},
                                {2,
                                 "D\xFA"
                                 "brava"}}));
    MethodWindow& w = window("Mereni6");
    DishGrid& g = w.grid();
    g.setRows(6);
    g.setCols(25);
    for (int r = 1; r < 6; ++r) {
        for (int c = 0; c < 25; ++c) {
            g.setCell(r, c, QStringLiteral("old"));
        }
    }
    const QString header = g.cell(0, 3);
    ASSERT_TRUE(GridFileIO(w, path("d.gem"), 1));
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 18);
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("Žilina_č. 5"));
    EXPECT_EQ(g.cell(1, 17), QStringLiteral("12"));
    EXPECT_EQ(g.cell(2, 2), QStringLiteral("Dúbrava"));
    EXPECT_EQ(g.cell(2, 17), QString()) << "the empty last cell";
    EXPECT_EQ(g.cell(1, 2), QString()) << "old text replaced by the file's empty cell";
    EXPECT_EQ(g.cell(0, 3), header) << "headers stay";
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.colAlignment(0), DishGrid::Alignment::Left);
    EXPECT_TRUE(g.visible);
    EXPECT_EQ(t->config.DishCount, 2);
    EXPECT_EQ(w.resumeDish(), 7);
    EXPECT_EQ(t->files.FileDateText, QStringLiteral("01.02.2025 08:09"));
}

// A paragraph-5 series evaluated and saved under one locale, read by the window's load key under
// the other: the numbers it shows read alike whatever their decimal mark, the evaluation works
// out the same results, and the efficiency the standard gave the samples is still the
// standard's, which its count again empties. Mereni3: code 1, t 4, n 5, ε 9, N 10, A 11. The
// uranium standard (32 Bq, 1020 counts in 100 s against 0.2 /s of background) gives ε 0.3125; the
// sample, 1400 counts in 2 × 500 s, K = ε Y = 0.25 and net 1.2 /s: A = 4.8.
TEST_P(GridFile, ASeriesWrittenUnderOneLocaleLoadsUnderTheOther) {
    SetStatistics(t->config);
    t->config.UraniumStandardMass = 2.0f;
    t->config.UraniumStandardSpecificActivity = 16.0f;
    t->config.ConfiguredAlphaPar5Efficiency = 0.25f;
    MethodWindow& w = window("Mereni3");
    DishGrid& g = w.grid();
    g.setRows(5);
    const char* rows[][5] = {{"POZ", "1000", "2", "", "400"},
                             {"URA", "100", "1", "", "1020"},
                             {"VZO", "500", "2", "", "1400"},
                             {"VZO", "500", "2", "", ""}};
    for (int r = 1; r <= 4; ++r) {
        const int cols[] = {1, 4, 5, 9, 10};
        for (int k = 0; k < 5; ++k) {
            g.setCell(r, cols[k], QString::fromUtf8(rows[r - 1][k]));
        }
    }
    ASSERT_TRUE(EvaluationOf(3)->evaluate(g, 0));
    EXPECT_EQ(g.cell(3, 11), shown("4.800E+00"));
    ASSERT_TRUE(GridFileIO(w, path("par5.ALF"), 0));

    const LaboratoryLocale& other = kLaboratoryLocales[GetParam().mark == u'.' ? 1 : 0];
    const LocaleScope reading(QLocale(other.language, other.territory));
    g.setRows(2);
    t.dialogs.answerOpenFile(path("par5.ALF"));
    SaveOrLoadSeries(w, FileKey::Load);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cell(2, 9), shown("0.3125")) << "as written";
    DishGrid recounted = g;
    ClearCountedResults(3, recounted, 2);
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(recounted.cell(r, 9), QString()) << "row " << r;
    }
    ASSERT_TRUE(EvaluationOf(3)->evaluate(g, 0));
    EXPECT_EQ(g.cell(3, 11), QString::fromUtf8("4.800E+00").replace(u'.', QChar(other.mark)));
}

TEST_P(GridFile, WrittenSeriesReadsBackWhole) {
    MethodWindow& w = window("Mereni4");
    DishGrid& g = w.grid();
    g.setRows(3);
    g.setCell(1, 3, QStringLiteral("Popis ľščťžýáíé"));
    g.setCell(2, 20, QStringLiteral("0.500"));
    w.setResumeDish(2);
    ASSERT_TRUE(GridFileIO(w, path("e.bet"), 0));
    const DishGrid written = g;
    g.setCell(1, 3, QStringLiteral("changed"));
    t->config.DishCount = 9;
    w.setResumeDish(0);
    ASSERT_TRUE(GridFileIO(w, path("e.bet"), 1));
    for (int r = 1; r < 3; ++r) {
        for (int c = 0; c < 21; ++c) {
            EXPECT_EQ(g.cell(r, c), written.cell(r, c)) << r << "," << c;
        }
    }
    EXPECT_EQ(t->config.DishCount, 2);
    EXPECT_EQ(w.resumeDish(), 2);
}

TEST_P(GridFileDecode, Variants) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* outcome;  // "image", "record", "fault"
        int rows;
        const char* date;
    };
    const QByteArray row2 = "1\tA\r\n2\tB\r\n";
    const Case cases[] = {
        {"numbers without blanks", "2\r\n2\r\n1\r\n01.01.2026 10:00\r\n" + row2, "image", 3,
         "01.01.2026 10:00"},
        {"short date", " 2 \r\n 2 \r\n 1 \r\n1.1.26\r\n" + row2, "image", 3, "1.1.26"},
        {"surplus lines not read", " 1 \r\n 2 \r\n 1 \r\nd\r\n" + row2, "image", 2, "d"},
        {"last line without CR LF", " 1 \r\n 2 \r\n 1 \r\nd\r\n1\tA", "image", 2, "d"},
        {"zero count: a record file", " 0 \r\n", "record", 0, ""},
        {"binary record", QByteArray("\x10\x00\x05\x00", 4), "record", 0, ""},
        {"negative count", "-3 \r\n", "record", 0, ""},
        {"empty file", "", "fault", 0, ""},
        {"fewer row lines", " 3 \r\n 2 \r\n 1 \r\nd\r\n" + row2, "fault", 0, ""},
        {"more fields than columns", " 1 \r\n 2 \r\n 1 \r\nd\r\n1\tA\tB\r\n", "fault", 0, ""},
        {"count beyond 16 bits", " 40000 \r\n", "fault", 0, ""},
        {"no columns", " 1 \r\n 0 \r\n 1 \r\nd\r\n1\r\n", "fault", 0, ""},
        {"1024 dishes", " 1024 \r\n 2 \r\n 1 \r\nd\r\n" + QByteArray(1024, '\n'), "image", 1025,
         "d"},
        {"1025 dishes", " 1025 \r\n 2 \r\n 1 \r\nd\r\n" + QByteArray(1025, '\n'), "fault", 0, ""},
        {"64 columns", " 1 \r\n 64 \r\n 1 \r\nd\r\n1\r\n", "image", 2, "d"},
        {"65 columns", " 1 \r\n 65 \r\n 1 \r\nd\r\n1\r\n", "fault", 0, ""},
    };
    for (const Case& c : cases) {
        const GridFileRead read = DecodeGridFile(c.bytes, false);
        const QString outcome = std::holds_alternative<GridFileImage>(read)  ? "image"
                                : std::holds_alternative<NotAGridFile>(read) ? "record"
                                                                             : "fault";
        EXPECT_EQ(outcome, QString::fromLatin1(c.outcome)) << c.what;
        if (const auto* image = std::get_if<GridFileImage>(&read)) {
            EXPECT_EQ(image->gridRows, c.rows) << c.what;
            EXPECT_EQ(image->date, QString::fromLatin1(c.date)) << c.what;
        }
    }
}

TEST_P(GridFileDecode, DateTextIsSixteenCharacters) {
    EXPECT_EQ(FixedDateText("1.1.26"), QStringLiteral("1.1.26          "));
    EXPECT_EQ(FixedDateText("01.01.2026 10:00:59"), QStringLiteral("01.01.2026 10:00"));
}

TEST_P(GridFile, ALineWithoutTabFillsColumnZeroAndClearsTheRest) {
    writeBytes(path("f.bet"), " 1 \r\n 21 \r\n 1 \r\nd\r\nonly\r\n");
    MethodWindow& w = window("Mereni4");
    w.grid().setCell(1, 5, QStringLiteral("old"));
    ASSERT_TRUE(GridFileIO(w, path("f.bet"), 1));
    EXPECT_EQ(w.grid().cell(1, 0), QStringLiteral("only"));
    EXPECT_EQ(w.grid().cell(1, 5), QString());
    EXPECT_EQ(t->files.FileDateText, QStringLiteral("d               "));
}

// A damaged file is reported, and the grid and the series values stay as they were.
TEST_P(GridFileFaults, AFaultChangesNothing) {
    struct Case {
        const char* what;
        const char* window;
        QByteArray bytes;
    };
    const Case cases[] = {
        // The window decides, not MethodId (5).
        {"fewer row lines", "Mereni3", " 3 \r\n 21 \r\n 1 \r\nd\r\n1\tA\r\n"},
        // A few kilobytes must not build a grid of gigabytes.
        {"32767 dishes of 1024 columns", "Mereni4",
         " 32767 \r\n 1024 \r\n 1 \r\nd\r\n" + QByteArray(32767, '\n')},
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        InstallWidgetFreeMethodWindows();
        fresh->config.MethodId = 5;
        const QString file = QDir(fresh.dataFolder()).filePath("g");
        writeBytes(file, c.bytes);
        MethodWindow& w = fresh->methodWindows.get(QString::fromLatin1(c.window));
        w.grid().setCell(1, 1, QStringLiteral("kept"));
        const DishGrid before = w.grid();
        fresh->config.DishCount = 4;
        w.setResumeDish(3);
        fresh->files.FileDateText = QStringLiteral("earlier");
        EXPECT_FALSE(GridFileIO(w, file, 1)) << c.what;
        ASSERT_EQ(fresh.dialogs.messages().size(), 1u) << c.what;
        EXPECT_EQ(fresh.dialogs.messages()[0].icon, MsgIcon::Critical) << c.what;
        EXPECT_EQ(fresh.dialogs.messages()[0].title, QStringLiteral("QRV3-SK")) << c.what;
        EXPECT_TRUE(fresh.dialogs.messages()[0].text.contains(file)) << c.what;
        EXPECT_EQ(w.grid().rows(), before.rows()) << c.what;
        EXPECT_EQ(w.grid().cell(1, 1), QStringLiteral("kept")) << c.what;
        EXPECT_EQ(fresh->config.DishCount, 4) << c.what;
        EXPECT_EQ(w.resumeDish(), 3) << c.what;
        EXPECT_EQ(fresh->files.FileDateText, QStringLiteral("earlier")) << c.what;
        EXPECT_TRUE(w.grid().visible) << c.what;
        EXPECT_FALSE(fresh.desktop.waitPointer()) << c.what;
    }
}

// An older record file: the methods that had them hand it to their record reader, which says
// what is wrong with it; the methods that never had record files say it is none of theirs.
TEST_P(GridFile, RecordFilesAreNotReadYet) {
    writeBytes(path("h"), QByteArray("\x00\x00\x10\x00", 4));
    struct Case {
        const char* window;
        bool notOfThisWindow;
    };
    for (const Case& c : {Case{"Mereni4", false}, Case{"trasa01", true}, Case{"Mereni10", true}}) {
        const std::size_t before = t.dialogs.messages().size();
        MethodWindow& w = window(c.window);
        w.grid().setCell(1, 1, QStringLiteral("kept"));
        t->config.DishCount = 5;
        EXPECT_FALSE(GridFileIO(w, path("h"), 1)) << c.window;
        ASSERT_EQ(t.dialogs.messages().size() - before, 1u) << c.window;
        EXPECT_EQ(t.dialogs.messages().back().text ==
                      QStringLiteral("Súbor ") + path("h") +
                          QStringLiteral(" nie je súbor výsledkov tejto metódy."),
                  c.notOfThisWindow)
            << c.window;
        EXPECT_EQ(w.grid().cell(1, 1), QStringLiteral("kept")) << c.window;
        EXPECT_EQ(t->config.DishCount, 5) << c.window;
    }
}

TEST_P(GridFile, AFailedWriteKeepsTheOldFileAndTheDate) {
    MethodWindow& w = window("Mereni4");
    t->files.FileDateText = QStringLiteral("earlier");
    // A folder that does not exist, and a path that is a folder: neither can take the file.
    QDir(t.dataFolder()).mkdir("taken");
    for (const char* name : {"missing/x.bet", "taken"}) {
        const std::size_t before = t.dialogs.messages().size();
        EXPECT_FALSE(GridFileIO(w, path(name), 0)) << name;
        ASSERT_EQ(t.dialogs.messages().size(), before + 1) << name;
        EXPECT_EQ(t.dialogs.messages().back().icon, MsgIcon::Critical) << name;
        EXPECT_EQ(t->files.FileDateText, QStringLiteral("earlier")) << name;
    }
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
    EXPECT_EQ(QDir(t.dataFolder()).entryList(QDir::Files), QStringList())
        << "no partial file left behind";
}

TEST_P(GridFile, LastFileNoteIsOneLine) {
    t->files.LastFilePath = QStringLiteral("/data/BETA/séria 1.BET");
    RememberLastFile(1);
    EXPECT_EQ(readBytes(path("automat.pro")), QByteArray("/data/BETA/s\xE9ria 1.BET\r\n"));
    t->files.LastFilePath.clear();
    RememberLastFile(0);
    EXPECT_EQ(t->files.LastFilePath, QStringLiteral("/data/BETA/séria 1.BET"));
}

// Every prefix of a good file, and the file with each byte replaced by the characters that
// steer the reader, decodes to an image, a record file or a fault, never anything else; an
// image always has the rows and columns it claims.
TEST_P(GridFileDecode, DamagedFilesNeverBreakTheReader) {
    const QByteArray good = QByteArray(" 2 \r\n 4 \r\n 1 \r\n12.12.2026 10:00\r\n") +
                            "1\tVZO\t\x8E\t12\r\n2\tPOZ\t\t400\r\n";
    std::vector<QByteArray> inputs;
    for (qsizetype n = 0; n <= good.size(); ++n) {
        inputs.push_back(good.left(n));
    }
    for (qsizetype i = 0; i < good.size(); ++i) {
        for (char c : {'\t', '\r', '\n', ',', '-', '9', '\0', '\xFF'}) {
            QByteArray damaged = good;
            damaged[i] = c;
            inputs.push_back(damaged);
        }
    }
    for (const QByteArray& bytes : inputs) {
        for (bool halves : {false, true}) {
            const GridFileRead read = DecodeGridFile(bytes, halves);
            if (const auto* image = std::get_if<GridFileImage>(&read)) {
                ASSERT_EQ(static_cast<int>(image->rowCells.size()), image->gridRows - 1);
                for (const QStringList& cells : image->rowCells) {
                    ASSERT_LE(cells.size(), image->cols);
                }
                DishGrid grid;
                ApplyGridFile(grid, *image);
                ASSERT_EQ(grid.rows(), image->gridRows);
                ASSERT_EQ(grid.cols(), image->cols);
            }
        }
    }
}
