/*
 * Tests the spectrum drawing helpers: the scale, the painted bars and grid, the cursor line, the
 * bounds on channels and curves, the cursor caption and the copy made by PrepareSpectrumScale.
 * Drawing keeps five 256-count curves and builds a SpectrumPlot with only the first two visible.
 * Its paint draws that plot into a 256 × 100 image so each channel is one pixel column and the
 * colours can be read back. The later tests build their plots from TestProgram state through
 * SpectrumCopyOf and SpectrumPlotOf.
 */
#include "detector/mca_drawing.h"

#include "core/program.h"
#include "detector/mca_data.h"
#include "test_program.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Colours the checks expect: background, curve 1, curve 2 and the grid lines.
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kGrey = qRgb(128, 128, 128);

// 256 channels over a 256 x 100 pixel box: channel c is pixel column c - 1.
struct Drawing {
    // curves[k][i] is curve k + 1 at channel i + 1.
    std::vector<std::vector<qint32>> curves =
        std::vector<std::vector<qint32>>(5, std::vector<qint32>(256));
    SpectrumPlot plot() const {
        SpectrumPlot p;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            p.curves[k] = curves[k];
        }
        p.visible = {true, true, false, false, false};
        p.channels = 256;
        return p;
    }
    static QImage paint(const SpectrumPlot& plot, SpectrumScale* scale = nullptr) {
        QImage image(256, 100, QImage::Format_RGB32);
        // The black fill shows that the white seen in the checks is painted by PaintSpectrum
        // itself.
        image.fill(Qt::black);
        QPainter painter(&image);
        const SpectrumScale drawn = PaintSpectrum(painter, QRectF(image.rect()), plot);
        if (scale != nullptr) {
            *scale = drawn;
        }
        return image;
    }
};

// Channel numbers start at 1, so channel c is column c - 1.
QRgb at(const QImage& image, int channel, int y) {
    return image.pixel(channel - 1, y);
}

}  // namespace

