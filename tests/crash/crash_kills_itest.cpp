// Crash safety: the crash driver runs BETA series on the simulated automat and is killed
// (SIGKILL) at seeded-random moments, again and again on the same program folder. After each
// kill every file the program wrote must be a whole version, read back with the program's own
// readers and compared with what the driver can have written. QRV3_CRASH_KILLS sets the number
// of kills (default 3), QRV3_CRASH_SEED the seed (default 27); scripts/crash-kills runs many.
#include "core/config_file.h"
#include "core/dish_grid.h"
#include "crash_series.h"
#include "detector/plateau_file.h"
#include "link/measured_data.h"
#include "methods/runs/measure_dish.h"
#include "results/grid_file.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <iostream>
#include <random>

namespace {

using namespace crash_series;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The files of the program folder and what is wrong with each; empty when every one is whole.
class FolderCheck {
public:
    // `configs`: the whole configurations the driver writes, each with the pass number of its
    // own.
    FolderCheck(QString folder, QByteArrayList configs)
        : folder_(std::move(folder)), configs_(std::move(configs)) {}

    QStringList faults;
    QStringList leftovers;  // files of none of the program's names (a save's temporary)
    int filesChecked = 0;

    void run(int lastPass) {
        lastPass_ = lastPass;
        QDirIterator it(folder_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            const QByteArray bytes = readAll(path);
            ++filesChecked;
            QString fault;
            if (name == QLatin1String("AUTOMAT.CFG")) {
                fault = configFault(bytes);
            } else if (name == QLatin1String(kPlateauName)) {
                fault = plateauFault(bytes);
            } else if (name == QLatin1String("crash.BET")) {
                fault = resultFault(bytes);
            } else if (name.startsWith(QLatin1String("crash_")) &&
                       name.endsWith(QLatin1String(".SPK"))) {
                fault = dishSpectrumFault(bytes, name.mid(6, 2).toInt());
            } else if (name == QLatin1String("SPEKTRUM.spk")) {
                fault = spectrumFault(bytes);
            } else if (name == QLatin1String("automat.pro")) {
                fault = bytes.endsWith("crash.BET\r\n") ? QString() : QStringLiteral("unfinished");
            } else if (name.endsWith(QLatin1String(".KOM"))) {
                --filesChecked;  // the communication log only grows, line by line
            } else {
                --filesChecked;
                leftovers << name;
            }
            if (!fault.isEmpty()) {
                faults << name + QStringLiteral(": ") + fault;
            }
        }
    }

private:
    QString configFault(const QByteArray& bytes) const {
        if (bytes.size() != configs_.front().size()) {
            return QStringLiteral("%1 bytes, a whole file has %2")
                .arg(bytes.size())
                .arg(configs_.front().size());
        }
        const float pass = decodeConfig(bytes).StandardActivity[kActivitySlot];
        if (pass < 1 || pass > lastPass_ || pass != std::floor(pass)) {
            return QStringLiteral("pass %1 was never written").arg(pass);
        }
        for (const QByteArray& known : configs_) {
            AutomatConfig read = decodeConfig(bytes);
            read.StandardActivity[kActivitySlot] =
                decodeConfig(known).StandardActivity[kActivitySlot];
            if (encodeConfig(read, bytes) == known) {
                return {};
            }
        }
        return QStringLiteral("other bytes");
    }

    QString plateauFault(const QByteArray& bytes) const {
        const auto content = DecodePlateauFile(bytes);
        if (!content || bytes.size() != plateau_file::kSize) {
            return QStringLiteral("%1 bytes").arg(bytes.size());
        }
        const int pass = static_cast<int>(content->mainHv[0]) - 500;
        if (pass < 1 || pass > lastPass_) {
            return QStringLiteral("pass %1 was never written").arg(pass);
        }
        for (int k = 1; k <= plateau_file::kRows; ++k) {
            if (content->mainHv[k - 1] != plateauHv(pass, k) ||
                content->mainCounts[k - 1] != plateauCounts(pass, k)) {
                return QStringLiteral("point %1 is not of pass %2").arg(k).arg(pass);
            }
        }
        return {};
    }

    static QString resultFault(const QByteArray& bytes) {
        const GridFileRead read = DecodeGridFile(bytes, false);
        const auto* image = std::get_if<GridFileImage>(&read);
        if (image == nullptr) {
            return QStringLiteral("not readable");
        }
        if (image->rowCells.size() != kDishes.size()) {
            return QStringLiteral("%1 rows").arg(image->rowCells.size());
        }
        bool measuredSoFar = true;
        for (std::size_t d = 0; d < kDishes.size(); ++d) {
            const QStringList& row = image->rowCells[d];
            const QString sum = row.value(10);
            if (row.value(1) != QLatin1String(kDishes[d].code) ||
                (!sum.isEmpty() && sum != QString::number(kDishes[d].counts)) ||
                (!sum.isEmpty() && !measuredSoFar)) {
                return QStringLiteral("row %1 holds %2 %3").arg(d + 1).arg(row.value(1), sum);
            }
            measuredSoFar = !sum.isEmpty();
        }
        // Written again from what was read, the file comes out byte for byte.
        DishGrid grid;
        ApplyGridFile(grid, *image);
        return EncodeGridFile(grid, image->dishCount, image->resumeDish, image->date) == bytes
                   ? QString()
                   : QStringLiteral("not as the program writes it");
    }

