/*
 * Shows the plateau working-point window: a chart of the points, a grid, a selector scroll bar
 * with a text strip, and a tool bar. All of it is drawn from PlateauView, and the whole is redone
 * whenever the view emits changed. refreshing_ stops the scroll bar's signals during a refresh
 * from writing back into the view. Tool keys go to PlateauToolKey, except printing. The keys'
 * enabled states are read from program flags, both after each key press and by a 100 ms poll that
 * runs only while the window is shown. Closing only minimises the window.
 */
#include "detector/windows/napeti.h"

#include "controls/my_button.h"
#include "core/program.h"
#include "core/service_mode.h"
#include "detector/measure_plateau.h"
#include "detector/plateau_tool_bar.h"
#include "detector/plateau_view_ops.h"
#include "detector/windows/form4.h"
#include "detector/windows/print_chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMdiSubWindow>
#include <QScatterSeries>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTwipsPerPixel = 15;
// Column widths in twips, turned into pixels by integer division: 26, four times 48, and 66, which
// sum to 284.
constexpr std::array<int, PlateauView::kColumns> kColumnTwips = {400, 720, 720, 720, 720, 1000};

// The caption is the shown text. The key becomes the action's object name and the argument to
// Toolbar1_ButtonClick.
struct PlateauToolKeyRow {
    const char* caption;
    const char* key;
    const char* toolTip;
};
// The order fixes the order of Keys. followKeyStates picks out start and stop by key, and
// Toolbar1_ButtonClick picks out tisk.
constexpr std::array<PlateauToolKeyRow, 9> kPlateauToolKeys{{
    {"Štart", "start", "Štart merania plata"},
    {"Stop", "stop", "stop merania plata"},
    {"Nový", "novy", "nulovanie grafu"},
    {"Ulož", "uloz", "uloženie dát do súboru"},
    {"Načti", "nacti", "načítanie dát zo súboru"},
    {"Tlač", "tisk", "tisk grafu"},
    {"Analýza", "anal", "analýza nameraných dát"},
    {"Nastav", "nastav", "nastavenie VN do automatu"},
    {"Zavrieť", "mini", "zatvorenie okna"},
}};

// The key states follow plain flags that the link and the runs set; a short poll keeps the
// tool bar with them without a signal in the link's waits. It runs only while the keys are on
// the screen, so a window left minimised does not wake a count ten times a second.
constexpr int kKeyPollMilliseconds = 100;

}  // namespace

