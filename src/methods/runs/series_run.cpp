#include "methods/runs/series_run.h"

#include "core/conversions.h"
#include "core/helpers.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/power_status.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/typed_value.h"
#include "core/window_requests.h"
#include "link/comm_log.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "methods/evaluation/evaluations.h"
#include "methods/files/grid_file_io.h"
#include "methods/runs/hv_setup.h"
#include "methods/runs/measure_dish.h"
#include "methods/runs/select_standard.h"
#include "results/record_files.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

constexpr qint16 kProportional = 2;

const QString kMarker = QStringLiteral("Er");

bool isErrorMarker(const QString& code) {
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) {
        c.chop(1);
    }
    return c.compare(kMarker, Qt::CaseInsensitive) == 0;
}

void setToolBar(MethodWindow& window, bool enabled) {
    for (int key = 1; key <= 8; ++key) {
        window.setToolButtonEnabled(key, enabled);
    }
}

qint32 countingTime(const DishGrid& grid, int row, int column) {
    const double t = std::trunc(LeadingNumber(grid.cell(row, column)));
    return static_cast<qint32>(std::clamp(t, -2147483647.0, 2147483647.0));
}

qint16 repetitions(const DishGrid& grid, int row, int column) {
    const double n = RoundHalfEven(LeadingNumber(grid.cell(row, column)));
    return static_cast<qint16>(std::clamp(n, 1.0, double{kMostRepetitions}));
}

QString text(QStringView view) {
    return view.toString();
}

}  // namespace

SeriesRun::SeriesRun(MethodWindow& window, const RunVariant& variant)
    : window_(window),
      grid_(window.grid()),
      p_(program()),
      v_(variant),
      dishes_(SeriesDishCount(window)),
      unansweredStops_(UnansweredStopMark()) {}

bool SeriesRun::stopped() const {
    return p_.run.RunState == 2;
}

QString SeriesRun::codeOf(int row) const {
    return CodeOfCell(grid_.cell(row, v_.columns.code), v_.codeReading);
}

bool SeriesRun::isPlateauCode(const QString& code) const {
    return !v_.plateauCode.isEmpty() && code == v_.plateauCode;
}

namespace {

template <std::size_t N>
bool isOneOf(const QString& code, const std::array<QStringView, N>& codes) {
    return std::any_of(codes.begin(), codes.end(),
                       [&code](QStringView c) { return !c.isEmpty() && code == c; });
}

}  // namespace

bool SeriesRun::isCounted(const QString& code) const {
    return isOneOf(code, v_.counted);
}

bool SeriesRun::isEfficiencyStandard(const QString& code) const {
    return isOneOf(code, v_.efficiencyCodes);
}

void SeriesRun::run() {
    if (!entry()) {
        return;
    }
    // Should the power-failure countdown end while the run stands in a box or unwinds out of
    // one, its writes are refused: the countdown writes the series as the run leaves it, to the
    // series' own file. A start the run wrote nothing for gives the window back its earlier file
    // by then, which must keep the earlier series.
    p_.powerSupervision.unsavedSeries = [name = window_.name(), path = window_.resultFile()] {
        MethodWindows& windows = program().methodWindows;
        // A window made afresh would write an empty grid over the series.
        if (!path.isEmpty() && windows.isLoaded(name)) {
            GridFileIO(windows.get(name), path, 0);
        }
    };
    try {
        loop();
    } catch (const std::exception& e) {
        appDialogs().message(text(v_.texts->runError) + QString::fromUtf8(e.what()),
                             QStringLiteral("Chyba"), MsgIcon::Critical);
        p_.run.RunState = 2;
    }
    end();
    if (!ProgramIsEnding()) {
        p_.powerSupervision.unsavedSeries = nullptr;
    }
}

