/*
 * Checks the Windows-1250 converter in `cp1250` against a table of Slovak and Czech letters and a
 * few signs, in both directions. It also checks that ASCII passes unchanged, that characters with
 * no byte in the code page become '?', and that every possible byte survives decode then encode.
 */
#include "platform/cp1250.h"

#include <gtest/gtest.h>

namespace {

// Slovak and Czech letters with their Windows-1250 bytes, from the code page's published chart.
const struct {
    char16_t letter;
    unsigned char byte;
} kLetters[] = {
    {u'á', 0xE1}, {u'Á', 0xC1}, {u'ä', 0xE4}, {u'Ä', 0xC4}, {u'č', 0xE8}, {u'Č', 0xC8},
    {u'ď', 0xEF}, {u'Ď', 0xCF}, {u'é', 0xE9}, {u'É', 0xC9}, {u'ě', 0xEC}, {u'Ě', 0xCC},
    {u'í', 0xED}, {u'Í', 0xCD}, {u'ĺ', 0xE5}, {u'Ĺ', 0xC5}, {u'ľ', 0xBE}, {u'Ľ', 0xBC},
    {u'ň', 0xF2}, {u'Ň', 0xD2}, {u'ó', 0xF3}, {u'Ó', 0xD3}, {u'ô', 0xF4}, {u'Ô', 0xD4},
    {u'ŕ', 0xE0}, {u'Ŕ', 0xC0}, {u'ř', 0xF8}, {u'Ř', 0xD8}, {u'š', 0x9A}, {u'Š', 0x8A},
    {u'ť', 0x9D}, {u'Ť', 0x8D}, {u'ú', 0xFA}, {u'Ú', 0xDA}, {u'ů', 0xF9}, {u'Ů', 0xD9},
    {u'ý', 0xFD}, {u'Ý', 0xDD}, {u'ž', 0x9E}, {u'Ž', 0x8E}, {u'ö', 0xF6}, {u'ü', 0xFC},
    {u'§', 0xA7}, {u'°', 0xB0}, {u'µ', 0xB5}, {u'€', 0x80}, {u'–', 0x96}, {u'„', 0x84},
};

// Each table entry must encode to exactly one byte equal to its chart value and decode back from
// that byte to the same single character.
TEST(Cp1250, EveryLetterBothWays) {
    for (const auto& l : kLetters) {
        const QString text(QChar(l.letter));
        const QByteArray bytes = cp1250::encode(text);
        ASSERT_EQ(bytes.size(), 1) << text.toStdString();
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), l.byte) << text.toStdString();
        EXPECT_EQ(cp1250::decode(QByteArray(1, static_cast<char>(l.byte))), text) << int(l.byte);
    }
}

TEST(Cp1250, AsciiPassesAndForeignCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp1250::encode(u"Pozadie 1,5\r\n"), QByteArray("Pozadie 1,5\r\n"));
    // Ω and → have no byte in the code page and become '?', while ß has its own byte and is kept.
    EXPECT_EQ(cp1250::encode(u"Ω→ß"), QByteArray("??\xDF"));
    EXPECT_EQ(cp1250::encode(u"Nepřišla žiadna odpoveď !"),
              QByteArray("Nep\xF8i\x9Ala \x9Eiadna odpove\xEF !"));
}

// All 256 byte values in order must decode to 256 characters, one per byte, and encode back
// unchanged, undefined bytes included.
TEST(Cp1250, AnyByteStringSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = cp1250::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(cp1250::encode(text), all);
}

}  // namespace
