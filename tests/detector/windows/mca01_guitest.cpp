/*
 * Tests for the spectrum window mca01 inside a QMdiArea. The fixture installs the window's
 * requests, shows the window, and draws a 256-channel spectrum by passing DrawSpectrum a copy of
 * the program's counts and the label texts. The tests then drive the window's option and check
 * boxes, its range boxes, its scroll bar, its keys and the mouse on graf_sp. They check the
 * program's spectrum state, the labels, the caption and pixel colours in the drawn image. Several
 * tests change the program's counts after drawing, to show the window keeps the copy it drew.
 */
#include "detector/windows/mca01.h"

#include "core/program.h"
#include "detector/mca_data.h"
#include "test_program.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// Colours are compared without alpha: coloursAt and shows mask pixels with 0xffffff.
constexpr QRgb kWhite = 0xffffff;
constexpr QRgb kNavy = 0x000080;
constexpr QRgb kGreen = 0x008000;

// The main window's MDI area with the spectrum window's requests installed, 256 channels, a
// curve 1 peak at channel 100 and a curve 2 count at channel 10.
class Mca01Test : public ::testing::Test {
protected:
    // Declared before area, so the program outlives the area; TearDown also destroys the area
    // explicitly, after calling RemoveSpectrumWindow.
    TestProgram t;
    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();

    void SetUp() override {
        t->config.ChannelCount = 256;
        // Channels count from 1, so index 99 of curve 1 is channel 100 and index 9 of curve 2 is
        // channel 10.
        t->counts.CountsMatrix[0][99] = 1200;
        t->counts.CountsMatrix[1][9] = 40;
        t->spectrum.SpectrumVisible = {1, 1, 1, 1, 1};
        t->spectrum.CursorChannel = 1;
        t->counts.MeasuringTime = 5;
        area->resize(1200, 800);
        area->show();
        InstallSpectrumWindow(*area);
        Ask(t->requests.ShowSpectrumWindow);
        // Label7 gets "3"; entry 4 of the six-text list is checked later in Label5[4] as "5001".
        Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t),
            WindowRequests::SpectrumLabels{
                QStringLiteral("3"),
                {QStringLiteral("10"), QStringLiteral("850"), QStringLiteral("600"),
                 QStringLiteral("5000"), QStringLiteral("5001"), QStringLiteral("15")},
                {}});
    }
    void TearDown() override {
        RemoveSpectrumWindow();
        area.reset();
    }
    // value(0) gives null rather than failing when the area has no sub-window; window()
    // dereferences it, so it needs a frame to exist.
    QMdiSubWindow* frame() { return area->subWindowList().value(0); }
    mca01& window() { return *qobject_cast<mca01*>(frame()->widget()); }
    // The colours of the pixel columns around a channel's bar, at a height above the bottom
    // edge (a fraction of the box's height): the bar's pixel column depends on the box's width.
    std::set<QRgb> coloursAt(int channel, double fromBottom) {
        const SpectrumGeometry& g = window().graf_sp->plotGeometry();
        const QImage& image = window().graf_sp->image();
        // A fraction of 0.9 is near the top: in LIN, 1200 counts at channel 100 fill the height.
        // Curve 2's 40 counts reach 40 / 1200 = 0.033, so 0.01 meets its bar and 0.3 lies above
        // it.
        const int x = static_cast<int>(g.xOf(channel));
        const int y = static_cast<int>(g.box.bottom() - fromBottom * g.box.height());
        std::set<QRgb> colours;
        // Three columns allow for rounding of the bar's x position.
        for (int column = x - 1; column <= x + 1; ++column) {
            colours.insert(image.pixel(column, y) & 0xffffff);
        }
        return colours;
    }
    bool shows(int channel, double fromBottom, QRgb colour) {
        return coloursAt(channel, fromBottom).count(colour & 0xffffff) == 1;
    }
    bool blank(int channel, double fromBottom) {
        return coloursAt(channel, fromBottom) == std::set<QRgb>{kWhite};
    }
    void mouseTo(double x) {
        SpectrumBox* box = window().graf_sp;
        // Only x sets the cursor channel; y stays fixed inside the box.
        const QPointF at(x, 10);
        QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
    }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Focus first, so the key reaches this control and not the one that had focus before.
        target->setFocus();
        QTest::keyClick(target, k, modifiers);
    }
};

}  // namespace

