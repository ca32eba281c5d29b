/*
 * Tests the plateau file codec and the reading and writing of plateau files into the program's
 * state. A layout table and two little-endian byte writers build golden byte arrays without using
 * the codec's own constants. EncodePlateauFile is compared against these arrays, and
 * DecodePlateauFile must give their content back. The fixture tests write such bytes into the test
 * program's data folder and call PlateauFileIO in read or write mode. They then check the plateau
 * table, view, HV range, configuration and dialog messages it leaves behind.
 */
#include "detector/plateau_file.h"
#include "detector/plateau_file_io.h"

#include "core/program.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The layout, 1-based positions as the file's description gives them, kept apart from the
// codec's own constants.
struct Field {
    // Positions are 1-based, so a field's first byte sits at offset position - 1.
    int position;
    int width;
};
// Each 400-byte block holds 100 rows of 4-byte floats, and the date holds 19 characters. kMethod
// ends at position 2089, which is the whole file length.
constexpr Field kDetector{1, 2}, kSlot{3, 2}, kCounts{5, 400}, kHv{405, 400}, kSecHv{805, 400},
    kSecCounts{1205, 400}, kProposed{2060, 2}, kTime{2065, 2}, kSecondary{2067, 2}, kDate{2069, 19},
    kMethod{2088, 2};

// Stores a 16-bit value low byte first. Method 15, for example, becomes 0F 00 at offsets 2087 and
// 2088.
void i2(QByteArray& b, Field f, qint16 v) {
    b[f.position - 1] = static_cast<char>(v & 0xFF);
    b[f.position] = static_cast<char>((v >> 8) & 0xFF);
}

// Copies the float's bit pattern into an integer and stores it low byte first. Rows are 1-based,
// so kHv row 2 starts at offset 405 - 1 + 4 = 408.
void r4(QByteArray& b, Field f, int row, float v) {
    quint32 raw = 0;
    std::memcpy(&raw, &v, 4);
    const int at = f.position - 1 + 4 * (row - 1);
    for (int k = 0; k < 4; ++k) {
        b[at + k] = static_cast<char>((raw >> (8 * k)) & 0xFF);
    }
}

// Every column grows by a different rule, so a swapped or shifted column changes the bytes. The
// negative secondary HV checks that signed values survive.
PlateauFileContent sample() {
    PlateauFileContent c;
    c.detectorType = 2;
    c.slot = 3;
    for (int i = 0; i < 100; ++i) {
        c.mainHv[i] = 500.0F + 40.0F * static_cast<float>(i);
        c.mainCounts[i] = 1000.5F + static_cast<float>(i);
        c.secondaryHv[i] = 200.0F + 13.0F * static_cast<float>(i);
        c.secondaryCounts[i] = static_cast<float>(i * i);
    }
    c.proposedHv = 1740;
    c.countTime = 60;
    c.secondaryHvValue = -2;
    c.dateText = "12.12.2026 10.00.00";
    c.methodId = 15;
    return c;
}

QByteArray goldenBytes(const PlateauFileContent& c) {
    // The zero fill matters for the bytes no field names. These are offsets 1604 to 2058, between
    // the secondary counts and the proposed HV, and 2061 to 2063, between the proposed HV and the
    // count time.
    QByteArray b(2089, '\0');
    i2(b, kDetector, c.detectorType);
    i2(b, kSlot, c.slot);
    for (int row = 1; row <= 100; ++row) {
        r4(b, kCounts, row, c.mainCounts[row - 1]);
        r4(b, kHv, row, c.mainHv[row - 1]);
        r4(b, kSecHv, row, c.secondaryHv[row - 1]);
        r4(b, kSecCounts, row, c.secondaryCounts[row - 1]);
    }
    i2(b, kProposed, c.proposedHv);
    i2(b, kTime, c.countTime);
    i2(b, kSecondary, c.secondaryHvValue);
    // The sample date is exactly 19 characters, so the array keeps its 2089 bytes.
    b.replace(kDate.position - 1, kDate.width, c.dateText);
    i2(b, kMethod, c.methodId);
    return b;
}

}  // namespace

