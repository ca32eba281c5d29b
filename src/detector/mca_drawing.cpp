/*
 * Turns a SpectrumCopy into a plot description, a count scale and a pixel geometry, and paints
 * them with QPainter. SpectrumPlotOf picks the curves and flags, and SpectrumScaleOf finds the
 * largest visible count. SpectrumGeometry maps channels and scale units to pixels and back.
 * PaintSpectrum reduces each visible curve to one bar per pixel column. Without circles it trims
 * the bars hidden under later curves, then paints the curves in order and the grid over them. The
 * cursor line and the caption text are separate calls that reuse the same geometry and copy.
 */
#include "detector/mca_drawing.h"

#include "core/numbers.h"
#include "core/program.h"

#include <QLineF>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The floor keeps an empty or all-zero plot at a height of 10 (ln 10 on the log scale) rather than
// 0.
constexpr qint32 kLowestYMax = 10;
constexpr int kGridLines = 6;

}  // namespace

qint32 SpectrumPlot::count(int curve, int channel) const {
    if (curve < 1 || curve > kSpectrumCurves) {
        return 0;
    }
    // Curve 1..5 maps to index 0..4. A curve the copy lacks is an empty span, so the channel test
    // below returns 0 for every channel.
    const std::span<const qint32> data = curves[static_cast<std::size_t>(curve - 1)];
    if (channel < 1 || static_cast<std::size_t>(channel) > data.size()) {
        return 0;
    }
    return data[static_cast<std::size_t>(channel - 1)];
}

int SpectrumChannelsHeld(qint16 channelCount) {
    return std::clamp<int>(channelCount, 0, CountResults::kChannels);
}

SpectrumPlot SpectrumPlotOf(const SpectrumCopy& spectrum, const SpectrumViewState& view) {
    SpectrumPlot plot;
    for (std::size_t k = 0; k < plot.curves.size(); ++k) {
        // Plot curves beyond the copy's curves stay empty spans.
        if (k < spectrum.curves.size()) {
            plot.curves[k] = spectrum.curves[k];
        }
        plot.visible[k] = view.SpectrumVisible[k] == 1;
    }
    plot.channels = SpectrumChannelsHeld(spectrum.channelCount);
    plot.logarithmic = view.LogScale == 1;
    return plot;
}

double SpectrumBarValue(qint32 count, bool logarithmic) {
    if (!logarithmic) {
        return count;
    }
    // Counts of 0 or below give 0, and a count of 1 also gives ln 1 = 0, so it draws no height.
    return count >= 1 ? std::log(static_cast<double>(count)) : 0.0;
}

SpectrumScale SpectrumScaleOf(const SpectrumPlot& plot) {
    qint32 yMax = 0;
    for (int k = 1; k <= kSpectrumCurves; ++k) {
        if (!plot.visible[static_cast<std::size_t>(k - 1)]) {
            continue;
        }
        for (int c = 1; c <= plot.channels; ++c) {
            yMax = std::max(yMax, plot.count(k, c));
        }
    }
    // Only visible curves over the held channels count: a largest count of 3 still gives yMax 10.
    yMax = std::max(yMax, kLowestYMax);
    SpectrumScale scale;
    scale.yMax = yMax;
    scale.logarithmic = plot.logarithmic;
    if (plot.logarithmic) {
        scale.height = std::log(static_cast<double>(yMax));
        scale.text = QStringLiteral("LOG  ") + FormatNumber(scale.height, u"#0");
    } else {
        scale.height = yMax;
        scale.text = QStringLiteral("LIN  ") + FormatNumber(yMax, u"#0");
    }
    return scale;
}

// Channel 1 sits at the left edge and channels + 1 at the right. With 4096 channels in a
// 1024-pixel box, each channel is a quarter pixel wide. max(channels, 1) avoids dividing by zero.
double SpectrumGeometry::xOf(double channel) const {
    return box.left() + (channel - 1.0) * box.width() / std::max(channels, 1);
}

