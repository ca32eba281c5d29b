#include "detector/plateau_tool_bar.h"

#include "core/config_file.h"
#include "core/program.h"
#include "detector/plateau_file.h"
#include "power/power_failure.h"
#include "service_code_variable.h"
#include "simulated_line.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PlateauKeys : public ::testing::Test {
protected:
    TestProgram t;
    void SetUp() override {
        t->config.DetectorType = 2;
        t->config.MethodId = 3;
        t->config.HvLimits.propAlfa5 = {500, 4500};
    }
    QString path(const char* name) const { return QDir(t.dataFolder()).filePath(name); }
};

// A par. 5 plateau of a proportional detector in `slot`, points of `countTime` [s] every 40 V
// from 500 V, counting `firstCounts` and `countStep` more at each point.
PlateauFileContent alphaPar5Plateau(qint16 slot, qint16 countTime, int firstCounts, int countStep) {
    PlateauFileContent c;
    c.detectorType = 2;
    c.slot = slot;
    c.methodId = 3;
    c.countTime = countTime;
    for (int i = 0; i < plateau_file::kRows; ++i) {
        c.mainHv[i] = static_cast<float>(500 + 40 * i);
        c.mainCounts[i] = static_cast<float>(firstCounts + countStep * i);
    }
    return c;
}

}  // namespace

TEST(PlateauFileFilter, ByMethod) {
    const struct {
        int method;
        const char* filter;
        const char* suffix;
    } cases[] = {{1, "Plato (*.plp)|*.plp|Všetky soubory (*.*)|*.*", "plp"},
                 {11, "Plato (*.plp)|*.plp|Všetky soubory (*.*)|*.*", "plp"},
                 {16, "Plato (*.pla)|*.pla|Všetky soubory (*.*)|*.*", "pla"},
                 {17, "Plato (*.plb)|*.plb|Všetky soubory (*.*)|*.*", "plb"},
                 {8, "Plato (*.pl*)|*.pl*|Všetky soubory (*.*)|*.*", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlateauFileFilter(c.method), QString::fromUtf8(c.filter)) << c.method;
        EXPECT_EQ(PlateauFileSuffix(c.method), QLatin1String(c.suffix)) << c.method;
    }
}

// "start" opens the plateau measurement in service mode, and not while a series or its start
// owns the automat: the HV and the counting time are the series' own, and the refusal goes to
// panel 1, whatever the service mode, since a box would hold the series under it. Once the
// program is ending (the exit answered "Áno", the power-failure shutdown begun) it opens
// nothing either, and says why in panel 1, naming the exit or the power failure; nor does any
// other key but "stop" and "mini" open its file dialog or question, or change the plateau.
TEST_F(PlateauKeys, StartOpensNothingOutsideServiceModeNorDuringASeries) {
    ServiceCodeVariable code(QByteArray("ABCDE"));
    int opened = 0;
    t->requests.ShowPlateauMeasurement = [&] { ++opened; };
    t->config.ServiceCodeField = QString();
    PlateauToolKey("start");
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].text,
              "Program nie je v servisnom móde, operáciu nie je možné dokončiť.");
    EXPECT_EQ(t.dialogs.messages()[0].title, "Pozor");

    t->config.ServiceCodeField = QStringLiteral("ABCDE");
    PlateauToolKey("start");
    EXPECT_EQ(opened, 1);

    const QString refusal = QStringLiteral(
        "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len prezerať.");
    t->run.StartActive = true;  // the start checks the detector; no run yet
    for (const char* code : {"ABCDE", ""}) {
        SCOPED_TRACE(code);
        t->config.ServiceCodeField = QString::fromLatin1(code);
        t->statusBar.setText(1, QString());
        PlateauToolKey("start");
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(t.dialogs.messages().size(), 1u) << "no box during a series";
        EXPECT_EQ(t->statusBar.text(1), refusal);
    }
    t->run.StartActive = false;

    const struct {
        const char* what;
        void (*end)();
        const char* panel;
    } ends[] = {
        {"the exit's Áno", [] { program().ExitConfirmed = true; },
         "Program sa ukončuje, nič nové sa už nespustí."},
        {"the power failure", [] { PowerFailureShutdown(); },
         "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."},
    };
    for (const auto& end : ends) {
        t->config.ServiceCodeField = QStringLiteral("ABCDE");
        end.end();
        for (const char* code : {"ABCDE", ""}) {
            SCOPED_TRACE(std::string(end.what) + ", code " + code);
            t->config.ServiceCodeField = QString::fromLatin1(code);
            t->statusBar.setText(1, QString());
            PlateauToolKey("start");
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(t.dialogs.messages().size(), 1u) << "no box once the program is ending";
            EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(end.panel));
        }
        t->plateau.PlateauData.at(1, 1) = 700;
        for (const char* key : {"uloz", "nacti", "novy", "anal", "nastav"}) {
            SCOPED_TRACE(std::string(end.what) + ", " + key);
            t->statusBar.setText(1, QString());
            PlateauToolKey(QLatin1String(key));
            EXPECT_EQ(t.dialogs.calls.size(), 1u) << "no dialog once the program is ending";
            EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(end.panel));
            EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 700.0F);
        }
    }
}

