#include "core/dish_grid.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "results/alpha_beta_record_file.h"
#include "results/alpha_par4_record_file.h"
#include "results/beta_record_file.h"
#include "results/grid_file.h"
#include "results/pb210_record_file.h"
#include "results/record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

// The record files kept from earlier versions of Mereni1 (alpha par. 4, 22 columns), Mereni7
// (Pb-210, 21) and Mereni4 (BETA, 21): fixtures laid out by hand from their offset tables.

namespace {

constexpr char kDate[] = "12.12.2026 10:00";

QByteArray blanked(const char* text, int width) {
    QByteArray field(text);
    return field + QByteArray(width - field.size(), ' ');
}

// One row: singles 0.5, 2, 1.5, 0.25, 1234; counts 617, 12345, 0, 0, 0. The DishRecord at 4
// as the Pb-210 and the newer BETA file hold it, count word 1025, the date at 159 + 152 = 311.
RecordBytes dishRecordFile(int size, const char* sampleNumber) {
    RecordBytes file(size);
    file.hex(0, "0104").hex(2, "0300");
    file.text(4, "KAL").text(7, blanked("kal", 100));
    file.hex(108, "3c000000").hex(112, "0200");
    file.hex(114, "0000003f").hex(118, "00000040").hex(122, "0000c03f").hex(126, "0000803e");
    file.hex(130, "00409a44").hex(134, "69020000").hex(138, "39300000");
    file.hex(154, sampleNumber);
    file.text(311, kDate);
    return file;
}

// The older BETA file: 150-byte row at 4, count word 1, I2 counting time, the date at 301.
QByteArray olderBetaFile() {
    RecordBytes file(317);
    file.hex(0, "0100").hex(2, "0300");
    file.text(4, "KAL").text(7, blanked("kal", 100));
    file.hex(108, "3c00").hex(110, "0200");
    file.hex(112, "0000003f").hex(116, "00000040").hex(120, "0000c03f").hex(124, "0000803e");
    file.hex(128, "00409a44").hex(132, "69020000").hex(136, "39300000");
    file.hex(152, "0700");
    file.text(301, kDate);
    return file;
}

QByteArray newerBetaFile() {
    return dishRecordFile(343, "0000")
        .hex(327, "ffff")  // mass correction on
        .hex(329, "0c00")
        .text(331, "KOREKCE1.KOR");
}

// Paragraph 4, positional: count word 1, the singles into 6, 8 to 11, the date at 156 + 152.
QByteArray positionalPar4File() {
    RecordBytes file(324);
    file.hex(0, "0100").hex(2, "0300");
    file.text(4, "VZO").text(7, blanked("Voda", 100));
    file.hex(108, "3c000000").hex(112, "0200");
    file.hex(114, "0000003f").hex(118, "00000040").hex(122, "0000c03f").hex(126, "0000803e");
    file.hex(130, "00409a44").hex(134, "69020000").hex(138, "39300000");
    file.hex(154, "0c00");
    file.text(308, kDate);
    return file;
}

// Paragraph 4, sequential: count word 2049, the date at 4, the 159-byte row at 20.
QByteArray sequentialPar4File() {
    RecordBytes file(179);
    file.hex(0, "0108").hex(2, "0500").text(4, kDate);
    file.text(20, "VZO").text(23, blanked("A12", 10)).text(33, blanked("Voda", 100));
    file.hex(133, "3c000000").hex(137, "0200");
    file.hex(139, "cdcccc3d").hex(143, "00000040").hex(147, "0000c03f").hex(151, "0000803e");
    file.hex(155, "00409a44").hex(159, "69020000").hex(163, "39300000");
    return file;
}

using Decoder = GridFileRead (*)(QByteArrayView);

QStringList decodedRow(Decoder decode, const QByteArray& bytes) {
    const GridFileRead read = decode(bytes);
    const auto* image = std::get_if<GridFileImage>(&read);
    if (image == nullptr || image->rowCells.size() != 1) {
        ADD_FAILURE() << "not one row";
        return {};
    }
    EXPECT_EQ(image->dishCount, 1);
    EXPECT_EQ(image->date, QString::fromLatin1(kDate));
    return image->rowCells[0];
}

QStringList cells(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

QString path(const TestProgram& t, const char* name) {
    return QDir(t.dataFolder()).filePath(QString::fromLatin1(name));
}

void writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

}  // namespace

TEST(OlderRecordFiles, EachLayoutFillsItsColumns) {
    const QString kal = QString::fromLatin1(blanked("kal", 100));
    const QString voda = QString::fromLatin1(blanked("Voda", 100));
    struct Case {
        const char* name;
        Decoder decode;
        QByteArray bytes;
        QStringList row;
    };
    const std::vector<Case> cases{
        {"Pb-210", DecodePb210RecordFile, dishRecordFile(327, "0300"),
         cells({"1", "KAL", "3", "", "60",  "2",     "0.5", "2", "1.5", "0.25", "1234",
                "",  "",    "",  "", "617", "12345", "0",   "0", "0",   ""})},
        {"BETA older", DecodeBetaRecordFile, olderBetaFile(),
         cells({"1", "KAL", "7", "", "60",  "2",     "0.5", "2", "1.5", "0.25", "1234",
                "",  "",    "",  "", "617", "12345", "0",   "0", "0",   ""})},
        {"BETA newer", DecodeBetaRecordFile, newerBetaFile(),
         cells({"1", "KAL", "", "", "60",  "2",     "0.5", "2", "1.5", "0.25", "1234",
                "",  "",    "", "", "617", "12345", "0",   "0", "0",   ""})},
        {"par. 4 positional", DecodeAlphaPar4RecordFile, positionalPar4File(),
         cells({"1",    "VZO", "12", "", "60", "2",   "0.5",   "",  "2", "1.5", "0.25",
                "1234", "",    "",   "", "",   "617", "12345", "0", "0", "0",   ""})},
        {"par. 4 sequential", DecodeAlphaPar4RecordFile, sequentialPar4File(),
         cells({"1",     "VZO",   "A12       ", "",     "60", "2", "0.100", "",
                "2.000", "1.500", "0.250",      "1234", "",   "",  "",      "",
                "617",   "12345", "0",          "0",    "0",  ""})},
    };
    for (const Case& c : cases) {
        QStringList expected = c.row;
        expected[3] = expected[1] == u"KAL" ? kal : voda;
        const QStringList row = decodedRow(c.decode, c.bytes);
        ASSERT_EQ(row.size(), expected.size()) << c.name;
        for (qsizetype col = 0; col < row.size(); ++col) {
            EXPECT_EQ(row[col], expected[col]) << c.name << ", column " << col;
        }
    }
}

// The count word chooses the layout and the row count; the date is looked for where that puts
// it. More rows than the old 16-bit offsets reached are refused, never wrapped.
TEST(OlderRecordFiles, CountWordChoosesLayoutAndRows) {
    struct Case {
        const char* name;
        Decoder decode;
        const char* word;
        int size;
        int dateOffset;
        int rows;  // -1: refused as too many rows
    };
    const Case cases[] = {
        {"par4 1040", DecodeAlphaPar4RecordFile, "1004", 2604, 2588, 16},
        {"par4 16", DecodeAlphaPar4RecordFile, "1000", 2604, 2588, 16},
        {"par4 2064", DecodeAlphaPar4RecordFile, "1008", 2564, 4, 16},
        {"par4 0", DecodeAlphaPar4RecordFile, "0000", 172, 156, 0},
        {"par4 1025", DecodeAlphaPar4RecordFile, "0104", 324, 308, 1},
        {"par4 32", DecodeAlphaPar4RecordFile, "2000", 5036, 5020, 32},
        {"par4 214", DecodeAlphaPar4RecordFile, "d600", 32700, 32684, 214},
        {"par4 215", DecodeAlphaPar4RecordFile, "d700", 40000, 0, -1},
        {"par4 1024", DecodeAlphaPar4RecordFile, "0004", 40000, 0, -1},
        {"par4 2048", DecodeAlphaPar4RecordFile, "0008", 40000, 0, -1},
        {"Pb 1040", DecodePb210RecordFile, "1004", 2607, 2591, 16},
        {"Pb 16", DecodePb210RecordFile, "1000", 2607, 2591, 16},
        {"Pb 0", DecodePb210RecordFile, "0000", 175, 159, 0},
        {"Pb 32", DecodePb210RecordFile, "2000", 5039, 5023, 32},
        {"Pb 214", DecodePb210RecordFile, "d600", 32703, 32687, 214},
        {"Pb 215", DecodePb210RecordFile, "d700", 40000, 0, -1},
        {"Pb 1024", DecodePb210RecordFile, "0004", 40000, 0, -1},
        {"BETA 0", DecodeBetaRecordFile, "0000", 167, 151, 0},
        {"BETA 32", DecodeBetaRecordFile, "2000", 4967, 4951, 32},
        {"BETA 217", DecodeBetaRecordFile, "d900", 32717, 32701, 217},
        {"BETA 218", DecodeBetaRecordFile, "da00", 40000, 0, -1},
        {"BETA 1024", DecodeBetaRecordFile, "0004", 40000, 0, -1},
        {"BETA 1025", DecodeBetaRecordFile, "0104", 331, 311, 1},
        {"BETA 1040", DecodeBetaRecordFile, "1004", 2611, 2591, 16},
        {"BETA 1238", DecodeBetaRecordFile, "d604", 32707, 32687, 214},
        {"BETA 1239", DecodeBetaRecordFile, "d704", 40000, 0, -1},
    };
    for (const Case& c : cases) {
        RecordBytes file(c.size);
        file.hex(0, c.word);
        if (c.rows >= 0) {
            file.text(c.dateOffset, kDate);
        }
        const GridFileRead read = c.decode(file.bytes());
        if (c.rows < 0) {
            const auto* fault = std::get_if<GridFileFault>(&read);
            ASSERT_NE(fault, nullptr) << c.name;
            EXPECT_TRUE(fault->description.contains(QStringLiteral("najviac"))) << c.name;
            continue;
        }
        const auto* image = std::get_if<GridFileImage>(&read);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->dishCount, c.rows) << c.name;
        EXPECT_EQ(image->gridRows, c.rows + 1) << c.name;
        EXPECT_EQ(image->rowCells.size(), static_cast<std::size_t>(c.rows)) << c.name;
        EXPECT_EQ(image->date, QString::fromLatin1(kDate)) << c.name;
    }
}

