/*
 * Tests the plateau evaluation and the plateau view helpers against the program state that
 * TestProgram builds. Each evaluation case makes a fresh TestProgram and lays a known counting
 * curve into PlateauData and the view grid. It then calls EvaluatePlateau with four output
 * arguments and an ask flag. The checks cover the outputs, the single message the fake dialogs
 * record, the stored config tables, whether AUTOMAT.CFG was written, and the view's grid,
 * selector, strip and series. The later tests call ResetPlateauView, SelectPlateauPoint and
 * ApplyDetectorRange directly and check what each leaves in the shared state.
 */
#include "detector/evaluate_plateau.h"
#include "detector/plateau_view_ops.h"

#include "core/program.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The clear plateau of the evaluation's curve tests: 30 V steps from 100 V, rows 1-3 empty,
// row 4 100 counts, +100 a row to row 10, +30 to row 20, +120 to row 30. Working point row 13:
// 460 V, 790 counts; plateau rows 10-21, 330 V long, slope 1/790 = 0.127 %.
// No fixture: a case needs a fresh Program, and only one may live at a time.
void LayClearPlateau(TestProgram& t) {
    // A detector type, an alpha method, a nonzero standard activity and a readable reference date
    // let the evaluation reach the point search instead of one of the failure messages tested
    // below.
    auto& c = t->config;
    c.DetectorType = 1;
    c.MethodId = 11;
    c.StandardActivity[0] = 10;
    c.StandardRefDate[0] = QStringLiteral("12.12.2026");
    // A measuring time of 100 s is what the axis title "N[imp] za t=100 s" shows in the first
    // test.
    t->counts.MeasuringTime = 100;
    t->plateau.HvStep = 30;
    t->plateau.CalibrationSlot = 1;
    // Worked curve: counts stays 100 through row 4, then reaches 700 at row 10 (+100 a row), 790
    // at row 13, 1000 at row 20 (+30 a row) and 2200 at row 30 (+120 a row).
    float counts = 100;
    for (int i = 1; i <= 30; ++i) {
        t->plateau.PlateauData.at(i, 1) = static_cast<float>(100 + 30 * (i - 1));
        // Increments start at row 5, so row 4 keeps the starting 100; rows 1-3 are written as 0
        // below.
        if (i >= 5) {
            counts += i <= 10 ? 100 : i <= 20 ? 30 : 120;
        }
        t->plateau.PlateauData.at(i, 2) = i >= 4 ? counts : 0;
        // The grid shows the points as a run or a file load leaves them.
        t->plateau.view.setCell(i, 1, QString::number(100 + 30 * (i - 1)));
        // The count cell is the same float formatted by QString::number, so row 13 reads "790".
        t->plateau.view.setCell(i, 2, QString::number(t->plateau.PlateauData.at(i, 2)));
    }
}

}  // namespace

