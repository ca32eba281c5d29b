/*
 * Drives the plateau window napeti through a TestProgram whose shared state (config, plateau,
 * view, status bar, requests) the window reads and writes. Most tests change t->plateau.view and
 * call notify() to push it into the window's grid, chart and footnote, then check the widgets.
 * Others drive the scroll bar, keys, close, poll timer, mouse and context menu and check the
 * program state these change. SetUp runs before each body constructs its napeti, so the window
 * always starts from detector 1, method 1 and a 500 to 4500 V range. The last tests check
 * SelectDetectorOption alone and the window's status line and popup request.
 */
#include "detector/windows/napeti.h"

#include "core/program.h"
#include "detector/evaluate_plateau.h"
#include "detector/plateau_view_ops.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLogValueAxis>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QXYSeries>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh program; because the window is built inside the test body, its
// constructor sees the limits set here.
class NapetiTest : public ::testing::Test {
protected:
    TestProgram t;
    void SetUp() override {
        t->config.DetectorType = 1;
        t->config.MethodId = 1;
        t->config.HvLimits.scintAlfa4 = {500, 4500};
    }
    // The vertical axis the series hang on.
    QAbstractAxis* yAxis(napeti& w) {
        // Takes series 0's attached axes and returns the first vertical one, or nullptr when
        // series 0 has none; callers that dereference it rely on the chart having attached one.
        for (QAbstractAxis* axis : series(w, 0)->attachedAxes()) {
            if (axis->orientation() == Qt::Vertical) {
                return axis;
            }
        }
        return nullptr;
    }
    QXYSeries* series(napeti& w, int index) {
        // The unchecked cast assumes the chart holds only XY series, and index must be within the
        // chart's series count.
        return static_cast<QXYSeries*>(w.MSChart1->chart()->series().at(index));
    }
};

}  // namespace

TEST_F(NapetiTest, LoadTakesTheRangeAndShowsAResetPlateau) {
    napeti w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nastavenie pracovného bodu"));
    EXPECT_TRUE(t->napeti.loaded);
    // Start and step come from the SetUp limits: 500, and (4500 - 500) / 100 rows = 40.
    EXPECT_EQ(t->plateau.HvStart, 500);
    EXPECT_EQ(t->plateau.HvStep, 40);
    EXPECT_EQ(w.Grid1->rowCount(), 100);
    EXPECT_EQ(w.Grid1->columnCount(), 6);
    EXPECT_EQ(w.Grid1->horizontalHeaderItem(1)->text(), QStringLiteral("U[V]-Hl"));
    EXPECT_EQ(w.Grid1->columnWidth(5), 1000 / 15);
    // Column 0 numbers the points from 1, so grid row 99 shows point 100.
    EXPECT_EQ(w.Grid1->item(99, 0)->text(), QStringLiteral("100"));
    EXPECT_EQ(w.MSChart1->chart()->series().size(), 3);
    EXPECT_EQ(w.MSChart1->chart()->title(), QStringLiteral("Vedlejší kanál : 0 [V]"));
    // The scroll bar stays disabled until a point is selected, as ScrollBarSelectsThePoint shows.
    EXPECT_FALSE(w.HScroll1->isEnabled());
}