napeti::napeti(QWidget* parent) : QWidget(parent), view_(program().plateau.view) {
    setObjectName(QStringLiteral("napeti"));
    setWindowTitle(QStringLiteral("Nastavenie pracovného bodu"));
    setMouseTracking(true);
    // Set here and cleared in the destructor.
    program().napeti.loaded = true;

    auto* chart = new QChart;
    chart->legend()->hide();
    // The axes' numbers in the workstation's form, as every number the operator sees
    // (core/numbers): its decimal mark, no digit grouping.
    QLocale shown;
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(shown);
    chart->setLocalizeNumbers(true);
    // The order of series_ is the view's series index s: counts with point markers, a red line,
    // and a dark green marker.
    auto* counts = new QLineSeries(chart);
    counts->setPointsVisible(true);
    auto* line = new QLineSeries(chart);
    line->setColor(Qt::red);
    auto* marker = new QScatterSeries(chart);
    marker->setColor(Qt::darkGreen);
    marker->setMarkerSize(12);
    series_ = {counts, line, marker};
    xAxis_ = new QCategoryAxis(chart);
    // Category labels stand on their values, so a label sits under its point index.
    xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis_->setTitleText(QStringLiteral("U [V]"));
    chart->addAxis(xAxis_, Qt::AlignBottom);
    yLinear_ = new QValueAxis(chart);
    // Both vertical axes are made now, with the log axis hidden; the series start on the linear
    // axis, and refreshChart moves them.
    yLog_ = new QLogValueAxis(chart);
    yLog_->setBase(10);
    yLog_->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(yLinear_, Qt::AlignLeft);
    chart->addAxis(yLog_, Qt::AlignLeft);
    yLog_->hide();
    for (QXYSeries* s : series_) {
        chart->addSeries(s);
        s->attachAxis(xAxis_);
        s->attachAxis(yLinear_);
    }
    MSChart1 = new QChartView(chart, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    MSChart1->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(MSChart1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click asks the PopupMenu request for menu "g" at the screen position.
        Ask(program().requests.PopupMenu, QStringLiteral("g"), MSChart1->mapToGlobal(at));
    });

    Footnote = new QLabel(this);
    Footnote->setObjectName(QStringLiteral("Footnote"));
    Footnote->setAlignment(Qt::AlignRight);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label1 = new QLabel(Picture2);
    Label3 = new QLabel(Picture2);
    Label2 = new QLabel(Picture2);
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    Label2->setStyleSheet(QStringLiteral("color: blue"));
    auto* strip = new QHBoxLayout(Picture2);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(Label1);
    strip->addStretch();
    strip->addWidget(Label3);
    strip->addStretch();
    strip->addWidget(Label2);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        if (refreshing_) {
            return;
        }
        // A user move writes the selector value, then selects that point.
        view_.selector.value = value;
        SelectPlateauPoint(value);
    });

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(PlateauView::kColumns);
    Grid1->verticalHeader()->hide();
    // The grid is read-only; its filter only adds Ctrl+C.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int gridWidth = 4;
    for (int c = 0; c < PlateauView::kColumns; ++c) {
        Grid1->setColumnWidth(c, kColumnTwips[c] / kTwipsPerPixel);
        gridWidth += kColumnTwips[c] / kTwipsPerPixel;
    }
    // The column sum plus 4 plus the vertical scroll bar, so every column shows without a
    // horizontal scroll.
    Grid1->setFixedWidth(gridWidth + Grid1->verticalScrollBar()->sizeHint().width());
    Grid1->installEventFilter(this);

    Command1 = new MyButton(QStringLiteral("Vedl"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // The key stays hidden here; its click looks for the secondary working point.
    Command1->hide();
    connect(Command1, &MyButton::Click, this, [] { FindSecondaryWorkingPoint(); });

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (std::size_t i = 0; i < kPlateauToolKeys.size(); ++i) {
        const PlateauToolKeyRow& k = kPlateauToolKeys[i];
        QAction* action = Toolbar1->addAction(QString::fromUtf8(k.caption));
        const QString key = QLatin1String(k.key);
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(k.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        Keys[i] = action;
    }
    // The timer is started in showEvent and stopped in hideEvent.
    keyPoll_ = new QTimer(this);
    keyPoll_->setObjectName(QStringLiteral("keyPoll"));
    keyPoll_->setInterval(kKeyPollMilliseconds);
    connect(keyPoll_, &QTimer::timeout, this, &napeti::followKeyStates);
    // Opens Form4 modally over this window; the destructor clears the request.
    program().requests.ShowPlateauMeasurement = [this] { ShowPlateauMeasurementWindow(this); };

    auto* left = new QVBoxLayout;
    left->addWidget(MSChart1, 1);
    left->addWidget(Footnote);
    left->addWidget(Picture2);
    left->addWidget(HScroll1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(Grid1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(body, 1);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QSize area = screen->size();
        // On a 1920x1080 screen this gives 1536x720 at (192, 120): centred across, a third of the
        // free height down. Without a primary screen the default size stays.
        designedSize_ = QSize(area.width() * 4 / 5, area.height() * 2 / 3);
        resize(designedSize_);
        move((area.width() - width()) / 2, (area.height() - height()) / 3);
    }
    // The option's reset empties PlateauData: a plateau read or measured before the window was
    // first wanted (a run's plateau file) must stay, with the range it came with.
    const qint16 detector = program().config.DetectorType;
    if ((detector == 1 || detector == 2) && !program().plateau.PlateauData.holdsPoints()) {
        SelectDetectorOption(detector);
    }
    // Connected before the first refresh, so every later change of the view is drawn.
    connect(&view_, &PlateauView::changed, this, &napeti::refresh);
    refresh();
    followKeyStates();
}

napeti::~napeti() {
    program().napeti.loaded = false;
    program().requests.ShowPlateauMeasurement = nullptr;
}

void napeti::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("tisk")) {
        PrintPlateauChart(*this);
    } else {
        PlateauToolKey(key);
    }
    // The states are redone at once, not left for the next poll.
    followKeyStates();
}

void napeti::followKeyStates() {
    const Program& p = program();
    const bool plateauRun = p.plateau.PlateauRunActive != 0;
    for (QAction* key : Keys) {
        bool enabled = !plateauRun;
        if (key->objectName() == QLatin1String("start")) {
            // However the window was shown: a series or a start owns the automat.
            enabled = enabled && p.napeti.startKeyEnabled && !SeriesBeingMeasured();
        } else if (key->objectName() == QLatin1String("stop")) {
            // Stop follows only its flag, even during a run.
            enabled = p.napeti.stopKeyEnabled;
        }
        key->setEnabled(enabled);
    }
}

// The start key is for service staff while nothing counts. A stop left standing by a finished
// plateau measurement does not count as a run, or the key would stay dead after every one.
void napeti::activated() {
    Program& p = program();
    // RunState 1 counts as a run here.
    p.napeti.startKeyEnabled = IsServiceMode() && p.run.RunState != 1 && !SeriesBeingMeasured();
    followKeyStates();
}

void napeti::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followKeyStates();
    keyPoll_->start();
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // followsFrame_ makes the frame connection once, not again at each show.
    if (frame != nullptr && !followsFrame_) {
        followsFrame_ = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the change from inactive to active calls activated.
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) {
                        activated();
                    }
                });
    }
}