    static QString dishSpectrumFault(const QByteArray& bytes, int row) {
        if (bytes.size() != kSpectrumFileSize || row < 1 ||
            row > static_cast<int>(kDishes.size())) {
            return QStringLiteral("%1 bytes").arg(bytes.size());
        }
        if (qFromLittleEndian<qint16>(bytes.constData()) != kCountingSeconds) {
            return QStringLiteral("counting time");
        }
        qint64 first = 0;  // the first repetition, every channel
        for (int c = 0; c < 1024; ++c) {
            first += qFromLittleEndian<qint32>(bytes.constData() + 2 + 4 * (5 * c));
        }
        return first == kDishes[static_cast<std::size_t>(row - 1)].counts
                   ? QString()
                   : QStringLiteral("%1 counts").arg(first);
    }

    static QString spectrumFault(const QByteArray& bytes) {
        const QList<QByteArray> lines = bytes.split('\n');
        constexpr int kHeader = 5;
        if (lines.size() != kHeader + 4096 + 1 || !lines.back().isEmpty()) {
            return QStringLiteral("%1 lines").arg(lines.size());
        }
        qint64 sum = 0;
        for (int i = kHeader; i < kHeader + 4096; ++i) {
            sum += lines[i].trimmed().toLongLong();
        }
        return sum == lines[2].trimmed().toLongLong() ? QString()
                                                      : QStringLiteral("channels do not add up");
    }

    QString folder_;
    QByteArrayList configs_;
    int lastPass_ = 0;
};

// Starts the driver on `folder`; its passes are read from its output as they begin. With
// `keep`, it copies each configuration it writes there.
struct Driver {
    explicit Driver(const QString& folder, int passes = 1000, const QString& keep = {}) {
        process.setProgram(QStringLiteral(CRASH_SERIES_DRIVER));
        QStringList arguments{folder, QString::number(passes)};
        if (!keep.isEmpty()) {
            arguments << keep;
        }
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
    }
    int passesBegun() {
        const QByteArray out = process.readAllStandardOutput();
        seen += out;
        return static_cast<int>(seen.count("pass "));
    }
    QProcess process;
    QByteArray seen;
};

}  // namespace

TEST(CrashSafety, EveryFileIsAWholeVersionAfterAKillAtARandomMoment) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two runs to the end: the files as a series leaves them, and every whole configuration the
    // driver writes, from its own copies. A pass writes what memory holds: the first pass of a
    // fresh start its defaults, every later pass what the series before it left (a loaded
    // machine puts many kills there), and the first pass after a start on a folder what it read
    // there. The first run starts on an empty folder, the second reads what the first left.
    const int referencePasses[] = {2, 1};
    QByteArrayList configs;
    QTemporaryDir kept;
    QElapsedTimer took;
    took.start();
    for (int run = 0; run < 2; ++run) {
        const QString keep = kept.filePath(QString::number(run));
        Driver reference(folder.path(), referencePasses[run], keep);
        ASSERT_TRUE(reference.process.waitForFinished(120'000));
        ASSERT_EQ(reference.process.exitCode(), 0)
            << reference.process.readAllStandardError().toStdString();
        const QFileInfoList written = QDir(keep).entryInfoList(QDir::Files, QDir::Name);
        ASSERT_EQ(written.size(), referencePasses[run]);
        for (const QFileInfo& config : written) {
            configs << readAll(config.filePath());
        }
    }
    const double passMs = static_cast<double>(took.elapsed()) / (2 + 1);
    int passesWritten = 2;
    {
        FolderCheck whole(folder.path(), configs);
        whole.run(passesWritten);
        ASSERT_TRUE(whole.faults.isEmpty()) << whole.faults.join(u'\n').toStdString();
        ASSERT_EQ(whole.filesChecked, 7);
        ASSERT_TRUE(whole.leftovers.isEmpty()) << whole.leftovers.join(u' ').toStdString();
    }
    {
        // The check itself: every file cut short is caught.
        QTemporaryDir cut;
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString copy = cut.filePath(QDir(folder.path()).relativeFilePath(path));
            QDir().mkpath(QFileInfo(copy).path());
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = readAll(path);
            file.write(bytes.left(bytes.size() / 2));
        }
        FolderCheck halves(cut.path(), configs);
        halves.run(passesWritten);
        EXPECT_EQ(halves.faults.size(), halves.filesChecked)
            << halves.faults.join(u'\n').toStdString();
    }

    const int kills = envNumber("QRV3_CRASH_KILLS", 3);
    const unsigned seed = static_cast<unsigned>(envNumber("QRV3_CRASH_SEED", 27));
    std::mt19937 random(seed);
    // Anywhere in the first pass, start-up included.
    std::uniform_int_distribution<int> moment(0, static_cast<int>(passMs));
    int survived = 0;
    for (int k = 0; k < kills; ++k) {
        const int delay = moment(random);
        Driver driver(folder.path());
        ASSERT_TRUE(driver.process.waitForStarted(10'000));
        EXPECT_FALSE(driver.process.waitForFinished(delay))
            << "the driver ended by itself: "
            << driver.process.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(driver.process.processId()), SIGKILL);
        driver.process.waitForFinished(10'000);
        passesWritten = std::max(passesWritten, driver.passesBegun());
        FolderCheck check(folder.path(), configs);
        check.run(passesWritten);
        EXPECT_TRUE(check.faults.isEmpty())
            << "kill " << k + 1 << " at " << delay << " ms (seed " << seed << "):\n"
            << check.faults.join(u'\n').toStdString();
        survived += check.faults.isEmpty() ? 1 : 0;
        if (!check.leftovers.isEmpty()) {
            std::cout << "kill " << k + 1 << " left " << check.leftovers.join(u' ').toStdString()
                      << "\n";
        }
    }
    std::cout << "kills survived: " << survived << " of " << kills << " (seed " << seed
              << ", a pass " << passMs << " ms)\n";
    EXPECT_EQ(survived, kills);
}
