/*
 * Drives MyButton with real Qt events and checks both its input handling and its drawing.
 * ButtonHost places the button in a window beside a line edit that holds the focus at first, and
 * logs every button signal by name. Each Step acts on the host and names the CurrentState it must
 * leave, so a case checks the look after every step and the whole signal log in order. The drawing
 * tests swap in a synthetic five-frame skin whose corners, edges and middles carry distinct
 * colours per frame. They then read pixels from a grab of the button to see which frame and piece
 * landed where. Further tests cover access keys, skin lookup by name and the defaults of a new
 * button.
 */
#include "controls/my_button.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Colours in failure messages as "#rrggbb".
static void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name().toStdString();
}

namespace {

using State = MyButton::State;

// Points in the button's own coordinates. With its 60 x 25 geometry, kInside and kInside2 lie
// inside, kOutside lies 30 pixels past the right edge, and kFarOutside lies past both the right
// and the bottom edge.
constexpr QPoint kInside(30, 12);
constexpr QPoint kInside2(10, 5);
constexpr QPoint kOutside(90, 12);
constexpr QPoint kFarOutside(120, 40);

// A window with the button and a line edit that holds the focus at first.
struct ButtonHost {
    ButtonHost() {
        host.resize(240, 120);
        other = new QLineEdit(&host);
        other->setGeometry(0, 80, 100, 20);
        button = new MyButton(QStringLiteral("&Ok"), &host);
        button->setGeometry(10, 10, 60, 25);
        // Each slot appends the signal's name, which it captures by value. The slots take no
        // arguments, so Qt connects them to signals with reference parameters too, dropping the
        // extra arguments.
        const auto note = [this](const char* name) { return [this, name] { log << name; }; };
        QObject::connect(button, &MyButton::Click, note("Click"));
        QObject::connect(button, &MyButton::MouseHover, note("MouseHover"));
        QObject::connect(button, &MyButton::MouseOut, note("MouseOut"));
        QObject::connect(button, &MyButton::MouseDown, note("MouseDown"));
        QObject::connect(button, &MyButton::MouseMove, note("MouseMove"));
        QObject::connect(button, &MyButton::MouseUp, note("MouseUp"));
        QObject::connect(button, &MyButton::KeyPress, note("KeyPress"));
        QObject::connect(button, &MyButton::KeyDown, note("KeyDown"));
        QObject::connect(button, &MyButton::KeyUp, note("KeyUp"));
        host.show();
        // The window must be active before setFocus and the key clicks reach the widgets.
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
        other->setFocus();
        QApplication::processEvents();
        // Cleared after the pending events are processed, so the log holds only the signals raised
        // by a test's own steps.
        log.clear();
    }

