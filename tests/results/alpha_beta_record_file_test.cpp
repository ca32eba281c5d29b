#include "results/alpha_beta_record_file.h"
#include "core/dish_grid.h"
#include "laboratory_locale.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "results/grid_file.h"
#include "results/record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

// The .ABM file of Mereni8 (21 columns): one dish per pass is the alpha row 1, the empty row 2
// and the beta row 3, each a 152-byte record from offset 6; the date at 304 + 159 = 463; 479
// bytes in all.

namespace {

// Under each laboratory locale: the bytes do not depend on it, the numbers a load shows do.
class AlphaBetaRecordFile : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, AlphaBetaRecordFile, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

// One dish per pass: alpha row 1 with the awkward cells, the separator, beta row 3.
DishGrid oneDish() {
    DishGrid grid(4, kColumns);
    const std::pair<int, const char*> alpha[] = {
        {1, "VZO"}, {2, "A-12"}, {3, "Voda"}, {4, "60.5"},    {5, "2"},    {6, "12,5"},
        {7, "0.5"}, {8, "1"},    {9, "0.25"}, {10, "1234,5"}, {15, "617"}, {11, "9.9E+00"},
    };
    for (const auto& [col, text] : alpha) {
        grid.setCell(1, col, QString::fromUtf8(text));
    }
    const std::pair<int, const char*> beta[] = {
        {1, "POZ"}, {2, "12/3"}, {4, "61.5"}, {5, "1"}, {10, "400"},
    };
    for (const auto& [col, text] : beta) {
        grid.setCell(3, col, QString::fromUtf8(text));
    }
    return grid;
}

QByteArray blanks(int count) {
    return QByteArray(count, ' ');
}

QString path(const TestProgram& t, const char* name) {
    return QDir(t.dataFolder()).filePath(QString::fromLatin1(name));
}

}  // namespace

TEST_P(AlphaBetaRecordFile, OneDishByteForByte) {
    QByteArray expected(479, '\0');
    PlaceHex(expected, 0, "0100");  // n 1
    PlaceHex(expected, 2, "0300");  // ResumeDish 3
    // Record 1 at 6 (alpha row 1).
    PlaceHex(expected, 6, "565a4f");  // "VZO"
    expected.replace(9, 100, "Voda" + blanks(96));
    PlaceHex(expected, 110, "3c000000");  // t 60.5 → 60 (half to even)
    PlaceHex(expected, 114, "0200");      // n
    PlaceHex(expected, 116, "00004841");  // V 12,5 → 12.5
    PlaceHex(expected, 120, "0000003f");  // m1 0.5
    PlaceHex(expected, 124, "0000803f");  // m2 1
    PlaceHex(expected, 128, "0000803e");  // ε 0.25
    PlaceHex(expected, 132, "00409a44");  // N 1234,5 → 1234 (the comma ends it)
    PlaceHex(expected, 136, "69020000");  // N1 617; N2 to N5 0; sample number A-12 → 0
    // Record 2 at 158 (the separator): blanks in the texts, zeros elsewhere.
    expected.replace(158, 103, blanks(103));
    // Record 3 at 310 (beta row 1).
    PlaceHex(expected, 310, "504f5a");  // "POZ"
    expected.replace(313, 100, blanks(100));
    PlaceHex(expected, 414, "3e000000");  // t 61.5 → 62
    PlaceHex(expected, 418, "0100");
    PlaceHex(expected, 436, "0000c843");  // N 400
    PlaceHex(expected, 460, "0c00");      // sample number 12/3 → 12
    expected.replace(463, 16, "12.12.2026 10:00");

    const auto bytes = EncodeAlphaBetaRecordFile(oneDish(), 3, QStringLiteral("12.12.2026 10:00"));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(bytes));
    EXPECT_EQ(std::get<QByteArray>(bytes).toHex(), expected.toHex());
}

// Through the window: DishCount belongs to another series (5) and the file still holds the
// grid's own dish; read back, every stored column returns as its field type makes it.
TEST_P(AlphaBetaRecordFile, SavedSeriesLoadsBack) {
    TestProgram t;  // the clock reads 12.12.2026 10:00
    InstallWidgetFreeMethodWindows();
    MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni8"));
    window.grid() = oneDish();
    t->config.DishCount = 5;
    window.setResumeDish(3);
    const QString file = path(t, "SERIA.ABM");
    ASSERT_TRUE(GridFileIO(window, file, 0));
    EXPECT_EQ(QFileInfo(file).size(), 479);
    EXPECT_EQ(window.caption(), QStringLiteral("Metoda BETA-ALFA ") + file +
                                    QStringLiteral("  Zápis: 12.12.2026 10:00"));

    window.grid() = DishGrid(2, 3);
    t->config.DishCount = 9;
    window.setResumeDish(0);
    ASSERT_TRUE(GridFileIO(window, file, 1));
    const DishGrid& g = window.grid();
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), kColumns);
    EXPECT_EQ(t->config.DishCount, 1);
    EXPECT_EQ(window.resumeDish(), 3);
    EXPECT_EQ(t->files.LastFilePath, file);
    const QStringList row1{"1 alfa",
                           "VZO",
                           "",
                           "Voda" + QString(96, u' '),
                           "60",
                           "2",
                           shown("12.5"),
                           shown("0.5"),
                           "1",
                           shown("0.25"),
                           "1234",
                           "",
                           "",
                           "",
                           "",
                           "617",
                           "0",
                           "0",
                           "0",
                           "0",
                           ""};
    const QStringList row2{"",  "   ", "",  QString(100, u' '),
                           "0", "0",   "0", "0",
                           "0", "0",   "0", "",
                           "",  "",    "",  "0",
                           "0", "0",   "0", "0",
                           ""};
    for (int col = 0; col < kColumns; ++col) {
        EXPECT_EQ(g.cell(1, col), row1[col]) << "column " << col;
        EXPECT_EQ(g.cell(2, col), row2[col]) << "column " << col;
    }
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("1 beta"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("12"));
    EXPECT_EQ(g.cell(3, 4), QStringLiteral("62"));
}