// What the run reads of a row as numbers must be one number each: the leading digits of "3 4"
// would count 34 s without a word. A counted dish without a counting time would tell nothing.
// Both are found before the run starts; the message names the first such cell.
bool SeriesRun::refuseUnreadableCells() {
    const RunColumns& cols = v_.columns;
    const auto refused = [this](int row, int col, int most) {
        const QString cell = grid_.cell(row, col);
        if (cell.trimmed().isEmpty()) {
            return false;
        }
        const QString field = text(v_.texts->zeroTimeBefore) + QString::number(row) +
                              QStringLiteral(", ") + grid_.cell(0, col).trimmed();
        const auto read =
            ReadPromptNumber(cell, field, {1, double(most), false, TypedStorage::Whole});
        if (const QString* refusal = std::get_if<QString>(&read)) {
            appDialogs().message(*refusal, QStringLiteral("Pozor..."), MsgIcon::Critical);
            return true;
        }
        return false;
    };
    const int last = std::min<int>(lastRow(), grid_.rows() - 1);
    for (int row = i_; row <= last; row = nextRow(row)) {
        const QString code = codeOf(row);
        const bool counted = isCounted(code);
        if (!counted && !isPlateauCode(code)) {
            continue;
        }
        if (refused(row, cols.time, kLongestCountingTime) ||
            (counted && refused(row, cols.repetitions, kMostRepetitions))) {
            return true;
        }
        if (counted && countingTime(grid_, row, cols.time) <= 0) {
            appDialogs().message(text(v_.texts->zeroTimeBefore) + QString::number(row) +
                                     text(v_.texts->zeroTimeAfter),
                                 QStringLiteral("Pozor..."), MsgIcon::Critical);
            return true;
        }
    }
    return false;
}

void SeriesRun::chooseFirstDish() {
    const qint16 resume = window_.resumeDish();
    if (resume <= 1) {
        return;
    }
    if (const RestartNotice& notice = v_.restartNotice; !notice.before.isEmpty()) {
        appDialogs().message(text(notice.before) + QString::number(resume) +
                                 QStringLiteral("\r\n") + text(notice.after),
                             QString(), MsgIcon::Information);
        window_.setResumeDish(1);
        return;
    }
    // A text that is no number is asked again: read as 0 it would restart the series at dish 1,
    // read by its leading digits ("1 6") it would skip dishes, either without a word.
    const QString caption = text(v_.texts->resumeCaption);
    const TypedRange dishes{1, double(std::max(dishes_, 1)), false, TypedStorage::Whole};
    QString preset = FormatNumber(resume, u"###");
    for (;;) {
        p_.DialogResult = preset;
        const QString answer = AskText(text(v_.texts->resumeLabel), caption, p_.DialogResult);
        if (answer.isEmpty()) {
            window_.setResumeDish(1);
            return;
        }
        const auto read = ReadPromptNumber(answer, caption, dishes);
        if (const double* typed = std::get_if<double>(&read)) {
            const double value = RoundHalfEven(*typed);
            window_.setResumeDish(value <= 1 || value > dishes_ ? qint16{1}
                                                                : static_cast<qint16>(value));
            return;
        }
        appDialogs().message(std::get<QString>(read), QStringLiteral("Pozor"),
                             MsgIcon::Exclamation);
        preset = answer;
    }
}

// R1 to R4; false when the run ends before its first dish.
bool SeriesRun::entry() {
    RunVariables& run = p_.run;
    p_.config.MethodId = v_.methodId;
    if (v_.selectsStandard) {
        SelectStandardForMethod();
    }
    // A run refused already (a detector the method cannot measure with, a failed mechanics
    // command) asks nothing more: the series keeps its resume dish.
    if (run.RunState != 2) {
        chooseFirstDish();
    }
    if (window_.resumeDish() < 1) {
        window_.setResumeDish(1);
    }
    i_ = window_.resumeDish();
    if (run.RunState != 2 && refuseUnreadableCells()) {
        run.RunState = 2;
    }

    EnableMethodToolbars(0);
    setToolBar(window_, false);
    window_.setToolButtonEnabled(2, true);
    SetMenuState(0);
    run.RunActive = true;
    run.SeriesWindow = window_.name();
    run.HandledRow = 0;

    if (!v_.reentryLine.isEmpty()) {
        if (run.FirstEntryFlag == 0) {
            run.FirstEntryFlag = 1;
        } else {
            appendCommLogLine(text(v_.reentryLine) + PrintNumberText(run.RepetitionIndex) +
                              PrintNumberText(run.RunState) +
                              PrintNumberText(window_.resumeDish()));
        }
    }
    if (run.RunState == 2) {
        // The menus are the run's while it is active: they come back once it is not.
        run.RunActive = false;
        SetMenuState(p_.config.DetectorType == 0 ? 3 : 1);
        setToolBar(window_, true);
        grid_.setEnabled(true);
        EnableMethodToolbars(1);
        return false;
    }
    return true;
}

bool SeriesRun::beforeLoop() {
    if (v_.setUp.onResume && i_ > 1) {
        setUpHv();
        if (!stopped()) {
            ShowHvStatus(v_.afterResumeSetUp);
        }
    }
    return true;
}

