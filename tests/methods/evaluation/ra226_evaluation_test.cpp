#include "methods/evaluation/ra226_evaluation.h"
#include "core/numbers.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluation_readers.h"
#include "stored_config.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <vector>

// trasa01: code 1, t 4, n 5, V [ml] 6, U 7, N 8, "Čas srážení" 9, "Čas startu" 10, Aref (URA) or
// A (VZO) 11, NVA 12, NDA 13, |NMP| 14, Kt 20. Statistics: family B (NVA with QuantileBeta 3, NDA
// with QuantileAlpha² 4), s (slot 2) 0.1.

namespace {

class Ra226Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, Ra226Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

// Kt from the hours between the two cells as the clock's hour marks count them: 10:55 to 11:05
// is an hour, 08:10 to 08:50 none.
TEST_P(Ra226Evaluation, IngrowthFromWholeHours) {
    struct Case {
        const char* precipitation;
        const char* start;
        qint64 hours;
        const char* kt;
    };
    const Case cases[] = {
        {"12.12.2026 08:10", "12.12.2026 08:50", 0, "1.0000"},  // 0.99999
        {"12.12.2026 10:55", "12.12.2026 11:05", 1, "1.0207"},
        {"11.12.2026 10:00", "12.12.2026 10:30", 24, "1.4561"},
        {"9.12.2026 10:00", "12.12.2026 10:30", 72, "2.1539"},
        {"5.12.2026 23:59", "12.12.2026 23:00", 168, "2.9775"},
        {"31.12.2026 22:00", "3.1.2027 22:00", 72, "2.1539"},  // over the year's end
        {"12.12.2026 12:00", "10.12.2026 10:00", -50, "1.0000"},
    };
    for (const Case& c : cases) {
        const auto precipitation = ReadDateTime(QString::fromUtf8(c.precipitation));
        const auto start = ReadDateTime(QString::fromUtf8(c.start));
        ASSERT_TRUE(precipitation && start) << c.precipitation;
        const qint64 hours = WholeHours(*precipitation, *start);
        EXPECT_EQ(hours, c.hours) << c.precipitation << " to " << c.start;
        EXPECT_EQ(FormatNumber(IngrowthFactor(static_cast<double>(hours)), u"0.0000"), shown(c.kt))
            << c.precipitation << " to " << c.start;
    }
    EXPECT_NEAR(IngrowthFactor(0), 0.99999, 1e-5);
    EXPECT_NEAR(IngrowthFactor(1e6), 3.7510, 1e-4);
    EXPECT_FALSE(ReadDateTime(QStringLiteral("zítra ráno")));
    EXPECT_FALSE(ReadDateTime(QString()));
}

void setUpRa226(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[1] = 0.1f;
    c.Ra226Efficiency = 0.2f;
    c.Ra226BackgroundRate = 0.05f;
    c.Ra226BackgroundTime = 1000;
}

bool evaluate(DishGrid& grid) {
    return Vyhodnoceni_3R(grid, 0);
}

// URA: 1050 counts in 1000 s, Aref 10 Bq, counted 40 minutes after the precipitation (h 0,
// Kt 0.99999): U = (1.05 − 0.05) / (10 × 0.99999) = 0.1000006.
constexpr RowCells kCalibration{{1, "URA"},
                                {4, "1000"},
                                {5, "1"},
                                {8, "1050"},
                                {9, "12.12.2026 08:10"},
                                {10, "12.12.2026 08:50"},
                                {11, "10"}};
// VZO 500 ml, 300 counts in 1000 s, 72 h of ingrowth (Kt 2.1539): net 0.25,
// A = 0.25 / (0.1 × 2.1539 × 0.5) = 2.3213.
constexpr RowCells kSample{{1, "VZO"},
                           {4, "1000"},
                           {5, "1"},
                           {6, "500"},
                           {8, "300"},
                           {9, "9.12.2026 10:00"},
                           {10, "12.12.2026 10:30"}};
// VZO 1 l, 60 counts in 1000 s, h 0: net 0.01, A = 0.1 below NDA.
constexpr RowCells kSmallSample{{1, "VZO"},
                                {4, "1000"},
                                {5, "1"},
                                {6, "1000"},
                                {8, "60"},
                                {9, "12.12.2026 08:10"},
                                {10, "12.12.2026 08:50"}};

// The background 0.05 1/s in every case, over tp: NVA = 3 √(Np (tp/1000 + 1)) / (U V tp),
// NDA = 4 / (U V 1000) + 2 NVA, |NMP| = √((N/ts² + Np/tp²) / (U V Kt)² + (0.1 A)²).
//   POZ 2 × 1000 s (Np 100, tp 2000), row 3: NVA = 3 √300 / 100 = 0.5196,
//     NDA = 0.08 + 1.0392 = 1.1192, NMP = √(0.000325 / 0.107696² + 0.23213²) = 0.2862;
//   configured 0.05 over 1000 s (Np 50): NVA = 3 √100 / 50 = 0.6, NDA = 1.28;
//   POZ 2 × 20000 s (Np 2000, tp 40000, beyond 16 bits): NVA = 3 √84000 / 2000 = 0.4295.
TEST_P(Ra226Evaluation, SeriesWithAndWithoutBackgroundRows) {
    struct Case {
        const char* name;
        std::vector<RowCells> background;
        int questions;
        const char* sample;
        const char* smallSample;
    };
    const RowCells poz{{1, "POZ"}, {4, "1000"}, {5, "2"}, {8, "100"}};
    const RowCells longPoz{{1, "POZ"}, {4, "20000"}, {5, "1"}, {8, "1000"}};
    const RowCells blank{{1, "   "}};
    const Case cases[] = {
        {"POZ rows",
         {poz},
         2,
         "2.321E+00|5.196E-01|1.119E+00|2.862E-01",
         " < NDA |2.598E-01|5.596E-01|9.274E-02"},
        {"configured background",
         {blank},
         1,
         "2.321E+00|6.000E-01|1.280E+00|2.899E-01",
         " < NDA |3.000E-01|6.400E-01|1.054E-01"},
        {"40000 s of background",
         {longPoz, longPoz},
         2,
         "2.321E+00|4.295E-01|9.391E-01|2.826E-01",
         " < NDA |2.148E-01|4.695E-01|7.890E-02"},
    };
    for (const Case& c : cases) {
        TestProgram t;
        setUpRa226(t->config);
        std::vector<RowCells> rows(c.background);
        rows.insert(rows.end(), {kCalibration, kSample, kSmallSample});
        DishGrid grid(static_cast<int>(rows.size()) + 1, kColumns);
        for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
            grid.setCell(row, 0, QString::number(row));
            for (const CellText& cell : rows[row - 1]) {
                grid.setCell(row, cell.col, QString::fromUtf8(cell.text));
            }
        }
        const int first = static_cast<int>(c.background.size()) + 1;  // the URA row
        // Store the measured background, keep the configured efficiency.
        if (c.questions == 2) {
            t.dialogs.answer(MsgAnswer::Yes);
        }
        t.dialogs.answer(MsgAnswer::No);
        EXPECT_TRUE(evaluate(grid)) << c.name;
        EXPECT_EQ(ResultCells(grid, first + 1, 11), shown(c.sample)) << c.name;
        EXPECT_EQ(ResultCells(grid, first + 2, 11), shown(c.smallSample)) << c.name;
        ExpectCells(grid,
                    {{first, 7, "0.1000"},
                     {first, 20, "1.0000"},
                     {first, 11, "10"},
                     {first + 1, 7, "0.1000"},
                     {first + 1, 20, "2.1539"},
                     {first + 2, 20, "1.0000"}},
                    mark());
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(static_cast<int>(boxes.size()), c.questions) << c.name;
        // The texts hold no point but the numbers' decimal marks.
        EXPECT_EQ(boxes.back().text,
                  shown("Pozor\nZměřená hodnota účinnosti pro metodu QRV3-Ra226 U = "
                        "0.1000\nVámi zadaná hodnota =0.2000\nPřejete si novou "
                        "hodnotu zapsat do CFG ?"))
            << c.name;
        EXPECT_FLOAT_EQ(t->config.Ra226Efficiency, 0.2f) << c.name;
        EXPECT_TRUE(grid.visible) << c.name;
        if (c.questions == 2) {
            EXPECT_EQ(boxes[0].text,
                      shown("Pozor\nZměřená hodnota pozadí pro metodu QRV3-Ra226 Np = "
                            "0.0500\nVámi zadaná hodnota =0.0500\nPřejete si novou "
                            "hodnotu zapsat do CFG ?"))
                << c.name;
            const auto stored = StoredConfig(t);
            ASSERT_TRUE(stored) << c.name;
            EXPECT_FLOAT_EQ(stored->Ra226BackgroundRate, 0.05f) << c.name;
            EXPECT_FLOAT_EQ(stored->Ra226BackgroundTime, c.background.size() == 1 ? 2000 : 40000)
                << c.name;
        } else {
            EXPECT_FALSE(StoredConfig(t)) << c.name;
        }
    }
}

