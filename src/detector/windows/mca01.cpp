/*
 * Shows the measured spectrum in an MDI window. SpectrumBox paints the curves into an image it
 * keeps, and lays the channel cursor over that image at each repaint. mca01 builds the plot area
 * and the bottom panel, and works on its own SpectrumCopy, while the view (visible curves,
 * LOG/LIN, cursor channel) lives in program().spectrum. Loaders reach the window only through the
 * three requests that InstallSpectrumWindow sets, and RemoveSpectrumWindow clears them. Mouse,
 * arrow keys and scroll bar all write CursorChannel, and each path ends in ShowSpectrumCursor.
 */
#include "detector/windows/mca01.h"

#include "core/method_catalogue.h"
#include "core/numbers.h"
#include "core/program.h"
#include "detector/mca_window_ops.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Twips of the old layout in pixels (15 twips a pixel).
constexpr int px(int twips) {
    // Integer division truncates: px(1455) is 97, px(2000) is 133, px(100) is 6 and px(150) is 10.
    return twips / 15;
}
// Fixed height of the bottom panel Picture1, which layOutPlot pins to the window's bottom edge.
constexpr int kPanelHeight = px(1455);
// graf gets the window height minus this, so at exactly this height the plot area would be zero
// high; resizeEvent skips the layout below it.
constexpr int kLeastHeight = px(2000);
constexpr int kPlotTop = px(100);
constexpr int kPlotLeft = px(150);
// The window's own size, when it is not maximised.
constexpr QSize kDesignedSize(900, 600);
// Tick labels under the plot; setChannelLabels puts them at fifths of the channel count.
constexpr int kChannelLabels = 6;
// Longest text that the integral range boxes Text3 and Text4 accept.
constexpr int kTextLength = 4;

// Captions for Label5 in index order; the values grid puts entry i in row i % 3, so the first
// three sit in the left column pair and the last three in the right.
const QString kCaptions[] = {QStringLiteral("Čas merania [s] :"), QStringLiteral("U (hlav) [V]:"),
                             QStringLiteral("U (ben) [V]:"),      QStringLiteral("Imp-ACO:"),
                             QStringLiteral("Imp-HLA:"),          QStringLiteral("Imp-VED:")};

// Folds Qt's modifier flags into the bit set that CursorAfterKey takes, by OR: Shift gives 1,
// Control gives kModifierCtrl and Alt gives 4, so Shift+Alt gives 5.
int modifierState(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    state |= modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0;
    state |= modifiers.testFlag(Qt::ControlModifier) ? kModifierCtrl : 0;
    state |= modifiers.testFlag(Qt::AltModifier) ? 4 : 0;
    return state;
}

// Returns the first sub-window in the area's list whose widget is an mca01, or nullptr when there
// is none.
QMdiSubWindow* loadedSpectrumSubWindow(QMdiArea& area) {
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (qobject_cast<mca01*>(sub->widget()) != nullptr) {
            return sub;
        }
    }
    return nullptr;
}

// Returns the existing spectrum window, or builds one when none is loaded.
QMdiSubWindow* spectrumSubWindow(QMdiArea& area) {
    if (QMdiSubWindow* loaded = loadedSpectrumSubWindow(area)) {
        return loaded;
    }
    // addSubWindow wraps the new mca01 in a frame that the area owns.
    QMdiSubWindow* sub = area.addSubWindow(new mca01);
    sub->setObjectName(QStringLiteral("mca01Frame"));
    // Closing the frame deletes it together with its mca01, so the next request builds a new
    // window whose spectrum_ starts from the configured channel count.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Shown maximised first, the frame restores to the geometry it had before: without one of
    // its own that is a bare title bar, and Export, Tlač and Integrál are out of reach.
    const QSize size =
        sub->sizeHint().boundedTo(area.viewport()->size()).expandedTo(sub->minimumSizeHint());
    // Starts from the size hint, cut to the viewport and raised to the minimum hint: a 900x600
    // hint in a 1200x500 viewport gives 900x500.
    sub->setGeometry(QRect(QPoint(0, 0), size));
    return sub;
}

}  // namespace