TEST(PlateauFileCodec, BytesFollowTheLayout) {
    const auto c = sample();
    const QByteArray golden = goldenBytes(c);
    EXPECT_EQ(EncodePlateauFile(c), golden);
    EXPECT_EQ(golden.size(), 2089);
    // Spot checks by hand: main counts row 1 (1000.5 = 0x447A2000) at offset 4, HV row 1
    // (500 = 0x43FA0000) at 404, method 15 in the last two bytes.
    EXPECT_EQ(golden.mid(4, 4), QByteArray::fromHex("00207a44"));
    EXPECT_EQ(golden.mid(404, 4), QByteArray::fromHex("0000fa43"));
    EXPECT_EQ(golden.right(2), QByteArray::fromHex("0f00"));

    // The decoder reads the same bit patterns back, so exact float equality holds for all 100 rows
    // of each column.
    const auto back = DecodePlateauFile(golden);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mainHv, c.mainHv);
    EXPECT_EQ(back->mainCounts, c.mainCounts);
    EXPECT_EQ(back->secondaryHv, c.secondaryHv);
    EXPECT_EQ(back->secondaryCounts, c.secondaryCounts);
    EXPECT_EQ(back->secondaryHvValue, -2);
    EXPECT_EQ(back->dateText, c.dateText);
    EXPECT_EQ(back->methodId, 15);
}

// Given the old file's bytes, the encoder writes only the named fields over them. The length of
// 3000 and every byte outside the layout, here 0x5A, stay as they were.
TEST(PlateauFileCodec, OverwriteKeepsUnnamedBytesAndLength) {
    QByteArray old(3000, '\x5A');
    const QByteArray bytes = EncodePlateauFile(sample(), old);
    ASSERT_EQ(bytes.size(), 3000);
    // 455 bytes is the gap from the end of the secondary counts (offset 1603) to the proposed HV
    // (offset 2059).
    EXPECT_EQ(bytes.mid(1604, 455), QByteArray(455, '\x5A'));
    EXPECT_EQ(bytes.mid(2061, 3), QByteArray(3, '\x5A'));
    // Apart from the two gaps, the first 2089 bytes match a fresh encoding.
    EXPECT_EQ(bytes.left(2089), [&] {
        QByteArray g = goldenBytes(sample());
        g.replace(1604, 455, QByteArray(455, '\x5A'));
        g.replace(2061, 3, QByteArray(3, '\x5A'));
        return g;
    }());
    // Input shorter than the 2089-byte layout decodes to an empty result.
    EXPECT_FALSE(DecodePlateauFile(QByteArray(2088, '\0'))) << "one byte short";
}

