#include "methods/toolbar/file_keys.h"

#include "core/program.h"
#include "methods/evaluation/beta_evaluation.h"
#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/row_colouring.h"
#include "results/grid_file.h"

#include <QDir>
#include <QFileInfo>

#include <span>

namespace {

struct DialogTexts {
    QStringView loadTitle;
    QStringView saveTitle;
    QStringView overwrite;
};

constexpr DialogTexts kSlovak{
    u"Načítanie dát programu a výsledkov merania",
    u"Uloženie dát programu a výsledkov merania",
    u"Súbor s týmto menom už existuje. Chcete ho prepísať ?",
};
// Mereni3's question differs by one letter from the others'.
constexpr DialogTexts kSlovakMereni3{
    u"Načítanie dát programu a výsledkov merania",
    u"Uloženie dát programu a výsledkov merania",
    u"Súbor s týmto menou už existuje. Chcete ho prepísať ?",
};
constexpr DialogTexts kCzech{
    u"Načtení dat programu a výsledků měření",
    u"Uložení dat programu a výsledků měření",
    u"Soubor s tímto jménem již existuje. Chcete jej přepsat ?",
};

// When the window takes the chosen path as its ResultFilePath.
enum class TakesPath {
    Never,       // Mereni1
    OnLoad,      // the path of a file loaded
    AfterDialog  // Mereni6: every path the dialog returns, for both keys, and again on load
};

class HiddenGrid {
public:
    HiddenGrid(DishGrid& grid, bool hide) : grid_(grid), hide_(hide) {
        if (hide_) {
            grid_.setVisible(false);
        }
    }
    ~HiddenGrid() {
        if (hide_) {
            grid_.setVisible(true);
        }
    }
    HiddenGrid(const HiddenGrid&) = delete;
    HiddenGrid& operator=(const HiddenGrid&) = delete;

private:
    DishGrid& grid_;
    bool hide_;
};

// The Ra-226 rows take their colours from their codes again: exactly "POZ", "URA" and "VZO";
// any other text keeps its row's colours.
void recolourRa226Rows(DishGrid& grid) {
    const HiddenGrid hidden(grid, true);
    for (int row = 1; row < grid.rows(); ++row) {
        const int scheme = ColourSchemeForCode(grid.cell(row, 1));
        if (scheme != 0) {
            ColourGridRow(grid, scheme, row);
        }
    }
}

struct FileKeyRow {
    QStringView window;
    QStringView title;          // caption before the dialog; empty leaves the caption (Mereni1)
    QStringView captionPrefix;  // caption after a save or load, before the path
    QStringView dateWord;       // between the path and FileDateText
    bool dateAfterLoad;         // Mereni6 shows the path alone after a load
    QStringView folder;         // result folder under the program folder
    QStringView filter;
    const DialogTexts* texts;
    TakesPath takesPath;
    bool hidesGridAroundFile;
    bool closingEstimate;  // the handler ends with the run-end estimate
    void (*afterLoad)(DishGrid&) = nullptr;
};

constexpr FileKeyRow kFileKeys[] = {
    {u"Mereni1", u"", u"Metóda ALFA - STN 75 7611 (odsek č.4) ", u"  Merané: ", true, u"EP",
     u"Dáta (*.dep)|*.dep|Všetky súbory (*.*)|*.*", &kSlovak, TakesPath::Never, true, false},
    {u"Mereni3", u"Metóda ALFA - STN 75 7611 (odsek č.5) ",
     u"Metóda ALFA - STN 75 7611 (odsek č.5) ", u" Uložené: ", true, u"CSN_B",
     u"Data (*.csn)|*.csn|Všetky súbory (*.*)|*.*", &kSlovakMereni3, TakesPath::OnLoad, false,
     true},
    {u"Mereni4", u"Metóda BETA - STN 75 7612 ", u"Metóda BETA - STN 75 7612 ", u" Vytvorené: ",
     true, u"BETA", u"Data (*.bet)|*.bet|Všetky súbory (*.*)|*.*", &kSlovak, TakesPath::OnLoad,
     false, true},
    {u"Mereni6", u"Metoda ALFA - DIAMO GEAM ", u"Metoda ALFA - DIAMO GEAM ", u" Uloženo: ", false,
     u"GEAM", u"Data (*.gem)|*.gem|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::AfterDialog,
     false, true},
    {u"Mereni7", u"Metoda BETA Pb-210 ", u"Metoda BETA Pb-210", u" Vytvořeno: ", true, u"PB210",
     u"Data (*.pbb)|*.pbb|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false, true},
    {u"Mereni9", u"Metoda ALFA - ČSN 75 7626 (Po210) ", u"Metoda ALFA - ČSN 75 7626 (Po210) ",
     u" Uloženo: ", true, u"PO210", u"Data (*.pol)|*.pol|Všechny soubory (*.*)|*.*", &kCzech,
     TakesPath::OnLoad, false, true},
    {u"Mereni10", u"Metoda AERO A ", u"Metoda AERO A ", u" Uloženo: ", true, u"AERO_BA",
     u"Data (*.aer)|*.aer|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false, true},
    {u"Mereni11", u"Metoda BETA - ČSN 75 7613 ", u"Metoda BETA - ČSN 75 7613 ", u" Vytvořeno: ",
     true, u"BETA_7613", u"Data (*.ber)|*.ber|Všechny soubory (*.*)|*.*", &kCzech,
     TakesPath::OnLoad, false, false},
    {u"trasa01", u"Metoda QRV3 - Ra-226 ", u"Metoda QRV3 - Ra-226 ", u" Uloženo: ", true, u"QRV_3R",
     u"Data (*.Q3R)|*.Q3R|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false, true,
     recolourRa226Rows},
};

// The evaluation of each window, called with the full-series flag.
struct EvaluationRow {
    QStringView window;
    void (*evaluate)(DishGrid& grid);
    bool hidesGrid;
};

constexpr EvaluationRow kEvaluations[] = {
    {u"Mereni4", [](DishGrid& grid) { EvaluateBetaSeries(grid, 0); }, true},
};

template <typename Row>
const Row* findRow(std::span<const Row> rows, const QString& window) {
    for (const Row& row : rows) {
        if (row.window == window) {
            return &row;
        }
    }
    return nullptr;
}

// The old caption showed the path in capitals, which on a case-blind disk named the same file;
// here it would name none, so the path shows as it is on disk.
QString captionAfter(const FileKeyRow& row, FileKey key, const QString& path) {
    QString caption = row.captionPrefix.toString() + path;
    if (key == FileKey::Save || row.dateAfterLoad) {
        caption += row.dateWord.toString() + program().run.FileDateText;
    }
    return caption;
}

// The handler's closing step: the window's run-end estimate, in the windows that show it there.
void showEstimate(MethodWindow& window, const FileKeyRow* row) {
    if (row != nullptr && row->closingEstimate) {
        Ask(program().requests.ShowRunEndEstimate, window);
    }
}

// T4 up to the closing step; false when the operator declined to overwrite, which ends the
// handler at once.
bool saveOrLoad(MethodWindow& window, const FileKeyRow* row, FileKey key) {
    Program& p = program();
    const QString oldCaption = window.caption();
    const QString oldResultPath = p.run.ResultFilePath;
    if (!row->title.isEmpty()) {
        window.setCaption(row->title.toString());
    }

    FileRequest request;
    request.folder = QDir(p.dataFolder).filePath(row->folder.toString());
    request.filter = row->filter.toString();
    request.title =
        (key == FileKey::Load ? row->texts->loadTitle : row->texts->saveTitle).toString();
    const std::optional<QString> chosen =
        key == FileKey::Load ? appDialogs().openFile(request) : appDialogs().saveFile(request);
    const QString path = chosen ? ChosenPath(request.folder, *chosen) : QString();
    if (row->takesPath == TakesPath::AfterDialog) {
        p.run.ResultFilePath = path;
    }
    if (path.isEmpty()) {
        return true;
    }

    if (key == FileKey::Save && QFileInfo::exists(path)) {
        const MsgAnswer answer =
            appDialogs().message(row->texts->overwrite.toString(), QStringLiteral("Pozor ..."),
                                 MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) {
            return false;
        }
    }

    bool done = false;
    {
        const HiddenGrid hidden(window.grid(), row->hidesGridAroundFile);
        done = GridFileIO(window, path, key == FileKey::Save ? 0 : 1);
    }
    if (!done) {
        window.setCaption(oldCaption);
        p.run.ResultFilePath = oldResultPath;
        return true;
    }
    if (key == FileKey::Load && row->takesPath != TakesPath::Never) {
        p.run.ResultFilePath = path;
    }
    if (key == FileKey::Load && row->afterLoad != nullptr) {
        row->afterLoad(window.grid());
    }
    window.setCaption(captionAfter(*row, key, path));
    return true;
}

}  // namespace

QString SafeFileName(QStringView typed) {
    QString name;
    name.reserve(typed.size());
    for (QChar c : typed) {
        const bool control =
            c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
        name += (c == u'/' || c == u'\\' || control) ? u'_' : c;
    }
    name.replace(QStringLiteral(".."), QStringLiteral("__"));
    return name;
}

QString ChosenPath(const QString& folder, const QString& chosen) {
    if (QDir::isAbsolutePath(chosen)) {
        // The dialog's own answer: the folder the operator went to is the one meant.
        const QString name = QFileInfo(chosen).fileName();
        if (name.trimmed().isEmpty() || name == u"." || name == u"..") {
            return QString();
        }
        return QDir::cleanPath(chosen);
    }
    const QString name = SafeFileName(chosen);
    if (name.trimmed().isEmpty()) {
        return QString();
    }
    return QDir(folder).filePath(name);
}

void SaveOrLoadSeries(MethodWindow& window, FileKey key) {
    const FileKeyRow* row = findRow<FileKeyRow>(kFileKeys, window.name());
    if (row != nullptr && saveOrLoad(window, row, key)) {
        showEstimate(window, row);
    }
}

bool EvaluateSeries(MethodWindow& window) {
    const EvaluationRow* row = findRow<EvaluationRow>(kEvaluations, window.name());
    if (row == nullptr) {
        return false;
    }
    {
        const HiddenGrid hidden(window.grid(), row->hidesGrid);
        row->evaluate(window.grid());
    }
    showEstimate(window, findRow<FileKeyRow>(kFileKeys, window.name()));
    return true;
}

void ConnectFileKeys(MethodWindow& window) {
    if (findRow<FileKeyRow>(kFileKeys, window.name()) != nullptr) {
        window.setToolKeyHandler(QStringLiteral("save"),
                                 [&window] { SaveOrLoadSeries(window, FileKey::Save); });
        window.setToolKeyHandler(QStringLiteral("load"),
                                 [&window] { SaveOrLoadSeries(window, FileKey::Load); });
    }
    if (findRow<EvaluationRow>(kEvaluations, window.name()) != nullptr) {
        window.setToolKeyHandler(QStringLiteral("anal"), [&window] { EvaluateSeries(window); });
    }
}
