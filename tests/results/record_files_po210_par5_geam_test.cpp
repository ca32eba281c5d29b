#include "core/dish_grid.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "results/alpha_par5_record_file.h"
#include "results/geam_record_file.h"
#include "results/grid_file.h"
#include "results/po210_record_file.h"
#include "results/record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The record files kept from earlier versions, which are only read: fixtures built here from the
// layouts' offsets, never by the readers' own tables.

namespace {

void placeText(QByteArray& bytes, int offset, int width, const QByteArray& text) {
    bytes.replace(offset, width, text + QByteArray(width - text.size(), ' '));
}

QByteArray word(int value) {
    QByteArray bytes(2, '\0');
    bytes[0] = static_cast<char>(value & 0xFF);
    bytes[1] = static_cast<char>((value >> 8) & 0xFF);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const GridFileImage* imageOf(const GridFileRead& read) {
    return std::get_if<GridFileImage>(&read);
}

// A window's grid holding an earlier series, so that what a load keeps or clears shows.
void fillStale(DishGrid& grid, int rows, int cols) {
    grid.setRows(rows);
    grid.setCols(cols);
    for (int row = 1; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            grid.setCell(row, col, QStringLiteral("stale"));
        }
    }
}

struct RecordFileDecoderUnderTest {
    const char* name;
    GridFileRead (*decode)(QByteArrayView bytes);
};

class OlderRecordFile : public ::testing::Test {
protected:
    OlderRecordFile() { InstallWidgetFreeMethodWindows(); }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    QString path(const char* name) const { return QDir(t.dataFolder()).filePath(name); }