// A value of 0 is at the top and height at the bottom, so a bar of value v ends at yOf(height -
// v). A height of 0 or less is taken as 1.
double SpectrumGeometry::yOf(double value) const {
    return box.top() + value * box.height() / (height > 0 ? height : 1.0);
}

// The inverse of xOf, for turning a mouse x back into a channel.
double SpectrumGeometry::channelAt(double x) const {
    return 1.0 + (x - box.left()) * std::max(channels, 1) / (box.width() > 0 ? box.width() : 1.0);
}

namespace {

// One curve's bars on whole pixel columns. Where channels share a column only the tallest bar
// shows (the others and their points lie inside it), so only that one is kept: with 4096
// channels on a screen this spares most of the painting. `tops` receives every channel's point.
std::vector<QLineF> columnBars(const SpectrumPlot& plot, int curve, const SpectrumGeometry& g,
                               const SpectrumScale& scale, std::vector<QPointF>& tops) {
    std::vector<QLineF> bars;
    const double bottom = g.yOf(scale.height);
    std::optional<double> column;
    double top = bottom;
    for (int c = 1; c <= plot.channels; ++c) {
        // Channels share a column when their x floors alike: with the left edge at 0 and 4096
        // channels over 1024 pixels, channels 1-4 give 0, 0.25, 0.5 and 0.75, all column 0.
        const double x = std::floor(g.xOf(c));
        const double y =
            g.yOf(scale.height - SpectrumBarValue(plot.count(curve, c), scale.logarithmic));
        tops.emplace_back(x, y);
        // An empty optional never equals x, so the first channel opens the first column without
        // flushing anything.
        if (x != column) {
            if (column) {
                bars.emplace_back(*column, bottom, *column, top);
            }
            column = x;
            top = y;
        } else {
            // A smaller y is higher on screen, so the minimum is the tallest bar of the column.
            top = std::min(top, y);
        }
    }
    // The last open column is flushed here, since the loop only flushes on a change of column.
    if (column) {
        bars.emplace_back(*column, bottom, *column, top);
    }
    return bars;
}

// A later curve paints over an earlier one, so an earlier bar needs only its part above every
// later bar of its column; a bar wholly covered is dropped. The logarithmic scale makes every
// bar tall, and this keeps the painting to about one box of pixels.
void trimCoveredBars(std::vector<std::vector<QLineF>>& curves, const QRectF& box) {
    const double firstColumn = std::floor(box.left());
    // Each column's cover starts below the box, so the last curve's bars are always kept whole.
    // The two extra entries take the partial columns at the edges.
    std::vector<double> cover(static_cast<std::size_t>(std::ceil(box.width())) + 2,
                              box.bottom() + 1.0);
    // Walks from the last curve back, because later curves are painted over earlier ones and claim
    // the cover first.
    for (auto curve = curves.rbegin(); curve != curves.rend(); ++curve) {
        std::vector<QLineF> kept;
        for (const QLineF& bar : *curve) {
            const double index = bar.x1() - firstColumn;
            if (index < 0 || index >= static_cast<double>(cover.size())) {
                continue;
            }
            double& covered = cover[static_cast<std::size_t>(index)];
            // y2 is the bar's top. A bar survives only if it reaches above the cover, and it then
            // starts at the cover: a later top at 80 and an earlier bar from 200 to 50 leave 80 to
            // 50, and the cover becomes 50.
            if (bar.y2() < covered) {
                kept.emplace_back(bar.x1(), std::min(bar.y1(), covered), bar.x2(), bar.y2());
                covered = bar.y2();
            }
        }
        *curve = std::move(kept);
    }
}

}  // namespace