// A binary file whose count word is 32 begins with a blank, as a grid file's text does; it still
// goes to the record file's reader, and the text file still loads as a grid file. Either way
// the rows and columns the file does not hold are emptied.
TEST(OlderRecordFiles, GridFileLoadRoutesByTheFirstNumber) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;
        const char* firstCode;
    };
    const Case cases[] = {
        {"binary 32", RecordBytes(5039).hex(0, "2000").hex(4, "505050").text(5023, kDate), 33,
         "PPP"},
        {"text 1", QByteArray(" 1 \r\n 21 \r\n 1 \r\n12.12.2026 10:00\r\n1\tTXT\r\n"), 2, "TXT"},
        {"binary 1025", dishRecordFile(327, "0300"), 2, "KAL"},
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni7"));
        window.grid() = DishGrid(40, 21);
        window.grid().setCell(1, 11, QStringLiteral("5,1"));
        window.grid().setCell(1, 20, QStringLiteral("R"));
        window.grid().setCell(39, 1, QStringLiteral("OLD"));
        const QString file = path(t, "SERIA.PBB");
        writeFile(file, c.bytes);
        ASSERT_TRUE(GridFileIO(window, file, 1)) << c.name;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.name;
        const DishGrid& g = window.grid();
        EXPECT_EQ(g.rows(), c.rows) << c.name;
        EXPECT_EQ(g.cell(1, 1), QString::fromLatin1(c.firstCode)) << c.name;
        EXPECT_EQ(g.cell(1, 11), QString()) << c.name;
        EXPECT_EQ(g.cell(1, 20), QString()) << c.name;
        EXPECT_EQ(t->config.DishCount, c.rows - 1) << c.name;
        EXPECT_EQ(t->files.FileDateText, QString::fromLatin1(kDate)) << c.name;
    }
}

