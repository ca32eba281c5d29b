/*
 * Checks the configuration codec against the hand-built golden images. The tests cover
 * decodeConfig with a base record, encodeConfig with and without a previous file, applyReadRules,
 * clampHvTablesForWrite and normaliseConfig. The layout tests compare whole records and whole byte
 * images, and sameBytes reports the first differing position so a failure points at a field. The
 * later groups set one field at a time on an otherwise valid record and check the value each rule
 * leaves. All tests are table-driven, and the field under test is selected through pointers to
 * members.
 */
#include "core/config_file.h"

#include "core/config_golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using golden::Image;
using golden::knownConfig;
using golden::knownFile;
using golden::kSettings10;
using golden::kSettings20;

// Names the first differing byte, so a failure points at the field.
::testing::AssertionResult sameBytes(const QByteArray& actual, const QByteArray& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    // Scans only the common prefix. If that prefix matches, the arrays differ in length alone, and
    // the failure reports both sizes.
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            // Prints the 1-based position to match the layout table, together with the 0-based
            // offset.
            return ::testing::AssertionFailure()
                   << "first difference at position " << i + 1 << " (offset " << i << "): got 0x"
                   << QByteArray(1, actual[i]).toHex().toStdString() << ", expected 0x"
                   << QByteArray(1, expected[i]).toHex().toStdString();
        }
    }
    return ::testing::AssertionFailure()
           << "length " << actual.size() << ", expected " << expected.size();
}

TEST(ConfigLayout, GoldenFileHasTheDocumentedShape) {
    const QByteArray file = knownFile(kSettings10);
    // 4097 bytes, the default Image size, ending with MeasureInterval at 4096-4097.
    ASSERT_EQ(file.size(), 4097);
    // A few fields as hex, straight from the table.
    // Port 3, detector 2, 24 dishes, 150 Imp/min, 45 s.
    EXPECT_EQ(file.first(10).toHex(), "03000200180096002d00");
    // The slice covers offsets 487-500, which are positions 488-501: the length word 0A 00, the
    // ten text bytes, then 20 00 for magazine size 32.
    EXPECT_EQ(file.sliced(487, 14), QByteArray::fromHex("0a00") + "9600,O,8,1" +
                                        QByteArray::fromHex("2000"));  // L, text, magazine 32
    // 600 = 0x0258, stored as 58 02.
    EXPECT_EQ(file.sliced(4095, 2).toHex(), "5802");                   // 600 s
    // The tail ends at position 559; nothing else up to position 4095.
    EXPECT_NE(file.sliced(555, 4), QByteArray(4, '\0'));
    EXPECT_EQ(file.sliced(559, 4095 - 559), QByteArray(4095 - 559, '\0'));
}

TEST(ConfigLayout, DecodesEveryFieldAtItsPosition) {
    for (const QString& settings : {kSettings10, kSettings20}) {
        SCOPED_TRACE(settings.toStdString());
        AutomatConfig base;
        // PreviousDetectorType and Pb210Constants[1] have no place in the file, so decodeConfig
        // must carry them over from base. Non-default values make that visible.
        base.PreviousDetectorType = 7;  // not in the file: kept from the record read into
        base.Pb210Constants[1] = 4.5f;
        AutomatConfig expected = knownConfig(settings);
        expected.PreviousDetectorType = 7;
        expected.Pb210Constants[1] = 4.5f;

        // Single fields are checked before the whole record so that a failure names the field. The
        // final comparison relies on AutomatConfig's operator==.
        const AutomatConfig decoded = decodeConfig(knownFile(settings), base);
        EXPECT_EQ(decoded.StandardNames, expected.StandardNames);
        EXPECT_EQ(decoded.CommSettings, settings);
        EXPECT_EQ(decoded.MagazineSize, 32);
        EXPECT_EQ(decoded.Ra226BackgroundTime, 60000.0f);
        EXPECT_EQ(decoded.MeasureInterval, 600);
        EXPECT_EQ(decoded.UpsMinutes, 70000);
        EXPECT_TRUE(decoded == expected);
    }
}