TEST_F(Mca01Test, TheRequestsShowTheWindowMaximisedWithTheCurvesAndLabels) {
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(frame()->isMaximized());
    mca01& w = window();
    EXPECT_EQ(w.Label5[4]->text(), QStringLiteral("5001"));
    EXPECT_EQ(w.Label7->text(), QStringLiteral("3"));
    t->counts.CountsMatrix[0][255] = 17;
    // A redraw that brings Label7's text keeps it; only the resize below replaces it with the
    // count at channel 256 (index 255), here 17.
    Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t),
        WindowRequests::SpectrumLabels{QStringLiteral("3"), {}, {}});
    EXPECT_EQ(w.Label7->text(), QStringLiteral("3"));
    frame()->showNormal();
    frame()->resize(800, 500);
    EXPECT_EQ(w.Label7->text(), QStringLiteral("17")) << "the last channel's count on a resize";
    frame()->showMaximized();
    EXPECT_EQ(w.Text4->text(), QStringLiteral("256"));
    EXPECT_EQ(w.Text4->maxLength(), 4);
    EXPECT_EQ(w.HScroll1->minimum(), 0);
    // The maximum is channels + 1 (256 + 1), the same value the mouse gives at the right edge in
    // CursorByKeysScrollBarAndMouse.
    EXPECT_EQ(w.HScroll1->maximum(), 257);
    // The label shows the scale's maximum, the highest count drawn.
    EXPECT_EQ(w.graf_sp->log_LIN->text(), QStringLiteral("LIN  1200"));
    EXPECT_EQ(t->spectrum.SpectrumYMax, 1200);
    EXPECT_TRUE(shows(100, 0.9, kNavy));
    EXPECT_TRUE(shows(10, 0.01, kGreen));
    EXPECT_TRUE(blank(10, 0.3));
    EXPECT_EQ(w.Label_x[5]->text(), QStringLiteral("255"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektrum    1 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));

    // Drawn again, the same window answers; a loader's caption stands over the cursor's, also
    // through the resize a window manager sends after the window was shown, until the cursor
    // moves.
    Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t),
        WindowRequests::SpectrumLabels{{}, {}, QStringLiteral("Spektra : /d/BETA/s_01.SPK")});
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektra : /d/BETA/s_01.SPK"));
    frame()->showNormal();
    frame()->resize(820, 520);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektra : /d/BETA/s_01.SPK"));
    key(w.Text3, Qt::Key_Right);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektrum    2 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));
    // Given up once the cursor has moved: back at the channel it was held at, and through the
    // next resize, the cursor's caption stands.
    key(w.Text3, Qt::Key_Left);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektrum    1 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));
    frame()->resize(840, 540);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spektrum    1 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));
}