// A count word whose first byte is a digit (49 to 57, or a mark plus 49) is no text grid file:
// the second byte is a 0 byte or a mark, where a text file has another digit or its line end.
// Every such word reaches the window's record reader. Sizes and dates from the offset tables.
TEST(OlderRecordFiles, CountWordsThatBeginWithADigitReachTheRecordReader) {
    struct Case {
        const char* word;  // little-endian, as the file holds it
        const char* window;
        int size;
        int dateOffset;
        int dishes;
    };
    const Case cases[] = {
        // BETA, older layout: the date at 151 + 150 n.
        {"3100", "Mereni4", 7517, 7501, 49},
        {"3200", "Mereni4", 7667, 7651, 50},
        {"3500", "Mereni4", 8117, 8101, 53},
        {"3900", "Mereni4", 8717, 8701, 57},
        // Pb-210, 1073 = 1024 + 49: the date at 159 + 152 × 49.
        {"3104", "Mereni7", 7623, 7607, 49},
        // BETA, newer layout 1073: the date at 7607, the flag and a name length of 0 after it.
        {"3104", "Mereni4", 7627, 7607, 49},
        // Paragraph 4, sequential 2097 = 2048 + 49: the date at 4, 159-byte rows from 20.
        {"3108", "Mereni1", 7811, 4, 49},
        // GEAM 305 (0x131): 147-byte rows from 4, the date after them.
        {"3101", "Mereni6", 44855, 44839, 305},
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QString::fromLatin1(c.window));
        const QString name = QStringLiteral("%1 in %2").arg(c.word, c.window);
        const QString file = path(t, "SERIA.DAT");
        writeFile(file, RecordBytes(c.size).hex(0, c.word).text(c.dateOffset, kDate));
        EXPECT_TRUE(GridFileIO(window, file, 1)) << name.toStdString();
        EXPECT_TRUE(t.dialogs.messages().empty()) << name.toStdString();
        EXPECT_EQ(window.grid().rows(), c.dishes + 1) << name.toStdString();
        EXPECT_EQ(t->config.DishCount, c.dishes) << name.toStdString();
        EXPECT_EQ(t->files.FileDateText, QString::fromLatin1(kDate)) << name.toStdString();
    }
}