    // Sends the move straight to the button, so it sees exactly this position and this set of held
    // buttons. The changing button is NoButton because a move presses or releases none.
    void move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent e(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    // The real pointer never moves in these tests, so leaving is a Leave event sent directly.
    void leave() {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    // Counts only the Click entries, whatever other signals the log holds.
    int clicks() const { return static_cast<int>(log.count(QStringLiteral("Click"))); }

    QWidget host;
    QLineEdit* other;
    MyButton* button;
    QStringList log;
};

// An input step and the look it must leave.
struct Step {
    // Names the step in failure messages; act performs it on the host, and after is the
    // CurrentState required right after it.
    const char* what;
    std::function<void(ButtonHost&)> act;
    State after;
};

Step press(Qt::MouseButton b, QPoint at, State after) {
    return {"press", [=](ButtonHost& t) { QTest::mousePress(t.button, b, {}, at); }, after};
}
Step release(Qt::MouseButton b, QPoint at, State after) {
    return {"release", [=](ButtonHost& t) { QTest::mouseRelease(t.button, b, {}, at); }, after};
}
// Qt's double-click event. In the double-click case it follows a full click and is expected to act
// as a second press, with the release that follows giving the second Click.
Step doubleClick(State after) {
    return {"double click",
            [](ButtonHost& t) { QTest::mouseDClick(t.button, Qt::LeftButton, {}, kInside); },
            after};
}
Step moveTo(QPoint at, Qt::MouseButtons buttons, State after) {
    return {"move", [=](ButtonHost& t) { t.move(at, buttons); }, after};
}
Step leave(State after) {
    return {"leave", [](ButtonHost& t) { t.leave(); }, after};
}
Step keyDown(Qt::Key key, State after) {
    return {"key down", [=](ButtonHost& t) { QTest::keyPress(t.button, key); }, after};
}
Step keyUp(Qt::Key key, State after) {
    return {"key up", [=](ButtonHost& t) { QTest::keyRelease(t.button, key); }, after};
}
// Taking the focus by itself is expected to give the Focused look.
Step focus() {
    return {"focus", [](ButtonHost& t) { t.button->setFocus(); }, State::Focused};
}

// The expected logs pin down several orders: a left press also raises MouseMove; Enter clicks on
// key down while Space clicks on key up; a right press hovers but never clicks; and the release
// point (60, 25), one past the last pixel, still counts as inside.
TEST(MyButton, InputSequencesGiveTheirClicksAndLooks) {
    constexpr auto L = Qt::LeftButton;
    constexpr auto R = Qt::RightButton;
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* events;
    } cases[] = {
        {"left click",
         {press(L, kInside, State::Pressed), release(L, kInside, State::Focused)},
         "MouseDown MouseMove MouseUp Click"},
        {"double click: two clicks",
         {press(L, kInside, State::Pressed), release(L, kInside, State::Focused),
          doubleClick(State::Pressed), release(L, kInside, State::Focused)},
         "MouseDown MouseMove MouseUp Click MouseUp Click"},
        {"right click: no click, and the normal look though focused",
         {press(R, kInside, State::Hover), release(R, kInside, State::Normal)},
         "MouseDown MouseMove MouseHover MouseUp"},
        {"drag off and release outside",
         {press(L, kInside, State::Pressed), moveTo(kOutside, L, State::Hover),
          moveTo(kFarOutside, L, State::Hover), release(L, kFarOutside, State::Focused)},
         "MouseDown MouseMove MouseMove MouseHover MouseMove MouseHover MouseUp"},
        {"drag off and back",
         {press(L, kInside, State::Pressed), moveTo(kOutside, L, State::Hover),
          moveTo(kInside2, L, State::Pressed), release(L, kInside2, State::Focused)},
         "MouseDown MouseMove MouseMove MouseHover MouseMove MouseUp Click"},
        {"release on the border counts as inside",
         {press(L, kInside, State::Pressed), release(L, QPoint(60, 25), State::Focused)},
         "MouseDown MouseMove MouseUp Click"},
        {"hover once, then leave",
         {moveTo(kInside, {}, State::Hover), moveTo(kInside2, {}, State::Hover),
          leave(State::Normal)},
         "MouseMove MouseHover MouseMove MouseOut"},
        {"a move outside without a button",
         {moveTo(kOutside, {}, State::Normal)},
         "MouseMove MouseOut"},
        {"Enter",
         {focus(), keyDown(Qt::Key_Return, State::Focused), keyUp(Qt::Key_Return, State::Focused)},
         "KeyDown KeyPress Click KeyUp"},
        {"Space pressed and released",
         {focus(), keyDown(Qt::Key_Space, State::Pressed), keyUp(Qt::Key_Space, State::Focused)},
         "KeyDown KeyPress KeyUp Click"},
        {"another key while Space is down takes the press away",
         {focus(), keyDown(Qt::Key_Space, State::Pressed), keyDown(Qt::Key_A, State::Focused),
          keyUp(Qt::Key_Space, State::Focused)},
         "KeyDown KeyPress KeyDown KeyPress KeyUp"},
        {"the mouse is not looked at while Space is down",
         {focus(), keyDown(Qt::Key_Space, State::Pressed), moveTo(kInside, {}, State::Pressed),
          keyUp(Qt::Key_Space, State::Focused)},
         "KeyDown KeyPress KeyUp Click"},
        {"the access key only moves the focus",
         {{"Alt+O", [](ButtonHost& t) { QTest::keyClick(t.other, Qt::Key_O, Qt::AltModifier); },
           State::Focused}},
         ""},
        {"a disabled button gives nothing",
         {{"disable", [](ButtonHost& t) { t.button->setEnabled(false); }, State::Disabled},
          press(L, kInside, State::Disabled),
          release(L, kInside, State::Disabled),
          keyDown(Qt::Key_Return, State::Disabled)},
         ""},
    };
    for (const auto& c : cases) {
        // A fresh host per case, so focus, a held press and the log never carry over from one case
        // to the next.
        ButtonHost t;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].act(t);
            EXPECT_EQ(t.button->CurrentState(), c.steps[i].after)
                << c.name << ", after step " << i << " (" << c.steps[i].what << ")";
        }
        EXPECT_EQ(t.log.join(u' '), QString::fromLatin1(c.events)) << c.name;
    }
}