// The scale takes the largest visible count and never less than 10. In the LOG text the maximum is
// shown as its natural logarithm rounded, ln 1200 = 7.09 giving 7, while yMax stays 1200.
TEST(SpectrumDrawing, ScaleTakesTheLargestVisibleCountAtLeastTen) {
    struct Case {
        const char* name;
        qint32 count1;
        qint32 count3;  // curve 3 is hidden
        bool logarithmic;
        qint32 yMax;
        const char* text;
    };
    const Case cases[] = {
        {"all zero", 0, 0, false, 10, "LIN  10"},
        {"small counts", 7, 0, false, 10, "LIN  10"},
        {"1200 linear", 1200, 0, false, 1200, "LIN  1200"},
        {"1200 logarithmic", 1200, 0, true, 1200, "LOG  7"},
        {"hidden curve ignored", 50, 90000, false, 50, "LIN  50"},
    };
    for (const Case& c : cases) {
        Drawing d;
        // Curve 1 at channel 100; curve 3 at channel 11 is hidden.
        d.curves[0][99] = c.count1;
        d.curves[2][10] = c.count3;
        SpectrumPlot plot = d.plot();
        plot.logarithmic = c.logarithmic;
        const SpectrumScale scale = SpectrumScaleOf(plot);
        EXPECT_EQ(scale.yMax, c.yMax) << c.name;
        EXPECT_EQ(scale.text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(SpectrumDrawing, BarsStandOnTheBottomEdgeInTheirCurvesColours) {
    Drawing d;
    d.curves[0][10] = 1000;  // channel 11: the maximum, the whole height
    d.curves[0][50] = 500;   // channel 51: half
    d.curves[1][100] = 250;  // channel 101, curve 2: a quarter
    d.curves[0][150] = 800;  // channel 151: curve 2 paints over curve 1 where both stand
    d.curves[1][150] = 400;
    d.curves[2][200] = 900;  // channel 201: curve 3 is hidden
    SpectrumScale scale;
    const QImage image = Drawing::paint(d.plot(), &scale);
    EXPECT_EQ(scale.text, QStringLiteral("LIN  1000"));

    EXPECT_EQ(at(image, 11, 2), kNavy);
    // Half of 1000 counts fills rows 50-99 of the 100, so row 70 is inside the bar and row 30
    // above it.
    EXPECT_EQ(at(image, 51, 70), kNavy);
    EXPECT_EQ(at(image, 51, 30), kWhite);
    EXPECT_EQ(at(image, 101, 90), kGreen);
    EXPECT_EQ(at(image, 101, 70), kWhite);
    EXPECT_EQ(at(image, 151, 90), kGreen);
    EXPECT_EQ(at(image, 151, 50), kNavy);
    EXPECT_EQ(at(image, 151, 10), kWhite);
    EXPECT_EQ(at(image, 201, 50), kWhite);
    EXPECT_EQ(at(image, 31, 50), kWhite);  // a zero count has no bar
    // Grid lines at the fifths of the maximum: 0, 200 … 1000 counts are rows 0, 20 … 99.
    for (const int row : {0, 20, 40, 60, 80, 99}) {
        // Channel 231 has no bar, so only the grid lines colour its pixels.
        EXPECT_EQ(at(image, 231, row), kGrey) << "row " << row;
    }
    EXPECT_EQ(at(image, 231, 50), kWhite);
}

TEST(SpectrumDrawing, LogarithmicBarsAndOnlyTheTopGridLine) {
    Drawing d;
    d.curves[0][10] = 1000;  // ln 1000 = 6.91: the box's height
    // 100 - 100 × 4.61 / 6.91 = 33.3.
    d.curves[0][50] = 100;   // ln 100 = 4.61: its top at row 33
    d.curves[0][70] = 1;     // ln 1 = 0 and a zero count: no bar
    SpectrumPlot plot = d.plot();
    plot.logarithmic = true;
    SpectrumScale scale;
    const QImage image = Drawing::paint(plot, &scale);
    EXPECT_EQ(scale.text, QStringLiteral("LOG  7"));
    EXPECT_EQ(at(image, 51, 40), kNavy);
    EXPECT_EQ(at(image, 51, 28), kWhite);
    EXPECT_EQ(at(image, 71, 50), kWhite);
    EXPECT_EQ(at(image, 71, 98), kWhite);
    EXPECT_EQ(at(image, 231, 0), kGrey);
    EXPECT_EQ(at(image, 231, 40), kWhite);  // 400 counts lie beyond a height of 6.9
}

TEST(SpectrumDrawing, CursorLineAtItsChannel) {
    QImage image(256, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The cursor at channel 40 takes column 39 over the whole height and leaves the next column
    // alone.
    PaintSpectrumCursor(painter, SpectrumGeometry{QRectF(image.rect()), 256, 10}, 40);
    painter.end();
    EXPECT_EQ(at(image, 40, 0), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 40, 99), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 41, 50), kWhite);
}

TEST(SpectrumDrawing, ChannelsAreBoundedToTheCountsHeld) {
    struct Case {
        qint16 channelCount;
        int channels;
    };
    // ChannelCount 4096 is cut to the 1024 counts held, and zero or negative counts give no
    // channels.
    for (const Case& c :
         {Case{256, 256}, Case{1024, 1024}, Case{4096, 1024}, Case{0, 0}, Case{-7, 0}}) {
        TestProgram t;
        t->config.ChannelCount = c.channelCount;
        t->counts.CountsMatrix[0][1023] = 9;
        const SpectrumCopy spectrum = SpectrumCopyOf(*t);
        const SpectrumPlot plot = SpectrumPlotOf(spectrum, t->spectrum);
        EXPECT_EQ(plot.channels, c.channels) << c.channelCount;
        // Reads outside the held channels or the five curves return 0.
        EXPECT_EQ(plot.count(1, 4096), 0) << c.channelCount;
        EXPECT_EQ(plot.count(6, 1), 0) << c.channelCount;
        EXPECT_EQ(plot.count(1, 0), 0) << c.channelCount;
        // The whole drawing over a damaged count reads nothing beyond the arrays.
        QImage image(300, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintSpectrum(painter, QRectF(image.rect()), plot);
    }
}

TEST(SpectrumDrawing, OnlyAFlagOfOneShowsACurve) {
    TestProgram t;
    t->counts.CountsMatrix[0][4] = 500;
    t->counts.CountsMatrix[1][4] = 700;
    // Curve 2's flag of -1 hides it, so its 700 counts do not raise the scale.
    t->spectrum.SpectrumVisible = {1, -1, 0, 0, 0};
    const SpectrumCopy spectrum = SpectrumCopyOf(*t);
    EXPECT_EQ(SpectrumScaleOf(SpectrumPlotOf(spectrum, t->spectrum)).yMax, 500);
}

TEST(SpectrumDrawing, CursorCaptionByChannelCount) {
    struct Case {
        qint16 channelCount;
        int channel;
        const char* caption;  // nullptr: the caption stays
    };
    // At 256 and 1024 channels the caption lists all five curves at that channel; at 4096 it shows
    // the single count from Spectrum4096[channel - 1]. Channel 0, channels past the count, and a
    // 512-channel setting give no caption.
    const Case cases[] = {
        {256, 12, "Spektrum    12 / 1: 345 / 2: 0 / 3: 0 / 4: 0 / 5: 0"},
        {1024, 1024, "Spektrum    1024 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 6"},
        {4096, 5, "Spektrum    5 / 77"},
        {256, 0, nullptr},
        {256, 257, nullptr},
        {4096, 1025, nullptr},
        {512, 12, nullptr},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t->config.ChannelCount = c.channelCount;
        t->counts.CountsMatrix[0][11] = 345;
        t->counts.CountsMatrix[4][1023] = 6;
        t->counts.Spectrum4096[4] = 77;
        const std::optional<QString> caption = SpectrumCursorCaption(SpectrumCopyOf(*t), c.channel);
        if (c.caption == nullptr) {
            EXPECT_FALSE(caption) << c.channelCount << " " << c.channel;
        } else {
            EXPECT_EQ(caption.value_or(QString()), QString::fromUtf8(c.caption))
                << c.channelCount << " " << c.channel;
        }
    }
}

TEST(SpectrumDrawing, PrepareScaleCopiesTheRepetitionsOverTheHeldChannels) {
    TestProgram t;
    t->config.ChannelCount = 256;
    t->run.ReceivedMatrix[2][255] = 33;
    t->run.ReceivedMatrix[2][256] = 44;
    t->counts.CountsMatrix[2][256] = 5;
    // Only channels below ChannelCount are copied from ReceivedMatrix into CountsMatrix.
    PrepareSpectrumScale(t->run.ReceivedMatrix);
    EXPECT_EQ(t->counts.CountsMatrix[2][255], 33);
    EXPECT_EQ(t->counts.CountsMatrix[2][256], 5);  // above ChannelCount: kept
}