// The newer BETA file names a mass-correction file; its flag is never taken over.
TEST(OlderRecordFiles, BetaFileTakesTheCorrectionNameButNotItsFlag) {
    TestProgram t;
    InstallWidgetFreeMethodWindows();
    MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni4"));
    t->files.MassCorrectionFlag = -1;
    const QString file = path(t, "SERIA.BET");
    writeFile(file, newerBetaFile());
    ASSERT_TRUE(GridFileIO(window, file, 1));
    EXPECT_EQ(t->files.MassCorrectionFile, QStringLiteral("KOREKCE1.KOR"));
    EXPECT_EQ(t->files.MassCorrectionFlag, 0);
    EXPECT_EQ(window.resumeDish(), 3);
    EXPECT_EQ(t->files.LastFilePath, file);
}

// The name is read only when its length is above 0: a length of 0 or below names no file, and
// the series loads all the same.
TEST(OlderRecordFiles, BetaFileNameLengthNotAboveZeroNamesNoFile) {
    struct Case {
        const char* length;  // little-endian I2 at 329
        const char* name;
    };
    const Case cases[] = {
        {"0c00", "KOREKCE1.KOR"},
        {"0400", "KORE"},
        {"0000", ""},
        {"ffff", ""},
        {"0080", ""},  // -32768
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni4"));
        t->files.MassCorrectionFile = QStringLiteral("A.KOR");
        const QString file = path(t, "SERIA.BET");
        writeFile(file, RecordBytes(newerBetaFile()).hex(329, c.length));
        EXPECT_TRUE(GridFileIO(window, file, 1)) << c.length;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.length;
        EXPECT_EQ(window.grid().rows(), 2) << c.length;
        EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("KAL")) << c.length;
        EXPECT_EQ(t->files.MassCorrectionFile, QString::fromLatin1(c.name)) << c.length;
    }
}

