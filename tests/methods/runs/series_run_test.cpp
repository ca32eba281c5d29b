/*
 * Tests two run helpers directly from tables. CodeOfCell turns a grid cell into a code by a
 * CodeReading rule. SendMainHv sends, or skips, a main-HV command chosen by the HvCommand and the
 * detector type, and builds a fresh RunRig for each row.
 */
#include "methods/runs/hv_setup.h"
#include "methods/runs/run_variant.h"

#include "run_rig.h"

#include <gtest/gtest.h>

// The pieces of the run skeleton that the BETA run does not reach: the other code readings and
// main-HV commands its variants choose.

TEST(CodeOfCell, ByMatch) {
    // WholeCell upper-cases the whole cell. FirstThree upper-cases at most the first three
    // characters, so "Ur" gives "UR" and an empty cell stays empty.
    const struct {
        const char* cell;
        CodeReading match;
        const char* code;
    } cases[] = {
        {"kcl", CodeReading::WholeCell, "KCL"},   {"KCL1", CodeReading::WholeCell, "KCL1"},
        {"ura1", CodeReading::FirstThree, "URA"}, {"Ur", CodeReading::FirstThree, "UR"},
        {"", CodeReading::FirstThree, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOfCell(QString::fromLatin1(c.cell), c.match), QLatin1String(c.code))
            << c.cell;
    }
}

// Proportional sends code 1 and Scintillation sends code 4. ByDetectorType sends 4 for detector 1,
// 1 for detector 2 and nothing for 0. ProportionalOnly sends only with detector 2.
TEST(SendMainHv, CommandByVariantAndDetector) {
    const struct {
        HvCommand command;
        qint16 detector;
        const char* codes;  // sent, as RunRig::codes shows them
    } cases[] = {
        {HvCommand::Proportional, 1, "1"},     {HvCommand::Proportional, 2, "1"},
        {HvCommand::Scintillation, 2, "4"},    {HvCommand::ByDetectorType, 1, "4"},
        {HvCommand::ByDetectorType, 2, "1"},   {HvCommand::ByDetectorType, 0, ""},
        {HvCommand::ProportionalOnly, 2, "1"}, {HvCommand::ProportionalOnly, 1, ""},
    };
    for (const auto& c : cases) {
        RunRig rig;
        rig.t->config.DetectorType = c.detector;
        // MainHv starts at 900, so only a command that was actually sent stores 1200 in it.
        rig.t->plateau.MainHv = 900;
        SendMainHv(c.command, 1200);
        const bool sent = *c.codes != '\0';
        EXPECT_EQ(rig.codes(), QLatin1String(c.codes)) << c.detector;
        EXPECT_EQ(rig.t->plateau.MainHv, sent ? 1200 : 900) << c.detector;
        if (sent) {
            ASSERT_EQ(rig.line.decoded().size(), 1u);
            EXPECT_EQ(rig.line.decoded()[0].value, 1200) << c.detector;
        }
    }
}
