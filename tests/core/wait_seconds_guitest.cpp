#include "core/conversions.h"

#include "test_program.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts what reaches it: paints and key presses.
class Watched : public QWidget {
public:
    int paints = 0;
    int keys = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// A pause keeps the window painted but leaves the operator's input for after it.
TEST(WaitSecondsWindow, RepaintsDuringThePauseAndDeliversInputAfterIt) {
    TestProgram p;
    Watched window;
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();
    const int paintsBefore = window.paints;

    bool timerRan = false;
    QObject timerOwner;
    QTimer::singleShot(0, &timerOwner, [&] { timerRan = true; });
    QCoreApplication::postEvent(
        &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    // What the program changed just before the pause, and a change in the middle of it.
    window.update();
    int paintsInPause = 0;
    int keysInPause = 0;
    bool updatedInPause = false;
    p.clock.onSleep = [&] {
        paintsInPause = window.paints;
        keysInPause += window.keys;
        if (!updatedInPause && p.clock.elapsed() > 1.0) {
            updatedInPause = true;
            window.update();
        }
    };
    WaitSeconds(2.0f);

    EXPECT_GE(paintsInPause, paintsBefore + 2);
    EXPECT_EQ(keysInPause, 0);
    EXPECT_FALSE(timerRan);
    EXPECT_EQ(window.keys, 0);
    EXPECT_GT(p.clock.paintPasses(), 0);

    p.clock.processEvents();
    EXPECT_EQ(window.keys, 1);
    EXPECT_TRUE(timerRan);
}

}  // namespace