SpectrumScale PaintSpectrum(QPainter& painter, const QRectF& box, const SpectrumPlot& plot,
                            QColor background) {
    const SpectrumScale scale = SpectrumScaleOf(plot);
    // At least one channel, so the geometry and the radius below never divide by zero.
    const SpectrumGeometry geometry{box, std::max(plot.channels, 1), scale.height};
    painter.save();
    // The clip keeps the circles and the grid's overhang inside the box.
    painter.setClipRect(box);
    painter.fillRect(box, background);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Circles smaller than a pixel would only repeat the point, and cost most of the time; then
    // the bars alone show everything and may be trimmed.
    const double radius = 0.5 * box.width() / geometry.channels;
    // With 256 channels over 800 pixels the radius is about 1.56 and circles are drawn; with 1024
    // channels it is about 0.39, and the bars are trimmed instead.
    const bool circles = radius >= 1.0;
    std::vector<int> drawn;
    std::vector<std::vector<QLineF>> bars;
    std::vector<std::vector<QPointF>> tops;
    for (int k = 1; k <= kSpectrumCurves; ++k) {
        if (plot.visible[static_cast<std::size_t>(k - 1)]) {
            drawn.push_back(k);
            tops.emplace_back();
            bars.push_back(columnBars(plot, k, geometry, scale, tops.back()));
        }
    }
    if (!circles) {
        trimCoveredBars(bars, box);
    }
    // drawn, bars and tops share index i; drawn[i] is the curve number that picks the colour.
    // Painting in this order lets later curves cover earlier ones.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const QColor colour =
            QColor::fromRgb(kSpectrumCurveColours[static_cast<std::size_t>(drawn[i] - 1)]);
        // A pen width of 0 is Qt's cosmetic one-pixel line.
        painter.setPen(QPen(colour, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawLines(bars[i].data(), static_cast<int>(bars[i].size()));
        if (circles) {
            painter.drawPoints(tops[i].data(), static_cast<int>(tops[i].size()));
            for (const QPointF& point : tops[i]) {
                painter.drawEllipse(point, radius, radius);
            }
        }
    }

    painter.setPen(QPen(QColor::fromRgb(kSpectrumGridColour), 0));
    for (int j = 0; j < kGridLines; ++j) {
        // Grid values are the fifths 0 to yMax in count units; a value above the box height in
        // scale units is skipped.
        const double value = static_cast<double>(scale.yMax) / 5.0 * j;
        if (value > scale.height) {
            continue;
        }
        // The bottom line stands on the box's last pixel row, not just outside it.
        const double y = std::min(geometry.yOf(value), box.bottom() - 1.0);
        painter.drawLine(QPointF(geometry.xOf(0), y), QPointF(geometry.xOf(plot.channels), y));
    }
    painter.restore();
    return scale;
}

void PaintSpectrumCursor(QPainter& painter, const SpectrumGeometry& geometry, int channel) {
    painter.save();
    painter.setPen(QPen(QColor::fromRgb(kSpectrumCursorColour), 0));
    const double x = geometry.xOf(channel);
    painter.drawLine(QPointF(x, geometry.box.top()), QPointF(x, geometry.box.bottom()));
    painter.restore();
}

std::optional<QString> SpectrumCursorCaption(const SpectrumCopy& spectrum, int channel) {
    const int held = SpectrumChannelsHeld(spectrum.channelCount);
    // A 4096-channel copy holds only 1024 channels, so only its first 1024 channels get a caption.
    if (channel <= 0 || channel > held) {
        return std::nullopt;
    }
    const auto countText = [](qint32 count) { return FormatNumber(count, u"###########0"); };
    QString caption = QStringLiteral("Spektrum    ") + FormatNumber(channel, u"##0");
    // The switch is on the raw channel count, not the held one, so any other count gives no
    // caption.
    switch (spectrum.channelCount) {
        case 256:
        case 1024: {
            // A default view is used only to read counts; visibility does not affect the caption.
            const SpectrumPlot plot = SpectrumPlotOf(spectrum, SpectrumViewState{});
            for (int k = 1; k <= kSpectrumCurves; ++k) {
                caption += QStringLiteral(" / %1: ").arg(k) + countText(plot.count(k, channel));
            }
            return caption;
        }
        case 4096: {
            const auto& record = spectrum.longRecord;
            // A channel past the long record's size reads 0.
            const qint32 count = static_cast<std::size_t>(channel) <= record.size()
                                     ? record[static_cast<std::size_t>(channel - 1)]
                                     : 0;
            return caption + QStringLiteral(" / ") + countText(count);
        }
        default:
            return std::nullopt;
    }
}
