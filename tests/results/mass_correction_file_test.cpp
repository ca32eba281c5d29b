/*
 * Tests the KOREKCE.KOR mass-correction file on three paths. Encoding and decoding are compared
 * against a byte image laid out by hand. The program's holders go to the file and back through
 * MassCorrectionFileIO. Damaged files must raise one error box and leave the holders as they were,
 * and random bytes must never decode to a curve with more pairs than the bytes hold.
 */
#include "results/mass_correction_file.h"
#include "results/record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <random>

// KOREKCE.KOR: the I2 pair count k, k pairs of R4, then c1 and c2.

namespace {

// k 2: pairs (1, 2) and (0.5, 0.25); c1 1.5, c2 −0.5. 2 + 16 + 8 bytes.
QByteArray twoPairs() {
    // The pairs fill offsets 2 to 17 and the two coefficients sit at 18 and 22, so 2 + 2 × 8 + 8 =
    // 26 bytes.
    return RecordBytes(26)
        .hex(0, "0200")
        .hex(2, "0000803f")
        .hex(6, "00000040")
        .hex(10, "0000003f")
        .hex(14, "0000803e")
        .hex(18, "0000c03f")
        .hex(22, "000000bf");
}

// The curve that twoPairs() holds. Both the encoder check and the decoder check compare against
// it.
const MassCorrectionCurve kTwoPairs{{{1.0F, 2.0F}, {0.5F, 0.25F}}, 1.5F, -0.5F};

QString path(const TestProgram& t) {
    return QDir(t.dataFolder()).filePath(QStringLiteral("KOREKCE.KOR"));
}

}  // namespace

TEST(MassCorrectionFile, WrittenAndReadByteForByte) {
    const auto encoded = EncodeMassCorrectionFile(kTwoPairs);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(encoded));
    EXPECT_EQ(std::get<QByteArray>(encoded).toHex(), twoPairs().toHex());

    const auto decoded = DecodeMassCorrectionFile(twoPairs());
    ASSERT_TRUE(std::holds_alternative<MassCorrectionCurve>(decoded));
    EXPECT_EQ(std::get<MassCorrectionCurve>(decoded), kTwoPairs);

    // With a count of 0 no pair is read, so c1 and c2 follow at once at offset 2, and 10 bytes
    // make a whole file.
    const auto empty =
        DecodeMassCorrectionFile(QByteArray::fromHex("0000"
                                                     "00000000"
                                                     "0000803f"));
    ASSERT_TRUE(std::holds_alternative<MassCorrectionCurve>(empty));
    EXPECT_EQ(std::get<MassCorrectionCurve>(empty), (MassCorrectionCurve{{}, 0.0F, 1.0F}));
}

TEST(MassCorrectionFile, HoldersGoToTheFileAndBack) {
    TestProgram t;
    t->files.MassCorrectionPairs = kTwoPairs.pairs;
    t->files.MassCorrectionC1 = kTwoPairs.c1;
    t->files.MassCorrectionC2 = kTwoPairs.c2;
    // Mode 0 writes the holders and mode 1 reads them back. Clearing t->files in between means
    // that only the read can restore the compared values.
    MassCorrectionFileIO(path(t), 0);
    t->files = {};
    MassCorrectionFileIO(path(t), 1);
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t->files.MassCorrectionPairs, kTwoPairs.pairs);
    EXPECT_EQ(t->files.MassCorrectionC1, 1.5F);
    EXPECT_EQ(t->files.MassCorrectionC2, -0.5F);
}

// A pair count the file cannot hold is refused before a pair is taken; the first fault ends the
// read and the holders keep what they had.
TEST(MassCorrectionFile, DamagedFilesAreRefusedWhole) {
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no file
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"half a count", QByteArray::fromHex("02")},
        {"no coefficients", twoPairs().left(18)},
        {"one byte short", twoPairs().left(25)},
        {"count 32767", RecordBytes(twoPairs()).hex(0, "ff7f").bytes()},
        {"count -1", RecordBytes(twoPairs()).hex(0, "ffff").bytes()},
    };
    for (const Case& c : cases) {
        TestProgram t;
        const QString file = path(t);
        if (c.bytes) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(*c.bytes);
        }
        // These values differ from the file's, so one pair and a c1 of 3.0 afterwards show that
        // nothing was taken from the file.
        t->files.MassCorrectionPairs = {{7.0F, 8.0F}};
        t->files.MassCorrectionC1 = 3.0F;
        MassCorrectionFileIO(file, 1);
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(
            boxes[0].text.startsWith(QStringLiteral("Chyba při čtetí souboru KOREKCE.KOR!")))
            << c.name;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        EXPECT_EQ(t->files.MassCorrectionPairs.size(), 1u) << c.name;
        EXPECT_EQ(t->files.MassCorrectionC1, 3.0F) << c.name;
    }
}

TEST(MassCorrectionFile, RandomBytesNeverBreakTheReader) {
    std::mt19937 random(24);
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 4000; ++i) {
        QByteArray bytes(length(random), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        if (bytes.size() >= 2 && i % 2 == 0) {
            // A count the size could just hold, or one more.
            const int count = (static_cast<int>(bytes.size()) - 10) / 8 + i % 4 / 2;
            bytes[0] = static_cast<char>(count & 0xff);
            bytes[1] = static_cast<char>((count >> 8) & 0xff);
        }
        const auto decoded = DecodeMassCorrectionFile(bytes);
        if (const auto* curve = std::get_if<MassCorrectionCurve>(&decoded)) {
            // Each decoded curve must fit its input: 8 bytes per pair plus the 10 bytes of count
            // and coefficients.
            ASSERT_LE(static_cast<qsizetype>(curve->pairs.size()) * 8 + 10, bytes.size());
        }
    }
}