// Paragraph 4's sequential mark puts a TAB (304 to 313 dishes) or a line end (560 to 569) behind
// a digit in the count word, and the first-dish word may hold a line end as well: such a file
// begins like a line of text ("1\t\n\0": 305 dishes to resume at 10) and still loads as the
// series it is. Rows of 159 bytes from 20, the date at 4; the file is 20 + 159 n bytes long.
// Cut short by a byte it is a damaged result file, as any other whose count word a series may
// have: named in the reader's box and noted as the last file. So is a text whose first line is
// one character before a line feed ("1\n": 561 dishes).
TEST(OlderRecordFiles, Par4SequentialFilesThatBeginLikeText) {
    struct Case {
        const char* header;  // count word and first-dish word, little-endian
        int dishes;
        int resume;
    };
    const Case cases[] = {
        {"30090a00", 304, 10},  // "0\t\n\0"
        {"31090a00", 305, 10},  // "1\t\n\0"
        {"39090d00", 313, 13},  // "9\t\r\0"
        {"30090100", 304, 1},   // "0\t\x01\0"
        {"300a0a00", 560, 10},  // "0\n\n\0"
        {"310a0100", 561, 1},   // "1\n\x01\0"
        {"390a0d00", 569, 13},  // "9\n\r\0"
    };
    const auto load = [](TestProgram& t, const QByteArray& bytes) {
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni1"));
        window.grid() = DishGrid(6, 22);
        window.grid().setCell(1, 1, QStringLiteral("STA"));
        window.setCaption(QStringLiteral("pred"));
        t->files.LastFilePath = QStringLiteral("earlier");
        writeFile(path(t, "SERIA.DAT"), bytes);
        return GridFileIO(window, path(t, "SERIA.DAT"), 1);
    };
    const auto expectDamaged = [](TestProgram& t, const std::string& name) {
        const QString file = path(t, "SERIA.DAT");
        MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni1"));
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba")) << name;
        EXPECT_TRUE(boxes[0].text.startsWith(
            QStringLiteral("Došlo k chybe pri čítaní/zápise súboru ") + file + u'\n'))
            << name << ": " << boxes[0].text.toStdString();
        EXPECT_EQ(t->files.LastFilePath, file) << name;
        EXPECT_EQ(window.grid().rows(), 6) << name;
        EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("STA")) << name;
        EXPECT_EQ(window.caption(), QStringLiteral("pred")) << name;
    };
    for (const Case& c : cases) {
        const int last = 20 + 159 * (c.dishes - 1);
        const RecordBytes whole = RecordBytes(20 + 159 * c.dishes)
                                      .hex(0, c.header)
                                      .text(4, kDate)
                                      .text(20, "VZO")
                                      .text(last, "KAL")
                                      .hex(last + 113, "e8030000");  // 1000 s
        {
            TestProgram t;
            EXPECT_TRUE(load(t, whole)) << c.dishes;
            MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni1"));
            EXPECT_TRUE(t.dialogs.messages().empty()) << c.dishes;
            EXPECT_EQ(window.grid().rows(), c.dishes + 1) << c.dishes;
            EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("VZO")) << c.dishes;
            EXPECT_EQ(window.grid().cell(c.dishes, 1), QStringLiteral("KAL")) << c.dishes;
            EXPECT_EQ(window.grid().cell(c.dishes, 4), QStringLiteral("1000")) << c.dishes;
            EXPECT_EQ(window.resumeDish(), c.resume) << c.dishes;
            EXPECT_EQ(t->config.DishCount, c.dishes) << c.dishes;
            EXPECT_EQ(t->files.FileDateText, QString::fromLatin1(kDate)) << c.dishes;
            EXPECT_EQ(t->files.LastFilePath, path(t, "SERIA.DAT")) << c.dishes;
        }
        {
            TestProgram t;
            EXPECT_FALSE(load(t, whole.bytes().chopped(1))) << c.dishes;
            expectDamaged(t, std::to_string(c.dishes) + " dishes less a byte");
        }
    }
    TestProgram t;
    EXPECT_FALSE(load(t, "1\nnotes\r\n"));
    expectDamaged(t, "a text of a one-character line");
}