    TestProgram t;  // the clock reads 12.12.2026 10:00
};

// ---- Po-210 (Mereni9) -----------------------------------------------------------------------

// Two dishes: records at 6 and 158, the date at 152·2 + 159 = 463, the pairs at 479 and 485;
// 158·2 + 175 = 491 bytes.
QByteArray po210TwoDishes() {
    QByteArray bytes(491, '\0');
    PlaceHex(bytes, 0, "0200");  // n 2
    PlaceHex(bytes, 2, "0300");  // ResumeDish 3
    // Record 1 at 6.
    placeText(bytes, 6, 3, "POA");
    placeText(bytes, 9, 100, "Voda");
    PlaceHex(bytes, 110, "100e0000");  // t 3600
    PlaceHex(bytes, 114, "0200");      // N [o] 2
    PlaceHex(bytes, 116, "0000003f");  // V 0.5
    PlaceHex(bytes, 120, "0000803f");  // m1 1
    PlaceHex(bytes, 128, "0000803e");  // efficiency 0.25
    PlaceHex(bytes, 132, "00509a44");  // N 1234.5
    PlaceHex(bytes, 136, "69020000");  // N1 617
    PlaceHex(bytes, 156, "0700");      // sample number 7
    // Record 2 at 158: sample number 0.
    placeText(bytes, 158, 3, "VZO");
    placeText(bytes, 161, 100, "");
    bytes.replace(463, 16, "12.11.2001 08:30");
    PlaceHex(bytes, 479,
             "0100"
             "00004841");  // row 1, A 12.5
    PlaceHex(bytes, 485,
             "0200"
             "00000000");  // row 2, A 0
    return bytes;
}

TEST_F(OlderRecordFile, Po210FillsTheGridAndClearsWhatTheFileDoesNotHold) {
    const QString file = path("SERIA.pol");
    writeBytes(file, po210TwoDishes());
    MethodWindow& w = window("Mereni9");
    fillStale(w.grid(), 6, 21);
    t->files.LastFilePath = QStringLiteral("earlier");

    ASSERT_TRUE(GridFileIO(w, file, 1));
    const DishGrid& g = w.grid();
    ASSERT_EQ(g.rows(), 3);
    ASSERT_EQ(g.cols(), 21);
    const QStringList row1{"1",    "POA",  "7",    "Voda" + QString(96, u' '),
                           "3600", "2",    "0.5",  "1",
                           "0",    "0.25", "1235", "12.5",
                           "",     "",     "",     "617",
                           "0",    "0",    "0",    "0",
                           ""};
    const QStringList row2{"2", "VZO", "",  QString(100, u' '),
                           "0", "0",   "0", "0",
                           "0", "0",   "0", "0",
                           "",  "",    "",  "0",
                           "0", "0",   "0", "0",
                           ""};
    for (int col = 0; col < 21; ++col) {
        EXPECT_EQ(g.cell(1, col), row1[col]) << "row 1, column " << col;
        EXPECT_EQ(g.cell(2, col), row2[col]) << "row 2, column " << col;
    }
    EXPECT_EQ(t->config.DishCount, 2);
    EXPECT_EQ(w.resumeDish(), 3);
    EXPECT_EQ(t->files.FileDateText, QStringLiteral("12.11.2001 08:30"));
    EXPECT_EQ(t->files.LastFilePath, file);
    // This reader leaves automat.pro as it was.
    EXPECT_FALSE(QFile::exists(path("automat.pro")));
    EXPECT_EQ(w.caption(), QStringLiteral("Metoda ALFA - ČSN 75 7626 (Po210) ") + file +
                               QStringLiteral("  Zápis: 12.11.2001 08:30"));
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Pairs behind the date go to rows 1 to n in file order, whatever row numbers they carry.
TEST_F(OlderRecordFile, Po210PairsGoByFileOrder) {
    QByteArray bytes = po210TwoDishes();
    PlaceHex(bytes, 479,
             "0200"
             "0000803f");  // "row 2", 1
    PlaceHex(bytes, 485,
             "0100"
             "00000040");  // "row 1", 2
    const GridFileRead read = DecodePo210RecordFile(bytes);
    ASSERT_NE(imageOf(read), nullptr);
    EXPECT_EQ(imageOf(read)->rowCells[0][11], QStringLiteral("1"));
    EXPECT_EQ(imageOf(read)->rowCells[1][11], QStringLiteral("2"));
}

// The count word carries no mark: every value is the dish count, 0 read as 1, below 0 none, and
// more than 214 dishes do not fit the old 16-bit offsets. Each file is as long as its count needs.
TEST(OlderRecordFileCounts, Po210CountWords) {
    struct Case {
        int countWord;
        int dishes;  // 0: a fault
    };
    const Case cases[] = {{0, 1},   {-3, 0},   {1, 1},    {32, 32}, {214, 214},
                          {215, 0}, {1024, 0}, {1025, 0}, {2048, 0}};
    for (const Case& c : cases) {
        const int n = std::max(c.countWord, 1);
        QByteArray bytes(158 * std::min(n, 300) + 175, '\0');
        bytes.replace(0, 2, word(c.countWord));
        const GridFileRead read = DecodePo210RecordFile(bytes);
        if (c.dishes == 0) {
            EXPECT_TRUE(std::holds_alternative<GridFileFault>(read)) << c.countWord;
            continue;
        }
        ASSERT_NE(imageOf(read), nullptr) << c.countWord;
        EXPECT_EQ(imageOf(read)->dishCount, c.dishes) << c.countWord;
        EXPECT_EQ(imageOf(read)->gridRows, c.dishes + 1) << c.countWord;
        EXPECT_EQ(imageOf(read)->rowCells.back()[0], QString::number(c.dishes)) << c.countWord;
        // One byte fewer and the last pair is missing.
        bytes.chop(1);
        EXPECT_TRUE(std::holds_alternative<GridFileFault>(DecodePo210RecordFile(bytes)))
            << c.countWord;
    }
}

TEST(OlderRecordFileCounts, ResumeDishAbove500ReadsAsOne) {
    for (const auto& [stored, read] :
         {std::pair{"f401", 500}, {"f501", 1}, {"5802", 1}, {"0000", 0}, {"ffff", -1}}) {
        QByteArray bytes = po210TwoDishes();
        PlaceHex(bytes, 2, stored);
        const GridFileRead decoded = DecodePo210RecordFile(bytes);
        ASSERT_NE(imageOf(decoded), nullptr) << stored;
        EXPECT_EQ(imageOf(decoded)->resumeDish, read) << stored;
    }
}

// ---- alpha par. 5 (Mereni3, and Mereni4 with the flag 1) ------------------------------------

// Two dishes under the mark (1026), the flag 1: records at 6 and 158, the date at 463; 479 bytes.
QByteArray par5TwoDishes() {
    QByteArray bytes(479, '\0');
    PlaceHex(bytes, 0, "0204");  // 1024 + 2
    PlaceHex(bytes, 2, "0100");  // ResumeDish 1
    PlaceHex(bytes, 4, "0100");  // CombinedAlphaBetaFlag 1
    // Record 1 at 6: a standard in small letters.
    placeText(bytes, 6, 3, "sta");
    placeText(bytes, 9, 100, "Etalon");
    PlaceHex(bytes, 110, "58020000");  // t 600
    PlaceHex(bytes, 114, "0300");      // N [o] 3
    PlaceHex(bytes, 116, "00002040");  // V 2.5
    PlaceHex(bytes, 120, "0000803f");  // m1 1
    PlaceHex(bytes, 124, "0000003f");  // m2 0.5
    PlaceHex(bytes, 128, "0000803e");  // efficiency 0.25
    PlaceHex(bytes, 132, "00007a44");  // N 1000
    PlaceHex(bytes, 136, "c8000000");  // N1 200
    PlaceHex(bytes, 156, "0c00");      // sample number 12
    // Record 2 at 158: "Pôda" in Windows-1250, sample number 0.
    placeText(bytes, 158, 3, "VZO");
    placeText(bytes, 161, 100,
              "P\xF4"
              "da");
    bytes.replace(463, 16, "03.04.2005 14:05");
    return bytes;
}

TEST_F(OlderRecordFile, Par5FillsItsGridAndTheBetaGrid) {
    const QString file = path("SERIA.CSN");
    writeBytes(file, par5TwoDishes());
    MethodWindow& alpha = window("Mereni3");
    MethodWindow& beta = window("Mereni4");
    fillStale(alpha.grid(), 6, 21);
    fillStale(beta.grid(), 6, 21);
    beta.setCaption(QStringLiteral("BETA"));
    t->config.CombinedAlphaBetaFlag = 0;

    ASSERT_TRUE(GridFileIO(alpha, file, 1));
    EXPECT_TRUE(t.dialogs.messages().empty());
    const QStringList alpha1{"1",   "sta",  "12",   "Etalon" + QString(94, u' '),
                             "600", "3",    "2.5",  "1",
                             "0.5", "0.25", "1000", "",
                             "",    "",     "",     "200",
                             "0",   "0",    "0",    "0",
                             ""};
    const QStringList alpha2{"2", "VZO", "",  "Pôda" + QString(96, u' '),
                             "0", "0",   "0", "0",
                             "0", "0",   "0", "",
                             "",  "",    "",  "0",
                             "0", "0",   "0", "0",
                             ""};
    // Columns 1 to 7 by number; everything the file does not hold is empty.
    const QStringList beta1{"1",   "STB", "12",  "Etalon" + QString(94, u' '),
                            "600", "3",   "2.5", "1",
                            "",    "",    "",    "",
                            "",    "",    "",    "",
                            "",    "",    "",    "",
                            ""};
    const QStringList beta2{"2", "VZO", "",  "Pôda" + QString(96, u' '),
                            "0", "0",   "0", "0",
                            "",  "",    "",  "",
                            "",  "",    "",  "",
                            "",  "",    "",  "",
                            ""};
    ASSERT_EQ(alpha.grid().rows(), 3);
    ASSERT_EQ(beta.grid().rows(), 3);
    ASSERT_EQ(beta.grid().cols(), 21);
    for (int col = 0; col < 21; ++col) {
        EXPECT_EQ(alpha.grid().cell(1, col), alpha1[col]) << "Mereni3 row 1, column " << col;
        EXPECT_EQ(alpha.grid().cell(2, col), alpha2[col]) << "Mereni3 row 2, column " << col;
        EXPECT_EQ(beta.grid().cell(1, col), beta1[col]) << "Mereni4 row 1, column " << col;
        EXPECT_EQ(beta.grid().cell(2, col), beta2[col]) << "Mereni4 row 2, column " << col;
    }
    EXPECT_EQ(t->config.CombinedAlphaBetaFlag, 1);
    EXPECT_EQ(t->config.DishCount, 2);
    EXPECT_EQ(alpha.resumeDish(), 1);
    EXPECT_EQ(beta.resumeDish(), 1);
    EXPECT_EQ(t->files.LastFilePath, file);
    QFile note(path("automat.pro"));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), file.toLatin1() + "\r\n");
    EXPECT_EQ(alpha.caption(), QStringLiteral("Metoda ALFA ČSN 75 7611 (odstavec č.5) ") + file +
                                   QStringLiteral("  Zápis: 03.04.2005 14:05"));
    EXPECT_EQ(beta.caption(), QStringLiteral("BETA"));
}