// The service items show the window maximised; restored, it stands at the area's top left,
// large enough that the panel's keys and the integral's boxes lie inside it, and the operator
// cannot drag its corner in past them.
TEST_F(Mca01Test, RestoredFromMaximisedItHoldsItsControls) {
    ASSERT_TRUE(frame()->isMaximized());
    frame()->showNormal();
    // Lets the frame's geometry settle before its position is checked.
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame()->isMaximized());
    EXPECT_EQ(frame()->pos(), QPoint(0, 0));
    EXPECT_TRUE(area->viewport()->rect().contains(frame()->geometry()));
    // The frame's bottom-right corner taken by the mouse to 60 x 60 px.
    const auto dragCornerIn = [this] {
        QMdiSubWindow& f = *frame();
        // Two pixels inside the frame's corner, so the press lands on the frame's edge, not on its
        // contents.
        const QPoint corner(f.width() - 2, f.height() - 2);
        const QPoint to(60, 60);
        const auto send = [&f](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            const Qt::MouseButton button =
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), QPointF(f.mapToGlobal(at)), button, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &event);
        };
        const QSize before = f.size();
        send(QEvent::MouseMove, corner, Qt::NoButton);
        send(QEvent::MouseButtonPress, corner, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCoreApplication::processEvents();
        // Without a size change, the containment checks below would only repeat the restored case.
        ASSERT_NE(f.size(), before) << "the corner was not taken";
    };
    const struct {
        const char* frame;
        std::function<void()> act;
    } frames[] = {{"restored", [] {}}, {"dragged smaller", dragCornerIn}};
    for (const auto& c : frames) {
        SCOPED_TRACE(c.frame);
        c.act();
        mca01& w = window();
        const QWidget* const controls[] = {w.Command3, w.Command1, w.Command2, w.Text3, w.Text4};
        for (const QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(control->isVisible());
            // The control's rectangle, mapped into the window's coordinates.
            const QRect at(control->mapTo(&w, QPoint(0, 0)), control->size());
            EXPECT_TRUE(w.rect().contains(at)) << "window " << w.width() << "x" << w.height()
                                               << ", control at " << at.x() << "," << at.y();
        }
    }
}

TEST_F(Mca01Test, LinLogAndTheCurveBoxesDrawAgain) {
    mca01& w = window();
    w.Option1[1]->click();
    EXPECT_EQ(t->spectrum.LogScale, 1);
    // ln 1200 = 7.09, so the LOG label shows 7.
    EXPECT_EQ(w.graf_sp->log_LIN->text(), QStringLiteral("LOG  7"));
    // ln 40 / ln 1200 = 0.52 of the height.
    EXPECT_TRUE(shows(10, 0.3, kGreen));
    w.Option1[0]->click();
    EXPECT_EQ(t->spectrum.LogScale, 0);
    EXPECT_TRUE(blank(10, 0.3));

    // With curve 1 hidden, the maximum falls to curve 2's 40, so channel 100 is blank at half the
    // height.
    w.Check1[0]->click();
    EXPECT_EQ(t->spectrum.SpectrumVisible[0], 0);
    EXPECT_EQ(w.graf_sp->log_LIN->text(), QStringLiteral("LIN  40"));
    EXPECT_TRUE(blank(100, 0.5));

    // The boxes show what a caller set.
    t->spectrum.SpectrumVisible = {1, 0, 0, 0, 0};
    Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t), WindowRequests::SpectrumLabels{});
    EXPECT_TRUE(w.Check1[0]->isChecked());
    EXPECT_FALSE(w.Check1[1]->isChecked());
}

TEST_F(Mca01Test, CursorByKeysScrollBarAndMouse) {
    mca01& w = window();
    // The cursor starts at channel 1 and Right moves it to 2.
    key(w.Text3, Qt::Key_Right);
    EXPECT_EQ(t->spectrum.CursorChannel, 2);
    EXPECT_EQ(w.HScroll1->value(), 2);
    // On the scroll bar one key moves the cursor once.
    key(w.HScroll1, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(t->spectrum.CursorChannel, 102);
    EXPECT_EQ(w.HScroll1->value(), 102);
    key(w.HScroll1, Qt::Key_Left);
    EXPECT_EQ(t->spectrum.CursorChannel, 101);
    // Setting the bar moves the cursor, and the caption shows each curve's count there: 1200 in
    // curve 1 at channel 100.
    w.HScroll1->setValue(100);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Spektrum    100 / 1: 1200 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));

    w.HScroll1->setValue(256);
    key(w.Command2, Qt::Key_Right);
    EXPECT_EQ(t->spectrum.CursorChannel, 1) << "past the last channel, round to the first";
    // Ctrl+Left from channel 1 gives 0 and does not wrap round.
    key(w.Command2, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(t->spectrum.CursorChannel, 0);

    // The mouse at the right edge: channels + 1, the caption stays.
    const QString caption = w.windowTitle();
    mouseTo(w.graf_sp->width() - 1);
    EXPECT_EQ(t->spectrum.CursorChannel, 257);
    EXPECT_EQ(w.HScroll1->value(), 257);
    EXPECT_EQ(w.windowTitle(), caption);
    // 0.2 px right of channel 10's x still selects channel 10.
    mouseTo(w.graf_sp->plotGeometry().xOf(10) + 0.2);
    EXPECT_EQ(t->spectrum.CursorChannel, 10);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Spektrum    10 / 1: 0 / 2: 40 / 3: 0 / 4: 0 / 5: 0"));
}