// The fixture's plateau, with the question answered Yes, must fill the output arguments, store the
// point in the first calibration slot and redraw the view around it.
TEST(EvaluatePlateauTest, FoundPointGoesToArgumentsViewAndOnYesToTheSlot) {
    TestProgram t;
    LayClearPlateau(t);
    float counts = 0, slope = 0, intercept = 0;
    qint16 hv = 0;
    // A Yes to the YesNo question is what stores the point and writes the file.
    t.dialogs.answer(MsgAnswer::Yes);
    // The last argument 1 makes the evaluation ask before storing.
    EvaluatePlateau(counts, hv, slope, intercept, 1);

    EXPECT_EQ(hv, 460);
    EXPECT_EQ(counts, 790);
    EXPECT_NEAR(slope, 7.9e-4, 1e-9) << "argument 3 ends as the efficiency";
    // The intercept argument carries the plateau length: rows 10 and 21 lie at 370 V and 700 V,
    // 330 V apart.
    EXPECT_NEAR(intercept, 330, 0.5);
    EXPECT_NEAR(t->plateau.WorkingPointFitCounts, 790, 0.5);

    const auto messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Parametry plata:")));
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[0].defaultButton, 2);
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);

    const auto& c = t->config;
    EXPECT_NEAR(c.EfficiencyTable[0], 7.9e-4, 1e-9);
    EXPECT_EQ(c.PlateauLengthTable[0], 330);
    // 100 / 790 ≈ 0.127, the fixture's slope in percent.
    EXPECT_NEAR(c.PlateauSlopeTable[0], 100.0 / 790, 1e-4);
    EXPECT_EQ(c.MainHvTable[0], 460);
    EXPECT_EQ(c.SecondaryHvTable[0], 0) << "an alpha method stores 0";
    EXPECT_EQ(c.StandardRefDate[0], QStringLiteral("12.12.2026")) << "the date is not rewritten";
    // Only the Yes answer writes the configuration into the data folder; the No test expects no
    // file.
    EXPECT_TRUE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));

    const auto& v = t->plateau.view;
    EXPECT_EQ(v.cell(0, 2), QStringLiteral("N[Imp]"));
    EXPECT_EQ(v.cell(15, 5), QStringLiteral("1.000000"));
    EXPECT_EQ(v.footnote, QStringLiteral("U = 460 V    "));
    EXPECT_EQ(v.axisTitle, QStringLiteral("N[imp] za t=100 s"));
    // The selector spans the plateau rows 10-21 and starts on the working point row 13.
    EXPECT_EQ(v.selector.minimum, 10);
    EXPECT_EQ(v.selector.maximum, 21);
    EXPECT_EQ(v.selector.value, 13);
    EXPECT_TRUE(v.selector.enabled);
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 13);
    EXPECT_TRUE(v.strip.visible);
    // The strip ends show the HVs of the plateau's first and last rows, 370 V and 700 V.
    EXPECT_EQ(v.strip.start, QStringLiteral(" 370 V"));
    EXPECT_EQ(v.strip.end, QStringLiteral("700 V  "));
    EXPECT_EQ(v.strip.middle, QStringLiteral("Změna pracovního napětí"));
    // Series 2 holds the working point marker only on its row.
    EXPECT_EQ(v.point(13).series[2], 790.0F) << "marker on the working point";
    EXPECT_FALSE(v.point(12).series[2]);
    // Series 1 is the plateau line; at row 10 it equals that row's 700 counts.
    EXPECT_NEAR(*v.point(10).series[1], 700, 0.5) << "line over the plateau";
    EXPECT_EQ(v.point(9).series[1], 0.0F) << "0 outside it";
    EXPECT_EQ(v.point(1).series[0], 0.0F) << "a point measured at 0 counts is drawn";
    EXPECT_FALSE(v.point(31).series[0]) << "never measured (0 V, 0 counts): not drawn";
    EXPECT_FALSE(v.point(31).series[1]);
}

// A No answer still returns the working point but stores nothing, and an ask flag of 0 skips the
// question altogether.
TEST(EvaluatePlateauTest, NoStoresNothingAndAskZeroNeverAsks) {
    TestProgram t;
    LayClearPlateau(t);
    float counts = 0, slope = 0, intercept = 0;
    qint16 hv = 0;
    t.dialogs.answer(MsgAnswer::No);
    EvaluatePlateau(counts, hv, slope, intercept, 1);
    EXPECT_EQ(hv, 460);
    EXPECT_EQ(t->config.MainHvTable[0], 0);
    EXPECT_FALSE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));

    // Clearing the recorded calls lets the second run be checked for having shown no message at
    // all.
    t.dialogs.calls.clear();
    hv = 0;
    EvaluatePlateau(counts, hv, slope, intercept, 0);
    EXPECT_EQ(hv, 460);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Each case breaks one precondition after the fixture; the outputs must stay 0 and exactly one
