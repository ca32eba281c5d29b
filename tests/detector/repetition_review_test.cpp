// The repetition review apart from its window: the sum of the included repetitions, the columns
// of every window, the dish the review stays with, and the dish's spectrum file.
#include "detector/repetition_review.h"

#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "detector/mca_window_ops.h"
#include "methods/grid/install_method_windows.h"
#include "platform/whole_file.h"
#include "test_program.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Each rig is a fresh program with widget-free method windows installed before any lookup. So
// every case starts from its own empty grids and unmodified run state.
struct ReviewRig {
    TestProgram p;
    ReviewRig() {
        InstallWidgetFreeMethodWindows();
        // 1024 channels fixes the spectrum file size the tests use: a qint16 time plus 5
        // repetitions × 1024 channels × 4 bytes = 2 + 20480 = 20482 bytes.
        p->config.ChannelCount = 1024;
    }
    MethodWindow& window(const QString& name) { return p->methodWindows.get(name); }
    DishGrid& grid(const QString& name) { return window(name).grid(); }
    // Names resolve inside the program's data folder, where the spectrum files are looked up
    // beside the result file.
    QString file(const QString& name) const { return QDir(p.dataFolder()).filePath(name); }
};

}  // namespace

TEST(RepetitionReview, SumsTheTickedCountsInSixtyFourBits) {
    struct Case {
        const char* name;
        RepetitionTexts counts;
        IncludedRepetitions ticked;
        IncludedSum expected;
    };
    // The cases trace the parsing. "12abc" gives 12, "" and "x" give 0, and 2.5 and 3.5 round to 2
    // and 4, so the sum is 18 over 5 ticks. Five times 2147483647 is 10737418235, which overflows
    // 32 bits. 16777217 is not exact in a float. ±1E99 clamp to 2147483647 and -2147483648, so
    // with 1 the sum is 0.
    const Case cases[] = {
        {"three of five",
         {u"100"_qs, u"200"_qs, u"300"_qs, u"400"_qs, u"500"_qs},
         {true, true, true, false, false},
         {600, 3}},
        {"box 2 unticked",
         {u"100"_qs, u"200"_qs, u"300"_qs, u"0"_qs, u"0"_qs},
         {true, false, true, false, false},
         {400, 2}},
        {"text, empty, halves to even",
         {u"12abc"_qs, u""_qs, u"2.5"_qs, u"3.5"_qs, u"x"_qs},
         {true, true, true, true, true},
         {18, 5}},
        {"none ticked", {u"7"_qs, u"7"_qs, u"7"_qs, u"7"_qs, u"7"_qs}, {}, {0, 0}},
        {"beyond 32 bits",
         {u"2147483647"_qs, u"2147483647"_qs, u"2147483647"_qs, u"2147483647"_qs, u"2147483647"_qs},
         {true, true, true, true, true},
         {10737418235, 5}},
        {"beyond single precision",
         {u"16777217"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs},
         {true, false, false, false, false},
         {16777217, 1}},
        {"a damaged cell counts as the largest count",
         {u"1E99"_qs, u"-1E99"_qs, u"1"_qs, u""_qs, u""_qs},
         {true, true, true, false, false},
         {2147483647LL - 2147483648LL + 1, 3}},
    };
    // Each case's name labels its failure.
    for (const Case& c : cases) {
        EXPECT_EQ(Vyp_prum(c.counts, c.ticked), c.expected) << c.name;
    }
}

