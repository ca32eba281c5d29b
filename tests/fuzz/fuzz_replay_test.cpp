// Every saved fuzz input, seeds and the inputs that once failed, through its target in the
// normal build: a fixed fault stays fixed without a fuzzing run. A target aborts where its
// property fails, which ends this test with it.
#include "expect_warnings.h"
#include "fuzz_targets.h"

#include "core/method_catalogue.h"
#include "detector/plateau_file.h"
#include "results/dish_mca_file.h"
#include "results/mass_correction_file.h"
#include "results/record_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <set>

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

// A seed the decoder refuses fuzzes little but the refusal: each file target's decoder takes its
// whole seeds, and every record-file layout has a seed of its own that it reads.
TEST(FuzzReplay, TheFileDecodersTakeTheirWholeSeeds) {
    const QDir root(QString::fromUtf8(QRV3_FUZZ_DIR));
    const auto bytesOf = [&root](const QString& target, const QString& seed) {
        QFile f(root.filePath(target + QLatin1Char('/') + seed));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case {
        const char* target;
        std::vector<const char*> seeds;
        std::function<bool(QByteArrayView)> takes;
    };
    const Case cases[] = {
        {"mass_correction",
         {"empty", "three"},
         [](QByteArrayView b) {
             return std::holds_alternative<MassCorrectionCurve>(DecodeMassCorrectionFile(b));
         }},
        {"dish_mca", {"whole"}, [](QByteArrayView b) { return DecodeDishSpectrum(b).has_value(); }},
        {"plateau_file",
         {"clear"},
         [](QByteArrayView b) { return DecodePlateauFile(b).has_value(); }},
    };
    for (const Case& c : cases) {
        for (const char* seed : c.seeds) {
            const QByteArray bytes =
                bytesOf(QString::fromLatin1(c.target), QString::fromLatin1(seed));
            EXPECT_FALSE(bytes.isEmpty()) << c.target << "/" << seed;
            EXPECT_TRUE(c.takes(bytes)) << c.target << "/" << seed;
        }
    }

    // Record files: the seed's name begins with its window; byte 0 is the selector.
    std::set<qint16> read;
    for (const QFileInfo& seed : inputsOf(root.filePath(QStringLiteral("record_files")))) {
        const MethodRow* row = MethodByWindow(seed.fileName().section(QLatin1Char('-'), 0, 0));
        ASSERT_NE(row, nullptr) << seed.fileName().toStdString();
        QFile f(seed.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll().mid(1);
        if (std::holds_alternative<GridFileImage>(RecordFileMemberOf(row->id)->decode(bytes))) {
            read.insert(row->id);
        }
    }
    EXPECT_EQ(read, (std::set<qint16>{1, 3, 5, 6, 7, 8, 9}));
}