// Every reader looks at the count word first. Bytes that end before it, or a word no series has
// (below 0, or more dishes than the layout's marks allow), are no result file of the window
// whatever the file's length: the operator is told so and the file becomes no last file. A word
// a series may have in a file cut short is a damaged result file, named in the reader's box and
// noted. 0 is a series: one dish where the reader takes a count below 1 as 1, no dish where it
// takes the count as it stands. Each layout's one-dish file is as long as its offsets say. A text
// file is none of a window's by its count word alone.
TEST(OlderRecordFiles, TheCountWordIsJudgedBeforeTheLength) {
    struct Reader {
        const char* window;
        int oneDish;         // bytes of a whole file of one dish
        const char* beyond;  // the least count word above what the layout's marks allow
        int rowsOfZero;      // grid rows after a count word of 0, the header row included
    };
    const Reader readers[] = {
        {"Mereni1", 156 + 152 + 16, "010c", 1},  // par. 4: the date at 156 + 152 n; 3073
        {"Mereni3", 152 + 175, "0108", 2},       // par. 5: 152 n + 175; 2049
        {"Mereni4", 151 + 150 + 16, "0108", 1},  // BETA, older: the date at 151 + 150 n; 2049
        {"Mereni6", 4 + 147 + 16, "0104", 2},    // GEAM: 147-byte rows from 4; 1025
        {"Mereni7", 159 + 152 + 16, "0108", 1},  // Pb-210: the date at 159 + 152 n; 2049
        {"Mereni8", 304 + 175, "0104", 4},       // BETA-ALFA: 304 n + 175; 1025
        {"Mereni9", 158 + 175, "0104", 2},       // Po-210: 158 n + 175; 1025
    };
    enum class Verdict { Loads, NoResultFile, Damaged };
    for (const Reader& r : readers) {
        const RecordBytes whole = RecordBytes(r.oneDish).hex(0, "0100");
        struct Case {
            const char* name;
            QByteArray bytes;
            Verdict verdict;
            int rows = 0;  // after a load
        };
        const std::vector<Case> cases{
            {"one dish", whole, Verdict::Loads, r.window == std::string_view("Mereni8") ? 4 : 2},
            {"count 0", RecordBytes(whole).hex(0, "0000"), Verdict::Loads, r.rowsOfZero},
            {"count -1", RecordBytes(whole).hex(0, "ffff"), Verdict::NoResultFile},
            {"count -32768", RecordBytes(whole).hex(0, "0080"), Verdict::NoResultFile},
            {"count -1, 2 bytes", QByteArray::fromHex("ffff"), Verdict::NoResultFile},
            {"count beyond, 2 bytes", QByteArray::fromHex(r.beyond), Verdict::NoResultFile},
            {"1 byte 01", QByteArray::fromHex("01"), Verdict::NoResultFile},
            {"1 byte ff", QByteArray::fromHex("ff"), Verdict::NoResultFile},
            {"count -1, 3 bytes", QByteArray::fromHex("ffff01"), Verdict::NoResultFile},
            {"count -1, 4 bytes", QByteArray::fromHex("ffff0100"), Verdict::NoResultFile},
            {"count -1, 5 bytes", QByteArray::fromHex("ffff010000"), Verdict::NoResultFile},
            // Two characters of text are a word beyond every layout's marks.
            {"notes", "2024 merania vody\r\nodber 3\r\n", Verdict::NoResultFile},
            {"notes with a TAB and letters of 1250", "Pozn\xe1mky\tk meraniu\n",
             Verdict::NoResultFile},
            {"count 1, 2 bytes", QByteArray::fromHex("0100"), Verdict::Damaged},
            {"count 1, 3 bytes", QByteArray::fromHex("010001"), Verdict::Damaged},
            {"count 1, 4 bytes", QByteArray::fromHex("01000100"), Verdict::Damaged},
            {"count 1, 5 bytes", QByteArray::fromHex("0100010000"), Verdict::Damaged},
            {"one dish less a byte", whole.bytes().chopped(1), Verdict::Damaged},
        };
        for (const Case& c : cases) {
            TestProgram t;
            InstallWidgetFreeMethodWindows();
            const std::string name = std::string(c.name) + " in " + r.window;
            MethodWindow& window = t->methodWindows.get(QString::fromLatin1(r.window));
            window.grid() = DishGrid(6, 21);
            window.grid().setCell(1, 1, QStringLiteral("VZO"));
            window.setCaption(QStringLiteral("pred"));
            t->files.LastFilePath = QStringLiteral("earlier");
            const QString file = path(t, "SERIA.DAT");
            writeFile(file, c.bytes);

            const bool loaded = GridFileIO(window, file, 1);
            const auto boxes = t.dialogs.messages();
            if (c.verdict == Verdict::Loads) {
                EXPECT_TRUE(loaded) << name;
                EXPECT_TRUE(boxes.empty()) << name;
                EXPECT_EQ(window.grid().rows(), c.rows) << name;
                EXPECT_EQ(t->files.LastFilePath, file) << name;
                continue;
            }
            EXPECT_FALSE(loaded) << name;
            EXPECT_EQ(boxes.size(), 1u) << name;
            if (boxes.size() != 1) {
                continue;
            }
            if (c.verdict == Verdict::NoResultFile) {
                EXPECT_EQ(boxes[0].text,
                          QStringLiteral("Súbor ") + file +
                              QStringLiteral(" nie je súbor výsledkov tejto metódy."))
                    << name << ": " << boxes[0].text.toStdString();
                EXPECT_EQ(t->files.LastFilePath, QStringLiteral("earlier")) << name;
                EXPECT_FALSE(QFile::exists(path(t, "automat.pro"))) << name;
            } else {
                EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba")) << name;
                EXPECT_TRUE(boxes[0].text.contains(file)) << name;
                EXPECT_EQ(t->files.LastFilePath, file) << name;
                // The Po-210 reader alone leaves the note as it was.
                EXPECT_EQ(QFile::exists(path(t, "automat.pro")),
                          r.window != std::string_view("Mereni9"))
                    << name;
            }
            EXPECT_EQ(window.grid().rows(), 6) << name;
            EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("VZO")) << name;
            EXPECT_EQ(window.caption(), QStringLiteral("pred")) << name;
        }
    }
}