// A count word of 0 reads as one dish per pass; a ResumeDish above 500 as 1.
TEST_P(AlphaBetaRecordFile, HeaderWordsAreRepaired) {
    auto bytes = std::get<QByteArray>(
        EncodeAlphaBetaRecordFile(oneDish(), 501, QStringLiteral("12.12.2026 10:00")));
    PlaceHex(bytes, 0, "0000");
    const GridFileRead read = DecodeAlphaBetaRecordFile(bytes);
    ASSERT_TRUE(std::holds_alternative<GridFileImage>(read));
    const auto& image = std::get<GridFileImage>(read);
    EXPECT_EQ(image.dishCount, 1);
    EXPECT_EQ(image.gridRows, 4);
    EXPECT_EQ(image.resumeDish, 1);
    EXPECT_EQ(image.date, QStringLiteral("12.12.2026 10:00"));
}

// Every prefix of a good file, and the file with any byte damaged, decodes to a fault or to a
// series whose rows and cells are all there.
TEST_P(AlphaBetaRecordFile, DamagedBytesNeverBreakTheReader) {
    const QByteArray good = std::get<QByteArray>(
        EncodeAlphaBetaRecordFile(oneDish(), 1, QStringLiteral("12.12.2026 10:00")));
    std::vector<QByteArray> inputs;
    for (qsizetype n = 0; n <= good.size(); ++n) {
        inputs.push_back(good.left(n));
    }
    for (qsizetype i = 0; i < good.size(); ++i) {
        for (char c : {'\x00', '\x7F', '\x80', '\xFF'}) {
            QByteArray damaged = good;
            damaged[i] = c;
            inputs.push_back(damaged);
        }
    }
    for (const QByteArray& bytes : inputs) {
        const GridFileRead read = DecodeAlphaBetaRecordFile(bytes);
        if (const auto* image = std::get_if<GridFileImage>(&read)) {
            ASSERT_EQ(static_cast<int>(image->rowCells.size()), 2 * image->dishCount + 1);
            DishGrid grid;
            ApplyGridFile(grid, *image);
            ASSERT_EQ(grid.rows(), 2 * image->dishCount + 2);
        } else {
            ASSERT_TRUE(std::holds_alternative<GridFileFault>(read));
        }
    }
}

// A file that is missing, shorter than its count says, or counts more dishes than the layout
// can hold is reported in the member's box and leaves the grid and the series' values alone.
TEST_P(AlphaBetaRecordFile, UnreadableFilesAreReported) {
    struct Case {
        const char* name;
        int keep;            // bytes of the one-dish file kept; -1 none written
        const char* header;  // count word written over offset 0
    };
    const Case cases[] = {
        {"missing", -1, nullptr},
        {"short", 478, nullptr},
        {"header only", 3, nullptr},
        {"too many dishes", 479, "6c00"},  // 108
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni8"));
        const QString file = path(t, "VADNY.ABM");
        if (c.keep >= 0) {
            QByteArray bytes = std::get<QByteArray>(
                EncodeAlphaBetaRecordFile(oneDish(), 1, QStringLiteral("12.12.2026 10:00")));
            bytes.truncate(c.keep);
            if (c.header != nullptr) {
                PlaceHex(bytes, 0, c.header);
            }
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        window.grid() = DishGrid(6, kColumns);
        window.grid().setCell(1, 1, QStringLiteral("VZO"));
        t->config.DishCount = 2;
        window.setCaption(QStringLiteral("before"));
        EXPECT_FALSE(GridFileIO(window, file, 1)) << c.name;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(boxes[0].text.startsWith(
            QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + file + u'\n'))
            << c.name << ": " << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(window.caption(), QStringLiteral("before")) << c.name;
        EXPECT_EQ(window.grid().rows(), 6) << c.name;
        EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("VZO"));
        EXPECT_EQ(t->config.DishCount, 2);
    }
}
