/*
 * Drives real Qt widgets through `QtDesktop` to check three things. Key text sent with sendKeys
 * reaches the focused widget, and "%" with a letter opens the visible menu with that access key.
 * setWaitPointer is a single on/off state over Qt's override cursor. Each test shows a window,
 * makes it active and waits for activation before sending keys, because keys go to whatever has
 * focus.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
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
    // The cursor starts after "abc" at 3, so {HOME} moving it to 0 shows that the named key
    // arrived.
    desktop.sendKeys(QStringLiteral("{HOME}"), true);
    EXPECT_EQ(edit.cursorPosition(), 0);
    // Typed text is inserted at 0, giving "xabc", and {END} then moves to 4, which checks that
    // plain characters and named keys keep their order.
    desktop.sendKeys(QStringLiteral("x{END}"), true);
    EXPECT_EQ(edit.text(), QStringLiteral("xabc"));
    EXPECT_EQ(edit.cursorPosition(), 4);
}

// "%e" opens the menu whose access key is E, as the keyboard's Alt+E would; a hidden menu with
// the same key is passed over.
TEST(QtDesktop, AltAndALetterOpensTheMenuWithThatAccessKey) {
    // The bar holds a hidden "&Edit", a "&Systém" whose key is S, and "S&ervis", the only visible
    // menu whose access key is E.
    QMainWindow window;
    QMenu* hidden = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    hidden->menuAction()->setVisible(false);
    window.menuBar()->addMenu(QStringLiteral("&Systém"))->addAction(QStringLiteral("a"));
    QMenu* service = window.menuBar()->addMenu(QStringLiteral("S&ervis"));
    service->addAction(QStringLiteral("b"));
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QtDesktop desktop;
    desktop.sendKeys(QStringLiteral("%e"), true);
    EXPECT_EQ(window.menuBar()->activeAction(), service->menuAction());
    EXPECT_TRUE(edit->text().isEmpty()) << "the key goes to the menu, not the focused box";
    // Closes the opened menu so it does not stay open after the test.
    service->close();
}

// Qt's override cursor is a stack, so two pushes would need two pops; here one false after two
// trues must leave no override cursor.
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