// message must name the failure.
TEST(EvaluatePlateauTest, FailuresLeaveTheWorkingPointUnset) {
    struct Case {
        const char* name;
        std::function<void(Program&)> setUp;
        QString text, title;
        MsgIcon icon;
    };
    const Case cases[] = {
        {"no counts", [](Program& p) { p.plateau.PlateauData.clear(); },
         QStringLiteral("Pracovní bod nebyl stanoven !"), QStringLiteral("QRV3-SK"),
         MsgIcon::Critical},
        {"no activity", [](Program& p) { p.config.StandardActivity[0] = 0; },
         QStringLiteral("Aktivita etalonu neni zadána !"), QStringLiteral("Nuklid : 1"),
         MsgIcon::Critical},
        {"unreadable date", [](Program& p) { p.config.StandardRefDate[0] = QStringLiteral("x"); },
         QStringLiteral("Datum etalonu nelze přečíst : \"x\" (zadejte ho jako dd.mm.rrrr) !"),
         QStringLiteral("Nuklid : 1"), MsgIcon::Critical},
        {"BETA-ALFA", [](Program& p) { p.config.MethodId = 8; },
         QStringLiteral("POZOR, v tejto metóde nnie je možné analyzovať platá, VN sa stanovuje u "
                        "metód BETA a ALFA samostatne."),
         QStringLiteral("QRV3-SK"), MsgIcon::Exclamation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        LayClearPlateau(t);
        // Every case starts from a zero measuring time; the last check expects it raised to 1 in
        // each case but BETA-ALFA, whose refusal comes before that step.
        t->counts.MeasuringTime = 0;
        // setUp runs after the fixture, so it overrides only the field its case is about.
        c.setUp(*t);
        float counts = 0, slope = 0, intercept = 0;
        qint16 hv = 0;
        EvaluatePlateau(counts, hv, slope, intercept, 1);
        EXPECT_EQ(hv, 0);
        EXPECT_EQ(counts, 0);
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(messages[0].icon, c.icon);
        EXPECT_EQ(t->counts.MeasuringTime, std::string(c.name) == "BETA-ALFA" ? 0 : 1);
    }
}

// Plateaus a damaged or foreign file can hold: no working point, no question, nothing stored.
TEST(EvaluatePlateauTest, ADamagedPlateauGivesNoWorkingPointAndStoresNothing) {
    // Each case overwrites the fixture's table with a plateau the evaluation must refuse without
    // asking or storing.
    struct Case {
        const char* name;
        int methodId;
        std::function<void(PlateauTable&)> fill;
    };
    const Case cases[] = {
        // Every window centre above the alpha bound of 2700 V; the last row lies on the line the
        // selection starts from (1,000,000 counts per volt).
        {"alpha above 2700 V", 11,
         [](PlateauTable& d) {
             // Rows 1-100 run from 2800 V upward, so no row lies at or below the alpha bound.
             for (int i = 1; i <= 100; ++i) {
                 d.at(i, 1) = static_cast<float>(2800 + 30 * (i - 1));
                 d.at(i, 2) = static_cast<float>(100 + 10 * i);
             }
             // Row 100 counts 1,000,000 times its HV.
             d.at(100, 2) = 1.0e6F * d.at(100, 1);
         }},
        // The fixture's curve 39900 V higher: the working point at 40360 V.
        {"HV beyond 16 bits", 15,
         [](PlateauTable& d) {
             for (int i = 1; i <= 30; ++i) {
                 // Every HV goes up by 39900 V, putting the working point at 460 + 39900 = 40360
                 // V, beyond the qint16 maximum 32767.
                 d.at(i, 1) += 39900;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        LayClearPlateau(t);
        // Method 15 replaces the fixture's alpha method 11 for the second case.
        t->config.MethodId = static_cast<qint16>(c.methodId);
        c.fill(t->plateau.PlateauData);
        float n = 0, m = 0, q = 0;
        qint16 u = 0;
        EvaluatePlateau(n, u, m, q, 1);
        EXPECT_EQ(u, 0);
        EXPECT_EQ(n, 0);
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Pracovní bod nebyl stanoven !"));
        const auto& cfg = t->config;
        EXPECT_EQ(cfg.MainHvTable[0], 0);
        EXPECT_EQ(cfg.PlateauLengthTable[0], 0);
        EXPECT_EQ(cfg.EfficiencyTable[0], 0);
        EXPECT_FALSE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));
        // A refused plateau leaves no row selected and the selector disabled.
        EXPECT_EQ(t->plateau.PlateauSelectedRow, 0);
        EXPECT_FALSE(t->plateau.view.selector.enabled);
    }
}

// ResetPlateauView must renumber rows, relabel points from HvStart and HvStep, and clear measured
// state, while leaving the window slope column alone.
TEST(PlateauViewOps, ResetNumbersLabelsAndEmpties) {
    TestProgram t;
    t->config.DetectorType = 1;
    t->plateau.HvStart = 500;
    t->plateau.HvStep = 40;
    auto& v = t->plateau.view;
    // Stale cells, series, table entries and the working point counts that the reset is expected
    // to clear or keep.
    v.setCell(7, 5, QStringLiteral("0.5"));
    v.setCell(7, 3, QStringLiteral("213"));
    v.point(7).series = {1.0F, 2.0F, 3.0F};
    t->plateau.PlateauData.at(7, 2) = 99;
    t->plateau.PlateauData.at(7, 4) = 98;
    t->plateau.WorkingPointCounts = 5;
    ResetPlateauView();
    // Detector type 1 gives 100 points plus header row 0.
    EXPECT_EQ(v.rowCount(), 101);
    EXPECT_EQ(v.pointCount(), 100);
    EXPECT_EQ(v.cell(100, 0), QStringLiteral("100"));
    EXPECT_EQ(v.point(1).label, QStringLiteral("500"));
    // The label of point 100 is 500 + 40 × 99 = 4460.
    EXPECT_EQ(v.point(100).label, QStringLiteral("4460"));
    EXPECT_EQ(v.cell(7, 3), QString());
    EXPECT_EQ(v.cell(7, 5), QStringLiteral("0.5")) << "the window slopes stay";
    EXPECT_FALSE(v.point(7).series[0]) << "nothing drawn before it is measured";
    EXPECT_FALSE(v.point(7).series[1]);
    EXPECT_EQ(t->plateau.PlateauData.at(7, 2), 0);
    EXPECT_EQ(t->plateau.PlateauData.at(7, 4), 0) << "a secondary curve goes too";
    EXPECT_EQ(t->plateau.WorkingPointCounts, 0);
    EXPECT_EQ(v.title, QStringLiteral("Vedlejší kanál : 0 [V]"));

    // Labels past the 16-bit range end the reset there.
    t->plateau.HvStart = 30000;
    v.point(71).series[1] = 5.0F;
    ResetPlateauView();
    EXPECT_EQ(v.point(70).label, QStringLiteral("32760"));
    EXPECT_EQ(v.point(71).label, QStringLiteral("3300"));
    EXPECT_EQ(v.point(71).series[1], 5.0F) << "its series stay as they were";

    // Detector type 0 gives 256 points.
    t->config.DetectorType = 0;
    ResetPlateauView();
    EXPECT_EQ(v.rowCount(), 257);
    EXPECT_EQ(v.pointCount(), 256);

    // Detector type 3 leaves the grid cells as they were.
    t->config.DetectorType = 3;
    v.setCell(1, 1, QStringLiteral("kept"));
    ResetPlateauView();
    EXPECT_EQ(v.cell(1, 1), QStringLiteral("kept"));
}

// SelectPlateauPoint moves the marker to the chosen row and proposes that row's HV, read from the
// grid text.
TEST(PlateauViewOps, SelectionMovesTheMarkerAndProposedHv) {
    TestProgram t;
    auto& v = t->plateau.view;
    v.setCell(30, 1, QStringLiteral("1660"));
    v.setCell(30, 2, QStringLiteral("800"));
    v.setCell(31, 1, QStringLiteral("1700"));
    v.setCell(31, 2, QStringLiteral("812"));
    // The selector fields are minimum 10, maximum 60, value 30, enabled.
    v.selector = {10, 60, 30, true};
    SelectPlateauPoint(30);
    SelectPlateauPoint(31);
    EXPECT_FALSE(v.point(30).series[2]);
    EXPECT_EQ(v.point(31).series[2], 812.0F);
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 31);
    EXPECT_EQ(t->config.ProposedHv, 1700);
    EXPECT_EQ(v.footnote, QStringLiteral("U = 1700 V    "));

    // An HV beyond 16 bits proposes nothing: the proposal of the row before stays.
    for (const char* text : {"40000", "-32769", "1E300"}) {
        v.setCell(32, 1, QString::fromLatin1(text));
        SelectPlateauPoint(32);
        EXPECT_EQ(t->plateau.PlateauSelectedRow, 32) << text;
        EXPECT_EQ(t->config.ProposedHv, 1700) << text;
        // Going back to row 31 makes each loop pass start from the same 1700 V proposal.
        SelectPlateauPoint(31);
    }

    v.selector.maximum = 20;  // narrowed below the selected row: the first change does nothing
    SelectPlateauPoint(15);
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 31);
}