// Alt+O, typed while the line edit has the focus, matches the "&Ok" text and moves the focus to
// the button with no Click.
TEST(MyButton, TheAccessKeyTakesTheFocus) {
    ButtonHost t;
    QTest::keyClick(t.other, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(t.button->hasFocus());
    EXPECT_EQ(t.clicks(), 0);
}

TEST(MyButton, TheAccessKeyClicksAButtonAskedToUnlessAnotherSharesIt) {
    const struct {
        const char* name;
        bool enabled;
        bool shared;  // a second button of the window has the same access key
        int clicks;
    } cases[] = {
        {"alone", true, false, 1},
        {"disabled", false, false, 0},
        {"shared", true, true, 0},
    };
    for (const auto& c : cases) {
        ButtonHost t;
        // Only with this set may the access key click. Expected: one click when the button is
        // alone, none when it is disabled, and none when a second button shares the O key.
        t.button->setClicksOnAccessKey(true);
        t.button->setEnabled(c.enabled);
        if (c.shared) {
            // Owned by the host widget, so it goes with each case's host.
            auto* twin = new MyButton(QStringLiteral("&Odložiť"), &t.host);
            twin->setGeometry(80, 10, 60, 25);
            twin->show();
        }
        QTest::keyClick(t.other, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(t.clicks(), c.clicks) << c.name;
    }
}

// The button's signals hand their arguments by reference, and the button acts on what a handler
// leaves in them. A MouseMove handler's changes are the one exception: they are not looked at.
TEST(MyButton, HandlersMayChangeTheArgumentsTheButtonActsOn) {
    const struct {
        const char* name;
        std::function<void(MyButton&)> handler;
        std::vector<Step> steps;
        int clicks;
    } cases[] = {
        {"KeyAscii set to 0 takes the Enter click away",
         [](MyButton& b) {
             // Setting the ASCII code to 0 in KeyPress is expected to stop the Enter click.
             QObject::connect(&b, &MyButton::KeyPress, [](int& keyAscii) { keyAscii = 0; });
         },
         {focus(), keyDown(Qt::Key_Return, State::Focused)},
         0},
        {"a changed Space KeyCode does not press the button",
         [](MyButton& b) {
             QObject::connect(&b, &MyButton::KeyDown,
                              [](int& keyCode, Qt::KeyboardModifiers&) { keyCode = 0; });
         },
         {focus(), keyDown(Qt::Key_Space, State::Focused), keyUp(Qt::Key_Space, State::Focused)},
         0},
        {"a MouseUp handler that moves the point outside takes the click away",
         [](MyButton& b) {
             // Moving x to -1 puts the release outside the button, so no Click follows, although
             // the look still ends Focused.
             QObject::connect(&b, &MyButton::MouseUp,
                              [](int&, Qt::KeyboardModifiers&, double& x, double&) { x = -1; });
         },
         {press(Qt::LeftButton, kInside, State::Pressed),
          release(Qt::LeftButton, kInside, State::Focused)},
         0},
        {"a MouseMove handler's changes are not looked at",
         [](MyButton& b) {
             QObject::connect(&b, &MyButton::MouseMove,
                              [](int&, Qt::KeyboardModifiers&, double& x, double&) { x = -1; });
         },
         {moveTo(kInside, {}, State::Hover)},
         0},
    };
    for (const auto& c : cases) {
        ButtonHost t;
        c.handler(*t.button);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].act(t);
            EXPECT_EQ(t.button->CurrentState(), c.steps[i].after)
                << c.name << ", after step " << i << " (" << c.steps[i].what << ")";
        }
        EXPECT_EQ(t.clicks(), c.clicks) << c.name;
    }
}

// With DisableHover, each of the three moves inside raises MouseHover, not only the first, and the
// look stays Normal.
TEST(MyButton, WithoutHoverEveryMoveInsideIsAHoverAndTheLookStays) {
    ButtonHost t;
    t.button->setDisableHover(true);
    for (QPoint at : {kInside, kInside2, kInside}) {
        t.move(at);
        EXPECT_EQ(t.button->CurrentState(), State::Normal);
    }
    EXPECT_EQ(t.log.count(QStringLiteral("MouseHover")), 3);
}

TEST(MyButton, EnablingAndDisablingDrawAtOnce) {
    ButtonHost t;
    t.button->setFocus();
    t.button->setEnabled(false);
    // The state changes at once on setEnabled without waiting for a paint. Re-enabling gives
    // Normal, not the Focused look the button had before.
    EXPECT_EQ(t.button->CurrentState(), State::Disabled);
    t.button->setEnabled(true);
    EXPECT_EQ(t.button->CurrentState(), State::Normal);
}

// A real mouse click and a call to click() each raise both QAbstractButton::clicked and Click: two
// of each.
TEST(MyButton, ClickAlsoComesAsClickedAndFromClick) {
    ButtonHost t;
    int clicked = 0;
    QObject::connect(t.button, &QAbstractButton::clicked, [&] { ++clicked; });
    QTest::mouseClick(t.button, Qt::LeftButton, {}, kInside);
    t.button->click();
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(t.clicks(), 2);
}

