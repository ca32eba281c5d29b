#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

class QPainter;
struct SpectrumCopy;
struct SpectrumViewState;

// The spectrum window's plot, apart from the window: which curves over how many channels, the
// count scale, the painting of bars and grid into any paint device, the cursor and its caption.

constexpr int kSpectrumCurves = 5;

// Curve colours of "sp 1" .. "sp 5", and the grid's.
inline constexpr std::array<QRgb, kSpectrumCurves> kSpectrumCurveColours = {
    qRgb(0, 0, 128), qRgb(0, 128, 0), qRgb(0, 128, 128), qRgb(128, 0, 0), qRgb(128, 0, 128)};
inline constexpr QRgb kSpectrumGridColour = qRgb(128, 128, 128);
inline constexpr QRgb kSpectrumCursorColour = qRgb(255, 0, 0);

// What one drawing shows: the counts of each curve (channel c at index c - 1), whether it is
// drawn, and the channels spanned by the box. A channel beyond a curve's data counts 0, so no
// channel count can read past the arrays.
struct SpectrumPlot {
    std::array<std::span<const qint32>, kSpectrumCurves> curves;
    std::array<bool, kSpectrumCurves> visible{};
    int channels = 0;
    bool logarithmic = false;

    qint32 count(int curve, int channel) const;  // curve 1..5, channel 1..
};

// The channels of the spectra the program holds: ChannelCount, at most the 1024 in memory (a
// long record is held as 1024 channels, and a damaged configuration may claim 4096).
int SpectrumChannelsHeld(qint16 channelCount);

// The curves of a copy over its held channels, by the SpectrumVisible flags (only 1 draws) and
// LogScale of the view. The plot reads the copy: it must outlive the plot.
SpectrumPlot SpectrumPlotOf(const SpectrumCopy& spectrum, const SpectrumViewState& view);

// The count scale of a plot: SpectrumYMax, the largest visible count, at least 10; the box's
// height H in scale units (SpectrumYMax, or its natural logarithm); the text of `log_LIN`.
struct SpectrumScale {
    qint32 yMax = 10;
    double height = 10;
    bool logarithmic = false;
    QString text;
};
SpectrumScale SpectrumScaleOf(const SpectrumPlot& plot);

// The height of a bar in scale units: the count, or ln(count) on the logarithmic scale (0 below
// one count).
double SpectrumBarValue(qint32 count, bool logarithmic);

// Scale units (channel x from 1 at the left edge to channels + 1 at the right edge, count y
// from 0 at the top to H at the bottom) to and from the pixels of a box.
struct SpectrumGeometry {
    QRectF box;
    int channels = 1;
    double height = 10;

    double xOf(double channel) const;
    double yOf(double value) const;
    double channelAt(double x) const;
};

// Paints the plot into `box`: the background, the visible curves as bars from the bottom edge
// with a point and a circle of half a channel at the top of each, later curves over earlier
// ones, and the six grid lines at the linear fifths of SpectrumYMax. Returns the scale drawn.
SpectrumScale PaintSpectrum(QPainter& painter, const QRectF& box, const SpectrumPlot& plot,
                            QColor background = Qt::white);

// The cursor `kur`: a red line over the whole box at `channel` (also 0 or channels + 1).
void PaintSpectrumCursor(QPainter& painter, const SpectrumGeometry& geometry, int channel);

// The caption of the spectrum window for the cursor at `channel`: the counts of the copy's five
// curves (256 and 1024 channels) or of its long record (4096); nothing, so the caption stays,
// for a channel outside the held ones or another channel count.
std::optional<QString> SpectrumCursorCaption(const SpectrumCopy& spectrum, int channel);
