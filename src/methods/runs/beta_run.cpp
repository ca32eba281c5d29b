#include "methods/runs/beta_run.h"

#include "core/conversions.h"
#include "core/helpers.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/window_requests.h"
#include "link/comm_log.h"
#include "link/command_executor.h"
#include "methods/evaluation/evaluations.h"
#include "methods/runs/beta_hv_setup.h"
#include "methods/runs/measure_dish.h"
#include "methods/runs/select_standard.h"
#include "results/grid_file.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace {

constexpr qint16 kMethodId = 5;
constexpr qint16 kStandardPhaseId = 15;
constexpr int kBetaSlot = 3;
constexpr int kCode = 1, kDescription = 3, kTime = 4, kRepetitions = 5, kSum = 10;
constexpr int kFirstRepetitionColumn = 15;  // repetition k in column 14 + k
constexpr int kMaxRepetitions = 5;

const QString kMarker = QStringLiteral("Er");

bool isErrorMarker(const QString& code) {
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) {
        c.chop(1);
    }
    return c.compare(kMarker, Qt::CaseInsensitive) == 0;
}

bool isCounted(const QString& code) {
    return code == QStringLiteral("POZ") || code == QStringLiteral("VZO") ||
           code == QStringLiteral("KCL");
}

void setToolBar(MethodWindow& window, bool enabled) {
    for (int key = 1; key <= 8; ++key) {
        window.setToolButtonEnabled(key, enabled);
    }
}

qint32 countingTime(const DishGrid& grid, int row) {
    const double t = std::trunc(LeadingNumber(grid.cell(row, kTime)));
    return static_cast<qint32>(std::clamp(t, -2147483647.0, 2147483647.0));
}

qint16 repetitions(const DishGrid& grid, int row) {
    const double n = RoundHalfEven(LeadingNumber(grid.cell(row, kRepetitions)));
    return static_cast<qint16>(std::clamp(n, 1.0, double{kMaxRepetitions}));
}

QString upperCode(const DishGrid& grid, int row) {
    return grid.cell(row, kCode).toUpper();
}

class BetaRun {
public:
    explicit BetaRun(MethodWindow& window) : w_(window), grid_(window.grid()), p_(program()) {}
    void run();

private:
    bool entry();
    void loop();
    void countDish(int row);
    void interrupt(int row, int repetition);
    void end();
    void save() { GridFileIO(w_, p_.run.ResultFilePath, 0); }
    bool stopped() const { return p_.run.RunState == 2; }
    void showHvAndWait();
    bool refuseZeroTimes();

    MethodWindow& w_;
    DishGrid& grid_;
    Program& p_;
    int i_ = 1;
    QString lastCode_;  // the code of the dish handled last, as the run read it
};

void BetaRun::run() {
    if (!entry()) {
        return;
    }
    try {
        loop();
    } catch (const std::exception& e) {
        appDialogs().message(QStringLiteral("Chyba počas merania, meranie bude ukončené: ") +
                                 QString::fromUtf8(e.what()),
                             QStringLiteral("Chyba"), MsgIcon::Critical);
        p_.run.RunState = 2;
    }
    end();
}

// A counted dish without a counting time would tell nothing; found before the run starts.
bool BetaRun::refuseZeroTimes() {
    const int last = std::min<int>(p_.config.DishCount, grid_.rows() - 1);
    for (int row = i_; row <= last; ++row) {
        if (isCounted(upperCode(grid_, row)) && countingTime(grid_, row) <= 0) {
            appDialogs().message(QStringLiteral("Miska č.") + QString::number(row) +
                                     QStringLiteral(" nemá zadaný čas merania, meranie nebude "
                                                    "odštartované."),
                                 QStringLiteral("Pozor..."), MsgIcon::Critical);
            return true;
        }
    }
    return false;
}