TEST(ConfigLayout, EncodesTheGoldenFileByteForByte) {
    for (const QString& settings : {kSettings10, kSettings20}) {
        SCOPED_TRACE(settings.toStdString());
        // Without a previous file, the encoder must produce the 4097-byte golden image exactly,
        // zero gaps included.
        EXPECT_TRUE(sameBytes(encodeConfig(knownConfig(settings)), knownFile(settings)));
    }
}

TEST(ConfigLayout, LongerSettingsTextMovesTheTailButNotMeasureInterval) {
    // With L = 10 and L = 20, MagazineSize lands at offset 499 or 509, and the Ra-226 background
    // time at 555 or 565. MeasureInterval stays at 4095 in both.
    const QByteArray file10 = encodeConfig(knownConfig(kSettings10));
    const QByteArray file20 = encodeConfig(knownConfig(kSettings20));
    ASSERT_EQ(file10.size(), 4097);
    ASSERT_EQ(file20.size(), 4097);
    // Magazine size at 490 + L, the Ra-226 background time last, at 546 + L.
    EXPECT_EQ(file10.sliced(499, 2).toHex(), "2000");
    EXPECT_EQ(file20.sliced(509, 2).toHex(), "2000");
    EXPECT_EQ(file10.sliced(555, 4), file20.sliced(565, 4));
    EXPECT_EQ(file10.sliced(4095, 2), file20.sliced(4095, 2));
}