void SeriesRun::beginRow(int row) {
    placeRow(row);
    grid_.setCol(v_.columns.code);
}

void SeriesRun::placeRow(int row) {
    grid_.setRow(row);
    p_.run.HandledRow = row;
}

void SeriesRun::setUpHv() {
    if (v_.hvSetUp != nullptr) {
        SetUpHighVoltage(grid_, v_);
    } else {
        SendSlotHv(v_.slotHvMain);
    }
}

void SeriesRun::handleRow(int row, const QString& code) {
    if (isPlateauCode(code)) {
        measureStandard(row);
    } else if (isCounted(code)) {
        countDish(row);
        efficiencyStep(code);
    } else if (!v_.serviceDish.code.isEmpty() && code == v_.serviceDish.code) {
        serviceDish(row);
    }
}

// The old program had no service measurement in these runs: the dish is reported, not counted.
void SeriesRun::serviceDish(int row) {
    const ServiceDish& service = v_.serviceDish;
    if (v_.stopKeyPerDish) {
        window_.setToolButtonEnabled(2, true);
    }
    p_.statusBar.setText(1, text(service.status) + FormatNumber(row, u"#0"));
    if (!service.notice.isEmpty()) {
        appDialogs().message(text(service.notice), text(service.noticeTitle), MsgIcon::Exclamation);
    }
}

void SeriesRun::measureStandard(int row) {
    const WorkingPointStandardVariant& standard = *v_.standard;
    p_.config.MethodId = v_.standardPhaseId;
    MeasureWorkingPointStandard(window_, row, v_);
    if (!stopped()) {
        if (standard.settleAfter && p_.config.DetectorType == kProportional) {
            ShowHvSettleWait();
        }
        ShowHvStatus(standard.afterStatus);
    }
    p_.config.MethodId = v_.methodId;
}

int SeriesRun::dishNumber(int row) const {
    if (!v_.dishInColumn0) {
        return row;
    }
    const double dish = RoundHalfEven(LeadingNumber(grid_.cell(row, 0)));
    return static_cast<int>(std::clamp(dish, 0.0, 32767.0));
}

QString SeriesRun::spectrumSuffix() const {
    return text(v_.spectrumSuffix);
}

bool SeriesRun::save() {
    return GridFileIO(window_, window_.resultFile(), 0);
}

void SeriesRun::saveSeries() {
    if (!save() || written_) {
        return;
    }
    written_ = true;
    // A window whose own record file is written with its caption (BETA-ALFA's "Zápis:") keeps
    // that one; the method's caption would stand only until the next dish's write.
    if (const RecordFileMember* record = RecordFileMemberOf(v_.methodId);
        record != nullptr && record->encode != nullptr && record->setsCaption) {
        return;
    }
    if (const MethodRow* method = MethodByWindow(window_.name());
        method != nullptr && method->startStop != nullptr) {
        const StartStopRule& rule = *method->startStop;
        window_.setCaption(rule.captionTitle.toString() + window_.resultFile() +
                           rule.dateWord.toString() + p_.files.FileDateText);
    }
}

int SeriesRun::nextRow(int row) const {
    return row + 1;
}

int SeriesRun::lastRow() const {
    return dishes_;
}

bool SeriesRun::seriesComplete(bool stoppedRun) const {
    return i_ > lastRow() && (!stoppedRun || v_.evaluatesStoppedSeries);
}

bool SeriesRun::evaluate(qint16 flag) {
    const EvaluationEntry* evaluation = EvaluationOf(v_.methodId);
    return evaluation != nullptr && evaluation->evaluate(grid_, flag);
}

void SeriesRun::loop() {
    RunVariables& run = p_.run;
    if (!beforeLoop()) {
        return;
    }
    for (;;) {
        if (stopped()) {
            return;
        }
        appPump().processEvents();
        beginRow(i_);
        const QString code = codeOf(i_);
        run.SampleCode = code;
        lastCode_ = code;
        if (i_ == 1 && v_.setUp.atDishOne &&
            (v_.setUp.unless.isEmpty() || code != v_.setUp.unless)) {
            setUpHv();
            if (stopped()) {
                return;
            }
            ShowHvStatus(v_.afterDishOneSetUp);
            placeRow(1);
        }
        handleRow(i_, code);
        if (!v_.resumeDishAtEndOnly) {
            // The standard's row, not the dish 0 the secondary-channel search leaves behind.
            window_.setResumeDish(isPlateauCode(code) || v_.resumesAtEveryRow
                                      ? static_cast<qint16>(i_)
                                      : run.CurrentDishNo);
        }
        saveSeries();
        i_ = nextRow(i_);
        if (v_.seriesQuestion && !goesOnPastMagazine()) {
            return;
        }
        if (i_ > lastRow()) {
            return;
        }
    }
}

