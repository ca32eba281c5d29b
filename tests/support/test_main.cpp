// The main of every test program: a QApplication on the offscreen platform (no display needed),
// a pinned locale, and a message handler that fails a test on any warning from the program's
// own "qrv3.*" categories that the test did not expect.
#include "expect_warnings.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// The program's assertions are part of what the tests check (one Program at a time, indices in
// range); a build that compiles them away would pass tests that abort with them on.
#if defined(NDEBUG) || (defined(QT_NO_DEBUG) && !defined(QT_FORCE_ASSERTS))
#error "tests need assert and Q_ASSERT: build with assertions on (see CMakeLists.txt)"
#endif

namespace {

QtMessageHandler previousHandler = nullptr;

void failOnProgramWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool ours = context.category != nullptr && qstrncmp(context.category, "qrv3", 4) == 0;
    if (ours && type != QtDebugMsg && type != QtInfoMsg && !ExpectWarnings::active()) {
        ADD_FAILURE() << "unexpected warning [" << context.category << "]: " << text.toStdString();
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    previousHandler = qInstallMessageHandler(failOnProgramWarnings);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
