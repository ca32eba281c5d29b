#include "detector/windows/print_chart.h"

#include "core/method_catalogue.h"
#include "core/program.h"
#include "detector/windows/napeti.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QMdiSubWindow>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMarginTwips = 1000.0;  // left free at the right and at the bottom
constexpr double kScreenDpi = 96.0;      // the chart's own unit: a pixel of the screen
constexpr int kCaptionPoints = 12;

// The caption the operator sees: the frame's while the window sits in the main window.
QString captionOf(const napeti& window) {
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(window.parentWidget())) {
        return frame->windowTitle();
    }
    return window.windowTitle();
}

void layOut(QChart& chart, const QSizeF& size) {
    chart.resize(size);
    if (QGraphicsLayout* layout = chart.layout()) {
        layout->activate();
    }
}

}  // namespace

bool PrintChart(napeti& window, QPagedPaintDevice& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const double margin = printer.logicalDpiX() * kMarginTwips / kTwipsPerInch;
    const QRectF target(0, 0, printer.width() - margin, printer.height() - margin);

    // The chart's axes and labels are laid out for the page's proportions, as the old program
    // enlarged the chart to its whole window before it printed it.
    QChart& chart = *window.MSChart1->chart();
    const QSizeF onScreen = chart.size();
    layOut(chart, target.size() * (kScreenDpi / printer.logicalDpiX()));
    chart.scene()->render(&painter, target, chart.sceneBoundingRect(), Qt::IgnoreAspectRatio);
    layOut(chart, onScreen);

    QFont font = painter.font();
    font.setPointSize(kCaptionPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(target, Qt::AlignLeft | Qt::AlignTop, captionOf(window));
    return painter.end();
}

PrintOutcome PrintPlateauChart(napeti& window) {
    const auto& request = program().requests.PrintPages;
    const PrintJob job{QStringLiteral("graf"),
                       ResultFolderPath(MethodOfRunningId(program().config.MethodId))};
    const PrintOutcome outcome =
        request ? request(job,
                          [&window](QPagedPaintDevice& pages) { return PrintChart(window, pages); })
                      .outcome
                : PrintOutcome::NotPrinted;
    if (outcome == PrintOutcome::Failed) {
        program().statusBar.setText(
            1, QStringLiteral("Graf nie je možné vytlačiť, tlačiareň nie je pripravená."));
    }
    return outcome;
}