TEST_F(NapetiTest, ShowsTheViewAndLogAxis) {
    napeti w;
    auto& v = t->plateau.view;
    // Points 1 to 3 get 10, 20, 30 in series 0 and in view column 2; view rows count from 1, so
    // point 3 is grid row 2.
    for (int i = 1; i <= 3; ++i) {
        v.point(i).series[0] = static_cast<float>(10 * i);
        v.setCell(i, 2, QString::number(10 * i));
    }
    v.point(2).series[1] = 25.0F;
    v.point(3).series[2] = 30.0F;
    v.footnote = QStringLiteral("U = 580 V    ");
    v.axisTitle = QStringLiteral("N[imp] za t=10 s");
    // Each change to the view is followed by notify() before any widget is checked.
    v.notify();
    EXPECT_EQ(w.Grid1->item(2, 2)->text(), QStringLiteral("30"));
    EXPECT_EQ(w.Footnote->text(), QStringLiteral("U = 580 V    "));
    // Points 4-100 were never measured: not drawn, neither as 0 nor anywhere else.
    EXPECT_EQ(series(w, 0)->count(), 3);
    // Series 1 and 2 each got one point (point 2 and point 3), so each draws one; series 2's sits
    // at x = 3, y = 30.
    EXPECT_EQ(series(w, 1)->count(), 1);
    EXPECT_EQ(series(w, 2)->count(), 1);
    EXPECT_EQ(series(w, 2)->at(0), QPointF(3, 30));
    auto* y = yAxis(w);
    EXPECT_NE(qobject_cast<QValueAxis*>(y), nullptr);
    EXPECT_EQ(y->titleText(), QStringLiteral("N[imp] za t=10 s"));

    // Turning logarithmic on swaps in a QLogValueAxis that keeps the title and all three points.
    v.logarithmic = true;  // "LOG Y-ová osa" of the main window's "Graf"
    v.notify();
    EXPECT_NE(qobject_cast<QLogValueAxis*>(yAxis(w)), nullptr);
    EXPECT_TRUE(yAxis(w)->isVisible());
    EXPECT_EQ(yAxis(w)->titleText(), QStringLiteral("N[imp] za t=10 s"));
    EXPECT_EQ(series(w, 0)->count(), 3) << "0 has no place on a log axis";
    v.logarithmic = false;
    v.notify();
    EXPECT_NE(qobject_cast<QValueAxis*>(yAxis(w)), nullptr);
    // Two axes after switching back means the log axis was detached, not left beside the new
    // linear one.
    EXPECT_EQ(series(w, 0)->attachedAxes().size(), 2);
}

// The numbers of both vertical axes in the workstation's form, as every number the operator
// sees: its decimal mark and no digit grouping. Counts of 0.5 to 1.5 on the linear axis (0 to 2
// by 0.5), of 10 to 20000 (0 to 30000 by 10000), and of 10 to 5000 on the logarithmic one.
TEST_F(NapetiTest, TheAxesShowTheWorkstationsNumbers) {
    const struct {
        bool logarithmic;
        std::array<float, 3> counts;
        // Labels use '.' for the decimal mark; the loop below replaces it with each locale's own
        // mark.
        std::vector<const char*> labels;  // with a point for the decimal mark
    } cases[] = {
        {false, {0.5F, 1.0F, 1.5F}, {"0.00", "0.50", "1.00", "1.50", "2.00"}},
        {false, {10, 100, 20000}, {"0.0", "10000.0", "20000.0", "30000.0"}},
        {true, {10, 100, 5000}, {"10", "100", "1000"}},
    };
    for (const LaboratoryLocale& locale : kLaboratoryLocales) {
        // The locale is in force before the window is made, so the window is built under it.
        const LocaleScope scope(QLocale(locale.language, locale.territory));
        napeti w;
        w.resize(800, 600);
        w.show();
        auto& v = t->plateau.view;
        v.setPointCount(3);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale.name) + (c.logarithmic ? ", log" : ", linear"));
            for (int i = 1; i <= 3; ++i) {
                v.point(i).series[0] = c.counts[static_cast<std::size_t>(i - 1)];
            }
            v.logarithmic = c.logarithmic;
            v.notify();
            QChart* chart = w.MSChart1->chart();
            // Activating the layout and grabbing the window paints the chart once, so axis labels
            // exist as scene text items before they are collected.
            chart->layout()->activate();
            w.grab();
            QStringList shown;
            // Collects every visible text in the chart's scene; only presence of each expected
            // label is checked, so titles and other texts do no harm.
            for (QGraphicsItem* item : chart->scene()->items()) {
                if (const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text != nullptr && text->isVisible()) {
                    shown << text->toPlainText();
                }
            }
            for (const char* label : c.labels) {
                // With a comma mark, "0.50" becomes "0,50".
                const QString expected = QString::fromLatin1(label).replace(u'.', locale.mark);
                EXPECT_TRUE(shown.contains(expected))
                    << expected.toStdString() << " in " << shown.join(u'|').toStdString();
            }
        }
    }
}