void napeti::refresh() {
    // setRange and setValue below emit valueChanged, and the flag stops the handler from writing
    // into the view.
    refreshing_ = true;
    refreshGrid();
    refreshChart();
    Footnote->setText(view_.footnote);
    HScroll1->setRange(view_.selector.minimum, view_.selector.maximum);
    HScroll1->setValue(view_.selector.value);
    HScroll1->setEnabled(view_.selector.enabled);
    Picture2->setVisible(view_.strip.visible);
    Label1->setText(view_.strip.start);
    Label3->setText(view_.strip.middle);
    Label2->setText(view_.strip.end);
    refreshing_ = false;
}

void napeti::refreshGrid() {
    Grid1->setVisible(view_.gridVisible);
    // View row 0 holds the headers, so a view with 4 rows gives 3 table rows, with view row r in
    // table row r - 1.
    const int rows = view_.rowCount() - 1;
    Grid1->setRowCount(rows);
    QStringList headers;
    for (int c = 0; c < PlateauView::kColumns; ++c) {
        headers << view_.cell(0, c);
    }
    Grid1->setHorizontalHeaderLabels(headers);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < PlateauView::kColumns; ++c) {
            const QString text = view_.cell(r, c);
            QTableWidgetItem* item = Grid1->item(r - 1, c);
            // Items are made only for non-empty text, and text is set only when it differs.
            if (item == nullptr) {
                if (text.isEmpty()) {
                    continue;
                }
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                Grid1->setItem(r - 1, c, item);
            }
            if (item->text() != text) {
                item->setText(text);
            }
        }
    }
}

