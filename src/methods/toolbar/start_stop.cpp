#include "methods/toolbar/start_stop.h"

#include "core/helpers.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/sanitize_name.h"
#include "link/command_executor.h"
#include "link/held_stop.h"
#include "methods/runs/aerosol_run.h"
#include "methods/runs/alpha_par4_run.h"
#include "methods/runs/alpha_par5_run.h"
#include "methods/runs/beta_alpha_run.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/csn7613_run.h"
#include "methods/runs/detector_check.h"
#include "methods/runs/geam_run.h"
#include "methods/runs/pb210_run.h"
#include "methods/runs/po210_run.h"
#include "methods/runs/ra226_run.h"
#include "methods/runs/run_end_estimate.h"
#include "methods/toolbar/file_keys.h"
#include "methods/toolbar/series_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

// A window's run; true once it has written the series' result file.
using Run = bool (*)(MethodWindow&);

// The runs built so far, by method id; a window without one says so at its start key.
Run runOf(qint16 methodId) {
    constexpr std::array<std::pair<qint16, Run>, 10> kRuns{{
        {1, &MeasureAlphaPar4Series},
        {2, &Mereni_3R},
        {3, &MeasureAlphaPar5Series},
        {5, &MeasureBetaSeries},
        {6, &MeasureGeamSeries},
        {7, &Mereni_7},
        {8, &Mereni_8},
        {9, &Mereni_9},
        {10, &Mereni_10},
        {12, &Mereni_11},
    }};
    for (const auto& [id, run] : kRuns) {
        if (id == methodId) {
            return run;
        }
    }
    return nullptr;
}

void enableKeysAndGrid(MethodWindow& window) {
    for (int key = 1; key <= 8; ++key) {
        window.setToolButtonEnabled(key, true);
    }
    window.grid().setEnabled(true);
}

void closingStep(MethodWindow& window, const StartStopRule& rule) {
    if (rule.estimateAtEnd) {
        ShowRunEndEstimate(window);
    }
}

void setDishCount(MethodWindow& window, CountRule rule) {
    DishGrid& grid = window.grid();
    qint16& dishes = program().config.DishCount;
    switch (rule) {
        case CountRule::Rows:
            dishes = static_cast<qint16>(grid.rows() - 1);
            break;
        case CountRule::Halves:
            dishes = static_cast<qint16>((grid.rows() - 1) / 2);
            break;
        case CountRule::RowsAtLeastOne:
            dishes = static_cast<qint16>(grid.rows() - 1);
            if (dishes < 1) {
                grid.setRows(2);
                dishes = 1;
            }
            break;
    }
}

// The longest file name Linux file systems keep [bytes, UTF-8]. The communication log (".KOM")
// and the dishes' spectrum files ("_" and the row, up to four digits, before ".SPK" in place of
// the extension) are named after the result file and may be up to five bytes longer.
constexpr qsizetype kLongestFileName = 255;
constexpr qsizetype kLongestNameGrowth = 5;

// A result file name the run could not write, nor its log and spectra beside it, is refused at
// the prompt; nothing when the name fits.
std::optional<QString> tooLongNameRefusal(const QString& fileName, QStringView extension) {
    const qsizetype longest = kLongestFileName - kLongestNameGrowth;
    if (QFile::encodeName(fileName).size() <= longest) {
        return std::nullopt;
    }
    return QStringLiteral(
               "Názov série je príliš dlhý: názov súboru môže mať najviac %1 znakov "
               "vrátane prípony %2 (písmeno s diakritikou sa ráta za dva).")
        .arg(longest)
        .arg(extension);
}

// The name prompt until a name is accepted; empty when the operator cancelled, or once the
// program has begun to end meanwhile: no box or prompt opens after that.
QString askResultPath(MethodWindow& window, const MethodRow& method) {
    const StartStopRule& rule = *method.startStop;
    const QString folder = ResultFolderPath(&method);
    QString refused;  // a name too long, offered again to be shortened
    while (!ProgramEndBegun()) {
        if (rule.selectsFirstDish) {
            window.grid().setRow(1);
            window.grid().setCol(1);
        }
        const QString typed = AskText(
            rule.prompt.prompt.toString(), rule.prompt.title.toString(),
            refused.isEmpty() ? DefaultResultName(window.name(), appClock().now()) : refused);
        if (typed.isEmpty() || ProgramEndBegun()) {
            return {};
        }
        const QString name = ResultFileNameForWindow(window.name(), typed);
        if (const auto refusal = tooLongNameRefusal(name, method.extension)) {
            appDialogs().message(*refusal, QStringLiteral("Pozor ..."), MsgIcon::Exclamation);
            refused = typed;
            continue;
        }
        refused.clear();
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path) ||
            appDialogs().message(rule.overwriteQuestion.toString(), QStringLiteral("Pozor ..."),
                                 MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
            QDir().mkpath(folder);
            return path;
        }
    }
    return {};
}

// The start's mark, cleared on every way out. Once the start has its file name it owns the
// automat as its run will: the menus and its window's start key are off through the detector
// check and the mechanics, and its end, however it comes, gives both back (the run's own end
// cannot: the start still owns the automat then).
class StartGuard {
public:
    explicit StartGuard(const MethodWindow& window) : window_(window.name()) {
        RunVariables& run = program().run;
        run.StartActive = true;
        run.SeriesWindow = window_;
    }
    ~StartGuard() {
        Program& p = program();
        p.run.StartActive = false;
        p.run.SeriesWindow.clear();
        if (!ownsAutomat_) {
            return;
        }
        if (p.methodWindows.isLoaded(window_)) {
            p.methodWindows.get(window_).setToolButtonEnabled(1, true);
        }
        SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
    }
    void takeAutomat(MethodWindow& window) {
        ownsAutomat_ = true;
        SetMenuState(0);
        window.setToolButtonEnabled(1, false);
    }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

private:
    QString window_;
    bool ownsAutomat_ = false;
};