// Each test gets its own TestProgram, and path places files in that program's data folder.
class PlateauFileIOTest : public ::testing::Test {
protected:
    TestProgram t;
    QString path(const char* name) {
        return QDir(t.dataFolder()).filePath(QString::fromLatin1(name));
    }
    // A failed ASSERT here returns only from this helper, not from the test.
    void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(PlateauFileIOTest, WriteStoresThePlateauAndSettings) {
    t->config.DetectorType = 1;
    t->config.MethodId = 11;
    t->config.ProposedHv = 880;
    t->config.SecondaryHv = 0;
    t->counts.MeasuringTime = 30;
    t->plateau.CalibrationSlot = 2;
    for (int i = 1; i <= 100; ++i) {
        // Column 1 is the HV and column 2 the counts, with rows 1 to 100 mapping to file indices 0
        // to 99.
        t->plateau.PlateauData.at(i, 1) = static_cast<float>(400 + 10 * i);
        t->plateau.PlateauData.at(i, 2) = static_cast<float>(3 * i);
    }
    // Row 101 has no place in the file, so the byte comparison below proves it was not written.
    t->plateau.PlateauData.at(101, 1) = 9;  // beyond what a file holds
    PlateauFileIO(path("a.pla"), kPlateauWrite);

    QFile f(path("a.pla"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    PlateauFileContent c;
    c.detectorType = 1;
    c.slot = 2;
    for (int i = 0; i < 100; ++i) {
        c.mainHv[i] = static_cast<float>(400 + 10 * (i + 1));
        c.mainCounts[i] = static_cast<float>(3 * (i + 1));
    }
    c.proposedHv = 880;
    c.countTime = 30;
    c.dateText = "12.12.2026 10.00.00";  // the virtual clock's time
    c.methodId = 11;
    // The comparison is byte for byte, so the date must be the clock's exact text and every unset
    // field must match the default content.
    EXPECT_EQ(bytes, goldenBytes(c));
    // The write must not leave the wait pointer shown.
    EXPECT_FALSE(t.desktop.waitPointer());
}

TEST_F(PlateauFileIOTest, ReadFillsThePlateauViewAndRange) {
    t->config.DetectorType = 2;
    t->config.MethodId = 5;
    t->config.HvLimits.propBeta = {500, 4500};
    auto c = sample();
    c.countTime = 0;  // loaded as 1 s
    writeBytes(path("b.plb"), goldenBytes(c));
    PlateauFileIO(path("b.plb"), kPlateauRead);

    EXPECT_TRUE(t.dialogs.messages().empty()) << "plateau phase 15 of method 5: no warning";
    const auto& p = t->plateau;
    EXPECT_EQ(p.CalibrationSlot, 3);
    EXPECT_EQ(t->plateau.HvStart, 500);
    EXPECT_EQ(t->plateau.HvEnd, 4500);
    // The step is the range over 100: (4500 - 500) / 100 = 40.
    EXPECT_EQ(p.HvStep, 40);
    // Row 100 reads file index 99: 500 + 40 * 99 = 4460.
    EXPECT_EQ(p.PlateauData.at(100, 1), 500.0F + 40.0F * 99);
    EXPECT_EQ(p.PlateauData.at(1, 2), 1000.5F);
    // Column 4 is the secondary counts; row 5 is index 4, giving 4 * 4 = 16.
    EXPECT_EQ(p.PlateauData.at(5, 4), 16.0F);
    EXPECT_EQ(t->config.ProposedHv, 1740);
    EXPECT_EQ(t->config.SecondaryHv, -2);
    EXPECT_EQ(t->counts.MeasuringTime, 1);
    EXPECT_EQ(p.PlateauCountTime, 1);
    // The view holds 101 rows, one more than the 100 the file holds.
    EXPECT_EQ(p.view.rowCount(), 101);
    EXPECT_EQ(p.view.cell(1, 1), QStringLiteral("500"));
    // Cells show values rounded to whole numbers, so 1000.5 counts appear as "1001". Cell (2,3)
    // shows the secondary HV of row 2, 200 + 13 = 213, and column 0 holds the row number.
    EXPECT_EQ(p.view.cell(1, 2), QStringLiteral("1001"));
    EXPECT_EQ(p.view.cell(2, 3), QStringLiteral("213"));
    EXPECT_EQ(p.view.cell(3, 0), QStringLiteral("3"));
    EXPECT_EQ(p.view.point(2).label, QStringLiteral("540"));
    // The chart draws only the main counts: row 2 gives 1001.5, and the secondary series stays
    // empty.
    EXPECT_EQ(p.view.point(2).series[0], 1001.5F);
    EXPECT_FALSE(p.view.point(2).series[1]);
    EXPECT_EQ(p.view.axisTitle, QStringLiteral("N[imp] za t=1 s"));
    EXPECT_TRUE(p.view.footnote.isEmpty());
}

// A plateau stopped after 30 points and saved: its rows 31-100 hold 0 V and 0 counts. Loaded
// again, they are no points of the curve: no fall to 0 counts, no label "0" V.
TEST_F(PlateauFileIOTest, RowsAStoppedPlateauNeverReachedAreNotDrawn) {
    // Rows 1 to 30 keep sample values: row 30 has 500 + 40 * 29 = 1660 V and 1000.5 + 29 = 1029.5
    // counts.
    t->config.DetectorType = 2;
    t->config.MethodId = 5;
    t->config.HvLimits.propBeta = {500, 4500};
    auto c = sample();
    for (int i = 30; i < 100; ++i) {
        c.mainHv[i] = 0;
        c.mainCounts[i] = 0;
    }
    writeBytes(path("stopped.plb"), goldenBytes(c));
    PlateauFileIO(path("stopped.plb"), kPlateauRead);

    const auto& view = t->plateau.view;
    EXPECT_EQ(view.point(30).label, QStringLiteral("1660"));
    EXPECT_EQ(view.point(30).series[0], 1029.5F);
    for (int i : {31, 41, 100}) {
        EXPECT_TRUE(view.point(i).label.isEmpty()) << i;
        EXPECT_FALSE(view.point(i).series[0]) << i;
    }
}

// The HV range a read sets: by the detector, and on a proportional detector by the method's
// list (the beta pair for 5, 7, 12, 15, 17; the alpha-5 pair for 1, 3, 6, 9, 10, 11, 13, 16, 19;
// the range as it stood for every other id), the step a hundredth of it rounded down.
TEST_F(PlateauFileIOTest, ReadSetsTheHvRangeByDetectorAndMethod) {
    // The expected steps follow from the table: (1850 - 600) / 100 = 12.5 gives 12, and (2650 -
    // 700) / 100 = 19.5 gives 19. A scintillation detector (1) takes the scintAlfa4 pair whatever
    // the method.
    struct Case {
        qint16 detector, method;
        qint16 start, end, step;
    };
    const Case cases[] = {
        {0, 5, 1, 1024, 1},      {1, 5, 600, 1850, 12},   {1, 2, 600, 1850, 12},
        {2, 5, 1000, 3000, 20},  {2, 7, 1000, 3000, 20},  {2, 12, 1000, 3000, 20},
        {2, 15, 1000, 3000, 20}, {2, 17, 1000, 3000, 20}, {2, 1, 700, 2650, 19},
        {2, 3, 700, 2650, 19},   {2, 6, 700, 2650, 19},   {2, 9, 700, 2650, 19},
        {2, 10, 700, 2650, 19},  {2, 11, 700, 2650, 19},  {2, 13, 700, 2650, 19},
        {2, 16, 700, 2650, 19},  {2, 19, 700, 2650, 19},  {2, 2, 111, 1111, 10},
        {2, 4, 111, 1111, 10},   {2, 8, 111, 1111, 10},   {2, 14, 111, 1111, 10},
        {2, 18, 111, 1111, 10},  {2, 20, 111, 1111, 10},
    };
    auto& limits = t->config.HvLimits;
    limits.scintAlfa4 = {600, 1850};
    limits.propAlfa5 = {700, 2650};
    limits.propBeta = {1000, 3000};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "detector " << c.detector << ", method " << c.method);
        t->config.DetectorType = c.detector;
        t->config.MethodId = c.method;
        // The range is reset before every case. For ids outside both lists, this shows the range
        // left at 111 to 1111 with the step recomputed as 1000 / 100 = 10, even though it was set
        // to 0.
        t->plateau.HvStart = 111;
        t->plateau.HvEnd = 1111;
        t->plateau.HvStep = 0;
        auto content = sample();
        content.detectorType = c.detector;
        content.methodId = c.method;
        writeBytes(path("r.pl"), goldenBytes(content));
        PlateauFileIO(path("r.pl"), kPlateauRead);
        EXPECT_EQ(t->plateau.HvStart, c.start);
        EXPECT_EQ(t->plateau.HvEnd, c.end);
        EXPECT_EQ(t->plateau.HvStep, c.step);
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A file method equal to the selected one, or to that method plus 10, loads silently, as does file
// method 5 under selected method 7. File method 7 or 3 under 5 warns of another method, a
// different detector warns of that, and a method below 1 asks a question.
TEST_F(PlateauFileIOTest, WarningsOnDetectorAndMethod) {
    struct Case {
        qint16 fileDetector, fileMethod, method;
        std::vector<QString> warnings;
    };
    const QString detector =
        QStringLiteral("Pozor, načítate plato, zmerané na inom type detektora ako je v automate.");
    const QString other =
        QStringLiteral("Pozor, načítali ste plato, zmerané pre odlíšnu metódu, ako máte navolenú.");
    const QString undefined = QStringLiteral(
        "Pozor, načítali ste plato, zmerané nedefinovanou metódou, chcete priradiť aktuálnu "
        "metódu ?");
    const Case cases[] = {
        {2, 5, 5, {}},      {2, 15, 5, {}},        {2, 5, 15, {}},     {2, 5, 7, {}},
        {2, 7, 5, {other}}, {1, 5, 5, {detector}}, {2, 3, 5, {other}}, {2, 0, 5, {undefined}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fileDetector << "/" << c.fileMethod << " in " << c.method);
        t.dialogs.calls.clear();
        t->config.DetectorType = 2;
        t->config.MethodId = c.method;
        auto content = sample();
        content.detectorType = c.fileDetector;
        content.methodId = c.fileMethod;
        writeBytes(path("w.plp"), goldenBytes(content));
        // Only the undefined-method question needs a scripted answer; No keeps the file's method.
        if (c.fileMethod < 1) {
            t.dialogs.answer(MsgAnswer::No);
        }
        PlateauFileIO(path("w.plp"), kPlateauRead);
        std::vector<QString> texts;
        for (const auto& m : t.dialogs.messages()) {
            texts.push_back(m.text);
        }
        EXPECT_EQ(texts, c.warnings);
        EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 500.0F) << "loaded in every case";
    }
}

TEST_F(PlateauFileIOTest, MissingOrShortFileIsReportedAndChangesNothing) {
    t->plateau.PlateauData.at(1, 1) = 777;
    t->plateau.CalibrationSlot = 4;
    // A 2000-byte file is too short for the 2089-byte layout, and none.plp is never written. Both
    // must give one critical error box naming the file.
    writeBytes(path("short.plp"), goldenBytes(sample()).left(2000));
    for (const char* name : {"short.plp", "none.plp"}) {
        SCOPED_TRACE(name);
        t.dialogs.calls.clear();
        PlateauFileIO(path(name), kPlateauRead);
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(
            QStringLiteral("Nastla chzba pri čítaní/zápise súboru ") + path(name)));
        EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
        // A failed read must leave the plateau table and calibration slot untouched.
        EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 777.0F);
        EXPECT_EQ(t->plateau.CalibrationSlot, 4);
    }
    // Reading opens the file without creating it, so a missing name stays missing.
    EXPECT_FALSE(QFile::exists(path("none.plp"))) << "a read creates no file";
}

// A file that opens but cannot be read (this process's memory reads fail at address 0) is
// reported with the system's reason, not taken for a short or empty file.
TEST_F(PlateauFileIOTest, AReadThatFailsAfterTheOpenIsReported) {
    t->plateau.PlateauData.at(1, 1) = 777;
    const QString file = QStringLiteral("/proc/self/mem");
    PlateauFileIO(file, kPlateauRead);
    const auto messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Nastla chzba pri čítaní/zápise súboru ") + file));
    // The message must not carry the short-file text, so the read failure is not reported as a
    // file that is too short.
    EXPECT_FALSE(messages[0].text.contains(QStringLiteral("kratší")))
        << messages[0].text.toStdString();
    EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 777.0F);
}