// --- the plot box ------------------------------------------------------------------------------

SpectrumBox::SpectrumBox(QWidget* parent) : QWidget(parent) {
    // Mouse tracking makes mouseMoveEvent, and so pointed, fire without a pressed button. The
    // paint is opaque because paintEvent fills the whole rect itself. The scale label lets mouse
    // events through, so pointing over it still moves the cursor.
    setObjectName(QStringLiteral("graf_sp"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    log_LIN = new QLabel(this);
    log_LIN->setObjectName(QStringLiteral("log_LIN"));
    log_LIN->setAttribute(Qt::WA_TransparentForMouseEvents);
    log_LIN->move(1, 0);
}

// The size is raised to at least 1x1 so a box of zero size still gets a valid image. The image is
// rebuilt only when the size changes. After painting, draw records the geometry that the cursor
// and the mouse mapping use, sets the scale text and schedules a repaint. It returns the scale so
// that DrawSpectrum can store yMax.
SpectrumScale SpectrumBox::draw(const SpectrumPlot& plot) {
    // The picture is painted over whole: one of the same size is painted again, not made anew
    // (a fresh one of this size costs the system new pages at every draw).
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
    }
    QPainter painter(&image_);
    const SpectrumScale scale = PaintSpectrum(painter, QRectF(image_.rect()), plot);
    // A channel count of zero is stored as 1.
    geometry_ = {QRectF(image_.rect()), std::max(plot.channels, 1), scale.height};
    log_LIN->setText(scale.text);
    log_LIN->adjustSize();
    update();
    return scale;
}

// Only stores the channel and repaints; the image is not redrawn, because paintEvent lays the
// cursor over it.
void SpectrumBox::setCursorChannel(int channel) {
    cursor_ = channel;
    update();
}

void SpectrumBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The white fill covers any part of the box the image does not reach, for example after the
    // box has grown but before the next draw.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, image_);
    PaintSpectrumCursor(painter, geometry_, cursor_);
}

void SpectrumBox::mouseMoveEvent(QMouseEvent* event) {
    // Maps x to a channel through the geometry of the last draw; the value may be fractional, and
    // the receiver rounds it.
    Q_EMIT pointed(geometry_.channelAt(event->position().x()));
    QWidget::mouseMoveEvent(event);
}

// --- the window --------------------------------------------------------------------------------

