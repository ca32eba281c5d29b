#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <array>

// "Ustalovanie VN na proporcionálnom detektore": the modal wait after the HV of a proportional
// detector was set. A 143 ms tick turns a seven-frame animation; every seventh tick counts one
// second, and the window closes itself when 600 are counted (599 x 1001 ms = 599.6 s) or on
// "&Zrušiť čakanie", clicked or by its access key Alt+Z.
//
// Ticks are counted against the program's monotonic clock, so a slow event loop catches up
// rather than stretching the wait, and tests drive the wait on the virtual clock with poll().
class Form1 : public QDialog {
    Q_OBJECT
public:
    static constexpr double kTickSeconds = 0.143;
    static constexpr int kFrames = 7;

    explicit Form1(QWidget* parent = nullptr);

    // Runs the ticks that are due by the clock's time now.
    void poll();

    int frameCounter() const { return frameCounter_; }
    int settleSecondsShown() const { return SettleSecondsShown; }
    int visibleFrame() const;  // index of the picture shown, -1 before the first tick

    QLabel* Label1;
    QLabel* Label2;
    std::array<QLabel*, kFrames> Picture1{};
    MyButton* MyButton1;

private:
    void tick();

    QTimer timer_;
    double started_ = 0;  // monotonic [s]
    long ticksDone_ = 0;
    int frameCounter_ = 0;
    qint16 SettleSecondsShown = 1;
};

// Shows Form1 modally; returns when it has closed, whichever way. The logic asks for it through
// the ShowHvSettleWait request.
void ShowForm1();
