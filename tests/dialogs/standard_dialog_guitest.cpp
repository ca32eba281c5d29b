/*
 * Checks the standard-choice dialog reached through ChooseStandard. p.dialogs.answerModal
 * registers a handler that works the modal dialog once it opens, so each handler is set up before
 * the call it answers. The dialog shows the five configured names. Ok returns the chosen name with
 * all its trailing blanks, while Zavrieť and closeModal return an empty string.
 */
#include "dialogs/vstupe.h"

#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

void setNames(Program& p) {
    p.config.StandardNames = {u"Am-241 ALFA c.5     "_qs, u"Am-ZnS              "_qs,
                              u"Sr-90 BETA          "_qs, u"Am-241 GEAM         "_qs,
                              u"spare               "_qs};
}

}  // namespace

// StandardOptionOfMethod maps a method id to one option slot, or to -1. Only that slot is enabled
// and it is the one checked. When the id maps to -1, slot 0 is checked instead, so method 10 still
// returns StandardNames[0] although no option is enabled.
TEST(StandardChoice, OnlyTheMethodsSlotIsEnabledAndSelected) {
    TestProgram p;
    setNames(*p);
    const std::pair<int, int> cases[] = {{1, 1}, {3, 0},   {5, 2},   {6, 3}, {7, 2},
                                         {9, 1}, {10, -1}, {12, -1}, {2, -1}};
    for (const auto& [methodId, enabled] : cases) {
        EXPECT_EQ(StandardOptionOfMethod(methodId), enabled) << "method " << methodId;
        p.dialogs.answerModal([&, methodId = methodId, enabled = enabled](QDialog& d) {
            auto& dialog = static_cast<vstupe&>(d);
            EXPECT_EQ(dialog.windowTitle(), u"Miska č.:2"_qs);
            for (int i = 0; i < kStandardOptionCount; ++i) {
                const auto option = static_cast<std::size_t>(i);
                EXPECT_EQ(dialog.Option1[option]->text(), p->config.StandardNames[option]);
                EXPECT_EQ(dialog.Option1[option]->isEnabled(), i == enabled)
                    << "method " << methodId << " option " << i;
                EXPECT_EQ(dialog.Option1[option]->isChecked(), i == std::max(enabled, 0))
                    << "method " << methodId << " option " << i;
            }
            dialog.MyButton1->click();
        });
        const auto slot = static_cast<std::size_t>(std::max(enabled, 0));
        EXPECT_EQ(ChooseStandard(u"Miska č.:2"_qs, methodId), p->config.StandardNames[slot])
            << "all 20 characters, method " << methodId;
    }
}

// Esc on an option leaves the dialog open. DialogResult is filled before closeModal to show that a
// left-over value is not returned. Return on option 2 answers "Sr-90 BETA" for method 7, whose
// slot is 2.
TEST(StandardChoice, ZavrietAndTheCloseBoxAnswerEmptyEscDoesNothing) {
    TestProgram p;
    setNames(*p);
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstupe&>(d);
        dialog.Option1[2]->setFocus();
        QTest::keyClick(dialog.Option1[2], Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Esc means nothing on the options";
        dialog.MyButton2->click();
    });
    EXPECT_EQ(ChooseStandard(u"t"_qs, 5), QString());
    p->DialogResult = u"cell text"_qs;
    p.dialogs.closeModal();
    EXPECT_EQ(ChooseStandard(u"t"_qs, 5), QString());
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstupe&>(d);
        dialog.Option1[2]->setFocus();
        QTest::keyClick(dialog.Option1[2], Qt::Key_Return);
    });
    EXPECT_EQ(ChooseStandard(u"t"_qs, 7), u"Sr-90 BETA          "_qs);
}