TEST(RepetitionReview, ReadsAndWritesTheColumnsOfEachWindow) {
    struct Case {
        QString window;
        int firstRepetition;
        int sum;
    };
    // Each window names the column of its first of five repetitions and its sum column. Column 5
    // holds the included count in every window.
    const Case cases[] = {
        {u"Mereni1"_qs, 16, 11},  {u"trasa01"_qs, 15, 8},  {u"Mereni3"_qs, 15, 10},
        {u"Mereni4"_qs, 15, 10},  {u"Mereni6"_qs, 13, 8},  {u"Mereni7"_qs, 15, 10},
        {u"Mereni8"_qs, 15, 10},  {u"Mereni9"_qs, 15, 10}, {u"Mereni10"_qs, 15, 10},
        {u"Mereni11"_qs, 15, 10},
    };
    for (const Case& c : cases) {
        // A new rig per window keeps one window's cells from showing up in the next.
        ReviewRig rig;
        DishGrid& grid = rig.grid(c.window);
        // The grid must reach past row 2 so that row 2 is a dish row to write into.
        ASSERT_GT(grid.rows(), 3) << c.window.toStdString();
        for (int k = 0; k < 5; ++k) {
            grid.setCell(2, c.firstRepetition + k, QString::number(10 * (k + 1)));
        }
        // A marker just before the first repetition shows the read starts exactly at
        // firstRepetition and the write leaves that cell alone.
        grid.setCell(2, c.firstRepetition - 1, u"before"_qs);
        const auto texts = ReadRepetitions({c.window, 2});
        ASSERT_TRUE(texts) << c.window.toStdString();
        EXPECT_EQ(*texts, (RepetitionTexts{u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"50"_qs}))
            << c.window.toStdString();

        // The selection is a sum of 40 over 2 included repetitions.
        ASSERT_EQ(WriteSelection({c.window, 2}, {40, 2}), SelectionWrite::Written);
        EXPECT_EQ(grid.cell(2, c.sum), u"40"_qs) << c.window.toStdString();
        EXPECT_EQ(grid.cell(2, 5), u"2"_qs) << c.window.toStdString();
        EXPECT_EQ(grid.cell(2, c.firstRepetition - 1), u"before"_qs) << c.window.toStdString();
        // Only the dish's own row is written; row 1's sum cell stays empty.
        EXPECT_EQ(grid.cell(1, c.sum), u""_qs) << c.window.toStdString();
        EXPECT_EQ(rig.p->run.IncludedCount, 2);
        // After writing, the cursor rests on the dish's sum cell and the run's IncludedCount holds
        // the count.
        EXPECT_EQ(grid.row(), 2);
        EXPECT_EQ(grid.col(), c.sum);
    }
}

TEST(RepetitionReview, StaysWithItsDishWhenTheCursorOrTheMethodMoves) {
    ReviewRig rig;
    DishGrid& grid = rig.grid(u"Mereni4"_qs);
    grid.setCell(3, 15, u"111"_qs);
    grid.setCell(5, 15, u"555"_qs);
    // The dish is named by window and row, not by the grid cursor or the current method.
    const ReviewedDish dish{u"Mereni4"_qs, 3};
    grid.setRow(5);
    grid.setCol(2);
    // Changing MethodId must not change which columns are used: the columns come from the named
    // window, Mereni4.
    rig.p->config.MethodId = 15;  // a run's plateau phase meanwhile

    EXPECT_EQ(ReadRepetitions(dish)->at(0), u"111"_qs);
    ASSERT_EQ(WriteSelection(dish, {111, 1}), SelectionWrite::Written);
    // Column 10 is Mereni4's sum column, as in the column table above.
    EXPECT_EQ(grid.cell(3, 10), u"111"_qs);
    EXPECT_EQ(grid.cell(5, 10), u""_qs) << "the cursor's row is not the dish";
    EXPECT_EQ(grid.cell(5, 5), u""_qs);
}

TEST(RepetitionReview, ADishGoneFromItsGridIsNotWritten) {
    ReviewRig rig;
    DishGrid& grid = rig.grid(u"Mereni4"_qs);
    // Shrinking the grid to three rows leaves row 3 outside it, so the dish no longer exists
    // there.
    grid.setRows(3);  // a new series of two dishes
    const ReviewedDish dish{u"Mereni4"_qs, 3};
    EXPECT_FALSE(ReadRepetitions(dish));
    EXPECT_EQ(WriteSelection(dish, {5, 1}), SelectionWrite::DishGone);
    // A write to a vanished dish does not grow the grid back.
    EXPECT_EQ(grid.rows(), 3);

    // Unloading the window makes any write report DishGone, and the write does not load the window
    // again.
    rig.p->methodWindows.unload(u"Mereni4"_qs);
    EXPECT_EQ(WriteSelection({u"Mereni4"_qs, 1}, {5, 1}), SelectionWrite::DishGone)
        << "the window unloaded";
    EXPECT_FALSE(rig.p->methodWindows.isLoaded(u"Mereni4"_qs));
    // An unknown window name is treated the same as a vanished dish.
    EXPECT_EQ(WriteSelection({u"Nothing"_qs, 1}, {5, 1}), SelectionWrite::DishGone);
}