// A measured U accepted goes into AUTOMAT.CFG; without a URA row the configured one serves.
TEST_P(Ra226Evaluation, EfficiencyStoredOnConsentOrConfigured) {
    {
        TestProgram t;
        setUpRa226(t->config);
        DishGrid grid = MakeSeries(kColumns, {kCalibration, kSample});
        t.dialogs.answer(MsgAnswer::Yes);
        EXPECT_TRUE(evaluate(grid));
        const auto stored = StoredConfig(t);
        ASSERT_TRUE(stored);
        EXPECT_NEAR(stored->Ra226Efficiency, 0.1000006, 1e-6);
    }
    {
        TestProgram t;
        setUpRa226(t->config);
        DishGrid grid = MakeSeries(kColumns, {kSample});
        EXPECT_TRUE(evaluate(grid));
        // U 0.2, twice the measured one: half the limits of the configured-background case.
        EXPECT_EQ(ResultCells(grid, 1, 11), shown("1.161E+00|3.000E-01|6.400E-01|1.450E-01"));
        ExpectCells(grid, {{1, 7, "0.2000"}}, mark());
        EXPECT_TRUE(t.dialogs.messages().empty());
    }
}

// A row whose dates cannot be read, or whose counting started before the precipitation, is not
// evaluated: a box for each, panel 1 names them; a calibration row so passed over leaves the
// configured efficiency in force.
TEST_P(Ra226Evaluation, DatesThatGiveNoIngrowth) {
    TestProgram t;
    setUpRa226(t->config);
    DishGrid grid = MakeSeries(kColumns, {kCalibration, kSample, kSample, kSample});
    grid.setCell(1, 10, QStringLiteral("12.12.2026 06:00"));
    grid.setCell(3, 9, QStringLiteral("včera"));
    grid.setCell(3, 11, QStringLiteral("old"));
    grid.setCell(3, 7, QStringLiteral("0.3000"));
    grid.setCell(3, 20, QStringLiteral("2.1539"));
    grid.setCell(4, 10, QStringLiteral("8.12.2026 10:00"));
    EXPECT_FALSE(evaluate(grid));
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Misku 1 nelze vyhodnotit: čas startu je dřívější než čas srážení."));
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("Misku 3 nelze vyhodnotit: čas srážení nebo čas startu nelze "
                             "přečíst."));
    EXPECT_EQ(boxes[2].text,
              QStringLiteral("Misku 4 nelze vyhodnotit: čas startu je dřívější než čas srážení."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Pozor"));
    // Row 2 with the configured U 0.2.
    EXPECT_EQ(grid.cell(2, 11), shown("1.161E+00"));
    ExpectCells(grid,
                {{1, 7, ""}, {1, 11, "10"}, {3, 7, ""}, {3, 11, ""}, {3, 20, ""}, {4, 11, ""}});
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Výsledky nelze vypočítat pro misky: 1, 3, 4"));
}

}  // namespace