// The button does not take Esc. It reaches the dialog, which rejects and hides, and no Click is
// raised.
TEST(MyButtonKeys, EscGoesOnToTheDialog) {
    QDialog dialog;
    auto* button = new MyButton(QStringLiteral("&Ok"), &dialog);
    int clicks = 0;
    QObject::connect(button, &MyButton::Click, [&] { ++clicks; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(clicks, 0);
}

// The key is the character after the last "&" whose follower is neither a blank nor another "&",
// taken upper-case. "&&" is a literal ampersand. A text without such a pair keeps the key of the
// earlier "&x", which is X.
TEST(MyButtonAccessKey, TheLastAmpersandPairWins) {
    const struct {
        const char* text;
        QChar key;
    } cases[] = {
        {"&Zmeniť", u'Z'},
        {"&Zrušiť čakanie", u'Z'},
        {"Zrušiť &čakanie", u'Č'},
        {"a&&b", u'B'},
        {"&a&b", u'B'},
        {"Ok&", u'X'},      // no pair: the earlier key stays
        {"& x", u'X'},      // a blank is no key
        {"&&", u'X'},       // nor is "&"
        {"Ukončiť", u'X'},  // no "&" at all
    };
    for (const auto& c : cases) {
        // Starts from "&x" so a text that yields no key shows the earlier key X, not an empty one.
        MyButton button(QStringLiteral("&x"));
        button.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(button.AccessKey(), c.key) << c.text;
        EXPECT_EQ(button.Text(), QString::fromUtf8(c.text));
    }
}

// ---- drawing -------------------------------------------------------------------------------

// A skin of five 10 x 9 frames, corners 3 x 3. In frame k every corner pixel is red k * 40, every
// edge pixel green k * 40, every middle pixel blue k * 40, except the first middle pixel, yellow,
// which shows where a tiled middle starts; each frame's top-left pixel is the key magenta.
constexpr int kFrameW = 10;
// Five frames side by side give a 50 x 9 image. With 3-pixel corners, the middle piece spans x
// 3..6 and y 3..5.
constexpr int kFrameH = 9;
// The button drawn from it.
constexpr int kW = 40;
// Larger than a frame, so edges and middle must be stretched or tiled: 40 - 6 = 34 columns and 20
// - 6 = 14 rows between the corners.
constexpr int kH = 20;
// Channel values 40 * k give 40, 80, 120, 160 and 200 for frames 1 to 5. They stay apart from each
// other, from their inversions and from the magenta key.
QColor cornerColour(int k) {
    return QColor(40 * k, 0, 0);
}
QColor edgeColour(int k) {
    return QColor(0, 40 * k, 0);
}
QColor middleColour(int k) {
    return QColor(0, 0, 40 * k);
}
QColor markColour(int k) {
    return QColor(40 * k, 40 * k, 0);
}

QImage syntheticSkin() {
    QImage skin(5 * kFrameW, kFrameH, QImage::Format_RGB32);
    for (int k = 1; k <= 5; ++k) {
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) {
                // A pixel is a corner when both coordinates fall in the 3-pixel border and an edge
                // when just one does. For frame 2, x 10..12 with y 0..2 is red 80.
                const bool cornerX = x < 3 || x >= kFrameW - 3;
                const bool cornerY = y < 3 || y >= kFrameH - 3;
                QColor c = cornerX && cornerY   ? cornerColour(k)
                           : cornerX || cornerY ? edgeColour(k)
                                                : middleColour(k);
                // Marks the first middle pixel, so a tiled middle shows where each copy starts:
                // every 4 columns and 3 rows.
                if (x == 3 && y == 3) {
                    c = markColour(k);
                }
                // Set last, so the key colour replaces the corner red at each frame's (0, 0).
                if (x == 0 && y == 0) {
                    c = QColor(255, 0, 255);
                }
                skin.setPixelColor((k - 1) * kFrameW + x, y, c);
            }
        }
    }
    return skin;
}

// The skin is found by object name, so a hidden label named TestSkin stands in the same window.
// Text and picture are cleared so only skin pixels are read.
struct DrawingHost : ButtonHost {
    DrawingHost() {
        skinBox = new QLabel(&host);
        skinBox->setObjectName(QStringLiteral("TestSkin"));
        skinBox->setPixmap(QPixmap::fromImage(syntheticSkin()));
        skinBox->hide();
        button->setSkinPictureName(QStringLiteral("TestSkin"));
        button->setText(QString());
        // nullopt means no picture at all. An empty QImage would still count as a 0 x 0 picture
        // and move the caption, as CaptionPlaces shows.
        button->setPicture(std::nullopt);
        button->setGeometry(10, 10, kW, kH);
    }
    // Reaches each state by real input, then requires that it arrived. Normal needs nothing, since
    // the line edit keeps the focus.
    void enterState(State s) {
        switch (s) {
            case State::Focused:
                button->setFocus();
                break;
            case State::Hover:
                move(kInside2);
                break;
            case State::Pressed:
                QTest::mousePress(button, Qt::LeftButton, {}, kInside2);
                break;
            case State::Disabled:
                button->setEnabled(false);
                break;
            default:
                break;
        }
        ASSERT_EQ(button->CurrentState(), s);
    }
    // grab renders the button off screen. The conversion to RGB32 makes pixelColor return opaque
    // colours comparable to the skin's.
    QImage look() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QLabel* skinBox;
};

