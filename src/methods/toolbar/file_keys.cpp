#include "methods/toolbar/file_keys.h"

#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_layout.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/row_colouring.h"
#include "core/sanitize_name.h"
#include "core/wait_pointer.h"
#include "methods/evaluation/evaluations.h"
#include "methods/files/grid_file_io.h"
#include "methods/toolbar/series_guard.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "results/export_xlsx.h"
#include "results/grid_file.h"
#include "results/print_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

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

const EvaluationEntry* evaluationOf(const MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    return method != nullptr ? EvaluationOf(method->id) : nullptr;
}

// The window's method, when it keeps its series in the result grid file.
const MethodRow* gridFileMethodOf(const MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    return method != nullptr && method->fileKeys != nullptr ? method : nullptr;
}

// The old caption showed the path in capitals, which on a case-blind disk named the same file;
// here it would name none, so the path shows as it is on disk.
QString captionAfter(const FileKeyRule& row, FileKey key, const QString& path) {
    QString caption = row.captionPrefix.toString() + path;
    if (key == FileKey::Save || row.dateAfterLoad) {
        caption += row.dateWord.toString() + program().files.FileDateText;
    }
    return caption;
}

// The handler's closing step: the window's run-end estimate, in the windows that show it there.
void showEstimate(MethodWindow& window, const FileKeyRule* row) {
    if (row != nullptr && row->closingEstimate) {
        Ask(program().requests.ShowRunEndEstimate, window);
    }
}

// T4 up to the closing step; false when the operator declined to overwrite, which ends the
// handler at once.
bool saveOrLoad(MethodWindow& window, const MethodRow& method, FileKey key) {
    if (RefusedDuringRun(window, key == FileKey::Save ? SeriesKey::Save : SeriesKey::Load)) {
        return false;
    }
    Program& p = program();
    const FileKeyRule* row = method.fileKeys;
    const QString oldCaption = window.caption();
    const QString oldResultPath = p.run.ResultFilePath;
    if (!row->title.isEmpty()) {
        window.setCaption(row->title.toString());
    }

    FileRequest request;
    request.folder = ResultFolderPath(&method);
    request.filter = row->filter.toString();
    request.title =
        (key == FileKey::Load ? row->texts->loadTitle : row->texts->saveTitle).toString();
    const std::optional<QString> chosen =
        key == FileKey::Load ? appDialogs().openFile(request) : appDialogs().saveFile(request);
    // The program may have begun to end while the file was chosen: no question and no file.
    if (RefusedAsProgramEnds(window)) {
        window.setCaption(oldCaption);
        return false;
    }
    const QString path = chosen ? ChosenPath(request.folder, *chosen) : QString();
    if (key == FileKey::Save && RefusedOverRunningFile(window, path)) {
        window.setCaption(oldCaption);
        return false;
    }
    // A measured series keeps naming its communication log.
    if (row->takesPath == TakesPath::AfterDialog && !SeriesBeingMeasured()) {
        p.run.ResultFilePath = path;
    }
    if (path.isEmpty()) {
        return true;
    }
    // A load refuses it in this window too; asked before the overwrite question, nothing of the
    // other method's file is touched.
    if (key == FileKey::Save && RefusedAsAnotherMethodsFile(method, path)) {
        window.setCaption(oldCaption);
        p.run.ResultFilePath = oldResultPath;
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
    if (key == FileKey::Load) {
        window.setResultFile(path);
    }
    if (key == FileKey::Load && row->recolourAfterLoad) {
        recolourRa226Rows(window.grid());
    }
    if (key == FileKey::Load && method.layout->labels == RowLabels::AlphaBetaBlocks) {
        const HiddenGrid hidden(window.grid(), true);
        ColourAlphaBetaHalves(window.grid());
    }
    window.setCaption(captionAfter(*row, key, path));
    return true;
}

// The series' name for a printout or an export: the method's folder and the moment, free of the
// path and the colons a caption holds.
QString seriesStem(const MethodRow& method) {
    return method.folder.toString() + u'_' +
           appClock().now().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
}

// A name the folder does not hold yet: the moment to the second, a counter after it when two
// exports fall into the same second.
QString freeExportPath(const QDir& folder, const QString& stem) {
    QString path = folder.filePath(stem + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder.filePath(QStringLiteral("%1_%2.xlsx").arg(stem).arg(n));
    }
    return path;
}

void reportFailure(const QStringView notice, const QString& detail = QString()) {
    QString text = notice.toString();
    if (!detail.isEmpty()) {
        text += u'\r' + detail;
    }
    appDialogs().message(text, QStringLiteral("Chyba"), MsgIcon::Exclamation);
}

}  // namespace