TEST(ConfigLayout, WritingKeepsEveryByteTheLayoutDoesNotName) {
    // The expected image is the golden fields laid over the previous file. A 5000-byte file keeps
    // its length and its tail. A 600-byte file is extended with zeros to 4097. An old L = 20 file
    // keeps its stale bytes beyond the new, shorter tail.
    const struct {
        const char* name;
        QByteArray previous;
    } cases[] = {
        {"longer than the layout", QByteArray(5000, '\xAA')},
        {"shorter than the layout", QByteArray(600, '\xAA')},
        {"old file with a longer settings text", knownFile(kSettings20, Image(4500, '\xAA'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = knownFile(kSettings10, Image(c.previous));
        EXPECT_TRUE(sameBytes(encodeConfig(knownConfig(kSettings10), c.previous), expected));
    }
    // The gaps at positions 241-249, 255-257, 385 and 390-391 keep their bytes.
    const QByteArray written = encodeConfig(knownConfig(kSettings10), QByteArray(5000, '\xAA'));
    // Positions checked: the gaps, 560 just after the L = 10 tail, 4095 just before
    // MeasureInterval, and 4098 and 5000 past the end of the layout.
    for (const int position : {241, 249, 255, 256, 257, 385, 390, 391, 560, 4095, 4098, 5000}) {
        EXPECT_EQ(written[position - 1], '\xAA') << "position " << position;
    }
}

TEST(ConfigLayout, TextFieldsAreBlankPaddedWindows1250OfTheirWidth) {
    AutomatConfig c = knownConfig(kSettings10);
    // A short name must be padded with blanks and a long one cut to 20 characters. A character
    // with no Windows-1250 byte must be written as '?'.
    c.StandardNames[0] = QStringLiteral(u"Čierny štandard");                   // padded on writing
    c.StandardNames[1] = QStringLiteral(u"Urán prírodný, referenčný etalón");  // cut to 20
    c.StandardNames[2] = QStringLiteral(u"Sr→90");  // no Windows-1250 byte for the arrow
    c.StandardRefDate[0] = QStringLiteral("1.2.2020");
    c.ServiceCodeField = QStringLiteral("AB");
    const QByteArray file = encodeConfig(c);
    // Offset 14 is position 15, the first name. Each later standard is 46 bytes further on.
    EXPECT_EQ(file.sliced(14, 20), golden::kNames[0].cp1250);
    EXPECT_EQ(file.sliced(14 + 46, 20),
              QByteArray::fromHex("5572E16E207072ED726F646EFD2C207265666572"));
    EXPECT_EQ(file.sliced(14 + 92, 20), QByteArray("Sr?90") + QByteArray(15, ' '));
    EXPECT_EQ(file.sliced(34, 10), QByteArray("1.2.2020  "));
    // Offset 249 is position 250, the service code, padded to 5 bytes.
    EXPECT_EQ(file.sliced(249, 5), QByteArray("AB   "));

    // Decoding keeps the padding. The name comes back as 20 characters and the service code as "AB
    // ".
    const AutomatConfig back = decodeConfig(file);
    EXPECT_EQ(back.StandardNames[0], golden::kNames[0].text);  // all 20 characters
    EXPECT_EQ(back.StandardNames[1], QStringLiteral(u"Urán prírodný, refer"));
    EXPECT_EQ(back.ServiceCodeField, QStringLiteral("AB   "));
}

TEST(ConfigLayout, ShortFileReadsMissingFieldsAsZero) {
    const QByteArray full = knownFile(kSettings10);
    // The base holds different values, so any field read as zero shows that the missing bytes were
    // not taken from base.
    AutomatConfig base = knownConfig(kSettings20);  // whatever was in memory before

    // Cut inside DetectorType: the byte that is there counts, the missing one reads 0.
    const AutomatConfig tiny = decodeConfig(QByteArray::fromHex("0300"
                                                                "02"),
                                            base);
    EXPECT_EQ(tiny.CommPortNumber, 3);
    EXPECT_EQ(tiny.DetectorType, 2);
    EXPECT_EQ(tiny.DishCount, 0);
    // A text field entirely beyond the end decodes to an empty string, not to blanks.
    EXPECT_EQ(tiny.StandardNames[0], QString());  // a text beyond the end has no characters
    EXPECT_EQ(tiny.CommSettings, QString());
    EXPECT_EQ(tiny.MagazineSize, 0);
    EXPECT_EQ(tiny.MeasureInterval, 0);
    EXPECT_EQ(tiny.Ra226BackgroundTime, 0.0f);

    // Cut inside the first name and inside the settings text.
    const AutomatConfig inName = decodeConfig(full.first(14 + 7), base);
    EXPECT_EQ(inName.StandardActivity[0], 10.5f);
    EXPECT_EQ(inName.StandardNames[0], QStringLiteral(u"Čierny "));
    // first(493) keeps the length word at offsets 487-488 and 4 of the 10 text bytes. The text is
    // cut to those 4 characters, and MagazineSize, beyond the end, reads 0.
    const AutomatConfig inSettings = decodeConfig(full.first(489 + 4), base);
    EXPECT_EQ(inSettings.CommSettings, QStringLiteral("9600"));
    EXPECT_EQ(inSettings.Pb210Constants[0], 0.31f);
    EXPECT_EQ(inSettings.MagazineSize, 0);

    // Everything but MeasureInterval.
    const AutomatConfig noInterval = decodeConfig(full.first(4095), base);
    EXPECT_EQ(noInterval.Ra226BackgroundTime, 60000.0f);
    EXPECT_EQ(noInterval.MeasureInterval, 0);
}

TEST(ConfigLayout, NegativeSettingsLengthGivesAnEmptyTextAndNoShift) {
    Image f;
    // A length of -3 must count as 0. The text is then empty, and MagazineSize is read directly at
    // 490.
    f.i16(488, -3);
    f.i16(490, 16);  // MagazineSize directly behind the length
    const AutomatConfig c = decodeConfig(f.bytes);
    EXPECT_EQ(c.CommSettings, QString());
    EXPECT_EQ(c.MagazineSize, 16);
}

// ---- The rules applied on reading ----

struct IntRuleCase {
    const char* field;
    // Pointer to the 16-bit field under test, so one loop can handle every field.
    qint16 AutomatConfig::*member;
    qint16 stored;
    qint16 expected;
};

TEST(ConfigReadRules, RepairsSixteenBitFields) {
    // Rules shown by the cases: a DishCount of 0 or below becomes 10; MeasureInterval 1001 and
    // HvSettleSeconds 30000 become 10, while negative values are kept; a non-zero notice mode
    // becomes -1; a ServiceMeasuringTime of 0 or below becomes 1.
    std::vector<IntRuleCase> cases = {
        {"DishCount", &AutomatConfig::DishCount, 0, 10},
        {"DishCount", &AutomatConfig::DishCount, -4, 10},
        {"DishCount", &AutomatConfig::DishCount, 1, 1},
        {"MeasureInterval", &AutomatConfig::MeasureInterval, 1001, 10},
        {"MeasureInterval", &AutomatConfig::MeasureInterval, 1000, 1000},
        {"MeasureInterval", &AutomatConfig::MeasureInterval, -20, -20},
        {"HvSettleSeconds", &AutomatConfig::HvSettleSeconds, 30000, 10},
        {"HvSettleSeconds", &AutomatConfig::HvSettleSeconds, 1000, 1000},
        {"HvSettleSeconds", &AutomatConfig::HvSettleSeconds, -1, -1},
        {"EfficiencyNoticeMode", &AutomatConfig::EfficiencyNoticeMode, 1, -1},
        {"EfficiencyNoticeMode", &AutomatConfig::EfficiencyNoticeMode, 0, 0},
        {"EfficiencyNoticeModePar5", &AutomatConfig::EfficiencyNoticeModePar5, 7, -1},
        {"EfficiencyNoticeModePar5", &AutomatConfig::EfficiencyNoticeModePar5, 0, 0},
        {"ServiceMeasuringTime", &AutomatConfig::ServiceMeasuringTime, 0, 1},
        {"ServiceMeasuringTime", &AutomatConfig::ServiceMeasuringTime, -9, 1},
        {"ServiceMeasuringTime", &AutomatConfig::ServiceMeasuringTime, 100, 100},
        // Not tested on reading: fixed later, or taken as read.
        {"ChannelCount", &AutomatConfig::ChannelCount, 77, 77},
        {"SecondaryTime", &AutomatConfig::SecondaryTime, 600, 600},
    };
    const std::pair<const char*, qint16 AutomatConfig::*> onOffFlags[] = {
        {"GeamEnabled", &AutomatConfig::GeamEnabled},
        {"ShowBelowLimit", &AutomatConfig::ShowBelowLimit},
        {"Pb210Enabled", &AutomatConfig::Pb210Enabled},
        {"UpsModeOn", &AutomatConfig::UpsModeOn},
        {"BetaAlfaEnabled", &AutomatConfig::BetaAlfaEnabled},
        {"Po210Enabled", &AutomatConfig::Po210Enabled},
        {"AerosolEnabled", &AutomatConfig::AerosolEnabled},
        {"SaveSpectraFlag", &AutomatConfig::SaveSpectraFlag},
        {"Beta7613Enabled", &AutomatConfig::Beta7613Enabled},
        {"Ra226Enabled", &AutomatConfig::Ra226Enabled},
    };
    // Every on/off flag keeps -1 and 0, and other values such as 1 and -2 become 0.
    for (const auto& [name, member] : onOffFlags) {
        cases.push_back({name, member, -1, -1});
        cases.push_back({name, member, 0, 0});
        cases.push_back({name, member, 1, 0});
        cases.push_back({name, member, -2, 0});
    }
    for (const IntRuleCase& c : cases) {
        // Starting from knownConfig isolates one field, since every other value already passes the
        // rules, as LeaveTheKnownFileUnchanged checks.
        AutomatConfig config = knownConfig(kSettings10);
        config.*c.member = c.stored;
        applyReadRules(config);
        EXPECT_EQ(config.*c.member, c.expected) << c.field << " stored as " << c.stored;
    }
}

TEST(ConfigReadRules, RepairsQuantilesYieldAndPb210) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* field;
        float AutomatConfig::*member;
        float stored;
        float expected;
    } cases[] = {
        {"QuantileAlpha", &AutomatConfig::QuantileAlpha, 0.5f, 2.326f},
        {"QuantileAlpha", &AutomatConfig::QuantileAlpha, 1.0f, 1.0f},
        {"QuantileAlpha", &AutomatConfig::QuantileAlpha, 2.5f, 2.5f},
        {"QuantileAlpha", &AutomatConfig::QuantileAlpha, 2.6f, 2.326f},
        {"QuantileAlpha", &AutomatConfig::QuantileAlpha, nan, 2.326f},
        {"QuantileBeta", &AutomatConfig::QuantileBeta, 0.0f, 2.326f},
        {"QuantileBeta", &AutomatConfig::QuantileBeta, 1.645f, 1.645f},
        {"QuantileBeta", &AutomatConfig::QuantileBeta, inf, 2.326f},
        {"ChemicalYield", &AutomatConfig::ChemicalYield, 0.0f, 1.0f},
        {"ChemicalYield", &AutomatConfig::ChemicalYield, -3.0f, 1.0f},
        {"ChemicalYield", &AutomatConfig::ChemicalYield, nan, 1.0f},
        {"ChemicalYield", &AutomatConfig::ChemicalYield, 0.01f, 0.01f},
    };
    for (const auto& c : cases) {
        AutomatConfig config = knownConfig(kSettings10);
        config.*c.member = c.stored;
        applyReadRules(config);
        EXPECT_EQ(config.*c.member, c.expected) << c.field << " stored as " << c.stored;
    }

    const struct {
        float stored;
        float expected;
    } pb210[] = {{1000.0f, 1000.0f}, {1000.5f, 0.0f}, {-5.0f, -5.0f}, {nan, 0.0f}, {inf, 0.0f}};
    for (const auto& c : pb210) {
        AutomatConfig config;
        config.Pb210Constants = {c.stored, 9.0f};
        applyReadRules(config);
        EXPECT_EQ(config.Pb210Constants[0], c.expected) << "stored " << c.stored;
        EXPECT_EQ(config.Pb210Constants[1], 9.0f);
    }
}

TEST(ConfigReadRules, BoundsUpsMinutes) {
    const struct {
        qint32 stored, expected;
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {9999, 9999}, {10000, 9999}, {70000, 9999}};
    for (const auto& c : cases) {
        AutomatConfig config;
        config.UpsMinutes = c.stored;
        applyReadRules(config);
        EXPECT_EQ(config.UpsMinutes, c.expected) << "stored " << c.stored;
    }
}

TEST(ConfigReadRules, RepairsHvLimitPairs) {
    using Pair = AutomatConfig::HvRange AutomatConfig::HvLimitSet::*;
    // Per the cases, each bound is repaired first, then a min above max resets the pair to its
    // defaults: 0-1000 for the scintillation pairs, 500-5000 for the proportional pairs, 300-1500
    // for secondary. For example, Alfa 4 (100, 1501): the max becomes 0, which is now below the
    // min of 100, so the pair becomes (0, 1000).
    const struct {
        const char* pair;
        Pair member;
        qint16 min, max;
        qint16 expectedMin, expectedMax;
    } cases[] = {
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 100, 1200, 100, 1200},
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, -1, 1200, 0, 1200},
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 1001, 1200, 0, 1200},
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 1000, 1500, 1000, 1500},
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 100, 1501, 0, 1000},  // MAX 0 < MIN
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 0, -3, 0, 0},
        {"Alfa 4", &AutomatConfig::HvLimitSet::scintAlfa4, 900, 800, 0, 1000},
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, 0, 2000, 0, 2000},  // MIN 0 stays
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, -1, 2000, 500, 2000},
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, 5001, 5000, 5000, 5000},
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, 600, -1, 600, 5000},
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, 600, 5001, 600, 5000},
        {"Alfa 5", &AutomatConfig::HvLimitSet::propAlfa5, 3000, 2000, 500, 5000},
        {"Beta", &AutomatConfig::HvLimitSet::propBeta, 0, 2000, 500, 2000},  // MIN 0 replaced
        {"Beta", &AutomatConfig::HvLimitSet::propBeta, 1, 2000, 1, 2000},
        {"Beta", &AutomatConfig::HvLimitSet::propBeta, 6000, 4000, 500, 5000},
        {"Beta", &AutomatConfig::HvLimitSet::propBeta, 700, 9000, 700, 5000},
        {"Beta", &AutomatConfig::HvLimitSet::propBeta, 700, 600, 500, 5000},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, 350, 900, 350, 900},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, -1, 900, 300, 900},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, 1501, 1500, 1500, 1500},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, 350, -2, 350, 1500},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, 350, 1600, 350, 1500},
        {"secondary", &AutomatConfig::HvLimitSet::secondary, 1000, 900, 300, 1500},
        // The other scintillation pair, held to the same limits.
        {"GEAN", &AutomatConfig::HvLimitSet::scintGean, 200, 1300, 200, 1300},
        {"GEAN", &AutomatConfig::HvLimitSet::scintGean, -7, -9, 0, 0},
        {"GEAN", &AutomatConfig::HvLimitSet::scintGean, 1001, 1200, 0, 1200},
        {"GEAN", &AutomatConfig::HvLimitSet::scintGean, -5, 4500, 0, 0},
        {"GEAN", &AutomatConfig::HvLimitSet::scintGean, 900, 100, 0, 1000},
    };
    for (const auto& c : cases) {
        AutomatConfig config = knownConfig(kSettings10);
        (config.HvLimits.*c.member) = {c.min, c.max};
        applyReadRules(config);
        const AutomatConfig::HvRange got = config.HvLimits.*c.member;
        EXPECT_EQ(got.min, c.expectedMin) << c.pair << " (" << c.min << ", " << c.max << ")";
        EXPECT_EQ(got.max, c.expectedMax) << c.pair << " (" << c.min << ", " << c.max << ")";
    }
}