// Only the flag 1 touches the BETA grid, and the read tells the door (GridFileIO, which marks
// the efficiencies of each grid filled) of it before Mereni3; the flag is taken over whatever its
// value. A code STB stays STB, and only a whole "STA" becomes it.
TEST_F(OlderRecordFile, Par5FlagWord) {
    struct Case {
        const char* flag;
        const char* code;
        qint16 stored;
        const char* betaCode;  // nullptr: the BETA grid untouched
    };
    const Case cases[] = {
        {"0000", "sta", 0, nullptr}, {"0200", "sta", 2, nullptr}, {"0100", "STB", 1, "STB"},
        {"0100", "StA", 1, "STB"},   {"0100", "ST ", 1, "ST "},
    };
    for (const Case& c : cases) {
        QByteArray bytes = par5TwoDishes();
        PlaceHex(bytes, 4, c.flag);
        placeText(bytes, 6, 3, c.code);
        const QString file = path("FLAG.CSN");
        writeBytes(file, bytes);
        MethodWindow& beta = window("Mereni4");
        fillStale(beta.grid(), 6, 21);
        t->config.CombinedAlphaBetaFlag = 7;
        QStringList filled;
        ASSERT_TRUE(ReadGridFile(window("Mereni3"), file,
                                 [&filled](MethodWindow& w) { filled << w.name(); }))
            << c.flag << c.code;
        const QStringList told = c.betaCode == nullptr ? QStringList{QStringLiteral("Mereni3")}
                                                       : QStringList{QStringLiteral("Mereni4"),
                                                                     QStringLiteral("Mereni3")};
        EXPECT_EQ(filled, told) << c.flag;
        EXPECT_EQ(t->config.CombinedAlphaBetaFlag, c.stored) << c.flag;
        EXPECT_EQ(window("Mereni3").grid().cell(1, 1), QString::fromLatin1(c.code));
        if (c.betaCode == nullptr) {
            EXPECT_EQ(beta.grid().rows(), 6) << c.flag;
            EXPECT_EQ(beta.grid().cell(1, 1), QStringLiteral("stale")) << c.flag;
        } else {
            EXPECT_EQ(beta.grid().rows(), 3) << c.flag << c.code;
            EXPECT_EQ(beta.grid().cell(1, 1), QString::fromLatin1(c.betaCode)) << c.code;
        }
    }
}

