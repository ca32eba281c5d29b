// The dish spectrum file as the runs write and the repetition review reads it: golden bytes from
// the layout's offsets, the short files it refuses, and random lengths and bytes.
#include "results/dish_mca_file.h"

#include <QtEndian>

#include <random>

#include <gtest/gtest.h>

namespace {

// Repetition k (1..5) of channel c (1..1024) at 2 + ((c - 1) * 5 + (k - 1)) * 4.
qsizetype offsetOf(int channel, int repetition) {
    // The channel is widened to qsizetype before the products are taken. Channel 1024, repetition
    // 5 gives 2 + (1023 * 5 + 4) * 4 = 20478, the first byte of the last count.
    return 2 + ((qsizetype{channel} - 1) * 5 + (repetition - 1)) * 4;
}

}  // namespace

TEST(DishSpectrumFile, DecodesTheCountingTimeAndEveryRepetitionAtItsOffset) {
    // The full size is a two-byte counting time plus 1024 channels × 5 repetitions × 4 bytes, so 2
    // + 20480 = 20482.
    QByteArray bytes(20482, '\0');
    // The counting time is little-endian: 0x2C + 0x01 × 256 = 44 + 256 = 300.
    bytes[0] = char(0x2C);  // 300 s
    bytes[1] = char(0x01);
    const struct {
        int channel, repetition;
        const char* le;  // four bytes, little-endian
        qint32 count;
    } cases[] = {
        {1, 1, "\x07\x00\x00\x00", 7},
        {1, 5, "\xFF\xFF\xFF\x7F", 2147483647},
        {2, 1, "\x00\x01\x00\x00", 256},
        {512, 3, "\xFE\xFF\xFF\xFF", -2},
        {1024, 5, "\x01\x02\x03\x04", 0x04030201},
    };
    for (const auto& c : cases) {
        // Each case overwrites the zeros at its own offset, and every other count stays 0.
        bytes.replace(offsetOf(c.channel, c.repetition), 4, QByteArray(c.le, 4));
    }
    // The last case must end exactly at the file's end, so the layout fills the 20482 bytes with
    // no slack.
    ASSERT_EQ(offsetOf(1024, 5) + 4, 20482);

    const std::optional<DishSpectrum> spectrum = DecodeDishSpectrum(bytes);
    ASSERT_TRUE(spectrum);
    EXPECT_EQ(spectrum->measuringTime, 300);
    ASSERT_EQ(spectrum->received.size(), 5U);
    for (const auto& c : cases) {
        // received is indexed by repetition first and channel second, both from zero.
        EXPECT_EQ(spectrum->received[static_cast<std::size_t>(c.repetition - 1)]
                                    [static_cast<std::size_t>(c.channel - 1)],
                  c.count)
            << "channel " << c.channel << " repetition " << c.repetition;
    }
    // A count that no case wrote decodes as 0 from the zero fill.
    EXPECT_EQ(spectrum->received[1][0], 0);
    // Encoding the decoded time and counts again must give back the input byte for byte, zero
    // counts included.
    EXPECT_EQ(spectrumFileBytes(spectrum->measuringTime, spectrum->received), bytes)
        << "the writer lays the same bytes";
}

TEST(DishSpectrumFile, AShortFileGivesNothingALongerOneItsFirstBytes) {
    // Every size here is below 20482, the last only one byte short, and none of them decodes.
    for (const qsizetype size : {0, 1, 2, 20481}) {
        EXPECT_FALSE(DecodeDishSpectrum(QByteArray(size, '\x11'))) << size;
    }
    // The eight extra bytes are ignored, and the two 0xFF bytes read back as a signed time of -1.
    QByteArray longer(20490, '\0');
    longer[0] = char(0xFF);
    longer[1] = char(0xFF);
    const auto spectrum = DecodeDishSpectrum(longer);
    ASSERT_TRUE(spectrum);
    EXPECT_EQ(spectrum->measuringTime, -1);
}

TEST(DishSpectrumFile, RandomLengthsAndBytesNeverReadOutsideTheFile) {
    std::mt19937 rng(20261212);
    for (int i = 0; i < 200; ++i) {
        // The lengths fall on both sides of 20482, so refused and accepted files are both drawn.
        const int length = std::uniform_int_distribution<int>(0, 20490)(rng);
        QByteArray bytes(length, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(rng());
        }
        const auto spectrum = DecodeDishSpectrum(bytes);
        // Decoding succeeds exactly when the length reaches 20482.
        ASSERT_EQ(spectrum.has_value(), length >= 20482) << length;
        if (spectrum) {
            // The last count, repetition 5 of channel 1024, must come from bytes 20478 to 20481 of
            // this very buffer.
            EXPECT_EQ(spectrum->received[4][1023],
                      qFromLittleEndian<qint32>(bytes.constData() + 20478))
                << length;
        }
    }
}

TEST(DishSpectrumFile, PathBesideTheResultFile) {
    // The result file's extension is replaced by an underscore, the repetition padded to two
    // digits, and .SPK by default. 120 keeps its three digits, and a third argument sets the
    // extension.
    EXPECT_EQ(dishSpectrumPath(QStringLiteral("/d/BETA/NAME.BET"), 3),
              QStringLiteral("/d/BETA/NAME_03.SPK"));
    EXPECT_EQ(dishSpectrumPath(QStringLiteral("/d/BETA_ALFA/x.ABM"), 120, QStringLiteral(".SPB")),
              QStringLiteral("/d/BETA_ALFA/x_120.SPB"));
}