mca01::mca01(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mca01"));
    // Empty until a loader draws: the configured channels, no counts.
    spectrum_.channelCount = program().config.ChannelCount;
    setWindowTitle(QStringLiteral("Spektrum"));

    graf = new QWidget(this);
    graf->setObjectName(QStringLiteral("graf"));
    // The plot box, the scroll bar and the tick labels are children of graf, the area above the
    // panel.
    graf_sp = new SpectrumBox(graf);
    HScroll1 = new QScrollBar(Qt::Horizontal, graf);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    for (int j = 0; j < kChannelLabels; ++j) {
        Label_x[j] = new QLabel(graf);
        Label_x[j]->setObjectName(QStringLiteral("Label_x%1").arg(j));
    }

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(kPanelHeight);
    auto* panel = new QHBoxLayout(Picture1);
    panel->setContentsMargins(6, 2, 6, 2);

    auto* curves = new QGridLayout;
    curves->setVerticalSpacing(0);
    // One coloured check box per curve, with its integral result in Label6 beside it.
    for (int k = 0; k < kSpectrumCurves; ++k) {
        Check1[k] = new QCheckBox(QStringLiteral("sp %1").arg(k + 1), Picture1);
        Check1[k]->setObjectName(QStringLiteral("Check1_%1").arg(k));
        Check1[k]->setChecked(true);
        QPalette colour = Check1[k]->palette();
        colour.setColor(QPalette::WindowText, QColor::fromRgb(kSpectrumCurveColours[k]));
        Check1[k]->setPalette(colour);
        Label6[k] = new QLabel(Picture1);
        Label6[k]->setObjectName(QStringLiteral("Label6_%1").arg(k));
        Label6[k]->setMinimumWidth(90);
        Label6[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        curves->addWidget(Check1[k], k, 0);
        curves->addWidget(Label6[k], k, 1);
        // A click writes the visibility flag and redraws; DrawSpectrum's showViewState then ticks
        // the boxes again from that same state.
        connect(Check1[k], &QCheckBox::clicked, this, [this, k](bool ticked) {
            program().spectrum.SpectrumVisible[k] = ticked ? 1 : 0;
            DrawSpectrum();
        });
    }
    panel->addLayout(curves);
    panel->addSpacing(16);

    auto* integral = new QGridLayout;
    // The range starts at 1, and Text4 later gets channels(), so the default integral runs over
    // every channel.
    Text3 = new QLineEdit(QStringLiteral("1"), Picture1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text4 = new QLineEdit(Picture1);
    Text4->setObjectName(QStringLiteral("Text4"));
    for (QLineEdit* edit : {Text3, Text4}) {
        edit->setMaxLength(kTextLength);
        edit->setFixedWidth(60);
        // Return in either box runs the integral, the same as the Integrál key.
        connect(edit, &QLineEdit::returnPressed, this, &mca01::Command2_Click);
    }
    Command2 = new QPushButton(QStringLiteral("Integrál"), Picture1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    integral->addWidget(new QLabel(QStringLiteral("Od:"), Picture1), 0, 0);
    integral->addWidget(Text3, 0, 1);
    integral->addWidget(new QLabel(QStringLiteral("Do:"), Picture1), 1, 0);
    integral->addWidget(Text4, 1, 1);
    integral->addWidget(Command2, 2, 0, 1, 2);
    panel->addLayout(integral);

    auto* scale = new QGroupBox(QStringLiteral("Zobrazenie :"), Picture1);
    auto* scaleKeys = new QVBoxLayout(scale);
    Option1[0] = new QRadioButton(QStringLiteral("LIN"), scale);
    Option1[1] = new QRadioButton(QStringLiteral("LOG"), scale);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        scaleKeys->addWidget(Option1[i]);
        // The index is the LogScale value (0 LIN, 1 LOG); the labels are redone after the redraw.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
            program().spectrum.LogScale = static_cast<qint16>(i);
            DrawSpectrum();
            setChannelLabels();
        });
    }
    Option1[0]->setChecked(true);
    panel->addWidget(scale);

    auto* values = new QGridLayout;
    values->setVerticalSpacing(0);
    for (int i = 0; i < 6; ++i) {
        Label5[i] = new QLabel(Picture1);
        Label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
        Label5[i]->setMinimumWidth(80);
        values->addWidget(new QLabel(kCaptions[i], Picture1), i % 3, (i / 3) * 2);
        values->addWidget(Label5[i], i % 3, (i / 3) * 2 + 1);
    }
    Label7 = new QLabel(Picture1);
    Label7->setObjectName(QStringLiteral("Label7"));
    values->addWidget(new QLabel(QStringLiteral("Posl. kanál :"), Picture1), 3, 0);
    values->addWidget(Label7, 3, 1);
    panel->addLayout(values);
    // The room left goes here, not into the text boxes and keys.
    panel->addStretch(1);

    auto* keys = new QVBoxLayout;
    keys->setSpacing(2);
    Command3 = new QPushButton(QStringLiteral("Export"), Picture1);
    Command1 = new QPushButton(QStringLiteral("Tlač"), Picture1);
    Command4 = new QPushButton(QStringLiteral("Zavrieť"), Picture1);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command4->setObjectName(QStringLiteral("Command4"));
    for (QPushButton* key : {Command3, Command1, Command4}) {
        keys->addWidget(key);
    }
    panel->addLayout(keys);

    connect(Command2, &QPushButton::clicked, this, &mca01::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [this] { ExportSpectrum(spectrum_); });
    connect(Command1, &QPushButton::clicked, this, &mca01::Command1_Click);
    // Inside an MDI frame the frame itself is closed, so WA_DeleteOnClose removes frame and window
    // together.
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->close();
        } else {
            close();
        }
    });

    // Load.
    HScroll1->setRange(0, channels() + 1);
    // The scroll bar's range 0 to channels()+1 matches the mouse clamp and the maximum that
    // DrawSpectrum sets.
    HScroll1->setPageStep(10);
    HScroll1->setSingleStep(1);
    // The value is set before the valueChanged connection below, so loading does not call
    // ShowSpectrumCursor.
    HScroll1->setValue(program().spectrum.CursorChannel);
    Text4->setText(QString::number(channels()));
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        program().spectrum.CursorChannel = static_cast<qint16>(value);
        ShowSpectrumCursor();
    });
    connect(graf_sp, &SpectrumBox::pointed, this, [this](double channel) {
        // Rounds half to even, then clamps: 12.5 gives 12, 13.5 gives 14 and -0.3 gives 0.
        // setValue then reaches ShowSpectrumCursor through valueChanged only when the value
        // actually changes.
        const double nearest = std::clamp(RoundHalfEven(channel), 0.0, channels() + 1.0);
        program().spectrum.CursorChannel = static_cast<qint16>(nearest);
        HScroll1->setValue(program().spectrum.CursorChannel);
    });

    // Key preview: the window sees every key of its controls first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    resize(kDesignedSize);
}

