/*
 * Tests ConfigFileIO on the binary config file in the program's data folder, using TestProgram
 * with scripted dialogs and a counting Harness. Reads are checked against golden images from
 * config_golden, patched at chosen offsets. The checks cover the correction rules applied after
 * loading, the flow when the file is missing, copying a file chosen elsewhere, and the repeated
 * magazine-size prompt. They also cover writes through a renamed temporary file, the owner-only
 * mode every read or write leaves, and how failed reads and writes report and stop. Every test
 * runs ConfigFileIO only after the file, memory and dialog answers are set up.
 */
#include "core/config_file.h"

#include "core/config_golden.h"
#include "methods/grid/install_method_windows.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using golden::Image;
using golden::knownConfig;
using golden::knownFile;
using golden::kSettings10;

// The last message box in every case where the missing-file flow ends the program.
const QString kEndMessage = QStringLiteral("Program QRV3-SK bude ukončený.");
// The error box text starts with this, and the system's description of the failure follows it.
const QString kErrorText =
    QStringLiteral("Došlo k chybe pri cítaní/zápise do súbora AUTOMAT.CFG\n");
// Shown when MagazineSize is neither 16 nor 32; the input box is preset to 16.
const QString kMagazinePrompt = QStringLiteral(
    "Zadajte celkový počet misiek podľa počtu dopravníkov. (jeden dopravník = 16, dva dopravníky "
    "= 32)");

// All nine rwx bits. Masking with them drops the other flags QFile reports, so comparisons see
// only the file's mode.
constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
// Mode 600.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// ASSERT here only returns from the helper, so a failed write makes the test's later expectations
// fail rather than stopping it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Returns an empty array on failure after recording a nonfatal failure, so any byte comparison
// that follows also fails.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