TEST_F(PlateauKeys, StopAndMiniClearThePlateauRun) {
    std::vector<PlateauView::WindowState> requests;
    QObject::connect(&t->plateau.view, &PlateauView::windowRequested,
                     [&](PlateauView::WindowState state) { requests.push_back(state); });
    t->plateau.PlateauRunActive = -1;
    PlateauToolKey("stop");
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(t->plateau.PlateauRunActive, 0);
    t->plateau.PlateauRunActive = -1;
    PlateauToolKey("mini");
    EXPECT_EQ(t->plateau.PlateauRunActive, 0);
    EXPECT_EQ(requests, std::vector{PlateauView::WindowState::Minimised});
}

TEST_F(PlateauKeys, SaveAsksBeforeOverwritingAndCancelWritesNothing) {
    const QString file = path("plato.pla");
    t->plateau.PlateauData.at(1, 1) = 500;
    t->plateau.PlateauData.at(1, 2) = 1234;

    t.dialogs.answerSaveFile(std::nullopt);
    PlateauToolKey("uloz");
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(t.dialogs.calls.size(), 1u);
    EXPECT_EQ(t.dialogs.calls[0].file.title, "Uloženie hodnôt napäťovej charakteristiky detektora");
    EXPECT_EQ(t.dialogs.calls[0].file.filter, PlateauFileFilter(3));
    EXPECT_EQ(t.dialogs.calls[0].file.folder, t->dataFolder);

    writeBytes(file, "old");
    t.dialogs.answerSaveFile(file).answer(MsgAnswer::No);
    PlateauToolKey("uloz");
    EXPECT_EQ(readBytes(file), "old");
    ASSERT_EQ(t.dialogs.messages().size(), 1u) << "asked once";
    EXPECT_EQ(t.dialogs.messages()[0].text,
              "Súbor s týmto menom už existuje. Chcete ho prepísať ?");
    EXPECT_EQ(t.dialogs.messages()[0].title, "Pozor ...");

    t.dialogs.answerSaveFile(file).answer(MsgAnswer::Yes);
    PlateauToolKey("uloz");
    EXPECT_EQ(t.dialogs.messages().size(), 2u) << "asked once";
    const QByteArray bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), plateau_file::kSize);
    const auto content = DecodePlateauFile(bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->mainHv[0], 500.0F);
    EXPECT_EQ(content->mainCounts[0], 1234.0F);
}

TEST_F(PlateauKeys, LoadShowsThePlateauAndNamesTheFileInTheCaption) {
    const PlateauFileContent c = alphaPar5Plateau(2, 20, 100, 1);
    const QString file = path("good.pla");
    writeBytes(file, EncodePlateauFile(c));
    int captions = 0;
    t->requests.ShowDetectorCaption = [&] { ++captions; };

    t.dialogs.answerOpenFile(file);
    PlateauToolKey("nacti");
    EXPECT_EQ(t->plateau.view.caption(), "[ Nastavení pracovního bodu " + file + " ]");
    EXPECT_EQ(t->plateau.PlateauData.at(100, 1), 4460.0F);
    EXPECT_EQ(t->plateau.PlateauData.at(100, 2), 199.0F);
    EXPECT_EQ(t->plateau.CalibrationSlot, 2);
    EXPECT_EQ(t->plateau.PlateauCountTime, 20);
    EXPECT_TRUE(t->plateau.view.gridVisible);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(t.dialogs.calls[0].file.title,
              "Načítanie hodnôt napäťovej charakteristiky detektora");
}

TEST_F(PlateauKeys, AShortFileLeavesThePlateauAndTheCaptionAsTheyWere) {
    t->plateau.PlateauData.at(1, 1) = 700;
    t->plateau.view.setCell(1, 1, QStringLiteral("700"));
    const QString file = path("short.pla");
    writeBytes(file, QByteArray(100, '\0'));

    t.dialogs.answerOpenFile(file);
    PlateauToolKey("nacti");
    EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 700.0F);
    EXPECT_EQ(t->plateau.view.cell(1, 1), "700");
    EXPECT_EQ(t->plateau.view.caption(), "Nastavenie pracovného bodu ");
    EXPECT_TRUE(t->plateau.view.gridVisible);
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].title, "Chyba");
}