QSize mca01::sizeHint() const {
    return kDesignedSize;
}

// The panel's controls side by side above the least height the layout works at, with some
// room for the plot.
QSize mca01::minimumSizeHint() const {
    // Width from the panel layout's minimum; height 133 + 100 = 233 pixels.
    return {Picture1->layout()->minimumSize().width(), kLeastHeight + px(1500)};
}

int mca01::channels() const {
    return SpectrumChannelsHeld(spectrum_.channelCount);
}

SpectrumPlot mca01::plot() const {
    // The window's own copy together with the program's current view, so a view change shows
    // without reloading.
    return SpectrumPlotOf(spectrum_, program().spectrum);
}

void mca01::setSpectrum(SpectrumCopy spectrum) {
    // Only stores the copy; nothing is drawn until DrawSpectrum.
    spectrum_ = std::move(spectrum);
}

void mca01::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Nothing is laid out while minimised or below the least height.
    if (isMinimized() || height() < kLeastHeight) {
        return;
    }
    layOutPlot();
    DrawSpectrum();
    ShowSpectrumCursor();
    // Label7 gets the count over channels 1 to channels() from the current plot, replacing what
    // showLabels put there.
    Label7->setText(QString::number(plot().count(1, channels())));
}

// For a 900x600 window, graf is 900x467 and the panel sits at y 503. The plot box is at (10, 6)
// and is 882x427 (467 - 40 high). The scroll bar runs under the row of tick labels. std::abs keeps
// a negative difference from becoming a negative size.
void mca01::layOutPlot() {
    graf->setGeometry(0, 0, width(), height() - kLeastHeight);
    Picture1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    const int labelHeight = Label_x[0]->sizeHint().height();
    const int plotHeight = std::abs(graf->height() - px(600));
    graf_sp->setGeometry(kPlotLeft, kPlotTop, std::abs(graf->width() - px(280)), plotHeight);
    HScroll1->setGeometry(kPlotLeft, kPlotTop + plotHeight + labelHeight, graf_sp->width(),
                          HScroll1->sizeHint().height());
    setChannelLabels();
}