// Made while a plateau is held (a run read its file before anyone looked at the window), the
// window shows that plateau: neither its points nor its range go.
TEST_F(NapetiTest, ANewWindowKeepsThePlateauHeld) {
    auto& plateau = t->plateau;
    // The plateau and its view are filled before the window exists, as a run that read its file
    // would leave them.
    plateau.HvStart = 1000;
    plateau.HvEnd = 1300;
    plateau.HvStep = 3;
    for (int i = 1; i <= 2; ++i) {
        // Point i's voltage is 1000 + 3 (i - 1), so 1000 and 1003, with counts 401 and 402.
        plateau.PlateauData.at(i, 1) = static_cast<float>(1000 + 3 * (i - 1));
        plateau.PlateauData.at(i, 2) = static_cast<float>(400 + i);
        plateau.view.setCell(i, 1, QString::number(1000 + 3 * (i - 1)));
        plateau.view.point(i).series[0] = static_cast<float>(400 + i);
    }
    napeti w;
    // Had the constructor reset the range from the SetUp limits, start would be 500 and step 40.
    EXPECT_EQ(plateau.PlateauData.at(2, 1), 1003.0F);
    EXPECT_EQ(plateau.PlateauData.at(2, 2), 402.0F);
    EXPECT_EQ(plateau.HvStart, 1000);
    EXPECT_EQ(plateau.HvStep, 3);
    ASSERT_NE(w.Grid1->item(1, 1), nullptr);
    EXPECT_EQ(w.Grid1->item(1, 1)->text(), QStringLiteral("1003"));
    EXPECT_EQ(series(w, 0)->count(), 2);
}

TEST_F(NapetiTest, ScrollBarSelectsThePoint) {
    napeti w;
    auto& v = t->plateau.view;
    v.setCell(30, 1, QStringLiteral("1660"));
    v.setCell(30, 2, QStringLiteral("800"));
    v.setCell(31, 1, QStringLiteral("1700"));
    v.setCell(31, 2, QStringLiteral("812"));
    v.selector = {20, 40, 30, true};
    v.strip = {true, QStringLiteral(" 1260 V"), QStringLiteral("Změna pracovního napětí"),
               QStringLiteral("2060 V  ")};
    // A selector and a visible strip are set first, then the point is selected through the
    // program, which is what enables the scroll bar.
    SelectPlateauPoint(30);
    EXPECT_TRUE(w.HScroll1->isEnabled());
    EXPECT_EQ(w.HScroll1->value(), 30);
    EXPECT_FALSE(w.Picture2->isHidden());
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Změna pracovního napětí"));

    // Moving the scroll bar to 31 selects row 31: the proposed HV comes from cell (31, 1) = 1700,
    // the footnote is rebuilt from it, and series 2 marks only point 31 with its count 812 while
    // point 30's mark goes back to 0.
    w.HScroll1->setValue(31);
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 31);
    EXPECT_EQ(t->config.ProposedHv, 1700);
    EXPECT_EQ(w.Footnote->text(), QStringLiteral("U = 1700 V    "));
    EXPECT_FALSE(v.point(30).series[2]);
    EXPECT_EQ(v.point(31).series[2], 812.0F);
}

TEST_F(NapetiTest, CtrlCCopiesTheSelection) {
    napeti w;
    auto& v = t->plateau.view;
    // Rows 3 to 5 hold 503..505 in column 1 and 30, 40, 50 in column 2.
    for (int r = 3; r <= 5; ++r) {
        v.setCell(r, 1, QString::number(500 + r));
        v.setCell(r, 2, QString::number(10 * r));
    }
    v.notify();
    // Bounds are view rows from 1, hence top - 1 and bottom - 1 for grid rows; the expected text
    // has a tab after every cell and CRLF after every row.
    const struct {
        int top, left, bottom, right;
        const char* text;
    } cases[] = {
        {3, 1, 5, 2, "503\t30\t\r\n504\t40\t\r\n505\t50\t\r\n"},
        {3, 2, 4, 2, "3\t503\t30\t\r\n4\t504\t40\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        w.Grid1->clearSelection();
        w.Grid1->setCurrentCell(c.top - 1, c.left);
        w.Grid1->setRangeSelected(
            QTableWidgetSelectionRange(c.top - 1, c.left, c.bottom - 1, c.right), true);
        // The clipboard is emptied so a text left from an earlier case cannot pass.
        QApplication::clipboard()->clear();
        QTest::keyClick(w.Grid1, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.text));
    }
    // Ctrl with Shift must not copy: the clipboard keeps its text.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(w.Grid1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept")) << "Ctrl+Shift+C";
}