TEST(ConfigReadRules, LeaveTheKnownFileUnchanged) {
    AutomatConfig config = knownConfig(kSettings10);
    applyReadRules(config);
    AutomatConfig expected = knownConfig(kSettings10);
    // 70000 is the one value in the known record that the rules change.
    expected.UpsMinutes = 9999;  // the only value of the known file out of range
    EXPECT_TRUE(config == expected);
}

TEST(ConfigWriteClamp, ZeroesHighVoltagesTheSuppliesCannotGive) {
    AutomatConfig config;
    // Main HV values above 4500, and secondary HV values above 1500, become 0, as do negative
    // values. Zero and values in range are kept.
    config.MainHvTable = {4600, 4500, -1, 0, 1200};
    config.SecondaryHvTable = {1501, 1500, -5, 0, 700};
    clampHvTablesForWrite(config);
    EXPECT_EQ(config.MainHvTable, (std::array<qint16, 5>{0, 4500, 0, 0, 1200}));
    EXPECT_EQ(config.SecondaryHvTable, (std::array<qint16, 5>{0, 1500, 0, 0, 700}));
}

// ---- The corrections after every access ----

TEST(ConfigNormalise, ChannelCountSetsTheTransferRange) {
    const struct {
        qint16 stored, held;
        int progressMaximum;
    } cases[] = {
        {256, 256, 1037}, {1024, 1024, 16397}, {4096, 1024, 16397},
        {0, 4096, 16397}, {512, 4096, 16397},
    };
    for (const auto& c : cases) {
        AutomatConfig config;
        config.ChannelCount = c.stored;
        // normaliseConfig returns the transfer progress maximum. Among these cases only a stored
        // 256 gives 1037, and all the others give 16397. Stored 4096 is held as 1024, while 0 and
        // 512 become 4096.
        EXPECT_EQ(normaliseConfig(config), c.progressMaximum) << "stored " << c.stored;
        EXPECT_EQ(config.ChannelCount, c.held) << "stored " << c.stored;
    }
}