TEST(RepetitionReview, TheSpectrumFileLiesBesideTheWindowsOwnResultFile) {
    ReviewRig rig;
    // The run's result file is set elsewhere to show the spectrum path comes from the window's own
    // result file.
    rig.p->run.ResultFilePath = u"/elsewhere/OTHER.GEM"_qs;
    rig.window(u"Mereni4"_qs).setResultFile(u"/d/BETA/NAME.BET"_qs);
    rig.window(u"Mereni10"_qs).setResultFile(u"/d/AERO_BA/A.AER"_qs);
    DishGrid& alphaBeta = rig.grid(u"Mereni8"_qs);
    // With ten rows, Mereni8 rows 1-4 map to .SPA, row 5 is a separator with no file, and rows 6-9
    // map to .SPB.
    alphaBeta.setRows(10);  // four dishes a pass: alpha 1-4, separator 5, beta 6-9
    rig.window(u"Mereni8"_qs).setResultFile(u"/d/BETA_ALFA/S.ABM"_qs);

    // Each path keeps the result file's folder and base name, adds an underscore and the two-digit
    // row, and takes an extension by window and row.
    const struct {
        QString window;
        int row;
        std::optional<QString> path;
    } cases[] = {
        {u"Mereni4"_qs, 3, u"/d/BETA/NAME_03.SPK"_qs},
        {u"Mereni10"_qs, 2, u"/d/AERO_BA/A_02.SPA"_qs},
        {u"Mereni8"_qs, 4, u"/d/BETA_ALFA/S_04.SPA"_qs},
        {u"Mereni8"_qs, 5, std::nullopt},
        {u"Mereni8"_qs, 6, u"/d/BETA_ALFA/S_06.SPB"_qs},
        {u"Mereni7"_qs, 1, std::nullopt},  // never measured nor loaded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DishSpectrumFileOf({c.window, c.row}), c.path)
            << c.window.toStdString() << " row " << c.row;
    }
}

// The dish's 120-s spectra go to the spectrum window as its own copy. Outside a series they are
// the program's last spectra too; during one the run counts with those (its record: 60 counts,
// 20 s), and the window's copy still holds the file's curves and time. The file holds no HV nor
// count sums: the copy carries none of the last transfer's (another dish's 1800 counts, or the
// running dish's 0), so the look exports the same header whenever it is exported.
TEST(RepetitionReview, SpectraOfADishGoToTheSpectrumWindow) {
    // Both series states run in fresh rigs, so the first pass cannot leave spectra behind for the
    // second.
    for (const bool series : {false, true}) {
        SCOPED_TRACE(series ? "during a series" : "outside a series");
        ReviewRig rig;
        const QString result = rig.file(u"SERIES.BET"_qs);
        rig.window(u"Mereni4"_qs).setResultFile(result);
        // Counts are stored channel by channel with five repetitions each, so the offset is 2 + 4
        // × (5 × channel + repetition). Channel 1, repetition 2 is index 1; channel 1024,
        // repetition 5 is index 5 × 1023 + 4.
        QByteArray bytes(20482, '\0');
        qToLittleEndian<qint16>(120, bytes.data());
        qToLittleEndian<qint32>(5, bytes.data() + 2 + 4 * 1);               // channel 1, rep. 2
        qToLittleEndian<qint32>(9, bytes.data() + 2 + 4 * (5 * 1023 + 4));  // channel 1024, rep. 5
        // A false result from WriteWholeFile is what the test takes as a successful write.
        ASSERT_FALSE(WriteWholeFile(rig.file(u"SERIES_04.SPK"_qs), bytes));
        // These run values are the ones that must not reach the window's copy: the run's record,
        // the HV, and the last transfer's ACO count.
        rig.p->run.RunActive = series;
        rig.p->counts.MeasuringTime = 20;
        rig.p->counts.CountsMatrix[1][0] = 60;
        rig.p->counts.Imp_ACO = series ? 0 : 1800;
        rig.p->config.ProposedHv = 1700;

        std::vector<QString> calls;
        std::vector<WindowRequests::SpectrumLabels> drawn;
        std::vector<SpectrumCopy> copies;
        // The hooks record the call order, so showing must come before drawing.
        rig.p->requests.ShowSpectrumWindow = [&] { calls.push_back(u"show"_qs); };
        rig.p->requests.DrawSpectrum = [&](const SpectrumCopy& spectrum,
                                           const WindowRequests::SpectrumLabels& labels) {
            calls.push_back(u"draw"_qs);
            drawn.push_back(labels);
            copies.push_back(spectrum);
            // All five curves are already marked visible when the draw request arrives.
            EXPECT_EQ(rig.p->spectrum.SpectrumVisible, (std::array<qint16, 5>{1, 1, 1, 1, 1}));
        };
        ASSERT_TRUE(ShowDishSpectra({u"Mereni4"_qs, 4}));
        EXPECT_EQ(calls, (std::vector<QString>{u"show"_qs, u"draw"_qs}));
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0].caption, u"Spektra : "_qs + rig.file(u"SERIES_04.SPK"_qs));
        EXPECT_EQ(drawn[0].values[0], u"120"_qs);
        // Curve 1 is empty at channel 1024; only curve 5 was given a count there.
        EXPECT_EQ(drawn[0].lastChannel, u"0"_qs) << "curve 1 at channel 1024";
        EXPECT_EQ(copies[0].measuringTime, 120);
        // curves[repetition][channel] matches the offsets written above: 5 at [1][0] and 9 at
        // [4][1023].
        EXPECT_EQ(copies[0].curves[1][0], 5);
        EXPECT_EQ(copies[0].curves[4][1023], 9);
        // The exported header leaves HV and count-sum lines blank, since the copy carries none.
        EXPECT_TRUE(SpectrumExportBytes(copies[0], u"/d/S.DAT"_qs)
                        .startsWith("/d/S.DAT\r\nCas mereni: 120 \r\nVN hlavni [V]:\r\n"
                                    "VN vedlejsi [V]:\r\nImp ACO:\r\nImp PRO:\r\nImp BEN:\r\n"
                                    " 1 \t 0 \t 5 \t 0 \t 0 \t 0 \r\n"));
        // Outside a series, the file's time and curves also become the program's last spectra.
        // During a series the run keeps its own 20 s and 60 counts.
        EXPECT_EQ(rig.p->counts.MeasuringTime, series ? 20 : 120);
        EXPECT_EQ(rig.p->run.ReceivedMatrix[1][0], series ? 0 : 5);
        EXPECT_EQ(rig.p->counts.CountsMatrix[1][0], series ? 60 : 5);
        EXPECT_EQ(rig.p->counts.CountsMatrix[4][1023], series ? 0 : 9);
        EXPECT_TRUE(rig.p.dialogs.messages().empty());
    }
}