TEST_F(Mca01Test, IntegralOverTheTypedRange) {
    mca01& w = window();
    // -3 to 5000 covers all 256 channels, so each sum is the curve's single count.
    w.Text3->setText(QStringLiteral("-3"));
    w.Text4->setText(QStringLiteral("5000"));
    w.Command2->click();
    EXPECT_EQ(w.Label6[0]->text(), QStringLiteral("1200"));
    EXPECT_EQ(w.Label6[1]->text(), QStringLiteral("40"));
    w.Text3->setText(QStringLiteral("50"));
    // A lower level above the upper one sums to 0.
    w.Text4->setText(QStringLiteral("20"));
    // Return in the upper box sums just as Command2 does.
    key(w.Text4, Qt::Key_Return);
    EXPECT_EQ(w.Label6[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Label6[1]->text(), QStringLiteral("0"));
}

TEST_F(Mca01Test, PrintGoesThroughThePrintRequestAndSaysWhenItFails) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("spektrum.pdf"));
    QString document;
    // The print request draws into a PDF; a file above 1000 bytes shows the pages were drawn.
    t->requests.PrintPages = [&](const PrintJob& job, const WindowRequests::PageDrawer& draw) {
        document = job.document;
        QPdfWriter writer(pdf);
        return draw(writer) ? PrintOutcome::Printed : PrintOutcome::Failed;
    };
    window().Command1->click();
    EXPECT_EQ(document, QStringLiteral("Spektrum"));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(t.dialogs.messages().empty());

    t->requests.PrintPages = [](const PrintJob&, const WindowRequests::PageDrawer&) {
        return PrintOutcome::Failed;
    };
    window().Command1->click();
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].text,
              QStringLiteral("Spektrum nie je možné vytlačiť, tlačiareň nie je pripravená."));
}

TEST_F(Mca01Test, CloseUnloadsAndTheNextRequestLoadsItAgain) {
    window().Command4->click();
    // Processes the deferred deletions so the closed frame actually leaves the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // Set while the window is closed; the new window must take the scale from the program.
    t->spectrum.LogScale = 1;
    Ask(t->requests.ShowSpectrumWindow);
    Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t), WindowRequests::SpectrumLabels{});
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(window().Option1[1]->isChecked()) << "the scale the program keeps";
    EXPECT_EQ(window().graf_sp->log_LIN->text(), QStringLiteral("LOG  7"));
}

