#include "dialogs/dialog_placement.h"

#include "methods/grid/dish_grid_view.h"
#include "dialogs/vstup.h"
#include "dialogs/vstupe.h"
#include "dialogs/vstupt.h"
#include "test_program.h"

#include <gtest/gtest.h>

TEST(ThirdPlacement, CentredAcrossAtOneThirdDown) {
    EXPECT_EQ(ThirdPlacement({1920, 1080}, {467, 103}), QPoint(726, 325));
    EXPECT_EQ(ThirdPlacement({800, 600}, {800, 600}), QPoint(0, 0));
    EXPECT_EQ(ThirdPlacement({640, 480}, {700, 520}), QPoint(-30, -13));
}

TEST(DishDialogs, TakeTheirDesignedSizes) {
    TestProgram p;
    const auto px = [](int twips) { return TwipsToPixels(twips); };
    vstupt text;
    vstup code(QString(), 5);
    vstupe standard(5);
    const std::pair<QDialog*, QSize> cases[] = {
        {&text, {px(7005), px(1545)}},
        {&code, {px(4230), px(3825)}},
        {&standard, {px(7560), px(2145)}},
    };
    for (const auto& [dialog, size] : cases) {
        EXPECT_EQ(dialog->size(), size) << dialog->objectName().toStdString();
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
    EXPECT_EQ(code.Option1[3]->width(), px(2535));
    EXPECT_EQ(code.Option1[9]->y(), px(240 + 360 * 9));
    EXPECT_EQ(code.MyButton2->text(), u"&Zavrieť"_qs);
}