// R1 to R4; false when the run ends before its first dish.
bool BetaRun::entry() {
    RunVariables& run = p_.run;
    p_.config.MethodId = kMethodId;
    SelectStandardForMethod();

    if (run.ResumeDish > 1) {
        p_.DialogResult = FormatNumber(run.ResumeDish, u"###");
        const QString answer = AskText(
            QStringLiteral("Pokiaľ stlačíte Ok, bude odštartované meranie od uvedenej misky, "
                           "Zrušiť znamená štart od prvej misky"),
            QStringLiteral("Prvá meraná miska"), p_.DialogResult);
        if (answer.isEmpty()) {
            run.ResumeDish = 1;
        } else {
            const double value = RoundHalfEven(LeadingNumber(answer));
            run.ResumeDish =
                value <= 1 || value > p_.config.DishCount ? qint16{1} : static_cast<qint16>(value);
        }
    }
    if (run.ResumeDish < 1) {
        run.ResumeDish = 1;
    }
    i_ = run.ResumeDish;
    if (run.RunState != 2 && refuseZeroTimes()) {
        run.RunState = 2;
    }

    EnableMethodToolbars(0);
    setToolBar(w_, false);
    w_.setToolButtonEnabled(2, true);
    SetMenuState(0);
    run.RunActive = true;

    if (run.FirstEntryFlag == 0) {
        run.FirstEntryFlag = 1;
    } else {
        appendCommLogLine(QStringLiteral("Opakovanie inic ") +
                          PrintNumberText(run.RepetitionIndex) + PrintNumberText(run.RunState) +
                          PrintNumberText(run.ResumeDish));
    }
    if (run.RunState == 2) {
        SetMenuState(p_.config.DetectorType == 0 ? 3 : 1);
        setToolBar(w_, true);
        grid_.setEnabled(true);
        EnableMethodToolbars(1);
        run.RunActive = false;
        return false;
    }
    return true;
}

void BetaRun::showHvAndWait() {
    p_.statusBar.setText(1, QStringLiteral("VN na hlavnom detektore U=") +
                                FormatNumber(p_.plateau.WorkingPointHv, u"###0") +
                                QStringLiteral(" [V]"));
    WaitSeconds(2);
}

void BetaRun::loop() {
    RunVariables& run = p_.run;
    const AutomatConfig& c = p_.config;
    if (i_ > 1) {
        SetUpBetaHighVoltage(grid_);
        if (stopped()) {
            return;
        }
        showHvAndWait();
    }
    for (;;) {
        if (stopped()) {
            return;
        }
        appPump().processEvents();
        grid_.setRow(i_);
        grid_.setCol(kCode);
        run.SampleCode = upperCode(grid_, i_);
        lastCode_ = run.SampleCode;
        if (i_ == 1 && run.SampleCode != QStringLiteral("STB")) {
            SetUpBetaHighVoltage(grid_);
            if (stopped()) {
                return;
            }
            showHvAndWait();
            grid_.setRow(1);
        }
        bool standardMeasured = false;
        if (run.SampleCode == QStringLiteral("STB")) {
            p_.config.MethodId = kStandardPhaseId;
            MeasureWorkingPointStandard(w_, i_, kBetaSlot);
            if (c.DetectorType == 2 && !stopped()) {
                ShowHvSettleWait();
            }
            p_.config.MethodId = kMethodId;
            standardMeasured = true;
        } else if (isCounted(run.SampleCode)) {
            countDish(i_);
            if (run.SampleCode == QStringLiteral("KCL") && !stopped()) {
                EvaluationOf(kMethodId)->evaluate(grid_, 1);
                // Declining the measured efficiency neither ends nor unlocks a running series.
                SetMenuState(0);
            }
        }
        run.ResumeDish = standardMeasured ? static_cast<qint16>(i_) : run.CurrentDishNo;
        save();
        ++i_;
        if (i_ > c.DishCount && c.DishCount <= c.MagazineSize) {
            return;
        }
        if (i_ == c.MagazineSize + 1 && c.DishCount > c.MagazineSize) {
            const MsgAnswer answer = appDialogs().message(
                QStringLiteral("Bola zmeraná posledná miska série,") + QChar(u'\r') +
                    QStringLiteral("zadajte ďalšiu sériu a stľačtě 'Áno'"),
                QStringLiteral("Upozornenie"), MsgIcon::Exclamation, MsgButtons::YesNo);
            if (answer != MsgAnswer::Yes) {
                return;
            }
        }
        if (i_ > c.DishCount) {
            return;
        }
    }
}

