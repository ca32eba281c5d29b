#include "methods/grid/install_method_windows.h"
#include "methods/grid/method_form.h"
#include "test_program.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// The real windows' tool bar buttons reach the handlers: a click on "save" of Mereni4 opens the
// save dialog and writes the file, "load" reads it back, "anal" evaluates.
TEST(FileKeysOnTheWindows, ToolBarButtonsReachTheHandlers) {
    TestProgram t;
    t->config.DishCount = 2;
    InstallMethodWindows();
    auto& form = dynamic_cast<MethodForm&>(t->methodWindows.get(QStringLiteral("Mereni4")));
    QDir(t.dataFolder()).mkdir(QStringLiteral("BETA"));
    const QString path = QDir(t.dataFolder()).filePath(QStringLiteral("BETA/s1.bet"));

    form.grid().setCell(1, 1, QStringLiteral("POZ"));
    t.dialogs.answerSaveFile(path);
    form.toolAction(QStringLiteral("save"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(form.caption().startsWith(QStringLiteral("Metóda BETA - STN 75 7612 ")));

    form.grid().setCell(1, 1, QStringLiteral("VZO"));
    t.dialogs.answerOpenFile(path);
    form.toolAction(QStringLiteral("load"))->trigger();
    EXPECT_EQ(form.grid().cell(1, 1), QStringLiteral("POZ"));
    EXPECT_EQ(t->run.ResultFilePath, path);

    // A background row alone: the evaluation runs and has no sample to write.
    form.toolAction(QStringLiteral("anal"))->trigger();
    EXPECT_TRUE(form.grid().visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