// A transfer shows the window, then the method windows make room; the area restores the
// spectrum when another window becomes active meanwhile, and the drawing maximises it again.
// A review closed meanwhile takes the window away: the drawing shows the one it makes afresh.
TEST_F(Mca01Test, TheLoadersDrawingShowsTheWindowMaximisedAgain) {
    // A second sub-window that can take activation away from the spectrum.
    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    other->show();
    // Searched afresh each time, since closing the review replaces the spectrum's frame.
    const auto spectrumFrame = [this]() -> QMdiSubWindow* {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (qobject_cast<mca01*>(sub->widget()) != nullptr) {
                return sub;
            }
        }
        return nullptr;
    };
    const struct {
        const char* meanwhile;
        std::function<void()> act;
    } cases[] = {
        {"another window active",
         [&] {
             area->setActiveSubWindow(other);
             spectrumFrame()->showNormal();
             ASSERT_FALSE(spectrumFrame()->isMaximized());
         }},
        {"the review closed", [this] { Ask(t->requests.CloseSpectrumWindow); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // The other window is active before each case acts.
        area->setActiveSubWindow(other);
        c.act();
        Ask(t->requests.DrawSpectrum, SpectrumCopyOf(*t), WindowRequests::SpectrumLabels{});
        QMdiSubWindow* drawn = spectrumFrame();
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(drawn->isVisible());
        EXPECT_TRUE(drawn->isMaximized());
        EXPECT_EQ(area->activeSubWindow(), drawn);
    }
}

// Drawn from a dish's 5-s spectra while a series runs, the window keeps them: the running dish's
// next record (600 counts in channel 2 of curve 1 and 77 in its last, 20 s, 1024 channels)
// overwrites the program's counts, and every look, redraw, sum and export of the window still
// shows what it drew.
TEST_F(Mca01Test, WhatItDrewStaysWhenTheNextRecordComes) {
    mca01& w = window();
    for (auto& curve : t->counts.CountsMatrix) {
        curve.fill(0);
    }
    t->counts.CountsMatrix[0][1] = 600;
    t->counts.CountsMatrix[0][255] = 77;
    // Index 1023 is the record's channel 1024; index 255 falls inside the 256 channels drawn.
    t->counts.CountsMatrix[0][1023] = 77;
    t->counts.MeasuringTime = 20;
    t->config.ChannelCount = 1024;

    w.Text3->setText(QStringLiteral("1"));
    w.Text4->setText(QStringLiteral("5000"));
    // The sums, 1200 and 40, still come from the drawn copy, not from the new record.
    w.Command2->click();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(w.Label6[k]->text(), QString::fromLatin1(k == 0   ? "1200"
                                                           : k == 1 ? "40"
                                                                    : "0"))
            << "Integrál of sp " << k + 1;
    }
    // Clicking the box twice leaves the curve shown but forces a redraw from the kept copy.
    w.Check1[1]->click();
    w.Check1[1]->click();
    EXPECT_EQ(w.graf_sp->log_LIN->text(), QStringLiteral("LIN  1200"));
    EXPECT_TRUE(shows(100, 0.9, kNavy));
    EXPECT_TRUE(shows(10, 0.01, kGreen));
    EXPECT_TRUE(blank(2, 0.3)) << "not the record's channel 2";
    w.HScroll1->setValue(100);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Spektrum    100 / 1: 1200 / 2: 0 / 3: 0 / 4: 0 / 5: 0"));
    EXPECT_EQ(w.HScroll1->maximum(), 257);
    w.HScroll1->setValue(256);
    key(w.Command2, Qt::Key_Right);
    EXPECT_EQ(t->spectrum.CursorChannel, 1) << "past the last of the 256 channels it drew";
    frame()->showNormal();
    frame()->resize(800, 500);
    // The drawn copy held nothing at channel 256; the record's 77 must not show.
    EXPECT_EQ(w.Label7->text(), QStringLiteral("0")) << "channel 256 of what it drew";
    EXPECT_EQ(w.Label_x[5]->text(), QStringLiteral("255"));

    // The next input dialog answers "look", the file name asked for by the export key.
    t.dialogs.answerInput(QStringLiteral("look"));
    w.Command3->click();
    QFile file(QDir(t.dataFolder()).filePath(QStringLiteral("look.DAT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Seven header lines, one line per drawn channel, and an empty piece after the last newline.
    ASSERT_EQ(lines.size(), 7 + 256 + 1);
    // The drawn 5 s, not the record's 20 s; each line keeps its carriage return because the split
    // is on newline alone.
    EXPECT_EQ(lines[1], QByteArray("Cas mereni: 5 \r"));
    EXPECT_EQ(lines[7 + 99], QByteArray(" 100 \t 1200 \t 0 \t 0 \t 0 \t 0 \r"));
    EXPECT_EQ(lines[7 + 1], QByteArray(" 2 \t 0 \t 0 \t 0 \t 0 \t 0 \r"));
}

TEST_F(Mca01Test, ExportKeyWritesTheFile) {
    t.dialogs.answerInput(QStringLiteral("spektrum.1"));
    window().Command3->click();
    // The typed name's dot becomes an underscore and .DAT is added.
    EXPECT_TRUE(QFileInfo::exists(QDir(t.dataFolder()).filePath(QStringLiteral("spektrum_1.DAT"))));
}