TEST(ConfigNormalise, ChannelWindows) {
    const struct {
        qint16 lower, upper, expectedLower, expectedUpper;
    } cases[] = {
        {5, 3, 5, 5},      {0, 1, 1, 1024}, {10, 2000, 1, 1024},      {1, 256, 1, 256},
        {-4, 100, 1, 100}, {1, 2, 1, 2},    {1024, 1024, 1024, 1024}, {1025, 0, 1, 1024},
    };
    // All eight windows go through the same table. Example: (5, 3) has an upper bound below its
    // lower one and comes back as (5, 5).
    for (std::size_t window = 0; window < 8; ++window) {
        for (const auto& c : cases) {
            AutomatConfig config;
            config.RoiBounds[window] = {c.lower, c.upper};
            normaliseConfig(config);
            EXPECT_EQ(config.RoiBounds[window][0], c.expectedLower)
                << "window " << window + 1 << " (" << c.lower << ", " << c.upper << ")";
            EXPECT_EQ(config.RoiBounds[window][1], c.expectedUpper)
                << "window " << window + 1 << " (" << c.lower << ", " << c.upper << ")";
        }
    }
}

TEST(ConfigNormalise, SecondaryTimePortAndDishCount) {
    const struct {
        const char* name;
        // set changes one field of a default record, and check asserts the value normaliseConfig
        // leaves.
        std::function<void(AutomatConfig&)> set;
        std::function<void(const AutomatConfig&)> check;
    } cases[] = {
        {"secondary time 61", [](auto& c) { c.SecondaryTime = 61; },
         [](const auto& c) { EXPECT_EQ(c.SecondaryTime, 60); }},
        {"secondary time 60", [](auto& c) { c.SecondaryTime = 60; },
         [](const auto& c) { EXPECT_EQ(c.SecondaryTime, 60); }},
        {"port -1", [](auto& c) { c.CommPortNumber = -1; },
         [](const auto& c) { EXPECT_EQ(c.CommPortNumber, 0); }},
        {"port 4", [](auto& c) { c.CommPortNumber = 4; },
         [](const auto& c) { EXPECT_EQ(c.CommPortNumber, 4); }},
        {"dish count 0, magazine 32",
         [](auto& c) {
             c.DishCount = 0;
             c.MagazineSize = 32;
         },
         [](const auto& c) { EXPECT_EQ(c.DishCount, 32); }},
        {"dish count 20, magazine 16",
         [](auto& c) {
             c.DishCount = 20;
             c.MagazineSize = 16;
         },
         [](const auto& c) { EXPECT_EQ(c.DishCount, 16); }},
        {"dish count 12, magazine 16",
         [](auto& c) {
             c.DishCount = 12;
             c.MagazineSize = 16;
         },
         [](const auto& c) { EXPECT_EQ(c.DishCount, 12); }},
    };
    // SecondaryTime is capped at 60 and port -1 becomes 0. DishCount 0, or one above MagazineSize,
    // becomes MagazineSize, and a count within it is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AutomatConfig config;
        c.set(config);
        normaliseConfig(config);
        c.check(config);
    }
}

TEST(ConfigNormalise, UpsModeNeverRunsWithAZeroInterval) {
    const struct {
        qint16 modeOn;
        qint32 minutes, expected;
    } cases[] = {{-1, 0, 1}, {-1, 5, 5}, {0, 0, 0}, {0, 5, 5}};
    for (const auto& c : cases) {
        AutomatConfig config;
        config.UpsModeOn = c.modeOn;
        config.UpsMinutes = c.minutes;
        normaliseConfig(config);
        EXPECT_EQ(config.UpsMinutes, c.expected) << "mode " << c.modeOn << ", " << c.minutes;
    }
}

}  // namespace