// ApplyDetectorRange takes the HV range from the limit pair that fits the detector and method. In
// the detector 1 and 2 cases the step is (end - start) / 100 in integer division: 1000/100 = 10,
// 4000/100 = 40, 49/100 = 0.
TEST(PlateauViewOps, DetectorRangeFromTheLimits) {
    struct Case {
        qint16 detector, method;
        qint16 start, end, step;
    };
    const Case cases[] = {
        {1, 1, 100, 1100, 10}, {1, 6, -50, 50, 1},  {1, 5, 7, 9, 0}, {2, 3, 500, 4500, 40},
        {2, 5, 500, 549, 0},   {2, 7, 500, 549, 0}, {2, 1, 7, 9, 0}, {0, 5, 1, 1024, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.detector << "/" << c.method);
        TestProgram t;
        t->config.DetectorType = c.detector;
        t->config.MethodId = c.method;
        t->config.HvLimits.scintAlfa4 = {100, 1100};
        t->config.HvLimits.scintGean = {-50, 50};
        t->config.HvLimits.propAlfa5 = {500, 4500};
        t->config.HvLimits.propBeta = {500, 549};
        // A preset 7-9 range shows up unchanged, with step 0, in the cases the function leaves
        // alone.
        t->plateau.HvStart = 7;
        t->plateau.HvEnd = 9;
        ApplyDetectorRange();
        EXPECT_EQ(t->plateau.HvStart, c.start);
        EXPECT_EQ(t->plateau.HvEnd, c.end);
        EXPECT_EQ(t->plateau.HvStep, c.step);
    }
}