TEST(MyButtonDrawing, EachStateIsCutFromItsFrame) {
    for (State s : {State::Normal, State::Focused, State::Hover, State::Pressed, State::Disabled}) {
        DrawingHost t;
        t.enterState(s);
        const QImage image = t.look();
        // State converts to its frame number: Normal 1, Focused 2, Hover 3, Pressed 4, Disabled 5.
        // The inverted colours in TheFocusRectangleOnlyInStatesTwoAndFour bear out the same
        // numbering.
        const int k = s;
        // The keyed pixel at (0, 0) is expected to show the edge colour, neither magenta nor the
        // corner red. The middle is a flat fill here, so (3, 3) shows the middle colour, not the
        // mark.
        const struct {
            const char* where;
            QPoint at;
            QColor colour;
        } pixels[] = {
            {"top-left corner", {1, 1}, cornerColour(k)},
            {"top-right corner", {kW - 1, 0}, cornerColour(k)},
            {"bottom-left corner", {0, kH - 1}, cornerColour(k)},
            {"bottom-right corner", {kW - 2, kH - 2}, cornerColour(k)},
            {"keyed corner pixel shows the left edge", {0, 0}, edgeColour(k)},
            {"top edge", {kW / 2, 1}, edgeColour(k)},
            {"bottom edge", {kW / 2, kH - 1}, edgeColour(k)},
            {"left edge", {1, kH / 2}, edgeColour(k)},
            {"right edge", {kW - 1, kH / 2}, edgeColour(k)},
            {"middle, filled", {kW / 2, kH / 2}, middleColour(k)},
            {"middle next to the corner", {3, 3}, middleColour(k)},
        };
        for (const auto& p : pixels) {
            EXPECT_EQ(image.pixelColor(p.at), p.colour) << "state " << k << ", " << p.where;
        }
    }
}

// FillWithColor off tiles the 4 x 3 piece from (3, 3). Its marks repeat at (7, 3), 4 columns on;
// at (3, 6), 3 rows down; and at (11, 9), two steps each way. (4, 3) is plain middle.
TEST(MyButtonDrawing, ATiledMiddleRepeatsTheMiddlePiece) {
    DrawingHost t;
    t.button->setFillWithColor(false);
    const QImage image = t.look();
    // The middle piece is 4 x 3 and starts at (3, 3).
    for (QPoint mark : {QPoint(3, 3), QPoint(7, 3), QPoint(3, 6), QPoint(11, 9)}) {
        EXPECT_EQ(image.pixelColor(mark), markColour(1)) << mark.x() << "," << mark.y();
    }
    EXPECT_EQ(image.pixelColor(4, 3), middleColour(1));
}

TEST(MyButtonDrawing, NoCornerSizeNoEdges) {
    DrawingHost t;
    t.button->setSizeCW(0);
    const QImage image = t.look();
    // Rows above SizeCH keep the back colour; the fill comes from (SizeCW + 1, SizeCH + 1),
    // which lies in the left edge of the skin.
    EXPECT_EQ(image.pixelColor(kW / 2, 1), t.button->BackColor());
    EXPECT_EQ(image.pixelColor(0, kH / 2), edgeColour(1));
    EXPECT_EQ(image.pixelColor(kW / 2, kH / 2), edgeColour(1));
    // A corner width of 0 still cuts, so the skin is kept.
    EXPECT_FALSE(t.button->skin().isNull());
}

TEST(MyButtonDrawing, ASkinThatCannotBeCutGivesWayToThePlainLook) {
    DrawingHost t;
    t.button->setSizeCW(kFrameW / 2);  // the top edge piece has width 0
    // The first draw finds that the skin cannot be cut and clears it, so only the second draw
    // shows the plain BackColor look.
    t.look();
    EXPECT_TRUE(t.button->skin().isNull());
    const QImage plain = t.look();
    for (QPoint at : {QPoint(0, 0), QPoint(kW / 2, kH / 2), QPoint(kW - 1, kH - 1)}) {
        EXPECT_EQ(plain.pixelColor(at), t.button->BackColor()) << at.x() << "," << at.y();
    }
    // The next showing looks the skin up again.
    t.button->hide();
    // Showing again makes the button look up its skin name anew.
    t.button->show();
    EXPECT_FALSE(t.button->skin().isNull());
}