void mca01::setChannelLabels() {
    // Integer step: 1024 channels give a step of 204, so the labels read 0, 204 and so on up to
    // 1020. Label j goes at j times the width over 5.1, shifted 9 pixels left.
    const int step = channels() / 5;
    for (int j = 0; j < kChannelLabels; ++j) {
        QLabel* label = Label_x[j];
        label->setStyleSheet(QStringLiteral("color: black"));
        label->setText(QString::number(step * j));
        label->adjustSize();
        label->move(graf_sp->x() - px(140) + static_cast<int>(j * graf_sp->width() / 5.1),
                    graf_sp->y() + graf_sp->height());
    }
}

// Programmatic setChecked does not emit clicked, so this does not start the handlers again. Any
// LogScale other than 1 shows LIN.
void mca01::showViewState() {
    const SpectrumViewState& view = program().spectrum;
    for (int k = 0; k < kSpectrumCurves; ++k) {
        Check1[k]->setChecked(view.SpectrumVisible[k] == 1);
    }
    Option1[view.LogScale == 1 ? 1 : 0]->setChecked(true);
}

void mca01::DrawSpectrum() {
    Program& p = program();
    showViewState();
    const SpectrumPlot drawn = plot();
    // yMax of the scale drawn is stored in the program, and the scroll maximum follows the channel
    // count drawn.
    p.spectrum.SpectrumYMax = graf_sp->draw(drawn).yMax;
    HScroll1->setMaximum(drawn.channels + 1);
}

// The cursor is always repainted. The title stays while a held caption exists and the cursor is
// still at the channel where it was set. Otherwise the hold ends, and the title becomes the
// cursor's caption when SpectrumCursorCaption gives one, or else stays as it is.
void mca01::ShowSpectrumCursor() {
    const qint16 cursor = program().spectrum.CursorChannel;
    graf_sp->setCursorChannel(cursor);
    // The window manager's resize of a window just shown comes after its loader's caption.
    if (!heldCaption_.isEmpty() && cursor == heldAt_) {
        return;
    }
    heldCaption_.clear();
    if (const auto caption = SpectrumCursorCaption(spectrum_, cursor)) {
        setWindowTitle(*caption);
    }
}

// The cursor channel is recorded so the caption holds until the cursor moves. An empty caption
// ends the hold at the next ShowSpectrumCursor.
void mca01::holdCaption(const QString& caption) {
    heldCaption_ = caption;
    heldAt_ = program().spectrum.CursorChannel;
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
    }
}

void mca01::showLabels(const WindowRequests::SpectrumLabels& labels) {
    // Fills one Label5 per value, in order.
    for (std::size_t i = 0; i < labels.values.size(); ++i) {
        Label5[i]->setText(labels.values[i]);
    }
    Label7->setText(labels.lastChannel);
}

// CursorAfterKey works out the new channel from the current one, the key code, the modifier bits
// and channels(). Setting the scroll bar then reaches ShowSpectrumCursor again only if the value
// differs.
void mca01::cursorKey(int keyCode, Qt::KeyboardModifiers modifiers) {
    Program& p = program();
    p.spectrum.CursorChannel =
        CursorAfterKey(p.spectrum.CursorChannel, keyCode, modifierState(modifiers), channels());
    ShowSpectrumCursor();
    HScroll1->setValue(p.spectrum.CursorChannel);
}

bool mca01::eventFilter(QObject* watched, QEvent* event) {
    // A key a control ignores goes on to its parents: only its first receiver, the focus, counts.
    QWidget* first = focusWidget() != nullptr ? focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == first) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys other than the arrows pass as code 0 and still go through cursorKey.
        const int code = key->key() == Qt::Key_Left    ? kKeyLeft
                         : key->key() == Qt::Key_Right ? kKeyRight
                                                       : 0;
        // The keypad flag is dropped, so keypad arrows act like the main arrows.
        cursorKey(code, key->modifiers() & ~Qt::KeypadModifier);
        // The scroll bar would step the cursor a second time on the same key.
        if (watched == HScroll1 && code != 0) {
            // Arrows on other controls are not consumed, so those controls still handle them as
            // well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void mca01::Command2_Click() {
    const SpectrumPlot summed = plot();
    // Turns the two texts and the plotted channel count into a channel range; there is one sum per
    // curve.
    const IntegralChannels range = IntegralRange(Text3->text(), Text4->text(), summed.channels);
    const std::array<QString, 5> sums = SpectrumIntegrals(summed, range);
    for (int k = 0; k < kSpectrumCurves; ++k) {
        Label6[k]->setText(sums[k]);
    }
}