// "Analýza" of a.pla puts the strip of its plateau (1680 V to 2190 V) above the selector and its
// working point on a row past 10. What follows is no plateau of theirs: b.pla (60 points from
// 1480 V, 5 V apart, 100 counts a row) saved with the proposal 1500 V (row 5), 1502 V (between
// rows 5 and 6) or before any analysis (0 V), the same plateau of 100 points proposing its last
// row's 1975 V, or "Nový". Neither strip nor selector is left, and "Nastav" offers row 5's
// 1500 V with row 5's efficiency (500 counts in 10 s over 10 kBq: 0.005), row 100's 1975 V with
// its 0.1, or, with no row selected, nothing: neither 0 V, nor a proposal beside the counts of
// a.pla's working row or of a row the operator never chose.
TEST_F(PlateauKeys, LoadingAnotherPlateauLeavesNothingOfTheLastOnesWorkingPoint) {
    SimulatedLine line{t, automatsim::Scenario{}};
    t->config.CommPortNumber = 1;
    t->config.StandardActivity[0] = 10;
    t->config.StandardRefDate[0] = QStringLiteral("12.12.2026");
    const auto plateauFile = [this](const char* name, int points, float firstHv, float step,
                                    qint16 proposedHv, const std::function<float(int)>& counts) {
        PlateauFileContent c;
        c.detectorType = 2;
        c.slot = 1;
        c.methodId = 3;
        c.countTime = 10;
        c.proposedHv = proposedHv;
        for (int i = 0; i < points; ++i) {
            c.mainHv[i] = firstHv + step * static_cast<float>(i);
            c.mainCounts[i] = counts(i + 1);
        }
        const QString file = path(name);
        writeBytes(file, EncodePlateauFile(c));
        return file;
    };
    // 100 counts a row up to 800 at 1680 V (row 8), then 2 a row up to 2190 V (row 42).
    const QString a = plateauFile("a.pla", 42, 1575, 15, 0, [](int row) {
        return static_cast<float>(row <= 8 ? 100 * row : 800 + 2 * (row - 8));
    });
    const auto hundredARow = [](int row) { return static_cast<float>(100 * row); };
    const QString proposing = plateauFile("b1500.pla", 60, 1480, 5, 1500, hundredARow);
    const QString unanalysed = plateauFile("b0.pla", 60, 1480, 5, 0, hundredARow);
    const QString betweenRows = plateauFile("b1502.pla", 60, 1480, 5, 1502, hundredARow);
    const QString lastRow = plateauFile("c1975.pla", 100, 1480, 5, 1975, hundredARow);
    const QString cfg = path("AUTOMAT.CFG");
    const PlateauView& v = t->plateau.view;

    const struct {
        const char* then;     // the key after "Analýza" of a.pla
        const QString* read;  // the file "nacti" reads
        const char* offered;  // nullptr: refused
        qint16 hv;            // sent and stored when offered
        float efficiency;
    } cases[] = {
        {"novy", nullptr, nullptr, 0, 0},
        {"nacti", &unanalysed, nullptr, 0, 0},
        {"nacti", &betweenRows, nullptr, 0, 0},
        {"nacti", &proposing,
         "Želáte si nastaviť VN hlavného detektora ?  U=1500 [V]\r Účinnosť = 0.0050 "
         "[1/(Bq.s)]",
         1500, 0.005F},
        {"nacti", &lastRow,
         "Želáte si nastaviť VN hlavného detektora ?  U=1975 [V]\r Účinnosť = 0.1000 "
         "[1/(Bq.s)]",
         1975, 0.1F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read != nullptr ? c.read->toStdString() : std::string(c.then));
        t.dialogs.answerOpenFile(a);
        PlateauToolKey("nacti");
        t.dialogs.answer(MsgAnswer::No).answer(MsgAnswer::No);  // store nothing, set no HV
        PlateauToolKey("anal");
        ASSERT_TRUE(v.strip.visible);
        ASSERT_TRUE(v.selector.enabled);
        ASSERT_GT(t->plateau.PlateauSelectedRow, 10) << "a row b.pla holds, not row 5";

        if (c.read != nullptr) {
            t.dialogs.answerOpenFile(*c.read);
        }
        PlateauToolKey(QString::fromLatin1(c.then));
        if (c.read != nullptr) {
            EXPECT_EQ(t->plateau.PlateauData.at(60, 1), 1775.0F) << "b.pla was read";
        }
        EXPECT_FALSE(v.strip.visible);
        EXPECT_FALSE(v.selector.enabled);

        t.dialogs.calls.clear();
        line.requests.clear();
        if (c.offered != nullptr) {
            t.dialogs.answer(MsgAnswer::Yes);
        }
        PlateauToolKey("nastav");
        ASSERT_EQ(t.dialogs.messages().size(), 1u);
        const auto said = t.dialogs.messages()[0];
        if (c.offered == nullptr) {
            EXPECT_EQ(said.text,
                      "Na zvolenom riadku nie je nameraný bod plata, VN nie je možné nastaviť.");
            EXPECT_EQ(said.title, "QRV3-SK");
            EXPECT_FALSE(QFile::exists(cfg));
            EXPECT_TRUE(line.requests.empty());
            continue;
        }
        EXPECT_EQ(said.text.toStdString(), c.offered);
        EXPECT_EQ(t->config.MainHvTable[0], c.hv);
        EXPECT_FLOAT_EQ(t->config.EfficiencyTable[0], c.efficiency);
        EXPECT_TRUE(QFile::exists(cfg));
        ASSERT_EQ(line.decoded().size(), 1u);
        EXPECT_EQ(line.decoded()[0].code, SimulatedLine::codeByte(1));
        EXPECT_EQ(line.decoded()[0].value, c.hv);
    }
}

