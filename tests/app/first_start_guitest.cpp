// The first start in a new program folder: the starting configuration, and with it a BETA
// series measured and evaluated in demonstration mode straight after the start.
#include "app/first_start.h"
#include "app/startup.h"
#include "core/config_file.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "core/service_mode.h"
#include "mainwindow/mdi_automat.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

enum class Folder { Missing, Empty, ServiceCodeOnly };

struct FolderCase {
    const char* name;
    Folder kind;
};
constexpr FolderCase kNewFolders[] = {
    {"missing", Folder::Missing},
    {"empty", Folder::Empty},
    {"holding only the service code", Folder::ServiceCodeOnly},
};

// Points the program at a new folder of the kind asked for.
void makeFolder(TestProgram& t, Folder kind) {
    switch (kind) {
        case Folder::Missing:
            t->dataFolder = QDir(t.dataFolder()).filePath(QStringLiteral("new/qrv3"));
            break;
        case Folder::Empty:
            break;
        case Folder::ServiceCodeOnly: {
            QFile code(QDir(t.dataFolder()).filePath(QLatin1String(kServiceCodeFileName)));
            ASSERT_TRUE(code.open(QIODevice::WriteOnly));
            code.write("ABCDE\n");
            code.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        }
    }
}

constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString configPath(TestProgram& t) {
    return QDir(t->dataFolder).filePath(QStringLiteral("AUTOMAT.CFG"));
}

// Fills a BETA row: code, counting time [s], one repetition.
void fillRow(DishGrid& grid, int row, const char* code, const char* seconds) {
    grid.setCell(row, 1, QLatin1String(code));
    grid.setCell(row, 4, QLatin1String(seconds));
    grid.setCell(row, 5, QStringLiteral("1"));
}

}  // namespace

TEST(FirstStart, ANewFolderGetsAConfigurationForAProportionalDetectorAndTheBetaMethod) {
    for (const FolderCase& c : kNewFolders) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        makeFolder(t, c.kind);
        t.dialogs.answerInput(QStringLiteral("16"));
        MDIautomat window;
        ASSERT_EQ(RunStartup(window), 0);

        ASSERT_EQ(t.dialogs.calls.size(), 2u) << "only the magazine size is asked";
        EXPECT_EQ(t.dialogs.calls[0].title, QStringLiteral("Celkový počet misiek"));
        // Then the placeholders are named once, with where to set them.
        const auto& notice = t.dialogs.calls[1];
        EXPECT_EQ(notice.title, QStringLiteral("Prvé spustenie"));
        EXPECT_EQ(notice.icon, MsgIcon::Information);
        EXPECT_EQ(notice.buttons, MsgButtons::Ok);
        for (const char* part :
             {"Systém → Konfigurácia automatu:\n"
              "   pracovné body etalónov 1 až 4, hlavné/vedľajšie VN [V]: 1500/800, 750/800, "
              "1700/800, 750/800\n",
              "Servis → N-konštanty pre rôzne metódy:\n"
              "   STN 75 7612: účinnosť 0.5 1/(s.Bq), štandard KCl 1 g so 16 Bq/g\n",
              "scintilačný detektor 500–1000 V, proporcionálny 1000–2000 V (Alfa 5) a "
              "1200–2200 V (Beta), vedľajší kanál 300–1500 V"}) {
            EXPECT_TRUE(notice.text.contains(QString::fromUtf8(part))) << notice.text.toStdString();
        }
        // The code field may hold the service code: the file is its owner's alone.
        EXPECT_EQ(QFileInfo(configPath(t)).permissions() & kModeBits,
                  QFile::ReadOwner | QFile::WriteOwner);
        QFile file(configPath(t));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const AutomatConfig stored = decodeConfig(file.readAll());
        EXPECT_EQ(stored.CommPortNumber, 0);
        EXPECT_EQ(stored.DetectorType, 2);
        EXPECT_EQ(stored.MagazineSize, 16) << "kept, so the next start asks nothing";
        EXPECT_EQ(stored.MethodId, 5);
        EXPECT_EQ(stored.MainHvTable[2], 1700);
        EXPECT_EQ(stored.SecondaryHvTable[2], 800);
        EXPECT_EQ(stored.KclMass, 1.0f);
        EXPECT_EQ(stored.KclSpecificActivity, 16.0f);
        EXPECT_EQ(stored.ConfiguredBetaEfficiency, 0.5f);
        EXPECT_EQ(t->config.MagazineSize, 16);
        EXPECT_TRUE(t.serial.writes.empty()) << "demonstration mode";
        EXPECT_EQ(window.windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
        EXPECT_TRUE(QFileInfo(QDir(t->dataFolder).filePath(QStringLiteral("BETA"))).isDir());
        EXPECT_TRUE(window.menuItem(QStringLiteral("m2_6"))->isEnabled());
    }
}

