// Every saved fuzz input, seeds and the inputs that once failed, through its target in the
// normal build: a fixed fault stays fixed without a fuzzing run. A target aborts where its
// property fails, which ends this test with it.
#include "expect_warnings.h"
#include "fuzz_targets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QFileInfoList inputsOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(FuzzReplay, EveryTargetHasSeedsAndReplaysThemAndItsRegressions) {
    const QDir root(QString::fromUtf8(QRV3_FUZZ_DIR));
    ExpectWarnings damagedFilesAreReported;
    for (const FuzzTarget& target : FuzzTargets()) {
        const QString name = QString::fromUtf8(target.name.data(), target.name.size());
        const QFileInfoList seeds = inputsOf(root.filePath(name));
        EXPECT_FALSE(seeds.isEmpty()) << "no seed corpus for " << name.toStdString();
        for (const QFileInfo& input :
             seeds + inputsOf(root.filePath(name + QStringLiteral("/regressions")))) {
            SCOPED_TRACE(input.filePath().toStdString());
            QFile f(input.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            target.run(f.readAll());
        }
    }
}
