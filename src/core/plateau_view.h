#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The working-point window "napeti" as the plateau procedures see it: the point table (Grid1),
// the chart (MSChart1) and the point selector with its label strip. Free of widgets, so every
// procedure that fills the plateau is tested without a window; the window redraws on changed().
class PlateauView : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;
    static constexpr int kSeries = 3;  // 1 counts, 2 fitted line, 3 working-point marker

    struct ChartPoint {
        QString label;                                       // the point's HV as text
        std::array<std::optional<float>, kSeries> series{};  // nothing: an empty point
    };

    PlateauView();

    // Grid1: row 0 holds the headers; rows count from 1. Writing past the last row writes the
    // last row, as the old grid did.
    int rowCount() const { return static_cast<int>(cells_.size()); }
    void setRowCount(int rows);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool gridVisible = true;

    // MSChart1: points count from 1.
    int pointCount() const { return static_cast<int>(points_.size()); }
    void setPointCount(int points);
    ChartPoint& point(int index) { return points_.at(index - 1); }
    const ChartPoint& point(int index) const { return points_.at(index - 1); }
    QString axisTitle;  // vertical axis
    QString title;
    QString footnote;
    int labelSpacing = 10;  // a label and a tick every this many points
    bool logarithmic = false;

    // HScroll1 and the strip Picture2(1) above it.
    struct Selector {
        int minimum = 0;
        int maximum = 100;
        int value = 0;
        bool enabled = false;
    } selector;
    struct Strip {
        bool visible = false;
        QString start;   // Label1(1)
        QString middle;  // Label3(1)
        QString end;     // Label2(1)
    } strip;

    // Tells the window to redraw; the procedures call it after a batch of changes.
    void notify() { Q_EMIT changed(); }

    // The window itself. The runs show it at normal size while they measure or load a plateau
    // and minimise it afterwards; the first request brings the window into being. A request is
    // passed on, not kept: between requests the window is the operator's to minimise and
    // restore, and a key that only renames it must not bring back a state it was once asked for.
    enum class WindowState { Normal, Minimised };
    Q_ENUM(WindowState)
    void requestWindow(WindowState state) { Q_EMIT windowRequested(state); }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& text) {
        caption_ = text;
        Q_EMIT captionChanged();
    }

Q_SIGNALS:
    void changed();
    void windowRequested(PlateauView::WindowState state);
    void captionChanged();

private:
    QString caption_ = QStringLiteral("Nastavenie pracovného bodu");
    std::vector<std::array<QString, kColumns>> cells_;
    std::vector<ChartPoint> points_;
};