// A missing, short or damaged file is named in the window's box; grid and values stay.
TEST(OlderRecordFiles, UnreadableFilesLeaveTheGrid) {
    const QString czech = QStringLiteral("Došlo k chybě při čtení/zápisu souboru ");
    const QString slovak = QStringLiteral("Došlo k chybe pri čítaní/zápise súboru ");
    struct Case {
        const char* name;
        const char* window;
        std::optional<QByteArray> bytes;  // none: no file
        QString box;                      // empty: the missing file's own box
    };
    const std::vector<Case> cases{
        {"missing", "Mereni7", std::nullopt, {}},
        {"Pb short", "Mereni7", dishRecordFile(327, "0300").bytes().left(326), czech},
        {"Pb word only", "Mereni7", QByteArray::fromHex("0104"), czech},
        {"par4 positional short", "Mereni1", positionalPar4File().left(323), slovak},
        {"par4 sequential short", "Mereni1", sequentialPar4File().left(178), slovak},
        {"par4 too many", "Mereni1", RecordBytes(400).hex(0, "0008").bytes(), slovak},
        {"BETA older short", "Mereni4", olderBetaFile().left(316), czech},
        {"BETA newer short", "Mereni4", newerBetaFile().left(342), slovak},
        {"BETA no name length", "Mereni4", newerBetaFile().left(330), slovak},
        {"BETA name past the end", "Mereni4", RecordBytes(newerBetaFile()).hex(329, "ff7f").bytes(),
         slovak},
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        MethodWindow& window = t->methodWindows.get(QString::fromLatin1(c.window));
        const QString file = path(t, "VADNY.DAT");
        if (c.bytes) {
            writeFile(file, *c.bytes);
        }
        window.grid() = DishGrid(6, 21);
        window.grid().setCell(1, 1, QStringLiteral("VZO"));
        window.setCaption(QStringLiteral("pred"));
        t->config.DishCount = 5;
        t->files.MassCorrectionFile = QStringLiteral("A.KOR");
        EXPECT_FALSE(GridFileIO(window, file, 1)) << c.name;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(boxes[0].text.contains(file)) << c.name;
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(boxes[0].text.startsWith(c.box + file + u'\n'))
                << c.name << ": " << boxes[0].text.toStdString();
            EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba"));
            EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
        }
        EXPECT_EQ(window.grid().rows(), 6) << c.name;
        EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("VZO")) << c.name;
        EXPECT_EQ(window.caption(), QStringLiteral("pred")) << c.name;
        EXPECT_EQ(t->config.DishCount, 5) << c.name;
        EXPECT_EQ(t->files.MassCorrectionFile, QStringLiteral("A.KOR")) << c.name;
    }
}

