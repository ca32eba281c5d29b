/*
 * Runs the modal high-voltage settle wait. The constructor builds a caption, a stack of seven
 * pre-drawn animation frames, a remaining-time label and a cancel key, then starts a timer whose
 * timeouts call poll. poll turns the time elapsed on the program's monotonic clock into a count of
 * due ticks and runs tick until that count is reached, so late timeouts catch up in a burst. Each
 * tick shows the next frame. After the seventh frame it counts one second, rewrites the remaining
 * minutes and returns the frame counter to 0. The dialog accepts itself when the second count
 * reaches 600, and rejects on the cancel key.
 */
#include "dialogs/form1.h"

#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_placement.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One frame of the animation: a ring with one bright segment, turned by frame.
QPixmap frameImage(int frame) {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < Form1::kFrames; ++k) {
        painter.setBrush(k == frame ? QColor(0, 90, 200) : QColor(190, 200, 215));
        painter.setPen(Qt::NoPen);
        // Dots sit on a circle of radius 11 around the centre (16,16). Dot k lies at angle 2πk/7,
        // running clockwise from the top, so k = 0 lands at (16,5).
        const double angle = 2 * M_PI * k / Form1::kFrames;
        painter.drawEllipse(QPointF(16 + 11 * std::sin(angle), 16 - 11 * std::cos(angle)), 3.5,
                            3.5);
    }
    return image;
}

}  // namespace

Form1::Form1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ustalovanie VN na proporcionálnom detektore"));

    Label1 = new QLabel(QStringLiteral("Čakajte prosím, vysoké napätie sa ustaluje..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = DesignFont(QStringLiteral("Times New Roman"), 14, true);
    big.setStyleHint(QFont::Serif);
    Label1->setFont(big);

    Label2 = new QLabel(QStringLiteral("Zostáva"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    // The seven frames lie on one spot; one is visible at a time.
    auto* frames = new QWidget(this);
    frames->setFixedSize(32, 32);
    for (int i = 0; i < kFrames; ++i) {
        Picture1[i] = new QLabel(frames);
        Picture1[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[i]->setPixmap(frameImage(i));
        Picture1[i]->setGeometry(0, 0, 32, 32);
        // All frames start hidden, so visibleFrame reports -1 until the first tick shows one.
        Picture1[i]->setVisible(false);
    }

    // The one key of this window is no Ok/Zavrieť: it cancels the wait and has no picture.
    MyButton1 = new MyButton(QStringLiteral("&Zrušiť čakanie"), this);
    MyButton1->setObjectName(QStringLiteral("MyButton1"));
    MyButton1->setMinimumSize(140, 26);
    // Alt+Z ends the wait at once, as the caption's access key says.
    MyButton1->setClicksOnAccessKey(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(frames, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(MyButton1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MyButton1, &MyButton::Click, this, &QDialog::reject);
    // started_ is taken before the timer starts, so poll measures every tick from construction.
    started_ = appClock().monotonicSeconds();
    // The timer only prompts poll, and the tick count comes from the clock. So the truncation of
    // the interval to whole milliseconds does not change how many ticks run.
    timer_.setInterval(static_cast<int>(kTickSeconds * 1000));
    connect(&timer_, &QTimer::timeout, this, &Form1::poll);
    timer_.start();

    PlaceOnScreen(*this, CentrePlacement);
}

int Form1::visibleFrame() const {
    for (int i = 0; i < kFrames; ++i) {
        if (Picture1[i]->isVisibleTo(this)) {
            return i;
        }
    }
    return -1;
}

void Form1::poll() {
    const auto due =
        static_cast<long>(std::floor((appClock().monotonicSeconds() - started_) / kTickSeconds));
    // The isActive check ends the catch-up loop once tick has stopped the timer on its 600th
    // second, so no tick runs after accept. Example: 1.0 s elapsed gives floor(1.0 / 0.143) = 6
    // ticks due.
    while (ticksDone_ < due && timer_.isActive()) {
        ++ticksDone_;
        tick();
    }
}

void Form1::tick() {
    for (QLabel* picture : Picture1) {
        picture->setVisible(false);
    }
    Picture1[frameCounter_]->setVisible(true);
    ++frameCounter_;
    // frameCounter_ reaches 7 only after frame 6 has been shown. Only then is a second counted, so
    // one second spans seven ticks.
    if (frameCounter_ <= 6) {
        return;
    }
    ++SettleSecondsShown;
    // The count starts from 1, so it reaches 600 after 599 seconds. With integer division, 600 is
    // the first count whose value / 60 equals 10.
    if (SettleSecondsShown / 60 == 10) {
        timer_.stop();
        accept();
        return;
    }
    // The minutes left drop in whole steps. At 61 counted seconds the text reads 10 − 1 = 9
    // minutes.
    Label2->setText(QStringLiteral("Zostáva ") + FormatNumber(10 - SettleSecondsShown / 60, u"#0") +
                    QStringLiteral(" minút"));
    frameCounter_ = 0;
}

void ShowForm1() {
    Form1 dialog;
    appDialogs().showModal(dialog);
}