// The mark 1024 is taken off a word above it; a word of 1024 or less is the count itself, so
// 1024 and 2048 count 1024 dishes, beyond the 16-bit offsets; 0 reads as 1, a word below 0 is
// none. Each file is as long as its count needs.
TEST(OlderRecordFileCounts, Par5CountWords) {
    struct Case {
        int countWord;
        int dishes;  // 0: a fault
    };
    const Case cases[] = {{1030, 6},  {6, 6},      {1025, 1}, {0, 1},    {-5, 0},   {32, 32},
                          {214, 214}, {1238, 214}, {215, 0},  {1024, 0}, {2048, 0}, {1239, 0}};
    for (const Case& c : cases) {
        const int n = std::max(c.countWord > 1024 ? c.countWord - 1024 : c.countWord, 1);
        QByteArray bytes(152 * std::min(n, 300) + 175, '\0');
        bytes.replace(0, 2, word(c.countWord));
        const GridFileRead read = DecodeAlphaPar5RecordFile(bytes);
        if (c.dishes == 0) {
            EXPECT_TRUE(std::holds_alternative<GridFileFault>(read)) << c.countWord;
            continue;
        }
        ASSERT_NE(imageOf(read), nullptr) << c.countWord;
        EXPECT_EQ(imageOf(read)->dishCount, c.dishes) << c.countWord;
        EXPECT_EQ(imageOf(read)->gridRows, c.dishes + 1) << c.countWord;
        bytes.chop(1);
        EXPECT_TRUE(std::holds_alternative<GridFileFault>(DecodeAlphaPar5RecordFile(bytes)))
            << c.countWord;
    }
}

