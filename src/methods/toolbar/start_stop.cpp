#include "methods/toolbar/start_stop.h"

#include "core/helpers.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "core/method_windows.h"
#include "core/sanitize_name.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/detector_check.h"
#include "methods/runs/run_end_estimate.h"
#include "methods/toolbar/file_keys.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <functional>

namespace {

enum class NameRule { Extension, Sanitize };
enum class CountRule { Rows, Halves, RowsAtLeastOne };
enum class StopExtra { None, EnableKeys, MenusAndKeys, StopFirst, StopFirstThenKeys };

struct StartPrompt {
    const char16_t* prompt;
    const char16_t* title;
};
constexpr StartPrompt kP1{u"Zadajte meno súboru, do ktorého se budú ukladať výsledky",
                          u"Meno súboru"};
constexpr StartPrompt kP2{u"Zadaj meno súboru, do ktorého se budú ukladať výsledky",
                          u"meno súboru"};
constexpr StartPrompt kP3{u"Zadaj meno súboru, do ktorého se budú ukládať výsledky",
                          u"Meno súboru"};
constexpr StartPrompt kP4{u"Zadej jméno souboru, do kterého se budou ukládat výsledky",
                          u"Jméno souboru"};
constexpr const char16_t* kQ1 = u"Súbor s týmto menom už existuje. Chcete ho prepísať ?";
constexpr const char16_t* kQ2 = u"Soubor s tímto jménem již existuje. Chcete jej přepsat ?";

using Run = void (*)(MethodWindow&);

struct WindowStart {
    const char16_t* window;
    qint16 methodId;
    StartPrompt prompt;
    const char16_t* overwriteQuestion;
    NameRule nameRule;
    char16_t dotReplacement;
    const char16_t* extension;
    const char16_t* folder;
    const char16_t* captionTitle;
    const char16_t* dateWord;
    CountRule countRule;
    Run run;               // null while the window's run is not built
    bool resetsEntryFlag;  // FirstEntryFlag 0 again after the run
    bool estimateAtEnd;    // the closing step after start and stop
    bool stopClearsPlateau;
    StopExtra stopExtra;
};

// clang-format off
const std::array<WindowStart, 10> kWindows{{
    {u"Mereni1", 1, kP1, kQ1, NameRule::Sanitize, u'_', u".DEP", u"EP",
     u"Metóda ALFA - STN 75 7611 (odsek č.4)", u"  Merané: ", CountRule::Rows, nullptr,
     true, false, true, StopExtra::StopFirst},
    {u"Mereni3", 3, kP1, kQ1, NameRule::Extension, u'_', u".CSN", u"CSN_B",
     u"Metóda ALFA - STN 75 7611 (odsek č.5) ", u" Uložené: ", CountRule::Rows, nullptr,
     false, true, true, StopExtra::EnableKeys},
    {u"Mereni4", 5, kP2, kQ1, NameRule::Extension, u'_', u".BET", u"BETA",
     u"Metóda BETA - STN 75 7612 ", u"  vytvorené: ", CountRule::Rows, &MeasureBetaSeries,
     true, true, true, StopExtra::None},
    {u"Mereni6", 6, kP4, kQ2, NameRule::Extension, u' ', u".GEM", u"GEAM",
     u"Metoda ALFA - DIAMO GEAM ", u" Uloženo: ", CountRule::Rows, nullptr,
     false, true, false, StopExtra::MenusAndKeys},
    {u"Mereni7", 7, kP4, kQ2, NameRule::Extension, u'_', u".PBB", u"PB210",
     u"Metoda BETA Pb-210 ", u"  vytvořeno: ", CountRule::Rows, nullptr,
     true, true, false, StopExtra::None},
    {u"Mereni8", 8, kP3, kQ1, NameRule::Sanitize, u'_', u".ABM", u"BETA_ALFA",
     u"Metóda BETA-ALFA ", u"  Merané: ", CountRule::Halves, nullptr,
     false, true, false, StopExtra::StopFirstThenKeys},
    {u"Mereni9", 9, kP4, kQ2, NameRule::Extension, u'_', u".pol", u"PO210",
     u"Metoda ALFA - ČSN 75 7626 (Po210) ", u" Uloženo: ", CountRule::Rows, nullptr,
     false, true, false, StopExtra::EnableKeys},
    {u"Mereni10", 10, kP4, kQ2, NameRule::Sanitize, u'_', u".AER", u"AERO_BA",
     u"Metoda AERO A ", u" Uloženo: ", CountRule::RowsAtLeastOne, nullptr,
     false, true, false, StopExtra::EnableKeys},
    {u"Mereni11", 12, kP4, kQ2, NameRule::Extension, u'_', u".BER", u"BETA_7613",
     u"Metoda BETA - ČSN 75 7613 ", u"  vytvořeno: ", CountRule::Rows, nullptr,
     true, false, true, StopExtra::None},
    {u"trasa01", 2, kP4, kQ2, NameRule::Extension, u'_', u".Q3R", u"QRV_3R",
     u"Metoda QRV3 - Ra-226 ", u" Uloženo: ", CountRule::Rows, nullptr,
     false, true, true, StopExtra::EnableKeys},
}};
// clang-format on

const WindowStart* findWindow(const QString& name) {
    for (const WindowStart& row : kWindows) {
        if (name == QStringView(row.window)) {
            return &row;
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

void closingStep(MethodWindow& window, const WindowStart& row) {
    if (row.estimateAtEnd) {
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

// The name prompt until a name is accepted; empty when the operator cancelled.
QString askResultPath(MethodWindow& window, const WindowStart& row) {
    const QString folder = QDir(program().dataFolder).filePath(QString::fromUtf16(row.folder));
    for (;;) {
        if (row.methodId != 8) {
            window.grid().setRow(1);
            window.grid().setCol(1);
        }
        const QString typed =
            AskText(QString::fromUtf16(row.prompt.prompt), QString::fromUtf16(row.prompt.title),
                    DefaultResultName(window.name(), appClock().now()));
        if (typed.isEmpty()) {
            return {};
        }
        const QString path =
            QDir(folder).filePath(SafeFileName(ResultFileNameForWindow(window.name(), typed)));
        if (!QFileInfo::exists(path) ||
            appDialogs().message(QString::fromUtf16(row.overwriteQuestion),
                                 QStringLiteral("Pozor ..."), MsgIcon::Question,
                                 MsgButtons::YesNo) == MsgAnswer::Yes) {
            QDir().mkpath(folder);
            return path;
        }
    }
}

// Clears the start's mark on every way out.
class StartGuard {
public:
    StartGuard() { program().run.StartActive = true; }
    ~StartGuard() { program().run.StartActive = false; }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;
};

void startKey(MethodWindow& window, const WindowStart& row) {
    Program& p = program();
    RunVariables& run = p.run;
    if (run.StartActive || run.RunActive) {
        p.statusBar.setText(1, QStringLiteral("Meranie už prebieha, ďalší štart nie je možný."));
        return;
    }
    const StartGuard guard;
    p.config.MethodId = row.methodId;
    run.FirstEntryFlag = 0;
    ShowRunEndEstimate(window);
    const QString path = askResultPath(window, row);
    if (path.isEmpty()) {
        return;
    }
    run.ResultFilePath = path;
    window.setCaption(QString::fromUtf16(row.captionTitle) + path +
                      QString::fromUtf16(row.dateWord) +
                      appClock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    if (row.run == nullptr) {
        p.statusBar.setText(1, QStringLiteral("Meranie touto metódou zatiaľ nie je k dispozícii."));
        closingStep(window, row);
        return;
    }
    run.RowMeasuringTime = 1;
    run.CountPartIndex = 1;
    run.RunState = 1;
    CheckDetectorBeforeRun();
    if (run.RunState != 2) {
        run.RunState = 1;
        SendAutomatCommand(8, 0, 0);
        setDishCount(window, row.countRule);
        row.run(window);
        if (row.resetsEntryFlag) {
            run.FirstEntryFlag = 0;
        }
    }
    closingStep(window, row);
}

void stopKey(MethodWindow& window, const WindowStart& row) {
    Program& p = program();
    if (row.stopExtra == StopExtra::StopFirst || row.stopExtra == StopExtra::StopFirstThenKeys) {
        StopMeasurement();
    }
    p.run.RunState = 2;
    if (row.stopClearsPlateau) {
        p.run.PlateauRunActive = 0;
    }
    switch (row.stopExtra) {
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
    closingStep(window, row);
}

}  // namespace

QString DefaultResultName(const QString& windowName, const QDateTime& now) {
    QString name = now.toString(QStringLiteral("ddMMhhmm"));
    if (windowName == QStringLiteral("Mereni8")) {
        name += QStringLiteral(".abm");
    }
    return name;
}

QString ResultFileNameForWindow(const QString& windowName, const QString& typed) {
    const WindowStart* row = findWindow(windowName);
    if (row == nullptr) {
        return {};
    }
    const QString extension = QString::fromUtf16(row->extension);
    QString name = typed;
    if (row->nameRule == NameRule::Sanitize) {
        SanitizeName(name);
        return name + extension;
    }
    if (name.contains(extension, Qt::CaseInsensitive)) {
        return name;
    }
    name.replace(QLatin1Char('.'), QChar(row->dotReplacement));
    return name + extension;
}

void ConnectStartStopKeys(MethodWindow& window) {
    const WindowStart* row = findWindow(window.name());
    if (row == nullptr) {
        return;
    }
    window.setToolKeyHandler(QStringLiteral("start"), [&window, row] { startKey(window, *row); });
    window.setToolKeyHandler(QStringLiteral("stop"), [&window, row] { stopKey(window, *row); });
    if (!program().requests.ShowRunEndEstimate) {
        program().requests.ShowRunEndEstimate = [](MethodWindow& w) { ShowRunEndEstimate(w); };
    }
}