TEST_F(PlateauKeys, AnalWithoutAWorkingPointOffersNoHvOfEarlierWork) {
    t->plateau.WorkingPointHv = 1200;
    t->plateau.WorkingPointCounts = 5000;
    t->plateau.PlateauCountTime = 10;
    PlateauToolKey("anal");
    EXPECT_EQ(t->plateau.WorkingPointHv, 0);
    EXPECT_EQ(t->counts.MeasuringTime, 10);
    for (const auto& m : t.dialogs.messages()) {
        EXPECT_NE(m.title, "Dotaz...") << m.text.toStdString();
    }
}

// A plateau read while a series is measured (proposal 620 V on row 4, secondary 777 V, 10-s
// points over the proportional alpha limits 500-4500 V, 40 V a row) is only looked at: the
// series keeps its 1530 V / 830 V, its 20 s and its own range (700-1800 V by 11 V), which its
// working-point standard steps over. After the series the plateau is still its file's: "Ulož"
// stores 620 V / 777 V, read again row 4 is selected, and "Analýza" takes it over and slides its
// window of 250 V / 40 V = 6 rows (first centre row 4), not 250 V / 11 V = 22 rows (row 12).
TEST_F(PlateauKeys, APlateauLookedAtDuringASeriesKeepsItsOwnVoltagesAndRange) {
    PlateauFileContent c = alphaPar5Plateau(1, 10, 1000, 10);
    c.proposedHv = 620;
    c.secondaryHvValue = 777;
    const QString looked = path("looked.pla");
    writeBytes(looked, EncodePlateauFile(c));
    auto& config = t->config;
    config.ProposedHv = 1530;
    config.SecondaryHv = 830;
    t->counts.MeasuringTime = 20;
    t->plateau.HvStart = 700;
    t->plateau.HvEnd = 1800;
    t->plateau.HvStep = 11;

    t->run.RunActive = true;
    t.dialogs.answerOpenFile(looked);
    PlateauToolKey("nacti");
    EXPECT_EQ(t->plateau.PlateauData.at(4, 1), 620.0F);
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 4);
    EXPECT_EQ(config.ProposedHv, 1530);
    EXPECT_EQ(config.SecondaryHv, 830);
    EXPECT_EQ(t->counts.MeasuringTime, 20);
    EXPECT_EQ(t->plateau.HvStart, 700);
    EXPECT_EQ(t->plateau.HvEnd, 1800);
    EXPECT_EQ(t->plateau.HvStep, 11);
    t->run.RunActive = false;

    const QString kept = path("kept.pla");
    t.dialogs.answerSaveFile(kept);
    PlateauToolKey("uloz");
    const auto saved = DecodePlateauFile(readBytes(kept));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->proposedHv, 620);
    EXPECT_EQ(saved->secondaryHvValue, 777);
    EXPECT_EQ(saved->countTime, 10);

    t.dialogs.answer(MsgAnswer::No).answer(MsgAnswer::No).answer(MsgAnswer::No);
    PlateauToolKey("anal");
    EXPECT_EQ(t->plateau.view.cell(3, 5), QString());
    EXPECT_NE(t->plateau.view.cell(4, 5), QString()) << "the first window's centre";
    // Analysed outside a series, the plateau is the program's: the detectors are offered its
    // working point, so the configuration and the range are its own.
    EXPECT_EQ(config.SecondaryHv, 777);
    EXPECT_EQ(t->plateau.HvStep, 40);
    EXPECT_FALSE(t->plateau.LookedAt);
    t.dialogs.forgetScript();

    t.dialogs.answerOpenFile(kept);
    PlateauToolKey("nacti");
    EXPECT_EQ(t->plateau.PlateauSelectedRow, 4);
    EXPECT_EQ(config.ProposedHv, 620);
    EXPECT_EQ(config.SecondaryHv, 777);

    // Read while the start checks the detector (RunActive not yet set) it is looked at as well.
    // After the series, "Nastav" answered Yes sets row 4 (620 V, 1030 counts in 10 s: 0.0103
    // over 10 kBq) with the plateau's own 777 V into AUTOMAT.CFG, as a read outside a series
    // would; "Nový" and the read of another plateau (700 V on row 6, 555 V) end the look, so
    // "Ulož" then stores the program's voltages or that file's.
    PlateauFileContent another = alphaPar5Plateau(1, 10, 1000, 10);
    another.proposedHv = 700;
    another.secondaryHvValue = 555;
    const QString other = path("other.pla");
    writeBytes(other, EncodePlateauFile(another));
    config.StandardActivity[0] = 10;
    config.StandardRefDate[0] = QStringLiteral("12.12.2026");
    const QString cfg = path("AUTOMAT.CFG");
    const struct {
        bool duringStart;  // read while the start owns the automat, else while the run does
        const char* then;  // the key once the series has ended; none: "Ulož" alone
        qint16 proposedHv, secondaryHv;              // [V] the configuration's afterwards
        qint16 storedProposedHv, storedSecondaryHv;  // [V] what "Ulož" stores then
        qint16 hvStep;                               // [V] the program's afterwards
        bool looking;
    } cases[] = {
        {true, nullptr, 1530, 830, 620, 777, 11, true},
        {false, "nastav", 620, 777, 620, 777, 40, false},
        {false, "novy", 1530, 830, 1530, 830, 11, false},
        {false, "nacti", 700, 555, 700, 555, 40, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.then != nullptr ? row.then : "read during the start");
        config.ProposedHv = 1530;
        config.SecondaryHv = 830;
        t->counts.MeasuringTime = 20;
        t->plateau.setRange({700, 1800, 11});
        QFile::remove(cfg);
        QFile::remove(kept);
        (row.duringStart ? t->run.StartActive : t->run.RunActive) = true;
        t.dialogs.answerOpenFile(looked);
        PlateauToolKey("nacti");
        ASSERT_EQ(t->plateau.PlateauSelectedRow, 4);
        t->run.StartActive = false;
        t->run.RunActive = false;

        if (row.then == QStringLiteral("nastav")) {
            t.dialogs.answer(MsgAnswer::Yes);
        } else if (row.then == QStringLiteral("nacti")) {
            t.dialogs.answerOpenFile(other);
        }
        if (row.then != nullptr) {
            PlateauToolKey(QString::fromLatin1(row.then));
        }
        EXPECT_EQ(config.ProposedHv, row.proposedHv);
        EXPECT_EQ(config.SecondaryHv, row.secondaryHv);
        EXPECT_EQ(t->plateau.HvStep, row.hvStep);
        EXPECT_EQ(t->plateau.LookedAt.has_value(), row.looking);
        if (row.then == QStringLiteral("nastav")) {
            const AutomatConfig written = decodeConfig(readBytes(cfg));
            EXPECT_EQ(written.SecondaryHv, 777);
            EXPECT_EQ(written.ProposedHv, 620);
            EXPECT_EQ(written.MainHvTable[0], 620);
            EXPECT_FLOAT_EQ(written.EfficiencyTable[0], 0.0103F);
            EXPECT_EQ(t->plateau.AcoHv, 777) << "the secondary HV of the plateau shown";
        }
        t.dialogs.answerSaveFile(kept);
        PlateauToolKey("uloz");
        const auto stored = DecodePlateauFile(readBytes(kept));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->proposedHv, row.storedProposedHv);
        EXPECT_EQ(stored->secondaryHvValue, row.storedSecondaryHv);
        EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
    }
}