// The notice belongs to the start that writes the placeholders: the next start is quiet.
TEST(FirstStart, TheNextStartNamesNoPlaceholders) {
    TestProgram t;
    t.dialogs.answerInput(QStringLiteral("16"));
    {
        MDIautomat first;
        ASSERT_EQ(RunStartup(first), 0);
    }
    ASSERT_EQ(t.dialogs.calls.size(), 2u);
    MDIautomat second;
    ASSERT_EQ(RunStartup(second), 0);
    EXPECT_EQ(t.dialogs.calls.size(), 2u) << "nothing asked or told again";
}

// A first start ended at the magazine question (or at the notice) leaves the starting file and
// nothing else: the next start asks the magazine size and names the placeholders as the first
// did, and only the start after that one is quiet.
TEST(FirstStart, AFirstStartThatDidNotCompleteIsAFirstStartAgain) {
    for (const FolderCase& c : kNewFolders) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        makeFolder(t, c.kind);
        // What the ended start left: the folder made and the starting file written.
        ASSERT_TRUE(PrepareNewProgramFolder(t->dataFolder));
        EXPECT_TRUE(IsUnfinishedFirstStart(t->dataFolder));
        ASSERT_TRUE(t.dialogs.calls.empty());

        t.dialogs.answerInput(QStringLiteral("32"));
        {
            MDIautomat next;
            ASSERT_EQ(RunStartup(next), 0);
        }
        ASSERT_EQ(t.dialogs.calls.size(), 2u);
        EXPECT_EQ(t.dialogs.calls[0].title, QStringLiteral("Celkový počet misiek"));
        EXPECT_EQ(t.dialogs.calls[1].title, QStringLiteral("Prvé spustenie"));
        EXPECT_FALSE(IsUnfinishedFirstStart(t->dataFolder));
        QFile file(configPath(t));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(decodeConfig(file.readAll()).MagazineSize, 32);

        MDIautomat after;
        ASSERT_EQ(RunStartup(after), 0);
        EXPECT_EQ(t.dialogs.calls.size(), 2u) << "nothing asked or told again";
    }
}

// The magazine size goes into the file only once the notice has been answered: a start that ends
// while the notice stands leaves the file a first start again, so the next start tells the
// placeholders again rather than start quietly with them.
TEST(FirstStart, WhileTheNoticeStandsTheFileStillHoldsTheStartingBytes) {
    TestProgram t;
    t.dialogs.answerInput(QStringLiteral("16"));
    std::optional<AutomatConfig> atNotice;
    bool unfinishedAtNotice = false;
    t.dialogs.onMessage = [&](const ScriptedDialogs::Call& call) {
        if (call.title != QStringLiteral("Prvé spustenie")) {
            return;
        }
        QFile file(configPath(t));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        atNotice = decodeConfig(file.readAll());
        unfinishedAtNotice = IsUnfinishedFirstStart(t->dataFolder);
    };
    MDIautomat window;
    ASSERT_EQ(RunStartup(window), 0);

    ASSERT_TRUE(atNotice.has_value()) << "the notice was shown";
    EXPECT_EQ(atNotice->MagazineSize, 0) << "the size is asked, not yet written";
    EXPECT_TRUE(unfinishedAtNotice);
    QFile file(configPath(t));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeConfig(file.readAll()).MagazineSize, 16) << "written once it was answered";
}

// Only the starting bytes themselves mark a first start that did not complete: a configuration
// that differs from them in one field (here the dish count; the magazine size is still 0) is the
// laboratory's own, read and asked about as always.
TEST(FirstStart, AnyOtherConfigurationIsNoFirstStart) {
    TestProgram t;
    AutomatConfig own = StartingConfiguration();
    own.DishCount = 15;
    QFile file(configPath(t));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeConfig(own));
    file.close();
    EXPECT_FALSE(IsUnfinishedFirstStart(t->dataFolder));
    EXPECT_FALSE(PrepareNewProgramFolder(t->dataFolder));

    t.dialogs.answerInput(QStringLiteral("16"));
    MDIautomat window;
    ASSERT_EQ(RunStartup(window), 0);
    ASSERT_EQ(t.dialogs.calls.size(), 1u) << "the magazine size alone";
    EXPECT_EQ(t.dialogs.calls[0].title, QStringLiteral("Celkový počet misiek"));
}