TEST(MyButtonDrawing, ANarrowButtonStillTilesItsMiddle) {
    DrawingHost t;
    t.button->setFillWithColor(false);
    t.button->setSizeCH(0);  // no edges over the middle
    t.button->resize(4, kH);
    // The middle (3, 0, 1, H) is turned into (1, 0, 3, H); the piece's mark comes 3 rows down.
    const QImage image = t.look();
    EXPECT_EQ(image.pixelColor(1, 3), markColour(1));
    // Column 0 lies outside the middle and is expected to keep the back colour. The skin is kept,
    // since this cut is valid.
    EXPECT_EQ(image.pixelColor(0, 3), t.button->BackColor());
    EXPECT_FALSE(t.button->skin().isNull());
}

// DrawFocus 2 draws a dotted rectangle whose dots invert the pixel beneath. The check at (2, 2)
// then (3, 2) shows one dot, one gap along a row.
TEST(MyButtonDrawing, TheFocusRectangleInvertsEveryOtherPixel) {
    DrawingHost t;
    t.button->setDrawFocus(2);
    // Without the focus the button is in state 1, so (2, 2) shows frame 1's plain corner red.
    EXPECT_EQ(t.look().pixelColor(2, 2), cornerColour(1)) << "no rectangle in state 1";

    t.button->setFocus();
    const QImage with = t.look();
    t.button->setDrawFocus(0);
    const QImage without = t.look();
    const QColor before = without.pixelColor(2, 2);
    EXPECT_EQ(with.pixelColor(2, 2),
              QColor(255 - before.red(), 255 - before.green(), 255 - before.blue()));
    EXPECT_EQ(with.pixelColor(3, 2), without.pixelColor(3, 2));
    // The focused look is frame 2, whose corner red 80 inverts to (175, 255, 255).
    EXPECT_EQ(with.pixelColor(kW - 3, kH - 3), QColor(255 - 80, 255, 255)) << "inverted corner";
    EXPECT_EQ(with.pixelColor(kW / 2, kH / 2), without.pixelColor(kW / 2, kH / 2));
}

TEST(MyButtonDrawing, TheFocusRectangleOnlyInStatesTwoAndFour) {
    // DrawFocus 2 on the 40 x 20 button: the dots of the rectangle (2, 2, 38, 18) fall on a
    // corner at (2, 2), the bottom edge at (21, 17) and the right edge at (37, 9). Frame k
    // has corners (40k, 0, 0) and edges (0, 40k, 0); a dot inverts them.
    const struct {
        State state;
        QColor corner;
        QColor edge;
    } cases[] = {
        {State::Normal, QColor(40, 0, 0), QColor(0, 40, 0)},
        {State::Focused, QColor(175, 255, 255), QColor(255, 175, 255)},
        {State::Hover, QColor(120, 0, 0), QColor(0, 120, 0)},
        {State::Pressed, QColor(95, 255, 255), QColor(255, 95, 255)},
        {State::Disabled, QColor(200, 0, 0), QColor(0, 200, 0)},
    };
    // Inverting (40k, 0, 0) gives (255 - 40k, 255, 255): 175 for frame 2 and 95 for frame 4. The
    // Normal, Hover and Disabled rows keep the plain 40, 120 and 200.
    for (const auto& c : cases) {
        DrawingHost t;
        t.button->setDrawFocus(2);
        t.enterState(c.state);
        const QImage image = t.look();
        EXPECT_EQ(image.pixelColor(2, 2), c.corner) << "state " << c.state << ", corner dot";
        EXPECT_EQ(image.pixelColor(21, 17), c.edge) << "state " << c.state << ", bottom dot";
        EXPECT_EQ(image.pixelColor(37, 9), c.edge) << "state " << c.state << ", right dot";
    }
}

// Where the caption begins: the first column of the middle rows that differs from the face.
int captionLeft(const QImage& image, int cw, int ch) {
    // The face colour is sampled just inside the right edge at mid height, right of a left-aligned
    // caption.
    const QColor face = image.pixelColor(image.width() - cw - 1, image.height() / 2);
    // Scans column by column from the left corner width, each over the rows between the top and
    // bottom corner heights. It returns the first column holding a pixel unlike the face, or -1
    // when none does.
    for (int x = cw; x < image.width() - cw; ++x) {
        for (int y = ch; y < image.height() - ch; ++y) {
            if (image.pixelColor(x, y) != face) {
                return x;
            }
        }
    }
    return -1;
}