void BetaRun::countDish(int row) {
    RunVariables& run = p_.run;
    run.CurrentDishNo = static_cast<qint16>(row);
    run.RowMeasuringTime = countingTime(grid_, row);
    run.RepetitionCount = repetitions(grid_, row);
    run.CountSum = 0;
    for (auto& column : run.ReceivedMatrix) {
        column.fill(0);
    }
    // A dish measured again (a resumed series) must not show counts of its earlier, stopped run.
    for (int k = 0; k < 5; ++k) {
        grid_.setCell(row, kFirstRepetitionColumn + k, QString());
    }
    const QString spectrum = dishSpectrumPath(run.ResultFilePath, row);
    for (run.RepetitionIndex = 1; run.RepetitionIndex <= run.RepetitionCount;
         ++run.RepetitionIndex) {
        const DishOutcome outcome = MeasureDish(run.RepetitionIndex, spectrum);
        if (outcome == DishOutcome::Stopped) {
            interrupt(row, run.RepetitionIndex);
            return;
        }
        const bool marked = isErrorMarker(grid_.cell(row, kCode));
        if (outcome == DishOutcome::Skipped && !marked) {
            // No detector: nothing was counted, so the dish stays unmeasured.
            grid_.setCell(row, kSum, QString());
            return;
        }
        grid_.setCell(row, run.RepetitionIndex + kFirstRepetitionColumn - 1,
                      FormatNumber(p_.counts.Imp_ACO, u"####0"));
        run.CountSum += static_cast<float>(p_.counts.Imp_ACO);
    }
    grid_.setCell(row, kSum, FormatNumber(run.CountSum, u"####0"));
}

// Repetition `repetition` of row `row` did not complete: the completed ones stay as the dish's
// result; with none the dish is left unmeasured.
void BetaRun::interrupt(int row, int repetition) {
    RunVariables& run = p_.run;
    const int completed = repetition - 1;
    run.RepetitionCount = static_cast<qint16>(std::max(1, completed));
    grid_.setCell(row, kRepetitions, FormatNumber(completed, u"###0"));
    const QString code = upperCode(grid_, row);
    if (!isErrorMarker(code)) {
        static const QRegularExpression earlierNote(
            QStringLiteral("^POZOR, meranie prerušené t\\[s\\]=\\s*-?\\d+ ?"));
        QString description = grid_.cell(row, kDescription);
        description.remove(earlierNote);
        QString note = QStringLiteral("POZOR, meranie prerušené t[s]=") +
                       FormatNumber(p_.counts.MeasuringTime, u"###0");
        if (!description.isEmpty()) {
            note += QLatin1Char(' ') + description;
        }
        grid_.setCell(row, kDescription, note);
    }
    p_.counts.Imp_ACO = 0;
    grid_.setCell(row, repetition + kFirstRepetitionColumn - 1, QStringLiteral("0"));
    grid_.setCell(row, kSum, completed > 0 ? FormatNumber(run.CountSum, u"####0") : QString());
    lastCode_ = code;
    save();
    grid_.setRow(row);
}

void BetaRun::end() {
    RunVariables& run = p_.run;
    const bool stoppedRun = stopped();
    const bool complete = i_ > p_.config.DishCount && !stoppedRun;
    // The put-back below fails too when the link has failed; the operator must still see why
    // the series ended.
    const QString linkCause = stoppedRun ? p_.link.FailureCause : QString();
    // An error inside the working-point standard leaves its plateau phase's id behind.
    p_.config.MethodId = kMethodId;
    run.RunState = 0;
    if (!isErrorMarker(lastCode_)) {
        SendAutomatCommand(Command::MoveDish);
    }
    setToolBar(w_, true);
    grid_.setEnabled(true);
    EnableMethodToolbars(1);
    SetMenuState(1);
    run.RunActive = false;
    p_.statusBar.setText(1,
                         linkCause.isEmpty() ? QStringLiteral("Meranie je ukončené") : linkCause);
    if (complete) {
        if (EvaluationOf(kMethodId)->evaluate(grid_, 0)) {
            p_.statusBar.setText(1, QStringLiteral("Výsledky sú vyhodnotené"));
        }
        // The last autosave came before the results; they belong in the file as well.
        save();
    }
    appDesktop().setWaitPointer(false);
}

}  // namespace

void MeasureBetaSeries(MethodWindow& window) {
    BetaRun(window).run();
}