TEST(FirstStart, TheStartingValuesNeedNoRepairAndTheWorkingPointsLieWithinTheirLimits) {
    AutomatConfig start = StartingConfiguration();
    start.MagazineSize = 16;  // asked at the first read
    AutomatConfig read = start;
    applyReadRules(read);
    normaliseConfig(read);
    EXPECT_EQ(read, start) << "a value the read repairs lies outside its range";
    // "Konfigurácia automatu" holds the secondary channel's threshold between 400 and 600.
    EXPECT_GE(start.SecondaryThreshold, 400);
    EXPECT_LE(start.SecondaryThreshold, 600);

    // Slots: 1 proportional alpha, 2 scintillation alpha, 3 beta, 4 GEAM.
    const struct {
        std::size_t slot;
        AutomatConfig::HvRange AutomatConfig::HvLimitSet::*range;
    } slots[] = {
        {0, &AutomatConfig::HvLimitSet::propAlfa5},
        {1, &AutomatConfig::HvLimitSet::scintAlfa4},
        {2, &AutomatConfig::HvLimitSet::propBeta},
        {3, &AutomatConfig::HvLimitSet::scintGean},
    };
    for (const auto& s : slots) {
        const AutomatConfig::HvRange range = start.HvLimits.*s.range;
        const AutomatConfig::HvRange secondary = start.HvLimits.secondary;
        EXPECT_LT(range.min, start.MainHvTable[s.slot]) << "slot " << s.slot + 1;
        EXPECT_GT(range.max, start.MainHvTable[s.slot]) << "slot " << s.slot + 1;
        EXPECT_LT(secondary.min, start.SecondaryHvTable[s.slot]) << "slot " << s.slot + 1;
        EXPECT_GT(secondary.max, start.SecondaryHvTable[s.slot]) << "slot " << s.slot + 1;
        // A plateau over the range steps by at least 1 V.
        EXPECT_GE((range.max - range.min) / 100, 1) << "slot " << s.slot + 1;
    }
}

TEST(FirstStart, AFolderHoldingOtherFilesStillAsksForItsConfiguration) {
    const struct {
        const char* what;
        bool folder;
    } cases[] = {{"notes.txt", false}, {"BETA", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram t;
        const QDir dir(t.dataFolder());
        if (c.folder) {
            ASSERT_TRUE(dir.mkdir(QLatin1String(c.what)));
        } else {
            QFile other(dir.filePath(QLatin1String(c.what)));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        EXPECT_FALSE(IsNewProgramFolder(t.dataFolder()));
        t.dialogs.answer(MsgAnswer::No);

        PrepareNewProgramFolder(t.dataFolder());
        ConfigFileIO(kConfigRead);

        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(
            messages[0].text,
            QStringLiteral("Súbor AUTOMAT.CFG nenájdený, chcete zadať cestu k tomuto súboru ?"));
        EXPECT_EQ(messages[1].text, QStringLiteral("Program QRV3-SK bude ukončený."));
        EXPECT_EQ(t.desktop.endedWith.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(configPath(t)));
    }
}

// Demonstration counts are random: 1 to 6 pulses a second, a KCL dish a hundred times as many.
// With 1 g KCl of 16 Bq/g the measured efficiency lies between (100 - 6) / 16 = 5.875 and
// (600 - 1) / 16 = 37.4375 1/(s.Bq).
TEST(FirstStart, ADemonstrationBetaSeriesIsEvaluatedWithoutAHandEdit) {
    for (const FolderCase& c : {kNewFolders[0], kNewFolders[1]}) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        t.clock.setPumpStep(0.05);
        makeFolder(t, c.kind);
        t.dialogs.answerInput(QStringLiteral("16"));
        MDIautomat window;
        ASSERT_EQ(RunStartup(window), 0);

        MethodWindow& beta = t->methodWindows.get(QStringLiteral("Mereni4"));
        DishGrid& grid = beta.grid();
        fillRow(grid, 1, "POZ", "10");
        fillRow(grid, 2, "KCL", "10");
        fillRow(grid, 3, "VZO", "10");
        fillRow(grid, 4, "VZO", "20");
        t.dialogs.answerText(QStringLiteral("prva"));
        t.dialogs.answer(MsgAnswer::Yes);  // "... U = 1700 ?"
        t.dialogs.closeModal();            // the HV settling wait
        beta.clickToolKey(QStringLiteral("start"));

        EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 2u) << messages.back().text.toStdString();
        EXPECT_EQ(messages[0].title, QStringLiteral("Prvé spustenie"));
        EXPECT_TRUE(messages[1].text.contains(QStringLiteral("U = 1700")))
            << messages[1].text.toStdString();
        EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
        const double efficiency = grid.cell(2, 9).toDouble();
        EXPECT_GE(efficiency, 5.875) << grid.cell(2, 9).toStdString();
        EXPECT_LE(efficiency, 37.4375) << grid.cell(2, 9).toStdString();
        for (int row : {3, 4}) {
            EXPECT_EQ(grid.cell(row, 9), grid.cell(2, 9)) << row;
            for (int col = 11; col <= 14; ++col) {
                EXPECT_FALSE(grid.cell(row, col).isEmpty()) << row << "," << col;
            }
        }
        EXPECT_TRUE(
            QFileInfo::exists(QDir(t->dataFolder).filePath(QStringLiteral("BETA/prva.BET"))));
        EXPECT_FALSE(t->run.RunActive);
    }
}