TEST_F(NapetiTest, CloseMinimisesAndActivationKeepsThePlateau) {
    napeti w;
    w.show();
    t->plateau.view.setCell(5, 2, QStringLiteral("1234"));
    t->plateau.view.notify();
    // close() is refused and the window minimises; after restoring and activating, the grid still
    // shows the cell set before, so activation does not reload the plateau.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isMinimized());
    w.showNormal();
    w.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(w.Grid1->item(4, 2)->text(), QStringLiteral("1234"));
}

// The key states are polled only while the keys are on the screen: a minimised window does not
// wake a count ten times a second.
TEST_F(NapetiTest, TheKeysArePolledOnlyWhileTheWindowIsShown) {
    // The window lives in an MDI area so minimising and hiding go through QMdiSubWindow; the poll
    // timer, found by its object name, must run only while the subwindow is shown normally.
    QMdiArea area;
    area.show();
    QMdiSubWindow* sub = area.addSubWindow(new napeti);
    sub->show();
    const auto* poll = sub->widget()->findChild<QTimer*>(QStringLiteral("keyPoll"));
    ASSERT_NE(poll, nullptr);
    EXPECT_TRUE(poll->isActive());
    sub->showMinimized();
    EXPECT_FALSE(poll->isActive());
    sub->showNormal();
    EXPECT_TRUE(poll->isActive());
    sub->hide();
    EXPECT_FALSE(poll->isActive());
}

TEST(PlateauViewOps, DetectorOptionChoosesItsRange) {
    // Each case gives the option and method, then the expected start, end, step and detector type.
    struct Case {
        int option;
        qint16 method;
        qint16 start, end, step, detector;
    };
    // Every case starts from detector 2 and a plateau of 7..9 with step 99, so 7 and 9 mean the
    // range was left. Where a range comes from the limits, the step is (end - start) / 100 in
    // integers: 1000 / 100 = 10, 49 / 100 = 0 for 500..549. Option 0 gives 1..1024 with step 1 and
    // detector 0.
    const Case cases[] = {
        {1, 9, 100, 1100, 10, 1},  {1, 16, -50, 50, 1, 1},  {1, 5, 7, 9, 99, 2},
        {2, 10, 500, 4500, 40, 2}, {2, 15, 500, 549, 0, 2}, {2, 7, 7, 9, 0, 2},
        {2, 20, 7, 9, 0, 2},       {0, 5, 1, 1024, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << "/" << c.method);
        // A fresh program per case keeps one case's changes out of the next.
        TestProgram t;
        t->config.DetectorType = 2;
        t->config.MethodId = c.method;
        t->config.HvLimits.scintAlfa4 = {100, 1100};
        t->config.HvLimits.scintGean = {-50, 50};
        t->config.HvLimits.propAlfa5 = {500, 4500};
        t->config.HvLimits.propBeta = {500, 549};
        t->plateau.HvStart = 7;
        t->plateau.HvEnd = 9;
        t->plateau.HvStep = 99;
        SelectDetectorOption(c.option);
        EXPECT_EQ(t->plateau.HvStart, c.start);
        EXPECT_EQ(t->plateau.HvEnd, c.end);
        EXPECT_EQ(t->plateau.HvStep, c.step);
        EXPECT_EQ(t->config.DetectorType, c.detector);
    }
}

TEST_F(NapetiTest, MouseOverTheWindowEmptiesTheStatusLine) {
    napeti w;
    w.show();
    t->statusBar.setText(1, QStringLiteral("something"));
    // Both a simulated move and a directly sent move event reach the window; afterwards panel 1
    // must be empty.
    QTest::mouseMove(&w, QPoint(2, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    EXPECT_EQ(t->statusBar.text(1), QString());
}

TEST_F(NapetiTest, RightClickOnTheChartAsksForTheGraphMenu) {
    napeti w;
    w.show();
    QString asked;
    QPoint at;
    t->requests.PopupMenu = [&](const QString& menu, QPoint where) {
        asked = menu;
        at = where;
    };
    // The signal is emitted directly; the window must ask the program, through requests.PopupMenu,
    // for menu "g" at the point mapped to global coordinates.
    Q_EMIT w.MSChart1->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(asked, QStringLiteral("g"));
    EXPECT_EQ(at, w.MSChart1->mapToGlobal(QPoint(10, 10)));
}