TEST(MyButtonDrawing, CaptionPlaces) {
    DrawingHost t;
    t.button->resize(80, kH);
    t.button->setText(QStringLiteral("Hl"));
    t.button->setTextAlign(MyButton::CaptionLeft);
    // White differs from the blue face, so captionLeft finds the first stroke.
    t.button->setTextColorEnabled(Qt::white);
    const int bare = captionLeft(t.look(), 3, 3);
    ASSERT_GE(bare, 3);

    // The caption moves 6 columns for a picture of width 0: from x = bare to bare + 6.
    t.button->setPicture(QImage());  // an empty picture is a picture of 0 x 0
    EXPECT_EQ(captionLeft(t.look(), 3, 3), bare + 6) << "caption from x = 9, not 3";

    const QImage left = t.look();
    // 5 is no named alignment and is expected to draw exactly like CaptionLeft.
    t.button->setTextAlign(5);
    EXPECT_EQ(t.look(), left) << "any other alignment is left";

    t.button->setPicture(std::nullopt);
    t.button->setDisplaceText(2);
    // captionLeft samples the face from each image, so the pressed frame's other face colour does
    // not upset the comparison. Only the 2-column DisplaceText shift shows.
    t.enterState(State::Pressed);
    EXPECT_EQ(captionLeft(t.look(), 3, 3), bare + 2) << "pressed caption moved by DisplaceText";
}

// Exact colour match over every pixel; true at the first hit.
bool hasColour(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(MyButtonDrawing, TheDisabledCaptionHasItsShadowOnlyInAnotherColour) {
    DrawingHost t;
    t.button->resize(80, kH);
    QFont bold = t.button->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    // A bold 14-pixel caption of upright strokes gives whole pixels in each text colour, not only
    // blended edges.
    t.button->setFont(bold);
    t.button->setText(QStringLiteral("IIII"));
    t.button->setTextColorDisabled(QColor(255, 0, 0));
    t.button->setTextColorDisabled2(QColor(255, 255, 0));
    t.enterState(State::Disabled);
    QImage image = t.look();
    EXPECT_TRUE(hasColour(image, QColor(255, 0, 0)));
    EXPECT_TRUE(hasColour(image, QColor(255, 255, 0)));

    // With both disabled colours red, the yellow disappears, so it came only from the second
    // colour.
    t.button->setTextColorDisabled2(QColor(255, 0, 0));
    image = t.look();
    EXPECT_TRUE(hasColour(image, QColor(255, 0, 0)));
    EXPECT_FALSE(hasColour(image, QColor(255, 255, 0)));
}

// The picture sits at x = SizeCW + 3 = 6 and is centred vertically: y = (20 - 4) / 2 = 8. Its
// magenta (0, 0) is keyed out to the face.
TEST(MyButtonDrawing, PicturesKeyedAndEmbossed) {
    DrawingHost t;
    // A 4 x 4 black bitmap whose top-left pixel has the transparent colour.
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    bitmap.setPixelColor(0, 0, QColor(255, 0, 255));
    t.button->setPicture(bitmap);
    // At the left: x = SizeCW + 3, y = (H - 4) / 2.
    const int x = 6;
    const int y = 8;

    QImage image = t.look();
    EXPECT_EQ(image.pixelColor(x, y), middleColour(1)) << "keyed pixel shows the face";
    EXPECT_EQ(image.pixelColor(x + 1, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(x + 3, y + 3), QColor(Qt::black));

    // Disabled, the black pixels become the palette's Dark colour, with a Light copy one pixel
    // down and right.
    t.enterState(State::Disabled);
    image = t.look();
    const QPalette& palette = t.button->palette();
    const QColor shadow(palette.color(QPalette::Active, QPalette::Dark).rgb());
    const QColor highlight(palette.color(QPalette::Active, QPalette::Light).rgb());
    EXPECT_EQ(image.pixelColor(x + 1, y), shadow);
    EXPECT_EQ(image.pixelColor(x + 3, y + 3), shadow);
    // (x + 4, y + 4) lies outside the 4 x 4 bitmap and holds only the highlight of the black pixel
    // at (x + 3, y + 3).
    EXPECT_EQ(image.pixelColor(x + 4, y + 4), highlight) << "highlight one pixel down-right";
    EXPECT_EQ(image.pixelColor(x, y), middleColour(5)) << "light pixels leave the face";
}

// An ARGB picture keeps its own alpha instead of the magenta key. At (6, 8), the icon's
// transparent pixel (0, 0) shows the face; white sits at (7, 9) and magenta survives at (8, 10).
TEST(MyButtonDrawing, AnIconKeepsItsOwnTransparency) {
    DrawingHost t;
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(QColor(0, 0, 0, 0));
    icon.setPixelColor(1, 1, QColor(255, 255, 255));
    icon.setPixelColor(2, 2, QColor(255, 0, 255));  // magenta is no key for an icon
    t.button->setPicture(icon);
    const QImage image = t.look();
    EXPECT_EQ(image.pixelColor(6, 8), middleColour(1));
    EXPECT_EQ(image.pixelColor(7, 9), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(8, 10), QColor(255, 0, 255));
}

// An empty name clears the skin but keeps the default name. Without a skin every pixel is
// BackColor, and focus with DrawFocus 2 adds nothing.
TEST(MyButton, PlainLookWithoutASkin) {
    ButtonHost t;
    t.button->setSkinPictureName(QString());
    EXPECT_TRUE(t.button->skin().isNull());
    EXPECT_EQ(t.button->SkinPictureName(), MyButton::kDefaultSkinName) << "the name is kept";
    t.button->setText(QString());
    const QImage image = t.button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QPoint at : {QPoint(0, 0), QPoint(30, 12), QPoint(59, 24)}) {
        EXPECT_EQ(image.pixelColor(at), t.button->BackColor()) << at.x() << "," << at.y();
    }
    t.button->setFocus();
    t.button->setDrawFocus(2);
    EXPECT_EQ(t.button->grab().toImage().convertToFormat(QImage::Format_RGB32), image)
        << "no frame, state colour or focus rectangle";

    // Showing the button again finds its skin.
    t.button->hide();
    t.button->show();
    EXPECT_FALSE(t.button->skin().isNull());
}

// The built-in skin is 150 x 21, five 30-pixel frames. None of the four corner pixels of any frame
// is expected to be magenta.
TEST(MyButton, TheProgramsOwnSkin) {
    ButtonHost t;
    EXPECT_EQ(t.button->SkinPictureName(), QStringLiteral("MyButtonDefSkin"));
    const QImage skin = t.button->skin();
    ASSERT_EQ(skin.size(), QSize(150, 21));
    for (int frame = 0; frame < 5; ++frame) {
        for (QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 20), QPoint(29, 20)}) {
            EXPECT_NE(skin.pixelColor(corner + QPoint(30 * frame, 0)), QColor(255, 0, 255))
                << "frame " << frame;
        }
    }
    EXPECT_FALSE(MyButton::tickPicture().isNull());
    EXPECT_FALSE(MyButton::crossPicture().isNull());
}