void napeti::refreshChart() {
    QChart* chart = MSChart1->chart();
    chart->setTitle(view_.title);

    std::array<QList<QPointF>, PlateauView::kSeries> points;
    double low = 0, high = 1;
    bool any = false;
    // x is the point's index from 1, not its voltage; the axis labels carry the voltages.
    for (int i = 1; i <= view_.pointCount(); ++i) {
        for (int s = 0; s < PlateauView::kSeries; ++s) {
            const auto& value = view_.point(i).series[s];
            // A logarithmic axis has no place for 0 or less.
            if (!value || (view_.logarithmic && *value <= 0)) {
                continue;
            }
            points[s].append(QPointF(i, *value));
            // The first accepted value sets both ends and replaces the starting 0 and 1; with no
            // value, the span stays 0 to 1.
            low = any ? std::min(low, double(*value)) : *value;
            high = any ? std::max(high, double(*value)) : *value;
            any = true;
        }
    }
    for (int s = 0; s < PlateauView::kSeries; ++s) {
        series_[s]->replace(points[s]);
    }

    QStringList labels;
    const int spacing = std::max(1, view_.labelSpacing);
    // Every spacing-th point gets a label starting at 1: a spacing of 3 over 10 points labels 1,
    // 4, 7 and 10.
    for (int i = 1; i <= view_.pointCount(); i += spacing) {
        labels << view_.point(i).label;
    }
    // The axis is rebuilt only when its labels change.
    if (labels != xLabels_) {
        xLabels_ = labels;
        for (const QString& old : xAxis_->categoriesLabels()) {
            xAxis_->remove(old);
        }
        for (int n = 0; n < labels.size(); ++n) {
            // QCategoryAxis wants unique labels; invisible marks keep equal HVs apart.
            xAxis_->append(labels[n] + QString(n, QChar(0x200B)), 1 + n * spacing);
        }
    }
    // At least 1 to 2, so a single point still has a span.
    xAxis_->setRange(1, std::max(2, view_.pointCount()));

    // Both vertical axes stay in the chart; the series hang on the one in use.
    QAbstractAxis* wanted = view_.logarithmic ? static_cast<QAbstractAxis*>(yLog_) : yLinear_;
    QAbstractAxis* other = view_.logarithmic ? static_cast<QAbstractAxis*>(yLinear_) : yLog_;
    // Series are moved only when the first one is not on the wanted axis yet.
    if (!series_[0]->attachedAxes().contains(wanted)) {
        for (QXYSeries* s : series_) {
            s->detachAxis(other);
            s->attachAxis(wanted);
        }
    }
    other->hide();
    wanted->show();
    if (view_.logarithmic) {
        // Low is at least 0.5 and high is at least 10, with half again as headroom: a span of 3 to
        // 200 becomes 3 to 300.
        yLog_->setRange(std::max(0.5, low), std::max(10.0, high * 1.5));
    } else {
        // Starts at 0 or at the lowest negative value, with 5 % headroom; nice numbers then round
        // the ends to tick values.
        yLinear_->setRange(std::min(0.0, low), high > 0 ? high * 1.05 : 1);
        yLinear_->applyNiceNumbers();
    }
    wanted->setTitleText(view_.axisTitle);
}

void napeti::copySelection() {
    const auto ranges = Grid1->selectedRanges();
    const QModelIndex current = Grid1->currentIndex();
    // View rows are table rows plus one, for the header row. The first selected range is used, or
    // the current cell alone when nothing is selected.
    int row = current.row() + 1, column = current.column();
    int rowSel = row, columnSel = column;
    if (!ranges.isEmpty()) {
        row = ranges.first().topRow() + 1;
        column = ranges.first().leftColumn();
        rowSel = ranges.first().bottomRow() + 1;
        columnSel = ranges.first().rightColumn();
    }
    QApplication::clipboard()->setText(PlateauSelectionText(view_, row, column, rowSel, columnSel));
}

bool napeti::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Control with no other modifier copies, and the key is consumed.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            copySelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void napeti::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    keyPoll_->stop();
}

void napeti::closeEvent(QCloseEvent* event) {
    // The close is refused and the frame is minimised, so the window and its loaded flag outlast a
    // user's close.
    event->ignore();
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame != nullptr) {
        frame->showMinimized();
    } else {
        showMinimized();
    }
}

void napeti::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize applies the detector range again.
    ApplyDetectorRange();
}

void napeti::mouseMoveEvent(QMouseEvent* event) {
    // Moving the mouse over the window clears field 1 of the status bar.
    program().statusBar.setText(1, QString());
    QWidget::mouseMoveEvent(event);
}
