// The one-second count that learns the detector, and the caption and keys that name it.
#include "app/detector_identification.h"
#include "mainwindow/detector_caption.h"

#include "automat_double.h"
#include "core/program.h"

#include <gtest/gtest.h>

namespace {

struct IdentifyRig {
    IdentifyRig() : automat(p) {
        p->config.CommPortNumber = 1;
        p->config.DetectorType = 1;
        p->config.ChannelCount = 256;
        p.serial.setPortNumber(1);
        p->requests.SetMenuState = [this](qint16 mode) { menuModes.push_back(mode); };
    }
    TestProgram p;
    AutomatDouble automat;
    std::vector<qint16> menuModes;
};

TEST(IdentifyDetector, ACountOfOneSecondLeavesTheReportedType) {
    for (int reported : {0, 1, 2}) {
        IdentifyRig r;
        r.automat.detector = reported;
        r.p->counts.MeasuringTime = 30;
        EXPECT_TRUE(IdentifyDetector()) << reported;
        EXPECT_EQ(r.p->config.DetectorType, reported);
        EXPECT_EQ(r.p->counts.MeasuringTime, 30) << "put back after success";
        const std::vector<QByteArray> sent = r.automat.commandWrites();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], QByteArray::fromHex("030001"));
        EXPECT_EQ(sent[1].at(0), 5);
        EXPECT_EQ(sent[2].at(0), 7);
        EXPECT_TRUE(r.menuModes.empty());
        EXPECT_GE(r.p.clock.sleptSeconds(), 0.25) << "the pause before the transfer";
    }
}

TEST(IdentifyDetector, AFailedStepSkipsTheRestAndSetsTheMenusByTheHeldType) {
    const struct {
        const char* name;
        char refused;
        qint16 heldType;
        std::vector<char> sent;
        qint16 menuMode;
    } cases[] = {
        {"no answer to the time", 3, 1, {3, 3, 3}, 1},
        {"no answer to the start", 5, 2, {3, 5, 5, 5}, 1},
        {"no record", 7, 0, {3, 5, 7, 7, 7}, 3},
    };
    for (const auto& c : cases) {
        IdentifyRig r;
        r.automat.refuse = {c.refused};
        r.p->config.DetectorType = c.heldType;
        r.p->counts.MeasuringTime = 30;
        EXPECT_FALSE(IdentifyDetector()) << c.name;
        EXPECT_EQ(r.automat.commands(), c.sent) << c.name;
        EXPECT_EQ(r.p->counts.MeasuringTime, 1) << c.name;
        EXPECT_EQ(r.p->config.DetectorType, c.heldType) << c.name;
        ASSERT_FALSE(r.menuModes.empty()) << c.name;
        EXPECT_EQ(r.menuModes.back(), c.menuMode) << c.name;
    }
}

// A count left running by a STOP that got no answer would take the identification's time and
// start for its own: STOP goes first, and only a stopped automat is identified.
TEST(IdentifyDetector, ACountThatMayStillRunIsStoppedFirst) {
    const struct {
        const char* name;
        AutomatCount count;
        bool stopAnswered;
        std::vector<char> sent;
        bool identified;
    } cases[] = {
        {"no count", AutomatCount::None, true, {3, 5, 7}, true},
        {"a count stopped", AutomatCount::Stopped, true, {3, 5, 7}, true},
        {"STOP answered", AutomatCount::StopUnanswered, true, {6, 3, 5, 7}, true},
        {"STOP lost three times", AutomatCount::StopUnanswered, false, {6, 6, 6}, false},
        {"a start unanswered, STOP lost", AutomatCount::MayRun, false, {6, 6, 6}, false},
    };
    for (const auto& c : cases) {
        IdentifyRig r;
        r.p->link.Count = c.count;
        if (!c.stopAnswered) {
            r.automat.refuse = {6};
        }
        EXPECT_EQ(IdentifyDetector(), c.identified) << c.name;
        EXPECT_EQ(r.automat.commands(), c.sent) << c.name;
        EXPECT_EQ(CountMayRun(r.p->link.Count), !c.identified) << c.name;
        if (!c.identified) {
            ASSERT_FALSE(r.menuModes.empty()) << c.name;
            EXPECT_EQ(r.menuModes.back(), 1) << c.name << ": the menus by the type held";
        }
    }
}

TEST(DetectorCaption, NamesTheType) {
    const std::pair<qint16, const char*> cases[] = {
        {0, "QRV3-SK - detektor: BEZ DETEKTORA"},  {1, "QRV3-SK - detektor: scintilačný"},
        {2, "QRV3-SK - detektor: proporcionálny"}, {3, "QRV3-SK - detektor: BEZ DETEKTORA"},
        {9, "QRV3-SK - detektor: BEZ DETEKTORA"},  {-1, "QRV3-SK - detektor: "},
    };
    for (const auto& [type, caption] : cases) {
        EXPECT_EQ(DetectorCaption(type), QString::fromUtf8(caption)) << type;
    }
}

TEST(DetectorCaption, StopAndSaveKeysFollowTheType) {
    const struct {
        qint16 type;
        bool before;
        bool after;
    } cases[] = {
        {1, false, true},  {2, false, true}, {3, true, false},
        {0, false, false}, {0, true, true},  {-2, true, true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        for (const char* name : kAlphaBetaWindows) {
            MethodWindow& w = p->methodWindows.get(QLatin1String(name));
            w.setToolButtonEnabled(2, c.before);
            w.setToolButtonEnabled(4, c.before);
        }
        ApplyDetectorKeys(c.type);
        for (const char* name : kAlphaBetaWindows) {
            MethodWindow& w = p->methodWindows.get(QLatin1String(name));
            EXPECT_EQ(w.toolButtonEnabled(2), c.after) << c.type << " " << name;
            EXPECT_EQ(w.toolButtonEnabled(4), c.after) << c.type << " " << name;
            EXPECT_TRUE(w.toolButtonEnabled(1)) << c.type << " " << name;
        }
    }
}

}  // namespace
