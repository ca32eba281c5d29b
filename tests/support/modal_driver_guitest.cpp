// A program that shows message boxes in a loop under the driver: the test ends at once naming
// the boxes, instead of their being answered until ctest's time-out.
#include "modal_driver.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Twice the bound: a bound that does not end the test fails as "failed to die" instead of
// answering for ever.
TEST(ModalDriverDeathTest, BoxesBeyondTheBoundEndTheTestNamingThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModalDriver driver([](QFileDialog&) {});
            for (qsizetype i = 1; i <= 2 * ModalDriver::kBoxBound; ++i) {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Otazka"),
                                QStringLiteral("Zmazat %1").arg(i),
                                QMessageBox::Yes | QMessageBox::No);
                box.exec();
            }
        },
        R"(ModalDriver: more than 20 message boxes in one test: "Zmazat 1" \| .* \| "Zmazat 21")");
}

}  // namespace