// During a series only a run's plateau phase (the method id plus 10) is its standard's plateau:
// the ČSN 75 7613 method (12) is no phase of method 2, and its plateau may be looked at.
TEST_F(PlateauKeys, DuringASeriesOnlyAPlateauPhaseRefusesReadAndNew) {
    PlateauFileContent c;
    c.detectorType = 2;
    c.methodId = 12;
    c.countTime = 10;
    c.mainHv[0] = 900;
    c.mainCounts[0] = 50;
    const QString file = path("csn.plb");
    writeBytes(file, EncodePlateauFile(c));
    const QString refusal = QStringLiteral(
        "Séria práve meria plato svojho etalónu, iné plato nie je možné načítať ani začať.");
    const struct {
        qint16 methodId;
        bool refused;
    } cases[] = {{12, false}, {13, true}, {22, true}};
    t->run.RunActive = true;
    for (const auto& m : cases) {
        SCOPED_TRACE(m.methodId);
        t->config.MethodId = m.methodId;
        t->plateau.PlateauData.clear();
        t.dialogs.calls.clear();
        t.dialogs.answerOpenFile(file);
        QStringList panel1;
        const auto record =
            QObject::connect(&t->statusBar, &StatusBarModel::changed, [&](int panel) {
                if (panel == 1) {
                    panel1 << t->statusBar.text(1);
                }
            });
        PlateauToolKey("nacti");
        EXPECT_EQ(t->plateau.PlateauData.at(1, 1), m.refused ? 0.0F : 900.0F);
        t.dialogs.forgetScript();
        t->plateau.PlateauData.at(1, 1) = 700;
        PlateauToolKey("novy");
        QObject::disconnect(record);
        EXPECT_EQ(t->plateau.PlateauData.at(1, 1), m.refused ? 700.0F : 0.0F);
        // In panel 1, once for each key; a box would hold the series under it.
        EXPECT_EQ(panel1.count(refusal), m.refused ? 2 : 0);
        const auto said = t.dialogs.messages();
        EXPECT_TRUE(std::none_of(said.begin(), said.end(),
                                 [&](const auto& box) { return box.text == refusal; }));
    }
}