// The count word 32 is a blank and a zero byte: the text reader sees no number and hands the
// file on. A text file that begins with 32 is a result grid file; one that begins with 0 is
// handed on too, and the reader refuses its bytes: a text, so no result file of the window.
TEST_F(OlderRecordFile, CountWord32VersusATextFile) {
    MethodWindow& w = window("Mereni3");
    QByteArray binary(152 * 32 + 175, '\0');
    PlaceHex(binary, 0, "2000");
    writeBytes(path("binary.CSN"), binary);
    ASSERT_TRUE(GridFileIO(w, path("binary.CSN"), 1));
    EXPECT_EQ(w.grid().rows(), 33);
    EXPECT_EQ(w.caption().left(39), QStringLiteral("Metoda ALFA ČSN 75 7611 (odstavec č.5) "));

    writeBytes(path("text.CSN"), " 32 \r\n 21 \r\n 1 \r\n12.12.2026 10:00\r\n" +
                                     QByteArray("1\tVZO\r\n").repeated(32));
    w.setCaption(QStringLiteral("before"));
    ASSERT_TRUE(GridFileIO(w, path("text.CSN"), 1));
    EXPECT_EQ(w.grid().rows(), 33);
    EXPECT_EQ(w.grid().cell(32, 1), QStringLiteral("VZO"));
    EXPECT_EQ(w.caption(), QStringLiteral("before"));

    writeBytes(path("zero.CSN"), " 0 \r\n 21 \r\n 1 \r\n12.12.2026 10:00\r\n");
    EXPECT_FALSE(GridFileIO(w, path("zero.CSN"), 1));
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].text,
              QStringLiteral("Súbor ") + path("zero.CSN") +
                  QStringLiteral(" nie je súbor výsledkov tejto metódy."));
    EXPECT_EQ(w.grid().rows(), 33);
}

// ---- GEAM (Mereni6) -------------------------------------------------------------------------

// Two rows of 147 bytes from offset 4, one after the other: row 2 at 151, the date at 298;
// 314 bytes.
QByteArray geamTwoDishes() {
    QByteArray bytes(314, '\0');
    PlaceHex(bytes, 0, "0200");  // n 2
    PlaceHex(bytes, 2, "0500");  // ResumeDish 5
    // Row 1 at 4: a standard, sample number 0.
    placeText(bytes, 4, 3, "STA");
    placeText(bytes, 9, 100, "Vzduch");
    PlaceHex(bytes, 109, "100e0000");  // t 3600
    PlaceHex(bytes, 113, "0200");      // N [o] 2
    PlaceHex(bytes, 115, "00002040");  // V 2.5
    PlaceHex(bytes, 119, "00000442");  // efficiency 33
    PlaceHex(bytes, 123, "00509a44");  // N 1234.5
    PlaceHex(bytes, 127, "00509a44");  // A 1234.5
    PlaceHex(bytes, 131, "69020000");  // N1 617
    // Row 2 at 151: the same activity under a code in small letters.
    placeText(bytes, 151, 3, "sta");
    PlaceHex(bytes, 154, "0500");  // sample number 5
    placeText(bytes, 156, 100, "");
    PlaceHex(bytes, 274, "00509a44");  // A 1234.5
    bytes.replace(298, 16, "24.06.1999 07:15");
    return bytes;
}

TEST_F(OlderRecordFile, GeamFillsTheGridAndClearsWhatTheFileDoesNotHold) {
    const QString file = path("SERIA.GEM");
    writeBytes(file, geamTwoDishes());
    MethodWindow& w = window("Mereni6");
    fillStale(w.grid(), 6, 18);

    ASSERT_TRUE(GridFileIO(w, file, 1));
    EXPECT_TRUE(t.dialogs.messages().empty());
    const DishGrid& g = w.grid();
    ASSERT_EQ(g.rows(), 3);
    ASSERT_EQ(g.cols(), 18);
    const QStringList row1{"1",    "STA",        "0",    "Vzduch" + QString(94, u' '),
                           "3600", "2",          "2.50", "33.00",
                           "1235", "1.2345E+03", "",     "",
                           "",     "617",        "0",    "0",
                           "0",    "0"};
    const QStringList row2{"2", "sta", "5",    QString(100, u' '),
                           "0", "0",   "0.00", "0.00",
                           "0", "",    "",     "",
                           "",  "0",   "0",    "0",
                           "0", "0"};
    for (int col = 0; col < 18; ++col) {
        EXPECT_EQ(g.cell(1, col), row1[col]) << "row 1, column " << col;
        EXPECT_EQ(g.cell(2, col), row2[col]) << "row 2, column " << col;
    }
    EXPECT_EQ(t->config.DishCount, 2);
    EXPECT_EQ(w.resumeDish(), 5);
    EXPECT_EQ(t->files.FileDateText, QStringLiteral("24.06.1999 07:15"));
    EXPECT_EQ(t->files.LastFilePath, file);
    EXPECT_TRUE(QFile::exists(path("automat.pro")));
    EXPECT_EQ(w.caption(), QStringLiteral("Metoda ALFA - DIAMO GEAM ") + file +
                               QStringLiteral("  Zápis: 24.06.1999 07:15"));
}