// A Program whose method windows have grids of full width, with the window hooks counted.
struct Harness {
    // Every method window is a PlainMethodWindow with 22 grid columns, enough for the header cells
    // the tests read at columns 12 to 15.
    Harness() {
        t->methodWindows.setFactory([](const QString& name) {
            auto window = std::make_unique<PlainMethodWindow>(name);
            window->grid().setCols(22);
            return window;
        });
        t->requests.closeSplash = [this] { ++splashCloses; };
        t->requests.ShowDetectorCaption = [this] { ++captionCalls; };
    }
    QString configPath() const {
        return QDir(t.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG"));
    }
    QStringList folderEntries() const {
        return QDir(t.dataFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Row 0 of the named window's grid, where column headers are set.
    QString header(const char* window, int column) {
        return t->methodWindows.get(QString::fromLatin1(window)).grid().cell(0, column);
    }

    TestProgram t;
    int splashCloses = 0;
    int captionCalls = 0;
};

// Image offsets run one above QByteArray indices: DishCount is patched at 5 here and sliced at 4
// below. After the read, DishCount 0 becomes 10, QuantileAlpha 0.5 becomes 2.326, ChannelCount
// 4096 becomes 1024, and UpsMinutes 0 becomes 1.
TEST(ConfigFileIO, ReadsTheFileAppliesTheRulesAndSetsUpTheWindows) {
    Harness h;
    Image file(knownFile(kSettings10));
    file.i16(5, 0);       // DishCount
    file.f32(410, 0.5f);  // QuantileAlpha
    file.i16(474, 4096);  // ChannelCount
    file.i32(476, 0);     // UpsMinutes, with UPS mode on
    writeFile(h.configPath(), file.bytes);

    ConfigFileIO(kConfigRead);

    const AutomatConfig& c = h.t->config;
    EXPECT_TRUE(h.t.dialogs.calls.empty());
    EXPECT_EQ(c.CommPortNumber, 3);
    EXPECT_EQ(c.StandardNames[1], golden::kNames[1].text);
    EXPECT_EQ(c.DishCount, 10);
    EXPECT_EQ(c.QuantileAlpha, 2.326f);
    EXPECT_EQ(c.ChannelCount, 1024);
    EXPECT_EQ(c.UpsMinutes, 1);
    EXPECT_EQ(c.MeasureInterval, 600);
    EXPECT_EQ(h.t->progressBar.minimum(), 0);
    // With ChannelCount 1024 the progress bar's maximum is 16397, against 1037 at 256 in the
    // mode-0 test.
    EXPECT_EQ(h.t->progressBar.maximum(), 16397);
    EXPECT_EQ(h.t->plateau.MainHv, 1200);
    EXPECT_EQ(h.t->plateau.AcoHv, 700);
    EXPECT_EQ(h.captionCalls, 1);
    // MethodUncertainty 0.1, 0, 0.3, 0.4, 0, 0.6.
    EXPECT_EQ(h.header("Mereni1", 15), QStringLiteral("KSN [Bq/l]"));
    EXPECT_EQ(h.header("Mereni3", 14), QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(h.header("Mereni4", 14), QStringLiteral("KSN [Bq/l]"));
    EXPECT_EQ(h.header("Mereni6", 12), QStringLiteral("KSN [Bq/m3]"));
    EXPECT_EQ(h.header("Mereni7", 14), QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(h.header("Mereni9", 14), QStringLiteral("KSN [Bq/l]"));
    // Reading never writes.
    EXPECT_EQ(readFile(h.configPath()), file.bytes);
}

// The read finds "automat.cfg", and the write goes to that same file instead of creating an
// upper-case one beside it. "0500" is CommPortNumber 5 as a little-endian 16-bit value.
TEST(ConfigFileIO, FindsTheFileWhateverTheLetterCase) {
    Harness h;
    const QString lower = QDir(h.t.dataFolder()).filePath(QStringLiteral("automat.cfg"));
    writeFile(lower, knownFile(kSettings10));

    ConfigFileIO(kConfigRead);
    EXPECT_TRUE(h.t.dialogs.calls.empty());
    EXPECT_EQ(h.t->config.CommPortNumber, 3);

    h.t->config.CommPortNumber = 5;
    ConfigFileIO(kConfigWrite);
    EXPECT_EQ(h.folderEntries(), QStringList{QStringLiteral("automat.cfg")});
    EXPECT_EQ(readFile(lower).first(2).toHex(), "0500");
}

// A file chosen under another name, even one holding valid settings, counts like no answer. The
// sequence is the Yes/No question, the file dialog when Yes, then the end message, and one
// non-zero exit code.
TEST(ConfigFileIO, MissingFileWithoutAnAnswerEndsTheProgram) {
    QTemporaryDir elsewhere;
    const struct {
        const char* name;
        bool wantsPath;
        std::optional<QString> chosen;
    } cases[] = {
        {"operator says No", false, std::nullopt},
        {"file dialog cancelled", true, std::nullopt},
        {"empty name", true, QString()},
        {"another name", true, elsewhere.filePath(QStringLiteral("config.cfg"))},
        {"a backup", true, elsewhere.filePath(QStringLiteral("automat.cfg.bak"))},
    };
    // Both files exist with golden content, so these cases end the program because of the chosen
    // name, not a missing file.
    writeFile(elsewhere.filePath(QStringLiteral("config.cfg")), knownFile(kSettings10));
    writeFile(elsewhere.filePath(QStringLiteral("automat.cfg.bak")), knownFile(kSettings10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.t.dialogs.answer(c.wantsPath ? MsgAnswer::Yes : MsgAnswer::No);
        if (c.wantsPath) {
            h.t.dialogs.answerOpenFile(c.chosen);
        }

        ConfigFileIO(kConfigRead);

        const auto& calls = h.t.dialogs.calls;
        ASSERT_EQ(calls.size(), c.wantsPath ? 3u : 2u);
        EXPECT_EQ(
            calls.front().text,
            QStringLiteral("Súbor AUTOMAT.CFG nenájdený, chcete zadať cestu k tomuto súboru ?"));
        EXPECT_EQ(calls.front().title, QStringLiteral("Pozor"));
        EXPECT_EQ(calls.front().icon, MsgIcon::Question);
        EXPECT_EQ(calls.front().buttons, MsgButtons::YesNo);
        if (c.wantsPath) {
            const FileRequest& r = calls[1].file;
            EXPECT_EQ(r.title, QStringLiteral("Načítanie súbora AUTOMAT.CFG"));
            EXPECT_EQ(r.folder, h.t.dataFolder());
            EXPECT_EQ(r.filter,
                      QStringLiteral("Konfigurácia (*.CFG)|*.CFG|Všetky súbory (*.*)|*.*"));
            EXPECT_EQ(r.fileName, QString());
        }
        EXPECT_EQ(calls.back().text, kEndMessage);
        EXPECT_EQ(calls.back().title, QStringLiteral("QRV3-SK"));
        EXPECT_EQ(calls.back().icon, MsgIcon::Information);
        EXPECT_EQ(h.t.desktop.endedWith.size(), 1u);
        EXPECT_NE(h.t.desktop.endedWith.front(), 0);
        // Nothing is read, written or corrected.
        EXPECT_TRUE(h.folderEntries().isEmpty());
        // Memory stays default, the progress bar keeps its default maximum of 100, and the caption
        // hook is never called.
        EXPECT_TRUE(h.t->config == AutomatConfig{});
        EXPECT_EQ(h.t->progressBar.maximum(), 100);
        EXPECT_EQ(h.captionCalls, 0);
        EXPECT_GE(h.splashCloses, 1);
    }
}

// The chosen name differs only in letter case, so it is accepted. It is copied as AUTOMAT.CFG into
// the data folder, a notice titled "Oznámenie" follows, and MagazineSize 32 from the golden
// settings needs no prompt.
TEST(ConfigFileIO, ChosenFileIsCopiedIntoTheProgramFolderAndRead) {
    Harness h;
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("automat.cfg"));  // case ignored
    writeFile(chosen, knownFile(kSettings10));
    h.t.dialogs.answer(MsgAnswer::Yes).answerOpenFile(chosen);

    ConfigFileIO(kConfigRead);

    EXPECT_TRUE(h.t.desktop.endedWith.empty());
    EXPECT_EQ(readFile(h.configPath()), knownFile(kSettings10));
    const auto messages = h.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].title, QStringLiteral("Oznámenie"));
    EXPECT_EQ(h.t->config.CommPortNumber, 3);
    EXPECT_EQ(h.t->config.MagazineSize, 32);
    EXPECT_EQ(h.captionCalls, 1);
}

// The copy fails with its own error box, yet the read goes on with every field as zero. The
// magazine prompt, answered 16, then runs alongside the rules: DishCount 10, QuantileAlpha 2.326,
// ChemicalYield 1, ChannelCount 4096, and propBeta.min 500.
TEST(ConfigFileIO, ChosenNameThatDoesNotExistReadsAsEmptyWithoutCreatingIt) {
    Harness h;
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("AUTOMAT.CFG"));
    h.t.dialogs.answer(MsgAnswer::Yes).answerOpenFile(chosen).answerInput(QStringLiteral("16"));

    ConfigFileIO(kConfigRead);

    EXPECT_TRUE(h.t.desktop.endedWith.empty());
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(h.folderEntries().isEmpty());
    const auto& calls = h.t.dialogs.calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].title, QStringLiteral("Chyba"));  // the copy's own report
    EXPECT_EQ(calls[3].kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(calls[3].text, kMagazinePrompt);
    // Every field read as zero, then the rules.
    const AutomatConfig& c = h.t->config;
    EXPECT_EQ(c.MagazineSize, 16);
    EXPECT_EQ(c.DishCount, 10);
    EXPECT_EQ(c.CommPortNumber, 0);
    EXPECT_EQ(c.CommSettings, QString());
    EXPECT_EQ(c.QuantileAlpha, 2.326f);
    EXPECT_EQ(c.ChemicalYield, 1.0f);
    EXPECT_EQ(c.ChannelCount, 4096);
    EXPECT_EQ(c.HvLimits.propBeta.min, 500);
    EXPECT_EQ(c.HvLimits.propAlfa5.min, 0);
    EXPECT_EQ(h.header("Mereni6", 12), QStringLiteral("NMP [Bq/m3]"));
}

// Each rejected answer brings one critical message before asking again, so there are answers minus
// one messages. "  32.0" passes, while "16 misiek" and "3 2" do not.
TEST(ConfigFileIO, MagazineSizeIsAskedUntilItIs16Or32) {
    const struct {
        std::vector<QString> answers;
        qint16 size;
    } cases[] = {
        {{QStringLiteral("32")}, 32},
        {{QStringLiteral("  32.0")}, 32},
        // The whole answer is the number: neither its leading digits nor its digits run
        // together.
        {{QStringLiteral("16 misiek"), QStringLiteral("16")}, 16},
        {{QStringLiteral("3 2"), QStringLiteral("16")}, 16},
        {{QStringLiteral("1 6"), QStringLiteral("32")}, 32},
        {{QString(), QStringLiteral("20"), QStringLiteral("16")}, 16},
        {{QStringLiteral("jeden"), QStringLiteral("48"), QStringLiteral("32")}, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.front().toStdString());
        Harness h;
        h.t->config.MagazineSize = 0;
        for (const QString& a : c.answers) {
            h.t.dialogs.answerInput(a);
        }

        // Mode 0 is neither read nor write.
        ConfigFileIO(0);  // no file, but the corrections still run

        EXPECT_EQ(h.t->config.MagazineSize, c.size);
        EXPECT_EQ(h.t.dialogs.scriptLeft(), 0u);
        const auto messages = h.t.dialogs.messages();
        EXPECT_EQ(messages.size(), c.answers.size() - 1);
        for (const auto& m : messages) {
            EXPECT_EQ(m.text, QStringLiteral("Nesprávná hodnota, opakujte zadánie prosím ."));
            EXPECT_EQ(m.title, QStringLiteral("QRV3-SK"));
            EXPECT_EQ(m.icon, MsgIcon::Critical);
        }
        const auto& first = h.t.dialogs.calls.front();
        EXPECT_EQ(first.title, QStringLiteral("Celkový počet misiek"));
        EXPECT_EQ(first.preset, QStringLiteral("16"));
        EXPECT_GE(h.splashCloses, 1);
        EXPECT_TRUE(h.folderEntries().isEmpty());
        EXPECT_EQ(h.captionCalls, 1);
    }
}

// With no file and no dialog, the rules still cut DishCount 40 to 16 and SecondaryTime 90 to 60.
TEST(ConfigFileIO, OtherModesTouchNoFileButCorrectMemory) {
    Harness h;
    h.t->config.ChannelCount = 256;
    h.t->config.DishCount = 40;
    h.t->config.SecondaryTime = 90;
    ConfigFileIO(0);
    EXPECT_TRUE(h.folderEntries().isEmpty());
    EXPECT_TRUE(h.t.dialogs.calls.empty());
    EXPECT_EQ(h.t->progressBar.maximum(), 1037);
    EXPECT_EQ(h.t->config.DishCount, 16);
    EXPECT_EQ(h.t->config.SecondaryTime, 60);
}

// The windows the first read makes take the count before the magazine cuts it; a damaged count
// once built each of them with tens of thousands of rows.
TEST(ConfigFileIO, ADishCountBeyondAnyMagazineBuildsNoOversizedWindows) {
    const struct {
        qint16 magazine;
        qint16 dishes;
        int mostRows;  // of Mereni4's grid, the header row included
    } cases[] = {{32, 32767, 33}, {16, 30000, 33}, {32, 33, 33}, {16, 12, 13}};
    for (const auto& c : cases) {
        TestProgram t;
        // The real method windows without widgets, not the Harness's 22-column plain windows.
        InstallWidgetFreeMethodWindows();
        AutomatConfig file;
        file.MagazineSize = c.magazine;
        file.DishCount = c.dishes;
        writeFile(QDir(t.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")), encodeConfig(file));

        ConfigFileIO(kConfigRead);

        EXPECT_EQ(t->config.DishCount, std::min(c.dishes, c.magazine)) << c.dishes;
        EXPECT_LE(t->methodWindows.get(QStringLiteral("Mereni4")).grid().rows(), c.mostRows)
            << c.dishes;
    }
}

// With an old file, the expected bytes are built from an image of that file, so the test sees what
// the write keeps of old content. Without one, the expected bytes are the plain golden file.
TEST(ConfigFileIO, WritesTheGoldenBytesOverTheOldFile) {
    const struct {
        const char* name;
        std::optional<QByteArray> old;
    } cases[] = {
        {"no file yet", std::nullopt},
        {"old file longer than the layout", QByteArray(5000, '\xAA')},
        {"old file shorter than the layout", QByteArray(100, '\xAA')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.old) {
            writeFile(h.configPath(), *c.old);
        }
        h.t->config = knownConfig(kSettings10);

        ConfigFileIO(kConfigWrite);

        const QByteArray expected =
            c.old ? knownFile(kSettings10, Image(*c.old)) : knownFile(kSettings10);
        EXPECT_EQ(readFile(h.configPath()), expected);
        // Written through a temporary file renamed into place: nothing else is left behind.
        EXPECT_EQ(h.folderEntries(), QStringList{QStringLiteral("AUTOMAT.CFG")});
        EXPECT_TRUE(h.t.dialogs.calls.empty());
        EXPECT_EQ(h.captionCalls, 1);
    }
}

// The code field holds the service code in the clear: every write leaves the file readable and
// writable by its owner alone (mode 600), also where it was readable by others. Its bytes stay
// those of the layout.
TEST(ConfigFileIO, EveryWriteLeavesTheFileToItsOwnerAlone) {
    const struct {
        const char* name;
        std::optional<QFile::Permissions> old;  // none: no file yet
    } cases[] = {
        {"no file yet", std::nullopt},
        {"644", kOwnerOnly | QFile::ReadGroup | QFile::ReadOther},
        {"640", kOwnerOnly | QFile::ReadGroup},
        {"666",
         kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther},
        {"600", kOwnerOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.old) {
            writeFile(h.configPath(), QByteArray(4097, '\0'));
            ASSERT_TRUE(QFile::setPermissions(h.configPath(), *c.old));
        }
        h.t->config = knownConfig(kSettings10);
        ConfigFileIO(kConfigWrite);
        EXPECT_EQ(readFile(h.configPath()), knownFile(kSettings10));
        EXPECT_EQ(QFileInfo(h.configPath()).permissions() & kModeBits, kOwnerOnly);
    }
}

// Nor does the file wait for the first write: the read makes the program folder's file its
// owner's alone, whatever its name's letter case, and keeps the owner's own rights as they were.
// The bytes stay as they are.
TEST(ConfigFileIO, TheReadLeavesTheProgramFoldersFileToItsOwnerAlone) {
    const struct {
        const char* name;
        const char* file;
        QFile::Permissions old;
        QFile::Permissions after;
    } cases[] = {
        {"644", "AUTOMAT.CFG", kOwnerOnly | QFile::ReadGroup | QFile::ReadOther, kOwnerOnly},
        {"640", "AUTOMAT.CFG", kOwnerOnly | QFile::ReadGroup, kOwnerOnly},
        {"604", "AUTOMAT.CFG", kOwnerOnly | QFile::ReadOther, kOwnerOnly},
        {"666", "AUTOMAT.CFG",
         kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther,
         kOwnerOnly},
        {"644, lower case", "automat.cfg", kOwnerOnly | QFile::ReadGroup | QFile::ReadOther,
         kOwnerOnly},
        {"600", "AUTOMAT.CFG", kOwnerOnly, kOwnerOnly},
        {"444", "AUTOMAT.CFG", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
         QFile::ReadOwner},
        {"750", "AUTOMAT.CFG", kOwnerOnly | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup,
         kOwnerOnly | QFile::ExeOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const QString path = QDir(h.t.dataFolder()).filePath(QLatin1String(c.file));
        writeFile(path, knownFile(kSettings10));
        ASSERT_TRUE(QFile::setPermissions(path, c.old));

        ConfigFileIO(kConfigRead);

        EXPECT_EQ(h.t->config.CommPortNumber, 3);
        EXPECT_EQ(QFileInfo(path).permissions() & kModeBits, c.after);
        EXPECT_EQ(readFile(path), knownFile(kSettings10));
    }
}

// A file chosen elsewhere is only read; its copy in the program folder is the one kept.
TEST(ConfigFileIO, AChosenFileKeepsItsModeAndItsCopyIsTheOwnersAlone) {
    Harness h;
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("AUTOMAT.CFG"));
    writeFile(chosen, knownFile(kSettings10));
    const QFile::Permissions shared = kOwnerOnly | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(chosen, shared));
    h.t.dialogs.answer(MsgAnswer::Yes).answerOpenFile(chosen);

    ConfigFileIO(kConfigRead);

    EXPECT_EQ(QFileInfo(chosen).permissions() & kModeBits, shared);
    EXPECT_EQ(QFileInfo(h.configPath()).permissions() & kModeBits, kOwnerOnly);
    EXPECT_EQ(readFile(h.configPath()), knownFile(kSettings10));
}

// The file gets clamped HV tables: 4600 is written as 0, 4500 stays, shown as "9411" for 0x1194,
// and -1 as 0. DishCount 0, ChannelCount 4096 and the ROI window go out as they were. Only memory
// is corrected afterwards: DishCount 32, ChannelCount 1024, and RoiBounds {5, 5}.
TEST(ConfigFileIO, WriteClampsTheHvTablesAndCorrectsOnlyMemoryAfterwards) {
    Harness h;
    AutomatConfig c = knownConfig(kSettings10);
    c.MainHvTable[0] = 4600;
    c.MainHvTable[1] = 4500;
    c.SecondaryHvTable[2] = -1;
    c.DishCount = 0;
    c.ChannelCount = 4096;
    c.RoiBounds[0] = {5, 3};
    h.t->config = c;

    ConfigFileIO(kConfigWrite);

    const QByteArray file = readFile(h.configPath());
    ASSERT_EQ(file.size(), 4097);
    EXPECT_EQ(file.sliced(451, 4).toHex(),
              "0000"
              "9411");  // 0, 4500
    EXPECT_EQ(file.sliced(465, 2).toHex(), "0000");
    EXPECT_EQ(file.sliced(4, 2).toHex(), "0000");        // DishCount as it was
    EXPECT_EQ(file.sliced(473, 2).toHex(), "0010");      // ChannelCount 4096
    EXPECT_EQ(file.sliced(259, 4).toHex(), "05000300");  // window 1 as it was
    const AutomatConfig& m = h.t->config;
    EXPECT_EQ(m.MainHvTable[0], 0);
    EXPECT_EQ(m.MainHvTable[1], 4500);
    EXPECT_EQ(m.SecondaryHvTable[2], 0);
    EXPECT_EQ(m.DishCount, 32);
    EXPECT_EQ(m.ChannelCount, 1024);
    EXPECT_EQ(m.RoiBounds[0], (std::array<qint16, 2>{5, 5}));
}

// A folder named AUTOMAT.CFG makes the write fail. One error box appears, MagazineSize 0 is never
// asked about, the progress bar and caption stay untouched, and the folder remains.
TEST(ConfigFileIO, WriteFailureShowsTheErrorBoxAndSkipsTheRest) {
    Harness h;
    ASSERT_TRUE(QDir(h.t.dataFolder()).mkdir(QStringLiteral("AUTOMAT.CFG")));
    h.t->config.MagazineSize = 0;  // would ask, were the rest not skipped
    h.t->config.ChannelCount = 256;

    ConfigFileIO(kConfigWrite);

    const auto& calls = h.t.dialogs.calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].text.startsWith(kErrorText)) << calls[0].text.toStdString();
    EXPECT_GT(calls[0].text.size(), kErrorText.size());  // the system's description follows
    EXPECT_EQ(calls[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(calls[0].icon, MsgIcon::Exclamation);
    EXPECT_GE(h.splashCloses, 1);
    EXPECT_EQ(h.t->progressBar.maximum(), 100);
    EXPECT_EQ(h.captionCalls, 0);
    EXPECT_TRUE(QFileInfo(h.configPath()).isDir());
}

// The link opens but reading fails from its first byte. The result is one error box, with memory
// unchanged and the program not ended.
TEST(ConfigFileIO, ReadFailureShowsTheErrorBoxAndKeepsTheConfiguration) {
    Harness h;
    // A file that exists but cannot be read from its start, even by root.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), h.configPath()));
    h.t->config.CommPortNumber = 7;
    h.t->config.QuantileAlpha = 0.5f;
    const AutomatConfig before = h.t->config;

    ConfigFileIO(kConfigRead);

    const auto& calls = h.t.dialogs.calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].text.startsWith(kErrorText)) << calls[0].text.toStdString();
    EXPECT_EQ(calls[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(calls[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(h.t->config == before);
    EXPECT_EQ(h.captionCalls, 0);
    EXPECT_TRUE(h.t.desktop.endedWith.empty());
}

// Write then read gives the written config after normaliseConfig, the same corrections the read
// applies. UpsMinutes 45 checks that a non-default value survives the round trip.
TEST(ConfigFileIO, WrittenFileReadsBack) {
    Harness h;
    AutomatConfig c = knownConfig(golden::kSettings20);
    c.UpsMinutes = 45;
    h.t->config = c;
    ConfigFileIO(kConfigWrite);
    h.t->config = AutomatConfig{};
    ConfigFileIO(kConfigRead);
    normaliseConfig(c);
    EXPECT_TRUE(h.t->config == c);
}

}  // namespace