namespace {

// A plateau point selected in the window: 6000 counts in 10 s at 1200 V, standard of 10 kBq
// whose reference date is today (12.12.2026).
class Nastav : public PlateauKeys {
protected:
    SimulatedLine line{t, automatsim::Scenario{}};
    void SetUp() override {
        PlateauKeys::SetUp();
        t->config.CommPortNumber = 1;
        t->plateau.PlateauCountTime = 10;
        t->plateau.PlateauSelectedRow = 7;
        t->plateau.view.setRowCount(101);
        t->plateau.PlateauData.at(7, 1) = 1200;
        t->plateau.PlateauData.at(7, 2) = 6000;
        t->plateau.view.setCell(7, 1, QStringLiteral("1200"));
        t->plateau.view.setCell(7, 2, QStringLiteral("6000"));
        t->config.ProposedHv = 1200;
        for (int s = 0; s < kStandardSlots; ++s) {
            t->config.StandardActivity[s] = 10;
            t->config.StandardRefDate[s] = QStringLiteral("12.12.2026");
            t->config.MainHvTable[s] = 900;
            t->config.EfficiencyTable[s] = 0.5F;
        }
    }
    QString cfg() const { return QDir(t.dataFolder()).filePath("AUTOMAT.CFG"); }
};

}  // namespace

// The HV offered, stored and sent is the selected row's 1200 V, also after the service menu's HV
// item rewrote the configuration's proposal (1450 V) meanwhile; Yes leaves 1200 V there.
TEST_F(Nastav, YesStoresTheSlotWritesTheConfigurationAndSendsTheHv) {
    const struct {
        qint16 slot;
        float efficiency;
        const char* shown;
        qint16 proposedBefore;
    } cases[] = {
        {1, 0.06F, "0.0600", 1200}, {3, 0.03F, "0.0300", 1200}, {2, 0.06F, "0.0600", 1450}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposedBefore);
        line.requests.clear();
        t->run.RunState = 2;  // left standing by a finished measurement
        t->plateau.CalibrationSlot = c.slot;
        t->config.ProposedHv = c.proposedBefore;
        t.dialogs.answer(MsgAnswer::Yes);
        PlateauToolKey("nastav");
        const int i = c.slot - 1;
        EXPECT_FLOAT_EQ(t->config.EfficiencyTable[i], c.efficiency) << c.slot;
        EXPECT_EQ(t->config.MainHvTable[i], 1200) << c.slot;
        EXPECT_EQ(t->config.StandardRefDate[i], "12/12/2026") << c.slot;
        const auto question = t.dialogs.messages().back();
        EXPECT_EQ(question.title, "VN hlavného detektoru");
        EXPECT_TRUE(question.text.startsWith(
            "Želáte si nastaviť VN hlavného detektora ?  U=1200 [V]\r Účinnosť = "))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.endsWith(QLatin1String(c.shown) + " [1/(Bq.s)]"))
            << question.text.toStdString();
        EXPECT_TRUE(QFile::exists(cfg()));
        ASSERT_EQ(line.decoded().size(), 1u) << c.slot;
        EXPECT_EQ(line.decoded()[0].code, SimulatedLine::codeByte(1));
        EXPECT_EQ(line.decoded()[0].value, 0x04B0);
        EXPECT_EQ(t->plateau.MainHv, 1200);
        EXPECT_EQ(t->config.ProposedHv, 1200);
    }
}

