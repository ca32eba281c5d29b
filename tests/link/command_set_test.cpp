// The command set, checked against the automat's command table written out here
// again by hand (not read from the program's table).
#include "link/command_set.h"
#include "link/command_executor.h"

#include <gtest/gtest.h>

namespace {

// Turns a hex digit string into raw bytes so expected frames stay compact: "0104b0" becomes the
// three bytes 01 04 b0.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// Each row is a code, the hi and lo value bytes handed in, and the frame expected back. Codes 1 to
// 4 carry both bytes (1 with 4 and 176 gives 01 04 b0). Codes 5 and 55 give 05 00 00 whatever they
// are passed, and 6 is a single byte. Code 9 carries only hi (12 gives 71 0c 00). The others send
// their own first byte and two zeros, and codes 10 and 12 share 7e 00 00.
TEST(CommandSet, EveryCodeOfTheTableHasItsBytes) {
    const struct {
        qint16 code, hi, lo;
        const char* bytes;
    } cases[] = {
        {1, 4, 176, "0104b0"}, {2, 0, 10, "02000a"}, {3, 3, 232, "0303e8"}, {4, 255, 255, "04ffff"},
        {5, 7, 9, "050000"},   {55, 7, 9, "050000"}, {6, 7, 9, "06"},       {7, 1, 1, "070000"},
        {8, 1, 1, "700000"},   {9, 12, 7, "710c00"}, {9, 0, 0, "710000"},   {10, 1, 1, "7e0000"},
        {11, 1, 1, "7d0000"},  {12, 1, 1, "7e0000"}, {13, 1, 1, "760000"},  {14, 1, 1, "770000"},
        {15, 1, 1, "7c0000"},  {16, 1, 1, "720000"}, {17, 1, 1, "730000"},  {18, 1, 1, "740000"},
        {19, 1, 1, "750000"},  {20, 1, 1, "790000"}, {21, 1, 1, "780000"},  {22, 1, 1, "7b0000"},
    };
    for (const auto& c : cases) {
        // ASSERT ends the test at the first missing row, because the next line dereferences it and
        // would crash on null.
        const CommandRow* row = findCommand(c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(commandBytes(*row, c.hi, c.lo), hex(c.bytes)) << "code " << c.code;
    }
}

// Zero, negatives, gaps and codes past the table all give a null row rather than a neighbour; 55
// has a row but 54 and 56 do not.
TEST(CommandSet, CodesWithoutARowBuildNothing) {
    for (qint16 code : {0, 23, 54, 56, -1, 100}) {
        EXPECT_EQ(findCommand(code), nullptr) << code;
    }
}

// The result tests false when a byte the frame really carries lies outside 0..255. Code 3 carries
// both hi and lo, so 256 or -1 in either fails.
TEST(CommandSet, ValuesThatAreNoByteBuildNothing) {
    EXPECT_FALSE(commandBytes(*findCommand(3), 256, 0));
    EXPECT_FALSE(commandBytes(*findCommand(3), 0, -1));
    EXPECT_FALSE(commandBytes(*findCommand(9), -1, 0));
    // Only the bytes that go out are checked.
    EXPECT_TRUE(commandBytes(*findCommand(9), 5, 999));
    // Code 7 carries neither value byte (1 and 1 still give 07 00 00), so even 999 and -5 build a
    // frame.
    EXPECT_TRUE(commandBytes(*findCommand(7), 999, -5));
}

// A value splits as its 16-bit two's-complement pattern, high byte first: 1200 is 0x04B0 giving 4
// and 176, -1 is 0xFFFF giving 255 and 255, and -32768 is 0x8000 giving 128 and 0.
TEST(CommandSet, ValueBytesAreTheFourHexDigitsHighFirst) {
    const struct {
        qint16 value, hi, lo;
    } cases[] = {{1200, 4, 176}, {10, 0, 10},       {60, 0, 60},      {0, 0, 0},  {-1, 255, 255},
                 {1000, 3, 232}, {32767, 127, 255}, {-32768, 128, 0}, {256, 1, 0}};
    for (const auto& c : cases) {
        const CommandValueBytes b = commandValueBytes(c.value);
        EXPECT_EQ(b.high, c.hi) << c.value;
        EXPECT_EQ(b.low, c.lo) << c.value;
    }
}

TEST(CommandSet, StatusTexts) {
    // The first field shows in codes 1 and 4, the second in code 2 and the third in code 3.
    // Voltages print with one decimal (1200.0) and the time without (1000).
    const StatusTextValues v{1200, 850, 1000};
    const struct {
        qint16 code, hi;
        const char16_t* text;
    } cases[] = {
        {1, 0, u"Nastavenie VN na hlavnom PROPOR. detektore U=1200.0 [V]"},
        {2, 0, u"Nastavenie VN na ACO sonde U=850.0 [V]"},
        {3, 0, u"Nastavenie času merania  t=1000 [s]"},
        {4, 0, u"Nastavenie VN na hlavnom SCINTI. detektore U=1200.0 [V]"},
        {5, 0, u"Štart merania"},
        {55, 0, u"Štart merania"},
        {6, 0, u"Stop merania"},
        {7, 0, u"Prenos dát z automatu do PC"},
        {8, 0, u"Inicializácia mechaniky"},
        {9, 12, u"Miska č.12 ide do meracej polohy"},
        {9, 0, u"Miska sa pokladá na dopravník"},
        {10, 0, u"Stav mechaniky"},
        {11, 0, u"Zapnutie servisného módu"},
        {12, 0, u"Vypnutie servisného módu"},
        {13, 0, u"Šuplík vysunúť"},
        {14, 0, u"Šuplík zasunúť"},
        {15, 0, u"Kolotoč"},
        {16, 0, u"Prenašač hore"},
        {17, 0, u"Prenašač dolu"},
        {18, 0, u"Prenašač k zásobníku"},
        {19, 0, u"Prenašač k sonde"},
        {20, 0, u"Čeluste otvoriť"},
        {21, 0, u"Čeluste zovrieť"},
        {22, 0, u"Posun dopravníka o jednu poziciu"},
    };
    // Of all codes only 9 uses hi: a dish number above zero goes into its text, and 0 picks a
    // different text with no number.
    for (const auto& c : cases) {
        EXPECT_EQ(commandStatusText(*findCommand(c.code), c.hi, v), QString::fromUtf16(c.text))
            << "code " << c.code;
    }
    EXPECT_FALSE(commandStatusText(*findCommand(9), -1, v)) << "a negative dish sets no text";
    // The texts show the program-wide values, not the call's value bytes.
    EXPECT_EQ(commandStatusText(*findCommand(3), 0, {0, 0, 60}),
              QStringLiteral("Nastavenie času merania  t=60 [s]"));
}

// Every command other than 7 expects a one-byte answer whatever the size argument. For code 7 the
// length depends on that size: 256 gives 1036, while 1024 and 4096 both give 16396.
TEST(CommandSet, ExpectedAnswerLengths) {
    for (const CommandRow& row : commandTable()) {
        if (row.code == 7) {
            continue;
        }
        EXPECT_EQ(expectedAnswerLength(row, 256), 1) << row.code;
        EXPECT_EQ(expectedAnswerLength(row, 4096), 1) << row.code;
    }
    const CommandRow& record = *findCommand(7);
    EXPECT_EQ(expectedAnswerLength(record, 256), 1036);
    EXPECT_EQ(expectedAnswerLength(record, 1024), 16396);
    EXPECT_EQ(expectedAnswerLength(record, 4096), 16396);
}

// The last argument is the expected length, 1036 for code 7 (a 256 record) and 1 otherwise. Codes
// 1 to 5 and 55 accept exactly one byte, their own code or 05 for both start codes. 8 and 9 take
// only "p" and "q". 10 takes anything, even nothing. 11 and 12 refuse only an empty answer. 13 and
// 22 take any one byte, and 7 needs exactly the expected length.
TEST(CommandSet, AcceptedAnswers) {
    const QByteArray record256(1036, '\x01');
    const struct {
        qint16 code;
        QByteArray answer;
        bool accepted;
    } cases[] = {
        {1, hex("01"), true},
        {1, hex("0101"), false},
        {1, hex("02"), false},
        {1, QByteArray(), false},
        {2, hex("02"), true},
        {2, hex("01"), false},
        {3, hex("03"), true},
        {3, hex("0300"), false},
        {4, hex("04"), true},
        {4, hex("01"), false},
        {7, record256, true},
        {7, record256.left(1035), false},
        {7, record256 + 'x', false},
        {8, "p", true},
        {8, "pp", false},
        {8, QByteArray("p\0", 2), false},
        {8, "q", false},
        {9, "q", true},
        {9, "q\x40", false},
        {9, "p", false},
        {10, QByteArray(), true},
        {10, "anything", true},
        {11, "x", true},
        {11, "xyz", true},
        {11, QByteArray(), false},
        {12, hex("00"), true},
        {12, QByteArray(), false},
        {13, hex("00"), true},
        {13, hex("ff"), true},
        {13, hex("0000"), false},
        {22, "z", true},
        {22, "zz", false},
        {22, QByteArray(), false},
        {5, hex("05"), true},
        {5, hex("0503"), false},
        {55, hex("05"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAnswerAccepted(*findCommand(c.code), c.answer, c.code == 7 ? 1036 : 1),
                  c.accepted)
            << "code " << c.code << " answer " << c.answer.toHex(' ').constData();
    }
}

// Fixed-length answers are whole at their last byte; only an answer its rule leaves open is
// worth the line's quiet gap.
TEST(CommandSet, AnswersWholeByTheirRule) {
    // 1036 bytes is code 7's expected length for a 256 record, as checked above.
    const QByteArray record256(1036, '\x01');
    // Completeness is judged apart from acceptance. A fixed-length answer is whole at its length
    // even when wrong, while codes 10, 11 and 12 never report whole, since their rules set no last
    // byte. A lone 05 for code 5 or 55 waits for a possible second byte, and any second byte, or a
    // first byte other than 05, ends it.
    const struct {
        qint16 code;
        QByteArray received;
        bool whole;
    } cases[] = {
        {1, QByteArray(), false},
        {1, hex("01"), true},
        {1, hex("02"), true},  // wrong, but nothing more can make it right
        {3, hex("03"), true},
        {4, hex("04"), true},
        {8, "p", true},
        {9, "q", true},
        {13, hex("00"), true},
        {22, hex("ff"), true},
        {6, hex("06"), true},
        {5, QByteArray(), false},
        {5, hex("05"), false},  // may still become 05 03, the removed detector
        {5, hex("0503"), true},
        {5, hex("0500"), true},
        {5, hex("03"), true},  // no start answer begins so
        {55, hex("05"), false},
        {55, hex("0507"), true},
        {7, record256.left(1035), false},
        {7, record256, true},
        {10, hex("00"), false},  // whatever came: open-ended
        {10, "anything", false},
        {11, "x", false},  // one byte or more
        {12, hex("0000"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAnswerComplete(*findCommand(c.code), c.received, c.code == 7 ? 1036 : 1),
                  c.whole)
            << "code " << c.code << " received " << c.received.toHex(' ').constData();
    }
}

// The detector number decides some two-byte answers. 05 05 is LidOpen for detector 1 and
// Unexpected for 2, 05 06 the reverse, and 05 07 is LidOpen for detector 3. 05 03 and 05 04 ignore
// the detector. 05 0f with detector 1 and 05 0e with 2 are StartedAndEnded.
TEST(CommandSet, StartAnswersInTheirOrder) {
    using S = StartAnswer;
    const struct {
        const char* answer;
        qint16 detector;
        S kind;
    } cases[] = {
        {"05", 1, S::Started},
        {"0503", 1, S::DetectorRemoved},
        {"0503", 0, S::DetectorRemoved},
        {"0500", 1, S::DetectorReport},
        {"0501", 1, S::DetectorReport},
        {"0502", 2, S::DetectorReport},
        {"0504", 1, S::Semiconductor},
        {"0504", 0, S::Semiconductor},
        {"0505", 1, S::LidOpen},
        {"0506", 2, S::LidOpen},
        {"0505", 2, S::Unexpected},
        {"0506", 1, S::Unexpected},
        {"", 1, S::Unexpected},
        {"06", 1, S::Unexpected},
        {"050505", 1, S::Unexpected},
        {"0f", 1, S::Unexpected},
        {"0507", 3, S::LidOpen},
        {"050f", 1, S::StartedAndEnded},
        {"050e", 2, S::StartedAndEnded},
        {"0f05", 1, S::Unexpected},
        // More than one byte after 05: a count's end read, whatever its first byte.
        {"050f0f", 1, S::StartedAndEnded},
        {"05410e", 1, S::StartedAndEnded},
        {"05030f", 1, S::StartedAndEnded},
        {"050e0f", 2, S::StartedAndEnded},
        // The end byte need not be the read's last.
        {"050f41", 1, S::StartedAndEnded},
        {"050e41", 1, S::StartedAndEnded},
        {"054142", 1, S::Unexpected},
        {"050506", 1, S::Unexpected},
    };
    // Anything not led by 05, the empty answer, and a long answer with neither 0e nor 0f after the
    // 05 (05 41 42, 05 05 06) comes out Unexpected.
    for (const auto& c : cases) {
        EXPECT_EQ(classifyStartAnswer(hex(c.answer), c.detector), c.kind)
            << c.answer << " with detector " << c.detector;
    }
}

// The listed codes allow five attempts and code 9 allows four; codes 5, 55, 6 and 10 are not
// checked here.
TEST(CommandSet, AttemptLimits) {
    for (qint16 code : {1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
        EXPECT_EQ(findCommand(code)->attemptLimit, 5) << code;
    }
    EXPECT_EQ(findCommand(9)->attemptLimit, 4);
}

// Code 7 and both start codes have their own texts. Any other code gets a communication text
// ending in its number, as 3 and 22 show.
TEST(CommandSet, FailureGridTexts) {
    EXPECT_EQ(failureGridText(7), QStringLiteral("PC-QRV 3 (prenos)"));
    EXPECT_EQ(failureGridText(5), QStringLiteral("PC-QRV 3 (štart)"));
    EXPECT_EQ(failureGridText(55), QStringLiteral("PC-QRV 3 (štart)"));
    EXPECT_EQ(failureGridText(3), QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:3)"));
    EXPECT_EQ(failureGridText(22), QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:22)"));
}

// An id and the id ten above it share a window, so 1 and 11 both give Mereni1, but 5 and 15 give
// Mereni4. Ids 0, 2, 4, 10, 12, 14 and 20 have no window.
TEST(CommandSet, StopKeyWindowsByMethodId) {
    const struct {
        qint16 id;
        const char* window;
    } cases[] = {{1, "Mereni1"}, {11, "Mereni1"}, {3, "Mereni3"}, {13, "Mereni3"},
                 {5, "Mereni4"}, {15, "Mereni4"}, {6, "Mereni6"}, {16, "Mereni6"},
                 {7, "Mereni7"}, {17, "Mereni7"}, {8, "Mereni8"}, {18, "Mereni8"},
                 {9, "Mereni9"}, {19, "Mereni9"}, {2, nullptr},   {4, nullptr},
                 {10, nullptr},  {12, nullptr},   {14, nullptr},  {20, nullptr},
                 {0, nullptr}};
    for (const auto& c : cases) {
        const auto w = stopKeyWindowForMethod(c.id);
        // A null expected name means the result must test false, not hold an empty name.
        if (c.window == nullptr) {
            EXPECT_FALSE(w) << c.id;
        } else {
            EXPECT_EQ(w, QString::fromLatin1(c.window)) << c.id;
        }
    }
}

}  // namespace