// The count word is the count alone: the marks of the positional files mean nothing here, and
// no 16-bit offset bounds the rows, which follow one another; only a count no series has (below
// 0, more than 1024 dishes) makes the file none of the method's. Each file is as long as its count
// needs.
TEST(OlderRecordFileCounts, GeamCountWords) {
    struct Case {
        int countWord;
        int dishes;  // 0: no result file of the method
    };
    const Case cases[] = {{0, 1},     {-2, 0},      {1, 1},    {32, 32},
                          {215, 215}, {1024, 1024}, {1025, 0}, {2048, 0}};
    for (const Case& c : cases) {
        QByteArray bytes(147 * std::max(c.dishes, c.countWord) + 20, '\0');
        bytes.replace(0, 2, word(c.countWord));
        bytes.replace(bytes.size() - 16, 16, "01.01.2000 00:00");
        const GridFileRead read = DecodeGeamRecordFile(bytes);
        if (c.dishes == 0) {
            const auto* fault = std::get_if<GridFileFault>(&read);
            ASSERT_NE(fault, nullptr) << c.countWord;
            EXPECT_TRUE(fault->notAResultFile) << c.countWord;
            continue;
        }
        ASSERT_NE(imageOf(read), nullptr) << c.countWord;
        EXPECT_EQ(imageOf(read)->dishCount, c.dishes) << c.countWord;
        EXPECT_EQ(imageOf(read)->gridRows, c.dishes + 1) << c.countWord;
        EXPECT_EQ(imageOf(read)->date, QStringLiteral("01.01.2000 00:00")) << c.countWord;
        bytes.chop(1);
        EXPECT_TRUE(std::holds_alternative<GridFileFault>(DecodeGeamRecordFile(bytes)))
            << c.countWord;
    }
}

// Column 9 holds the stored activity only on a row whose three stored characters are "STA".
TEST(OlderRecordFileCounts, GeamActivityOnlyForAStandard) {
    for (const auto& [code, shown] :
         {std::pair{"STA", "1.2345E+03"}, {"sta", ""}, {"VZO", ""}, {"ST", ""}}) {
        QByteArray bytes = geamTwoDishes();
        placeText(bytes, 4, 3, code);
        const GridFileRead read = DecodeGeamRecordFile(bytes);
        ASSERT_NE(imageOf(read), nullptr) << code;
        EXPECT_EQ(imageOf(read)->rowCells[0][9], QString::fromLatin1(shown)) << code;
    }
}

// ---- every reader --------------------------------------------------------------------------

struct Layout {
    const char* window;
    int columns;
    QByteArray (*good)();
};

const Layout kLayouts[] = {
    {"Mereni9", 21, po210TwoDishes},
    {"Mereni3", 21, par5TwoDishes},
    {"Mereni6", 18, geamTwoDishes},
};

