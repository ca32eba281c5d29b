#include "platform/desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(QtDesktop, KeysReachTheFocusedWidgetOfThisProgram) {
    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setCursorPosition(3);

    QtDesktop desktop;
    desktop.sendKeys(QStringLiteral("{HOME}"), true);
    EXPECT_EQ(edit.cursorPosition(), 0);
    desktop.sendKeys(QStringLiteral("x{END}"), true);
    EXPECT_EQ(edit.text(), QStringLiteral("xabc"));
    EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST(QtDesktop, TheWaitPointerIsOneStateNotAStack) {
    QtDesktop desktop;
    desktop.setWaitPointer(true);
    desktop.setWaitPointer(true);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    desktop.setWaitPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(desktop.waitPointer());
}

}  // namespace