// The decay "nastav" applies by slot: 157753 days (432.2 years) halve the activity of slot 1
// and leave that of slots 2 and 4; slot 3 over its 10439 days and slot 5 over 1379 of its
// 1379.335 days halve it too. 600 counts per second over 10 kBq give 0.06, over
// 5 kBq 0.12; slot 3 divides by twice the activity.
TEST_F(Nastav, TheStandardDecaysByItsSlotsHalfLife) {
    const struct {
        qint16 slot;
        int daysAgo;
        double efficiency;
    } cases[] = {
        {1, 157753, 0.12},
        {2, 157753, 0.06},
        {4, 157753, 0.06},
        {3, 10439, 0.06},
        {5, 1379, 0.06 / 0.50008418},
    };
    const QDate today(2026, 12, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const int i = c.slot - 1;
        t->config.StandardRefDate[i] = today.addDays(-c.daysAgo).toString(u"dd.MM.yyyy");
        t->plateau.CalibrationSlot = c.slot;
        t.dialogs.answer(MsgAnswer::Yes);
        PlateauToolKey("nastav");
        EXPECT_NEAR(t->config.EfficiencyTable[i], c.efficiency, c.efficiency * 1e-4);
    }
}

TEST_F(Nastav, NoChangesNothing) {
    t->plateau.CalibrationSlot = 0;
    t.dialogs.answer(MsgAnswer::No);
    PlateauToolKey("nastav");
    EXPECT_EQ(t->plateau.CalibrationSlot, 1);
    EXPECT_EQ(t->config.MainHvTable[0], 900);
    EXPECT_EQ(t->config.EfficiencyTable[0], 0.5F);
    EXPECT_EQ(t->config.StandardRefDate[0], "12.12.2026");
    EXPECT_FALSE(QFile::exists(cfg()));
    EXPECT_TRUE(line.requests.empty());
    EXPECT_EQ(t->DialogAnswer, "7");
}