// A count word that no series has (below 0 where the reader takes the count as it stands, more
// than 1024 dishes behind the layout's mark) is no result file of the window, not a damaged
// one: the random bytes of another kind of file mostly begin so. A count a series may have is
// still the reader's: the file is too short for it, or beyond the old 16-bit offsets.
TEST(OlderRecordFiles, CountWordsNoSeriesHasAreNoResultFile) {
    struct Case {
        const char* window;
        const char* word;  // little-endian, as the file holds it
        bool noResultFile;
    };
    const Case cases[] = {
        {"Mereni4", "e6e2", true},   // -7450
        {"Mereni4", "0108", true},   // 2049: 1025 rows of the newer layout
        {"Mereni4", "0008", false},  // 2048: 1024 rows, beyond the offsets
        {"Mereni7", "ffff", true},   // -1
        {"Mereni7", "0108", true},   // 2049
        {"Mereni7", "0008", false},  // 2048
        {"Mereni1", "ffff", true},   // -1
        {"Mereni1", "010c", true},   // 3073: 1025 sequential rows
        {"Mereni1", "000c", false},  // 3072: 1024 sequential rows, the file too short
        {"Mereni3", "0108", true},   // 2049
        {"Mereni3", "0008", false},  // 2048: 1024 dishes
        {"Mereni9", "0104", true},   // 1025, no mark
        {"Mereni9", "0004", false},  // 1024
        {"Mereni6", "0104", true},   // 1025
        {"Mereni6", "0004", false},  // 1024, the file too short
        {"Mereni8", "0104", true},   // 1025 dishes a pass
        {"Mereni8", "0004", false},  // 1024: more than 107 a pass
    };
    for (const Case& c : cases) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        const QString name = QStringLiteral("%1 in %2").arg(c.word, c.window);
        MethodWindow& window = t->methodWindows.get(QString::fromLatin1(c.window));
        window.grid() = DishGrid(6, 21);
        window.grid().setCell(1, 1, QStringLiteral("VZO"));
        window.setCaption(QStringLiteral("pred"));
        t->files.LastFilePath = QStringLiteral("earlier");
        const QString file = path(t, "SERIA.DAT");
        writeFile(file, RecordBytes(400).hex(0, c.word));

        EXPECT_FALSE(GridFileIO(window, file, 1)) << name.toStdString();
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << name.toStdString();
        if (c.noResultFile) {
            EXPECT_EQ(boxes[0].text, QStringLiteral("Súbor ") + file +
                                         QStringLiteral(" nie je súbor výsledkov tejto metódy."))
                << name.toStdString();
            EXPECT_EQ(t->files.LastFilePath, QStringLiteral("earlier")) << name.toStdString();
        } else {
            EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba")) << name.toStdString();
            EXPECT_EQ(t->files.LastFilePath, file) << name.toStdString();
        }
        EXPECT_EQ(window.grid().rows(), 6) << name.toStdString();
        EXPECT_EQ(window.grid().cell(1, 1), QStringLiteral("VZO")) << name.toStdString();
        EXPECT_EQ(window.caption(), QStringLiteral("pred")) << name.toStdString();
    }
}

// Random bytes, often behind a count word that picks a layout, into every reader: a fault or a
// whole image whose rows the bytes really hold.
TEST(OlderRecordFiles, RandomBytesNeverBreakAReader) {
    const Decoder decoders[] = {DecodeAlphaPar4RecordFile, DecodePb210RecordFile,
                                DecodeBetaRecordFile, DecodeAlphaBetaRecordFile};
    const quint16 words[] = {0,    1,    16,   32,   214,    1024,   1025,  1040,
                             1238, 2048, 2049, 2064, 0x7fff, 0x8000, 0xffff};
    std::mt19937 random(24);
    std::uniform_int_distribution<int> length(0, 800);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 4000; ++i) {
        QByteArray bytes(length(random), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        if (bytes.size() >= 2 && i % 2 == 0) {
            const quint16 word = words[static_cast<std::size_t>(i / 2) % std::size(words)];
            bytes[0] = static_cast<char>(word & 0xff);
            bytes[1] = static_cast<char>(word >> 8);
        }
        for (Decoder decode : decoders) {
            const GridFileRead read = decode(bytes);
            if (const auto* image = std::get_if<GridFileImage>(&read)) {
                const auto rows = static_cast<qsizetype>(image->rowCells.size());
                ASSERT_EQ(image->gridRows, rows + 1);
                ASSERT_LE(rows * 100, bytes.size());
                for (const QStringList& cells : image->rowCells) {
                    ASSERT_EQ(cells.size(), image->cols);
                }
            } else {
                ASSERT_TRUE(std::holds_alternative<GridFileFault>(read));
            }
        }
    }
}