// An unknown name falls back to the default name and leaves the current skin. A label given
// directly lends both its object name and its pixmap, 50 x 9 here. nullptr clears both.
TEST(MyButton, SkinNames) {
    ButtonHost t;
    const QImage own = t.button->skin();
    t.button->setSkinPictureName(QStringLiteral("NoSuchSkin"));
    EXPECT_EQ(t.button->SkinPictureName(), MyButton::kDefaultSkinName);
    EXPECT_EQ(t.button->skin(), own) << "an unknown name leaves the skin";

    QLabel box(&t.host);
    box.setObjectName(QStringLiteral("OtherSkin"));
    box.setPixmap(QPixmap::fromImage(syntheticSkin()));
    t.button->setSkinPicture(&box);
    EXPECT_EQ(t.button->SkinPictureName(), QStringLiteral("OtherSkin"));
    EXPECT_EQ(t.button->skin().size(), QSize(5 * kFrameW, kFrameH));

    t.button->setSkinPicture(nullptr);
    EXPECT_TRUE(t.button->skin().isNull());
    EXPECT_EQ(t.button->SkinPictureName(), QString());
}

// A default button holds an empty picture, not none, so by CaptionPlaces its caption starts after
// a 0 x 0 picture. NotDrawn holds until the first paint.
TEST(MyButtonDefaults, AsANewButtonInADialog) {
    MyButton b;
    EXPECT_EQ(b.SizeCW(), 3);
    EXPECT_EQ(b.SizeCH(), 3);
    EXPECT_EQ(b.SkinPictureName(), QStringLiteral("MyButtonDefSkin"));
    EXPECT_TRUE(b.FillWithColor());
    EXPECT_EQ(b.TextColorEnabled(), QColor(Qt::black));
    EXPECT_EQ(b.TextColorDisabled(), QColor(Qt::black));
    EXPECT_EQ(b.TextColorDisabled2(), QColor(Qt::black));
    EXPECT_FALSE(b.DisableHover());
    EXPECT_EQ(b.DisplaceText(), 0);
    EXPECT_EQ(b.DrawFocus(), 0);
    ASSERT_TRUE(b.Picture().has_value());
    EXPECT_TRUE(b.Picture()->isNull());
    EXPECT_EQ(b.PicturePos(), MyButton::PictureLeft);
    EXPECT_EQ(b.PictureTColor(), QColor(255, 0, 255));
    EXPECT_EQ(b.TextAlign(), MyButton::CaptionCentre);
    EXPECT_EQ(b.CurrentState(), State::NotDrawn);
}

}  // namespace