// A refusal while a series is measured, or once the program is ending, has no title: it goes to
// panel 1, not into a box, which would hold the series or the way out under it. The exit
// answered "Áno" while the working point's question stood keeps the Yes from storing or
// sending anything. "anal", which sends the HV it finds, is refused alike, also when the exit or
// the power failure comes while its HV question stands: the evaluation's plateau (30 V a row
// from 100 V, 100 counts on row 4, then 100 more a row to row 10, 30 to row 20, 120 to row 30)
// gives a half-width of (250 V / 30 V) / 2 = 4 rows, the flattest windows lie on rows 10-20
// (hv + 330), and the working point is row 10 + (21 - 10) / 3 = 13, 460 V. Its store question
// comes first and is answered No.
TEST_F(Nastav, RefusalsLeaveTheStandardsTable) {
    const auto seriesMeasured = [](Program& p) { p.run.RunActive = true; };
    const auto exitConfirmed = [](Program& p) { p.ExitConfirmed = true; };
    const auto powerFailed = [](Program& p) { p.powerSupervision.shutdownStarted = true; };
    const auto plateauWithWorkingPoint = [](Program& p) {
        p.plateau.HvStep = 30;
        float counts = 100;
        for (int i = 1; i <= 30; ++i) {
            if (i >= 5) {
                counts += i <= 10 ? 100 : i <= 20 ? 30 : 120;
            }
            p.plateau.PlateauData.at(i, 1) = static_cast<float>(100 + 30 * (i - 1));
            p.plateau.PlateauData.at(i, 2) = i >= 4 ? counts : 0;
        }
    };
    const char* const exit = "Program sa ukončuje, nič nové sa už nespustí.";
    const char* const powerFailure =
        "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí.";
    const char* const analHv = "Želáte si nastaviť VN na hlavný detektor VN=460 V ?";
    const struct {
        qint16 method;
        qint16 slot;
        float activity;
        const char* text;
        const char* title;                       // of the box; nullptr: panel 1
        void (*before)(Program&) = nullptr;      // what stands when the key is pressed
        void (*whileAsked)(Program&) = nullptr;  // what comes while its question stands: Yes
        const char* key = "nastav";
        int declined = 0;                // questions before that one, answered No
        const char* question = nullptr;  // the one the end comes under, when checked
    } cases[] = {
        {8, 1, 10, "V tejto metóde nie je možné zo servisu nastavovať VN na detektoroch.",
         "QRV3-SK"},
        {3, 1, 0, "Aktivita etalóna nie je zadaná !", "Nuklid : 1"},
        {3, 6, 10, "Aktivita etalóna nie je zadaná !", "Nuklid : 6"},
        {3, 1, 10,
         "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len prezerať.",
         nullptr, seriesMeasured},
        {3, 1, 10, exit, nullptr, exitConfirmed},
        {3, 1, 10, powerFailure, nullptr, powerFailed},
        {3, 1, 10, exit, nullptr, nullptr, exitConfirmed},
        {3, 1, 10, exit, nullptr, exitConfirmed, nullptr, "anal"},
        {3, 1, 10, exit, nullptr, plateauWithWorkingPoint, exitConfirmed, "anal", 1, analHv},
        {3, 1, 10, powerFailure, nullptr, plateauWithWorkingPoint, powerFailed, "anal", 1, analHv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.text);
        t.dialogs.calls.clear();
        t->statusBar.setText(1, QString());
        t->config.MethodId = c.method;
        t->plateau.CalibrationSlot = c.slot;
        t->config.StandardActivity[0] = c.activity;
        if (c.before != nullptr) {
            c.before(*t);
        }
        if (c.whileAsked != nullptr) {
            for (int i = 0; i < c.declined; ++i) {
                t.dialogs.answer(MsgAnswer::No);
            }
            t.dialogs.answer(MsgAnswer::Yes);
            t.dialogs.onMessage = [this, &c](const ScriptedDialogs::Call&) {
                if (t.dialogs.messages().size() == static_cast<std::size_t>(c.declined) + 1) {
                    c.whileAsked(*t);
                }
            };
        }
        PlateauToolKey(QLatin1String(c.key));
        t.dialogs.onMessage = nullptr;
        t->run.RunActive = false;
        t->ExitConfirmed = false;
        t->powerSupervision.shutdownStarted = false;
        if (c.title == nullptr) {
            const auto said = t.dialogs.messages();
            EXPECT_EQ(said.size(), c.whileAsked != nullptr ? c.declined + 1u : 0u);
            if (c.question != nullptr && !said.empty()) {
                EXPECT_EQ(said.back().text, QString::fromUtf8(c.question));
            }
            EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
            EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(c.text));
            EXPECT_FALSE(QFile::exists(cfg()));
        } else {
            ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.text;
            EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(t.dialogs.messages()[0].title, QString::fromUtf8(c.title));
        }
        EXPECT_EQ(t->config.MainHvTable[0], 900) << c.text;
        EXPECT_EQ(t->config.StandardRefDate[0], "12.12.2026") << c.text;
        EXPECT_EQ(t->plateau.MainHv, 0) << c.text;
        EXPECT_TRUE(line.requests.empty());
    }
}

TEST_F(Nastav, AnEmptyCountsCellReadsZero) {
    t->plateau.view.setCell(7, 2, QString());
    t.dialogs.answer(MsgAnswer::Yes);
    PlateauToolKey("nastav");
    EXPECT_EQ(t->plateau.view.cell(7, 2), "0");
    EXPECT_EQ(t->config.EfficiencyTable[0], 0.0F);
}

// The selected row holds no point of the plateau: one past the end of a shorter file (0 V and 0
// counts in its cells), the one a stop cut short (its HV shown, no counts), or, with none
// selected yet, an empty row 1 under the configuration's proposal. Nothing is offered, asked or
// stored, and no HV goes out.
TEST_F(Nastav, NoWorkingPointIsOfferedAtARowWithoutAMeasuredPoint) {
    const struct {
        qint16 row;
        const char* hvCell;
        const char* countsCell;
        qint16 proposedHv;
    } cases[] = {{30, "0", "0", 0}, {8, "1240", "", 1240}, {0, "", "", 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        t.dialogs.calls.clear();
        t->plateau.PlateauSelectedRow = c.row;
        const int shown = std::max<int>(c.row, 1);
        t->plateau.view.setCell(shown, 1, QString::fromLatin1(c.hvCell));
        t->plateau.view.setCell(shown, 2, QString::fromLatin1(c.countsCell));
        t->config.ProposedHv = c.proposedHv;
        PlateauToolKey("nastav");
        ASSERT_EQ(t.dialogs.messages().size(), 1u);
        EXPECT_EQ(t.dialogs.messages()[0].text,
                  "Na zvolenom riadku nie je nameraný bod plata, VN nie je možné nastaviť.");
        EXPECT_EQ(t.dialogs.messages()[0].title, "QRV3-SK");
        EXPECT_EQ(t->config.MainHvTable[0], 900);
        EXPECT_EQ(t->config.EfficiencyTable[0], 0.5F);
        EXPECT_FALSE(QFile::exists(cfg()));
        EXPECT_TRUE(line.requests.empty());
    }
}