void startKey(MethodWindow& window, const MethodRow& method) {
    const StartStopRule& rule = *method.startStop;
    Program& p = program();
    RunVariables& run = p.run;
    // The key is refused before anything once the program is ending (ToolKeys::click).
    if (RefusedDuringRun(window, SeriesKey::Start)) {
        return;
    }
    StartGuard guard(window);
    p.config.MethodId = method.id;
    run.FirstEntryFlag = 0;
    ShowRunEndEstimate(window);
    // The exit may be confirmed, or the power fail, while the name is asked: a series started
    // then would only be stopped again, and its start's commands would take the line from the
    // way out.
    const QString path = askResultPath(window, method);
    if (RefusedAsProgramEnds(window) || path.isEmpty()) {
        return;
    }
    guard.takeAutomat(window);
    // The caption names the file once the run has written it (with the date word); a start
    // that writes nothing leaves the window its caption and its file.
    const QString earlierFile = window.resultFile();
    run.ResultFilePath = path;
    window.setResultFile(path);
    bool written = false;
    if (const Run seriesRun = runOf(method.id); seriesRun == nullptr) {
        p.statusBar.setText(1, QStringLiteral("Meranie touto metódou zatiaľ nie je k dispozícii."));
    } else {
        run.RowMeasuringTime = 1;
        run.CountPartIndex = 1;
        run.RunState = 1;
        CheckDetectorBeforeRun();
        if (run.RunState != 2) {
            run.RunState = 1;
            SendAutomatCommand(Command::InitMechanics);
            setDishCount(window, rule.countRule);
            written = seriesRun(window);
            if (rule.resetsEntryFlag) {
                run.FirstEntryFlag = 0;
            }
        }
    }
    if (!written) {
        window.setResultFile(earlierFile);
    }
    closingStep(window, rule);
}

bool sendsStop(const StartStopRule& rule) {
    return rule.stopExtra == StopExtra::StopFirst || rule.stopExtra == StopExtra::StopFirstThenKeys;
}

// What the stop key does once it acts, after the STOP of a key that sends one.
void stopKey(MethodWindow& window, const StartStopRule& rule) {
    Program& p = program();
    p.run.RunState = 2;
    if (rule.stopClearsPlateau) {
        p.plateau.PlateauRunActive = 0;
    }
    switch (rule.stopExtra) {
        case StopExtra::EnableKeys:
        case StopExtra::StopFirstThenKeys:
            enableKeysAndGrid(window);
            break;
        case StopExtra::MenusAndKeys:
            if (p.config.DetectorType != 0) {
                SetMenuState(1);
            } else {
                SetMenuState(3);
                enableKeysAndGrid(window);
            }
            break;
        case StopExtra::None:
        case StopExtra::StopFirst:
            break;
    }
    closingStep(window, rule);
}

}  // namespace

QString DefaultResultName(const QString& windowName, const QDateTime& now) {
    QString name = now.toString(QStringLiteral("ddMMhhmm"));
    if (const MethodRow* method = MethodByWindow(windowName); method && method->startStop) {
        name += method->startStop->defaultNameSuffix.toString();
    }
    return name;
}

QString ResultFileNameForWindow(const QString& windowName, const QString& typed) {
    const MethodRow* method = MethodByWindow(windowName);
    if (method == nullptr || method->startStop == nullptr) {
        return {};
    }
    const QString extension = method->extension.toString();
    if (method->startStop->nameRule == NameRule::Sanitize) {
        // No dot, separator or hidden character is left to make safe.
        return SanitizedName(typed) + extension;
    }
    // Whether the name holds the extension is asked of its safe form: ".." becomes "__", so
    // "..BET" holds none and gets its own, as its log does after it.
    const QString safe = SafeFileName(typed);
    if (safe.contains(extension, Qt::CaseInsensitive)) {
        return safe;
    }
    QString name = typed;
    name.replace(QLatin1Char('.'), QChar(method->startStop->dotReplacement));
    return SafeFileName(name) + extension;
}

void ConnectStartStopKeys(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->startStop == nullptr) {
        return;
    }
    window.setToolKeyHandler(QStringLiteral("start"),
                             [&window, method] { startKey(window, *method); });
    window.setToolKeyHandler(QStringLiteral("stop"), [name = window.name(), method] {
        auto stop = [name, method] {
            // A window closed while the stop was held still stops the run.
            Program& p = program();
            if (p.methodWindows.isLoaded(name)) {
                stopKey(p.methodWindows.get(name), *method->startStop);
            } else {
                p.run.RunState = 2;
            }
        };
        if (sendsStop(*method->startStop)) {
            PressStopKey(IdleStopKey::SendsStop, std::move(stop));
        } else {
            RequestStop(std::move(stop));
        }
    });
    if (!program().requests.ShowRunEndEstimate) {
        program().requests.ShowRunEndEstimate = [](MethodWindow& w) { ShowRunEndEstimate(w); };
    }
}
