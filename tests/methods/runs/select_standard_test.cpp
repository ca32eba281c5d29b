/*
 * Tests SelectStandardForMethod for each listed method id with detector types 0, 1 and 2. Each
 * pass starts from a fresh TestProgram, fills the HV tables and puts sentinel values in the fields
 * the call may write. It then checks four things: which fields now hold the method's slot values,
 * what ProposedHv became, whether one critical message was shown, and whether RunState moved from
 * 1 to 2.
 */
#include "methods/runs/select_standard.h"

#include "core/program.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <string>

// The calibration slot of each method id, with every detector type.

namespace {

// Every real slot has a main HV of 1010 or more, so 0 cannot be mistaken for a slot value.
constexpr qint16 kNoRow = 0;

// Slot s holds main HV 1000 + 10 s and secondary HV 600 + 10 s; the values before the call
// differ from all of them.
struct SlotCase {
    qint16 methodId;
    qint16 mainHv;  // of the method's slot; kNoRow: the id has no slot
    qint16 secondaryHv;
    qint16 refused;  // detector type the method cannot use; 0: none
};

// For example, {3, 1010, 610, 1} means id 3 takes the first table entries, 1010 and 610, and
// refuses detector type 1. Ids 4, 8, 11, 12, 15, 20 and 0 take no slot.
constexpr SlotCase kCases[] = {
    {1, 1020, 620, 2},  {2, 1020, 620, 2},  {3, 1010, 610, 1},  {5, 1030, 630, 1},
    {6, 1040, 640, 2},  {7, 1030, 630, 1},  {9, 1020, 620, 2},  {10, 1010, 610, 1},
    {4, kNoRow, 0, 0},  {8, kNoRow, 0, 0},  {12, kNoRow, 0, 0}, {11, kNoRow, 0, 0},
    {15, kNoRow, 0, 0}, {20, kNoRow, 0, 0}, {0, kNoRow, 0, 0},
};

}  // namespace

TEST(SelectStandardForMethod, EachMethodIdTakesItsSlotAndRefusesItsDetector) {
    for (const SlotCase& c : kCases) {
        for (qint16 detector : {0, 1, 2}) {
            TestProgram t;
            AutomatConfig& config = t->config;
            config.MainHvTable = {1010, 1020, 1030, 1040, 1050};
            config.SecondaryHvTable = {610, 620, 630, 640, 650};
            // The values 901 to 904 appear in no table, so a field the call leaves alone still
            // shows its sentinel.
            config.SlotHvProportional = 901;
            config.SlotHvScintillation = 902;
            config.SecondaryHv = 903;
            config.ProposedHv = 904;
            config.MethodId = c.methodId;
            config.DetectorType = detector;
            t->run.RunState = 1;
            SelectStandardForMethod();

            const std::string name =
                "MethodId " + std::to_string(c.methodId) + ", detector " + std::to_string(detector);
            const bool slot = c.mainHv != kNoRow;
            EXPECT_EQ(config.SlotHvProportional, slot ? c.mainHv : 901) << name;
            EXPECT_EQ(config.SlotHvScintillation, slot ? c.mainHv : 902) << name;
            EXPECT_EQ(config.SecondaryHv, slot ? c.secondaryHv : 903) << name;
            // With detector 0, ProposedHv keeps 904. With a slot, it takes the slot's main HV.
            // Without a slot, detector 1 takes SlotHvScintillation (902) and detector 2 takes
            // SlotHvProportional (901); for example, id 4 with detector 2 expects 901.
            const qint16 proposed = detector == 0   ? 904
                                    : slot          ? c.mainHv
                                    : detector == 1 ? 902
                                                    : 901;
            EXPECT_EQ(config.ProposedHv, proposed) << name;
            // A refused value of 0 means no detector type is refused, so detector 0 is never
            // refused even though it equals 0.
            const bool refused = c.refused != 0 && detector == c.refused;
            const auto messages = t.dialogs.messages();
            // If the count is wrong, ASSERT ends the test, so messages[0] below is never read from
            // an empty list.
            ASSERT_EQ(messages.size(), refused ? 1U : 0U) << name;
            EXPECT_EQ(t->run.RunState, refused ? 2 : 1) << name;
            if (refused) {
                EXPECT_EQ(messages[0].text,
                          QStringLiteral("Pozor, inštalovaný detektor nie je vhodný pre meranie "
                                         "touto metódou, v meraní nie je možné pokračovať !"))
                    << name;
                EXPECT_EQ(messages[0].icon, MsgIcon::Critical) << name;
                EXPECT_EQ(messages[0].buttons, MsgButtons::Ok) << name;
            }
        }
    }
}