QString SafeFileName(QStringView typed) {
    QString name;
    name.reserve(typed.size());
    for (QChar c : typed) {
        name += (c == u'/' || c == u'\\' || IsHiddenCharacter(c)) ? u'_' : c;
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
    const MethodRow* method = gridFileMethodOf(window);
    if (method != nullptr && saveOrLoad(window, *method, key)) {
        showEstimate(window, method->fileKeys);
    }
}

bool EvaluateSeries(MethodWindow& window) {
    const EvaluationEntry* evaluation = evaluationOf(window);
    if (evaluation == nullptr || RefusedDuringRun(window, SeriesKey::Evaluate)) {
        return false;
    }
    {
        const HiddenGrid hidden(window.grid(), evaluation->callerHidesGrid());
        evaluation->evaluate(window.grid(), 0);
    }
    const MethodRow* method = gridFileMethodOf(window);
    showEstimate(window, method != nullptr ? method->fileKeys : nullptr);
    return true;
}

void PrintSeries(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->printExport == nullptr) {
        return;
    }
    DishGrid& grid = window.grid();
    grid.setRow(std::min(1, grid.rows() - 1));
    grid.setCol(std::min(1, grid.cols() - 1));

    const QString caption = window.caption();
    const auto& request = program().requests.PrintPages;
    const PrintResult printed =
        request
            ? request({seriesStem(*method), ResultFolderPath(method)},
                      [&](QPagedPaintDevice& pages) { return PrintGridJob(caption, grid, pages); })
            : PrintResult();
    const PrintExportTexts& texts = *method->printExport;
    if (printed.outcome == PrintOutcome::Printed) {
        // A printout to a PDF file says where the file went.
        QString notice = texts.printed.toString();
        if (!printed.pdfFile.isEmpty()) {
            notice += u'\r' + QDir::toNativeSeparators(printed.pdfFile);
        }
        appDialogs().message(notice, applicationTitle(), MsgIcon::Information);
    } else if (printed.outcome == PrintOutcome::Failed) {
        reportFailure(texts.printFailed);
    }
    showEstimate(window, method->fileKeys);
}

QString ExportSeries(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->printExport == nullptr) {
        return QString();
    }
    const PrintExportTexts& texts = *method->printExport;
    const QDir folder(ResultFolderPath(method));
    QString path;
    std::optional<QString> error;
    {
        const WaitPointer busy;
        if (!folder.mkpath(QStringLiteral("."))) {
            error = QDir::toNativeSeparators(folder.path());
        } else {
            path = freeExportPath(folder, seriesStem(*method));
            error = ExportGridToXlsx(window.grid(), *method->layout, path);
        }
    }
    if (error) {
        reportFailure(texts.exportFailed, *error);
        return QString();
    }
    if (!appDesktop().openUrl(QUrl::fromLocalFile(path))) {
        // The results are written: a notice, not an error.
        appDialogs().message(texts.notOpened.toString().arg(QDir::toNativeSeparators(path)),
                             applicationTitle(), MsgIcon::Information);
    }
    showEstimate(window, method->fileKeys);
    return path;
}

void ConnectFileKeys(MethodWindow& window) {
    if (gridFileMethodOf(window) != nullptr) {
        window.setToolKeyHandler(QStringLiteral("save"),
                                 [&window] { SaveOrLoadSeries(window, FileKey::Save); });
        window.setToolKeyHandler(QStringLiteral("load"),
                                 [&window] { SaveOrLoadSeries(window, FileKey::Load); });
    }
    if (evaluationOf(window) != nullptr) {
        window.setToolKeyHandler(QStringLiteral("anal"), [&window] { EvaluateSeries(window); });
    }
    if (const MethodRow* method = MethodByWindow(window.name());
        method != nullptr && method->printExport != nullptr) {
        window.setToolKeyHandler(QStringLiteral("tisk"), [&window] { PrintSeries(window); });
        window.setToolKeyHandler(QStringLiteral("exel"), [&window] { ExportSeries(window); });
    }
}