// A missing, short or damaged file is reported with its name in the reader's box and leaves the
// grid, the series' values and the caption as they were; a count no series has names the file
// as none of the window's.
TEST_F(OlderRecordFile, UnreadableFilesAreReportedAndChangeNothing) {
    struct Damage {
        const char* name;
        int keep;            // bytes of the good file kept; -1 none written
        const char* header;  // written over the count word
        bool noResultFile = false;
    };
    const Damage damages[] = {
        {"missing", -1, nullptr},
        {"header only", 2, nullptr},
        {"one byte short", -2, nullptr},
        {"count beyond the 16-bit offsets", 0, "d700"},  // 215
        {"count far beyond the file", 0, "ff7f", true},  // 32767
    };
    for (const Layout& layout : kLayouts) {
        for (const Damage& d : damages) {
            const std::size_t boxesBefore = t.dialogs.messages().size();
            const QString file = path("VADNY.DAT");
            QFile::remove(file);
            if (d.keep != -1) {
                QByteArray bytes = layout.good();
                if (d.keep > 0) {
                    bytes.truncate(d.keep);
                } else if (d.keep == -2) {
                    bytes.chop(1);
                }
                if (d.header != nullptr) {
                    PlaceHex(bytes, 0, d.header);
                }
                writeBytes(file, bytes);
            }
            MethodWindow& w = window(layout.window);
            fillStale(w.grid(), 6, layout.columns);
            t->config.DishCount = 5;
            w.setResumeDish(4);
            t->files.FileDateText = QStringLiteral("earlier");
            const QString what = QString::fromLatin1(layout.window) + u' ' + d.name;

            w.setCaption(QStringLiteral("before"));
            EXPECT_FALSE(GridFileIO(w, file, 1)) << what.toStdString();
            const auto boxes = t.dialogs.messages();
            ASSERT_EQ(boxes.size(), boxesBefore + 1) << what.toStdString();
            if (d.keep == -1) {
                // Not yet known for a record file: the result grid file's box says it.
                EXPECT_TRUE(boxes.back().text.contains(file)) << what.toStdString();
                EXPECT_EQ(w.caption(), QStringLiteral("before"));
            } else if (d.noResultFile) {
                EXPECT_EQ(boxes.back().text,
                          QStringLiteral("Súbor ") + file +
                              QStringLiteral(" nie je súbor výsledkov tejto metódy."))
                    << what.toStdString();
                EXPECT_EQ(w.caption(), QStringLiteral("before")) << what.toStdString();
            } else {
                EXPECT_TRUE(boxes.back().text.startsWith(
                    QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + file + u'\n'))
                    << what.toStdString() << ": " << boxes.back().text.toStdString();
                EXPECT_EQ(boxes.back().title, QStringLiteral("Chyba"));
                EXPECT_EQ(boxes.back().icon, MsgIcon::Exclamation);
                EXPECT_EQ(w.caption(), QStringLiteral("before")) << what.toStdString();
            }
            EXPECT_EQ(w.grid().rows(), 6) << what.toStdString();
            EXPECT_EQ(w.grid().cell(5, layout.columns - 1), QStringLiteral("stale"));
            EXPECT_EQ(t->config.DishCount, 5) << what.toStdString();
            EXPECT_EQ(w.resumeDish(), 4) << what.toStdString();
            EXPECT_EQ(t->files.FileDateText, QStringLiteral("earlier")) << what.toStdString();
            EXPECT_TRUE(w.grid().visible) << what.toStdString();
        }
    }
}

// Random bytes, and random bytes behind a small count word so that the rows are decoded, give
// a fault or an image whose rows and cells are all there; a grid takes every image over.
TEST(OlderRecordFileFuzz, RandomBytesNeverBreakAReader) {
    const RecordFileDecoderUnderTest decoders[] = {
        {"Po-210", DecodePo210RecordFile},
        {"par. 5", DecodeAlphaPar5RecordFile},
        {"GEAM", DecodeGeamRecordFile},
    };
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(static_cast<qsizetype>(random() % 4000), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(random());
        }
        if (bytes.size() >= 2 && round % 2 == 0) {
            const int counts[] = {0, 1, 2, 7, 1024, 1025, 1030, 2048, 2050, -1};
            bytes.replace(0, 2, word(counts[random() % std::size(counts)]));
        }
        for (const auto& [name, decode] : decoders) {
            const GridFileRead read = decode(bytes);
            if (const GridFileImage* image = imageOf(read)) {
                ASSERT_GE(image->dishCount, 1) << name << " round " << round;
                ASSERT_EQ(image->gridRows, image->dishCount + 1) << name << " round " << round;
                ASSERT_EQ(static_cast<int>(image->rowCells.size()), image->dishCount) << name;
                ASSERT_LE(image->rowCells.size() * 147u, static_cast<std::size_t>(bytes.size()))
                    << name << ": rows the bytes cannot hold";
                DishGrid grid;
                ApplyGridFile(grid, *image);
                ASSERT_EQ(grid.rows(), image->gridRows) << name;
                if (image->combinedBeta) {
                    ASSERT_EQ(image->combinedBeta->rowCells.size(), image->rowCells.size());
                    ApplyGridFile(grid, *image->combinedBeta);
                }
            } else {
                ASSERT_TRUE(std::holds_alternative<GridFileFault>(read)) << name;
            }
        }
    }
}

}  // namespace