bool mca01::printOn(QPagedPaintDevice& page) {
    // The orientation is set before begin, so the first page is already landscape.
    page.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&page)) {
        return false;
    }
    // The window's image over the printable page, as the old window enlarged itself to it.
    const double scale = std::min(page.width() / static_cast<double>(width()),
                                  page.height() / static_cast<double>(height()));
    painter.scale(scale, scale);
    // DrawChildren without DrawWindowBackground: the window's own background is not painted.
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void mca01::Command1_Click() {
    const auto& print = program().requests.PrintPages;
    const PrintJob job{QStringLiteral("Spektrum"),
                       ResultFolderPath(MethodOfRunningId(program().config.MethodId))};
    const PrintOutcome outcome =
        print ? print(job, [this](QPagedPaintDevice& page) { return printOn(page); }).outcome
              : PrintOutcome::NotPrinted;
    if (outcome == PrintOutcome::Failed) {
        appDialogs().message(
            QStringLiteral("Spektrum nie je možné vytlačiť, tlačiareň nie je pripravená."),
            QStringLiteral("Chyba"), MsgIcon::Critical);
    }
}

// --- the requests ------------------------------------------------------------------------------

void InstallSpectrumWindow(QMdiArea& area) {
    WindowRequests& requests = program().requests;
    // The lambdas hold the area by reference, so RemoveSpectrumWindow must clear them before the
    // area goes.
    requests.ShowSpectrumWindow = [&area] {
        QMdiSubWindow* sub = spectrumSubWindow(area);
        sub->showMaximized();
        area.setActiveSubWindow(sub);
    };
    requests.CloseSpectrumWindow = [&area] {
        QMdiSubWindow* sub = loadedSpectrumSubWindow(area);
        // With no window loaded there is nothing to close.
        if (sub == nullptr) {
            return;
        }
        // The frame deletes itself later, but the area drops it from its list as it closes, so
        // the next request makes a fresh window.
        sub->close();
    };
    requests.DrawSpectrum = [&area](const SpectrumCopy& spectrum,
                                    const WindowRequests::SpectrumLabels& labels) {
        // The window shown may have closed meanwhile (the review's "Zavrieť" during a
        // transfer): the one made afresh here is shown, or the drawing is never seen.
        const bool afresh = loadedSpectrumSubWindow(area) == nullptr;
        QMdiSubWindow* sub = spectrumSubWindow(area);
        auto* window = qobject_cast<mca01*>(sub->widget());
        // The loaders draw after the method windows made room; the area may have restored the
        // window meanwhile, when another became active.
        if (afresh || (sub->isVisible() && !sub->isMaximized())) {
            sub->showMaximized();
            area.setActiveSubWindow(sub);
        }
        // The copy goes in first, so the drawing and the caption lookup use the new data.
        // holdCaption comes after the draw, and ShowSpectrumCursor last keeps that caption,
        // because the cursor has not moved.
        window->setSpectrum(spectrum);
        window->showLabels(labels);
        window->DrawSpectrum();
        window->holdCaption(labels.caption);
        window->ShowSpectrumCursor();
    };
}

void RemoveSpectrumWindow() {
    WindowRequests& requests = program().requests;
    // After this the requests no longer reach the area.
    requests.ShowSpectrumWindow = nullptr;
    requests.CloseSpectrumWindow = nullptr;
    requests.DrawSpectrum = nullptr;
}