// The end of a magazine: a series within one ends there; a longer one goes on when the operator
// has loaded the next.
bool SeriesRun::goesOnPastMagazine() {
    const qint16 magazine = p_.config.MagazineSize;
    if (i_ > dishes_ && dishes_ <= magazine) {
        return false;
    }
    if (i_ == magazine + 1 && dishes_ > magazine) {
        const RunTexts& t = *v_.texts;
        return appDialogs().message(text(t.seriesLine1) + QChar(u'\r') + text(t.seriesLine2),
                                    text(t.seriesTitle), MsgIcon::Exclamation,
                                    MsgButtons::YesNo) == MsgAnswer::Yes;
    }
    return true;
}

void SeriesRun::efficiencyStep(const QString& code) {
    if (!isEfficiencyStandard(code) || (stopped() && !v_.efficiencyAfterStop)) {
        return;
    }
    evaluate(1);
    // Declining the measured efficiency neither ends nor unlocks a running series.
    SetMenuState(0);
}

void SeriesRun::countDish(int row) {
    RunVariables& run = p_.run;
    const RunColumns& cols = v_.columns;
    if (v_.stopKeyPerDish) {
        window_.setToolButtonEnabled(2, true);
    }
    run.CurrentDishNo = static_cast<qint16>(dishNumber(row));
    run.RowMeasuringTime = countingTime(grid_, row, cols.time);
    // Read once: what the dish is counted with is the run's own until it is done.
    const qint16 count = repetitions(grid_, row, cols.repetitions);
    run.RepetitionCount = count;
    // The cell tells the evaluation how many repetitions were counted: left at 0 by an earlier
    // stop, empty or above five, it would keep a counted dish out of it or misstate it.
    const auto writeCount = [&] {
        if (RoundHalfEven(LeadingNumber(grid_.cell(row, cols.repetitions))) != count) {
            grid_.setCell(row, cols.repetitions, FormatNumber(count, u"###0"));
        }
    };
    writeCount();
    if (cols.startTime > 0) {
        grid_.setCell(row, cols.startTime,
                      appClock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    }
    run.CountSum = 0;
    for (auto& column : run.ReceivedMatrix) {
        column.fill(0);
    }
    // A dish measured again (a resumed series) must not show counts of its earlier, stopped run,
    // nor results worked out of them.
    for (int k = 0; k < kMostRepetitions; ++k) {
        grid_.setCell(row, cols.firstRepetition + k, QString());
    }
    ClearCountedResults(v_.methodId, grid_, row);
    const QString spectrum = dishSpectrumPath(window_.resultFile(), row, spectrumSuffix());
    std::optional<qint16> overran;  // the seconds counted by a count the program had to stop
    for (run.RepetitionIndex = 1; run.RepetitionIndex <= count; ++run.RepetitionIndex) {
        const DishOutcome outcome = MeasureDish(run.RepetitionIndex, spectrum);
        if (outcome == DishOutcome::Stopped) {
            interrupt(row, run.RepetitionIndex);
            return;
        }
        if (outcome == DishOutcome::Overran) {
            overran = p_.counts.MeasuringTime;
            markOverrun(*overran);
        }
        const bool marked = isErrorMarker(grid_.cell(row, cols.code));
        if (outcome == DishOutcome::Skipped && !marked) {
            // No detector: nothing was counted, so the dish stays unmeasured.
            grid_.setCell(row, cols.sum, QString());
            return;
        }
        grid_.setCell(row, run.RepetitionIndex + cols.firstRepetition - 1,
                      FormatNumber(p_.counts.Imp_ACO, u"####0"));
        run.CountSum += static_cast<float>(p_.counts.Imp_ACO);
    }
    grid_.setCell(row, cols.sum, FormatNumber(run.CountSum, u"####0"));
    writeCount();
    // Counted to its end, the dish no longer carries what an earlier stop left; a count that
    // ran over its time says so.
    grid_.setCell(row, cols.description, descriptionWithoutNote(row));
    if (overran) {
        withNote(row, text(v_.texts->overrunNote) + FormatNumber(*overran, u"###0"));
    }
}

// The notes a run puts before a dish's description: a stopped count's, an overrun count's.
QString SeriesRun::descriptionWithoutNote(int row) const {
    QString description = grid_.cell(row, v_.columns.description);
    for (QStringView note : {v_.texts->interruptionNote, v_.texts->overrunNote}) {
        description.remove(QRegularExpression(QLatin1Char('^') +
                                              QRegularExpression::escape(text(note)) +
                                              QStringLiteral("\\s*-?\\d+ ?")));
    }
    return description;
}

// `note` before the dish's description, in place of an earlier note.
void SeriesRun::withNote(int row, const QString& note) {
    const QString description = descriptionWithoutNote(row);
    grid_.setCell(row, v_.columns.description,
                  description.isEmpty() ? note : note + QLatin1Char(' ') + description);
}

// A count of the dish had no end byte by its time + 60 s and the program stopped it: its counts
// are of a longer time than the row's.
void SeriesRun::markOverrun(qint16 countedSeconds) {
    p_.statusBar.setText(1, text(v_.texts->overrunStatus)
                                .arg(p_.run.CurrentDishNo)
                                .arg(countedSeconds)
                                .arg(p_.run.RowMeasuringTime));
}

// Repetition `repetition` of row `row` did not complete: the completed ones stay as the dish's
// result; with none the dish is left unmeasured.
void SeriesRun::interrupt(int row, int repetition) {
    RunVariables& run = p_.run;
    const RunColumns& cols = v_.columns;
    const int completed = repetition - 1;
    run.RepetitionCount = static_cast<qint16>(std::max(1, completed));
    grid_.setCell(row, cols.repetitions, FormatNumber(completed, u"###0"));
    const QString code = codeOf(row);
    if (!isErrorMarker(code)) {
        // The note of an earlier stop of this dish gives way to the new one.
        withNote(row,
                 text(v_.texts->interruptionNote) + FormatNumber(p_.counts.MeasuringTime, u"###0"));
    }
    p_.counts.Imp_ACO = 0;
    grid_.setCell(row, repetition + cols.firstRepetition - 1, QStringLiteral("0"));
    grid_.setCell(row, cols.sum, completed > 0 ? FormatNumber(run.CountSum, u"####0") : QString());
    lastCode_ = code;
    saveSeries();
    placeRow(row);
}

void SeriesRun::end() {
    RunVariables& run = p_.run;
    const bool stoppedRun = stopped();
    const bool complete = seriesComplete(stoppedRun);
    // The put-back below fails too when the link has failed; the operator must still see why
    // the series ended.
    const QString linkCause = stoppedRun ? p_.link.FailureCause : QString();
    // An error inside the working-point standard leaves its plateau phase's id behind.
    p_.config.MethodId = v_.methodId;
    if (v_.clearsStatusAtEnd) {
        p_.statusBar.setText(1, QString());
    }
    run.RunState = 0;
    if (v_.resumeDishAtEndOnly) {
        window_.setResumeDish(run.CurrentDishNo);
        saveSeries();
    }
    if (!isErrorMarker(lastCode_)) {
        const int stops = p_.link.OperatorStops;
        // A stop held through the dish's way back acts once it is answered, and finds the series
        // ended: it leaves no stop standing, which the next command's probe would refuse to go
        // out under. A failed move's 2 stays.
        if (SendAutomatCommand(Command::MoveDish) == CommandEnd::Success &&
            p_.link.OperatorStops != stops) {
            run.RunState = 0;
        }
    }
    setToolBar(window_, true);
    grid_.setEnabled(true);
    EnableMethodToolbars(1);
    run.RunActive = false;
    SetMenuState(1);
    if (v_.minimisesPlateauWindowAtEnd) {
        p_.plateau.view.requestWindow(PlateauView::WindowState::Minimised);
    }
    p_.statusBar.setText(1, linkCause.isEmpty() ? text(v_.texts->endText) : linkCause);
    if (complete) {
        if (evaluate(0)) {
            p_.statusBar.setText(1, text(v_.texts->evaluated));
        }
        // The last autosave came before the results; they belong in the file as well.
        saveSeries();
    }
    // Above every other end text: the operator must know the automat may still be counting.
    ShowUnansweredStop(unansweredStops_);
    appDesktop().setWaitPointer(false);
}

bool MeasureSeries(MethodWindow& window, const RunVariant& variant) {
    SeriesRun run(window, variant);
    run.run();
    return run.wroteFile();
}