TEST(RepetitionReview, AMissingOrShortSpectrumFileIsReportedByName) {
    struct Case {
        const char* name;
        // An empty size means the file is never written; otherwise a file of that many 0x01 bytes
        // is written.
        std::optional<qsizetype> size;  // none: no file
        QString afterName;              // the text after "Súbor spektier " and the file's path
    };
    const Case cases[] = {
        {"missing", std::nullopt,
         u" neexistuje.\nSpektrá sa ukladajú, len keď to konfigurácia automatu povoľuje."_qs},
        {"short", 100, u" je neúplný: 100 bajtov namiesto 20482."_qs},
        {"one byte short", 20481, u" je neúplný: 20481 bajtov namiesto 20482."_qs},
    };
    for (const Case& c : cases) {
        ReviewRig rig;
        const QString path = rig.file(u"SERIES_02.SPK"_qs);
        rig.window(u"Mereni4"_qs).setResultFile(rig.file(u"SERIES.BET"_qs));
        if (c.size) {
            ASSERT_FALSE(WriteWholeFile(path, QByteArray(*c.size, '\x01')));
        }
        // These values must survive a failed load unchanged.
        rig.p->counts.MeasuringTime = 77;
        rig.p->run.ReceivedMatrix[0][0] = 3;
        // Nor is the spectrum window open meanwhile closed.
        int requests = 0;
        // Every window request is counted, so a failure must neither open, close nor draw the
        // spectrum window.
        rig.p->requests.CloseSpectrumWindow = [&] { ++requests; };
        rig.p->requests.ShowSpectrumWindow = [&] { ++requests; };
        rig.p->requests.DrawSpectrum = [&](const auto&, const auto&) { ++requests; };

        EXPECT_FALSE(ShowDishSpectra({u"Mereni4"_qs, 2})) << c.name;
        // Exactly one error dialog names the file and tells what is wrong with it.
        ASSERT_EQ(rig.p.dialogs.messages().size(), 1U) << c.name;
        EXPECT_EQ(rig.p.dialogs.messages()[0].text, u"Súbor spektier "_qs + path + c.afterName)
            << c.name;
        EXPECT_EQ(rig.p.dialogs.messages()[0].title, u"Chyba"_qs) << c.name;
        EXPECT_EQ(requests, 0) << c.name;
        EXPECT_EQ(rig.p->counts.MeasuringTime, 77) << c.name;
        EXPECT_EQ(rig.p->run.ReceivedMatrix[0][0], 3) << c.name;
    }
}

// Mereni4 has no result file of its own, and the run's result file does not stand in for it.
TEST(RepetitionReview, NoResultFileIsReported) {
    ReviewRig rig;
    rig.p->run.ResultFilePath = rig.file(u"OTHER.BET"_qs);
    int requests = 0;
    rig.p->requests.ShowSpectrumWindow = [&] { ++requests; };
    EXPECT_FALSE(ShowDishSpectra({u"Mereni4"_qs, 2}));
    ASSERT_EQ(rig.p.dialogs.messages().size(), 1U);
    EXPECT_EQ(rig.p.dialogs.messages()[0].text,
              u"K riadku 2 nie je súbor spektier: tabuľka nebola meraná ani načítaná zo súboru "
              u"výsledkov, alebo riadok nepatrí miske."_qs);
    // No window request is made when the dish has no spectrum file.
    EXPECT_EQ(requests, 0);
}
