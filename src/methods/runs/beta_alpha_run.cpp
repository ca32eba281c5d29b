/*
 * Runs the BETA-ALFA series as a SeriesRun whose hooks split a single walk over the grid into an
 * alpha pass and a beta pass. beforeLoop asks once to confirm the voltages of both passes.
 * beginRow picks the pass from the row number, colours column 0 and loads that pass's slot
 * voltages into the configuration. handleRow counts the dish and steps the efficiency, and nextRow
 * skips the separator row. evaluate routes flag 1 to the half of the standard that was just
 * counted.
 */
#include "methods/runs/beta_alpha_run.h"

#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/window_requests.h"
#include "methods/evaluation/alpha_beta_evaluation.h"
#include "methods/files/grid_file_io.h"
#include "methods/runs/hv_setup.h"
#include "methods/runs/run_texts.h"

#include <QColor>

namespace {

constexpr qint16 kScintillation = 1, kProportional = 2;
constexpr std::size_t kAlphaSlot = 0, kBetaSlot = 2;  // standard slots 1 and 3

constexpr RunTexts kBetaAlphaTexts = [] {
    RunTexts t = kSlovakRunTexts;
    t.endText = u"Meranie ukončené";
    return t;
}();

}  // namespace

constinit const RunVariant kBetaAlphaRun{
    .methodId = 8,
    .standardPhaseId = 0,
    .selectsStandard = false,
    .reentryLine = u"Opakovanie inic ",
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO", u"KCL", u"URA"},
    .efficiencyCodes = {u"KCL", u"URA"},
    .setUp = {.onResume = false, .atDishOne = false},
    .spectrumSuffix = u".SPA",
    .restartNotice = {.before = u"Meranie bolo prerušené na miske č.:",
                      .after = u"Bude opäť odštartované od 1. misky."},
    .dishInColumn0 = true,
    .seriesQuestion = false,
    .texts = &kBetaAlphaTexts,
};

BetaAlphaRun::BetaAlphaRun(MethodWindow& window) : SeriesRun(window, kBetaAlphaRun) {}

bool BetaAlphaRun::beforeLoop() {
    const AutomatConfig& c = p_.config;
    // Beta voltages are read from index 2 and alpha voltages from index 0, the same table entries
    // that beginRow later loads.
    const QString question =
        QStringLiteral("Napätie pre meranie BETA : ") +
        FormatNumber(c.MainHvTable[kBetaSlot], u"###0") + QStringLiteral(" [V]\r") +
        QStringLiteral("Napätie pre vedĺajší detektor : ") +
        FormatNumber(c.SecondaryHvTable[kBetaSlot], u"###0") + QStringLiteral(" [V]\r") +
        QStringLiteral("Napätie pre meranie ALFA : ") +
        FormatNumber(c.MainHvTable[kAlphaSlot], u"###0") + QStringLiteral(" [V]\r") +
        QStringLiteral("Chcete pokračovať v meraní ?");
    return appDialogs().message(question, QString(), MsgIcon::Question, MsgButtons::YesNo) ==
           MsgAnswer::Yes;
}

void BetaAlphaRun::beginRow(int row) {
    AutomatConfig& c = p_.config;
    const int dishes = dishCount();
    // With N dishes, rows up to N + 1 belong to the alpha pass. For N = 5, rows 1 to 5 are alpha,
    // row 6 is never visited, and rows 7 to 11 are beta.
    betaPass_ = row > dishes + 1;
    placeRow(row);
    grid_.setCol(0);
    // Yellow marks a beta row and green an alpha row; handleRow clears the colour once the row is
    // done.
    grid_.setCellBackColor(row, 0, betaPass_ ? QColor(255, 255, 0) : QColor(0, 255, 0));
    const std::size_t slot = betaPass_ ? kBetaSlot : kAlphaSlot;
    // Both detector kinds take the main voltage of the pass's slot, so ProposedHv is the same
    // whichever type is set. Any other detector type leaves ProposedHv unchanged.
    c.SlotHvScintillation = c.SlotHvProportional = c.MainHvTable[slot];
    c.SecondaryHv = c.SecondaryHvTable[slot];
    if (c.DetectorType == kScintillation) {
        c.ProposedHv = c.SlotHvScintillation;
    } else if (c.DetectorType == kProportional) {
        c.ProposedHv = c.SlotHvProportional;
    }
    // The HV is sent only at the first row of each pass; for N = 5, that is rows 1 and 7.
    if (row == 1 || row == dishes + 2) {
        SendSlotHv(HvCommand::ByDetectorType);
    }
    placeRow(row);
    grid_.setCol(v_.columns.code);
}

void BetaAlphaRun::handleRow(int row, const QString& code) {
    // A stop in the settling window must not mark a dish that was never moved as interrupted.
    const bool counted = isCounted(code) && !stopped();
    if (counted) {
        countDish(row);
    }
    // Column 0 loses its pass colour whether or not the dish was counted.
    grid_.setCellBackColor(row, 0, QColor());
    if (counted) {
        efficiencyStep(code);
    }
}

QString BetaAlphaRun::spectrumSuffix() const {
    return betaPass_ ? QStringLiteral(".SPB") : QStringLiteral(".SPA");
}

bool BetaAlphaRun::save() {
    // The record writer reads every row's code through SampleCode.
    const QString code = p_.run.SampleCode;
    const bool written = GridFileIO(window_, window_.resultFile(), 0);
    // Restored so that the run keeps its own sample code after the writer has gone through every
    // row.
    p_.run.SampleCode = code;
    return written;
}

int BetaAlphaRun::nextRow(int row) const {
    const int next = row + 1;
    // Steps over the separator row. For N = 5, row 5 is followed by row 7.
    return next == dishCount() + 1 ? next + 1 : next;
}

int BetaAlphaRun::lastRow() const {
    // For N = 5 this gives 11: five alpha rows, the separator and five beta rows.
    return 2 * dishCount() + 1;
}

bool BetaAlphaRun::seriesComplete(bool) const {
    return i_ > dishCount();
}

bool BetaAlphaRun::evaluate(qint16 flag) {
    if (flag == 0) {
        return SeriesRun::evaluate(0);
    }
    // The efficiency step evaluates the half of the standard just counted: KCL beta, URA alpha.
    return lastCode_ == u"KCL" ? Vyhodnoceni_8B(grid_, flag) : Vyhodnoceni_8A(grid_, flag);
}

bool Mereni_8(MethodWindow& window) {
    BetaAlphaRun run(window);
    run.run();
    return run.wroteFile();
}
