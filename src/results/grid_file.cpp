#include "results/grid_file.h"

#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_layout.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/wait_pointer.h"
#include "platform/cp1250.h"
#include "platform/whole_file.h"
#include "results/grid_file_kind.h"
#include "results/record_files.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

constexpr int kDateLength = 16;
// No window has more than 22 columns. A file beyond this or kMostSeriesDishes is none of a
// window's; refusing it also keeps a few bytes from building a grid of gigabytes.
constexpr int kMostColumns = 64;

// Lines 1 to 3: Print # of a whole number puts a blank (or the minus sign) before the digits
// and a blank after them.
QString numberLine(qint64 value) {
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) +
           QStringLiteral(" \r\n");
}

struct Fault {
    QString description;
};

// Reads the text as the old file statements did: Input # for the three numbers, Line Input for
// the rest.
class Reader {
public:
    explicit Reader(QString text) : text_(std::move(text)) {}

    // Leading blanks and line ends skipped; the field ends at a blank, a comma or the line end,
    // and the rest of the field up to its comma or line end is passed over. `plainLine` tells
    // whether the field was one whole number with nothing but blanks after it on its line, as
    // the result file's first three lines are written.
    qint16 numberField(bool* plainLine = nullptr) {
        while (pos_ < text_.size() && isBlankOrEnd(text_[pos_])) {
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            throw Fault{QStringLiteral("Súbor skončil pred očakávaným číslom.")};
        }
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !isFieldEnd(text_[pos_])) {
            ++pos_;
        }
        const QStringView token = QStringView(text_).mid(start, pos_ - start);
        bool onlyBlanks = true;
        while (pos_ < text_.size() && text_[pos_] != u',' && !isLineEnd(text_[pos_])) {
            onlyBlanks = onlyBlanks && (text_[pos_] == u' ' || text_[pos_] == u'\t');
            ++pos_;
        }
        if (plainLine != nullptr) {
            *plainLine = onlyBlanks && isWholeNumber(token) &&
                         (pos_ >= text_.size() || isLineEnd(text_[pos_]));
        }
        if (pos_ < text_.size() && text_[pos_] == u',') {
            ++pos_;
        } else {
            skipLineEnd();
        }
        const auto value = ToWholeNumber<qint16>(LeadingNumber(token));
        if (!value) {
            throw Fault{QStringLiteral("Číslo ") + token.toString() +
                        QStringLiteral(" je mimo rozsahu.")};
        }
        return *value;
    }

    QString line() {
        if (pos_ >= text_.size()) {
            throw Fault{QStringLiteral("Súbor skončil pred posledným riadkom.")};
        }
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !isLineEnd(text_[pos_])) {
            ++pos_;
        }
        QString result = text_.mid(start, pos_ - start);
        skipLineEnd();
        return result;
    }

private:
    static bool isWholeNumber(QStringView token) {
        const QStringView digits = token.startsWith(u'-') ? token.mid(1) : token;
        return !digits.isEmpty() &&
               std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    }
    static bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
    static bool isBlankOrEnd(QChar c) { return c == u' ' || c == u'\t' || isLineEnd(c); }
    static bool isFieldEnd(QChar c) { return c == u' ' || c == u',' || isLineEnd(c); }
    void skipLineEnd() {
        if (pos_ < text_.size() && text_[pos_] == u'\r') {
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == u'\n') {
            ++pos_;
        }
    }

    QString text_;
    qsizetype pos_ = 0;
};

void reportFailure(const QString& text) {
    appDialogs().message(text, applicationTitle(), MsgIcon::Critical);
}

// The window's record file when it is the window's own format (Mereni8's .ABM).
const RecordFileMember* ownRecordFile(const MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    const RecordFileMember* member = method != nullptr ? RecordFileMemberOf(method->id) : nullptr;
    return member != nullptr && member->encode != nullptr ? member : nullptr;
}

// A record file's failure names the file and the reason.
void reportRecordFileFault(const RecordFileMember& member, const QString& path,
                           const GridFileFault& fault) {
    const QStringView text = fault.failureText.isEmpty() ? member.failureText : fault.failureText;
    appDialogs().message(text.toString() + path + u'\n' + fault.description,
                         QStringLiteral("Chyba"), MsgIcon::Exclamation);
}

// Said as it is, rather than by what of it the reader stumbled over.
void reportNotOfThisWindow(const QString& path) {
    reportFailure(QStringLiteral("Súbor ") + path +
                  QStringLiteral(" nie je súbor výsledkov tejto metódy."));
}

// The method's own record file, when the method had any.
const RecordFileMember* recordFileOf(const MethodRow* method) {
    return method != nullptr && method->hasRecordFiles ? RecordFileMemberOf(method->id) : nullptr;
}

void showRecordFileCaption(MethodWindow& window, const RecordFileMember& member,
                           const QString& path) {
    if (!member.setsCaption) {
        return;
    }
    window.setCaption(member.methodText.toString() + path + member.dateWord.toString() +
                      program().files.FileDateText);
}

bool writeSeries(MethodWindow& window, const QString& path) {
    Program& p = program();
    if (ProgramIsEnding()) {
        return false;
    }
    const QString date = appClock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    const RecordFileMember* record = ownRecordFile(window);
    QByteArray bytes;
    if (record != nullptr) {
        auto encoded = record->encode(window.grid(), window.resumeDish(), date);
        if (const auto* fault = std::get_if<GridFileFault>(&encoded)) {
            reportRecordFileFault(*record, path, *fault);
            return false;
        }
        bytes = std::get<QByteArray>(std::move(encoded));
    } else {
        bytes = EncodeGridFile(window.grid(), static_cast<qint16>(SeriesDishCount(window)),
                               window.resumeDish(), date);
    }
    if (const auto fault = WriteWholeFile(path, bytes)) {
        if (record != nullptr) {
            reportRecordFileFault(*record, path, GridFileFault{fault->description});
        } else {
            reportFailure(QStringLiteral("Súbor ") + path +
                          QStringLiteral(" nie je možné zapísať.\n") + fault->description);
        }
        return false;
    }
    p.files.FileDateText = FixedDateText(date);
    window.grid().setModified(false);
    if (record != nullptr) {
        showRecordFileCaption(window, *record, path);
    }
    return true;
}

void applyImage(MethodWindow& window, const GridFileImage& image, const FilledWindow& filled) {
    Program& p = program();
    DishGrid& grid = window.grid();
    grid.setVisible(false);
    ApplyGridFile(grid, image);
    grid.setVisible(true);
    window.setResumeDish(image.resumeDish);
    p.config.DishCount = image.dishCount;
    p.files.FileDateText = FixedDateText(image.date);
    if (image.massCorrectionFile) {
        // The BETA file's flag is never taken: the efficiency stays the window's own.
        p.files.MassCorrectionFile = *image.massCorrectionFile;
        p.files.MassCorrectionFlag = 0;
    }
    if (image.combinedAlphaBetaFlag) {
        p.config.CombinedAlphaBetaFlag = *image.combinedAlphaBetaFlag;
    }
    if (image.combinedBeta) {
        MethodWindow& beta = p.methodWindows.get(QStringLiteral("Mereni4"));
        beta.grid().setVisible(false);
        ApplyGridFile(beta.grid(), *image.combinedBeta);
        beta.grid().setVisible(true);
        // Its series now is the one of this file, which is no BETA result file.
        beta.setResumeDish(image.combinedBeta->resumeDish);
        beta.setResultFile(QString());
        // Both series are shown side by side.
        beta.showNormal();
        window.showNormal();
        filled(beta);
    }
    filled(window);
}

void noteLastFile(const RecordFileMember& member, const QString& path) {
    program().files.LastFilePath = path;
    if (member.remembersLastFile) {
        RememberLastFile(1);
    }
}

void loadRecordImage(MethodWindow& window, const RecordFileMember& member, const QString& path,
                     const GridFileImage& image, const FilledWindow& filled) {
    noteLastFile(member, path);
    applyImage(window, image, filled);
    showRecordFileCaption(window, member, path);
}

// The whole file is decoded before anything of the grid changes. A file that is none of the
// method's record files (its count word refused) is said to be so and becomes no LastFilePath;
// one whose count word a series may have is a damaged record file and becomes it, whatever its
// first bytes look like.
bool takeRecordFile(MethodWindow& window, const RecordFileMember& member, const QString& path,
                    QByteArrayView bytes, const FilledWindow& filled) {
    const GridFileRead read = member.decode(bytes);
    if (!std::holds_alternative<GridFileImage>(read)) {
        const auto* fault = std::get_if<GridFileFault>(&read);
        if (fault != nullptr && fault->notAResultFile) {
            reportNotOfThisWindow(path);
            return false;
        }
        noteLastFile(member, path);
        reportRecordFileFault(
            member, path,
            fault != nullptr
                ? *fault
                : GridFileFault{QStringLiteral("Súbor nie je v tvare záznamov tejto metódy.")});
        return false;
    }
    loadRecordImage(window, member, path, std::get<GridFileImage>(read), filled);
    return true;
}

bool readRecordFile(MethodWindow& window, const RecordFileMember& member, const QString& path,
                    const FilledWindow& filled) {
    const auto file = ReadWholeFile(path);
    if (const auto* fault = std::get_if<FileFault>(&file)) {
        noteLastFile(member, path);
        reportRecordFileFault(member, path, GridFileFault{fault->description});
        return false;
    }
    return takeRecordFile(window, member, path, std::get<QByteArray>(file), filled);
}

bool readSeries(MethodWindow& window, const QString& path, const FilledWindow& filled) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method != nullptr && RefusedAsAnotherMethodsFile(*method, path)) {
        return false;
    }
    if (const RecordFileMember* record = ownRecordFile(window)) {
        return readRecordFile(window, *record, path, filled);
    }
    const auto file = ReadWholeFile(path);
    if (const auto* fault = std::get_if<FileFault>(&file)) {
        reportFailure(QStringLiteral("Súbor ") + path +
                      QStringLiteral(" nie je možné prečítať.\n") + fault->description);
        return false;
    }
    const QByteArray& bytes = std::get<QByteArray>(file);

    const bool halves = method != nullptr && method->layout->labels == RowLabels::AlphaBetaBlocks;
    GridFileRead read =
        IsRecordFile(bytes) ? GridFileRead{NotAGridFile{}} : DecodeGridFile(bytes, halves);
    const auto notOfThisWindow = [&path] {
        reportNotOfThisWindow(path);
        return false;
    };
    const RecordFileMember* member = recordFileOf(method);
    if (std::holds_alternative<NotAGridFile>(read)) {
        if (method == nullptr || !method->hasRecordFiles) {
            // This method never had record files.
            return notOfThisWindow();
        }
        if (member == nullptr) {
            reportFailure(
                QStringLiteral("Súbor ") + path +
                QStringLiteral(" je v staršom tvare, ktorý program zatiaľ nevie načítať."));
            return false;
        }
        return takeRecordFile(window, *member, path, bytes, filled);
    }
    if (const auto* fault = std::get_if<GridFileFault>(&read)) {
        if (fault->notAResultFile) {
            // A record file's count word can read as the start of a text line: par. 4's
            // sequential mark puts a TAB or a line end behind a digit ("1\t", 305 dishes; "1\n",
            // 561). What is no grid file is the record reader's to judge, as if it had not
            // looked like text: loaded, none of the method's, or damaged (cut short).
            return member != nullptr ? takeRecordFile(window, *member, path, bytes, filled)
                                     : notOfThisWindow();
        }
        reportFailure(QStringLiteral("Súbor ") + path + QStringLiteral(" nie je možné načítať.\n") +
                      fault->description);
        return false;
    }
    const auto* image = std::get_if<GridFileImage>(&read);
    if (image == nullptr) {
        return false;
    }
    // Every file a window writes has its layout's columns; another method's would land in the
    // wrong columns.
    if (method != nullptr && image->cols != method->layout->cols()) {
        return notOfThisWindow();
    }
    applyImage(window, *image, filled);
    return true;
}

}  // namespace

bool RefusedAsAnotherMethodsFile(const MethodRow& method, const QString& path) {
    if (!IsAnotherMethodsResultFile(method, path)) {
        return false;
    }
    reportNotOfThisWindow(path);
    return true;
}

QByteArray EncodeGridFile(const DishGrid& grid, qint16 dishCount, qint16 resumeDish,
                          const QString& date) {
    QString text = numberLine(dishCount) + numberLine(grid.cols()) + numberLine(resumeDish) + date +
                   QStringLiteral("\r\n");
    for (int row = 1; row < grid.rows(); ++row) {
        text += grid.cell(row, 0);
        for (int col = 1; col < grid.cols(); ++col) {
            QString cell = grid.cell(row, col);
            cell.replace(u'\t', u'_');
            text += u'\t' + cell;
        }
        text += QStringLiteral("\r\n");
    }
    return cp1250::encode(text);
}

GridFileRead DecodeGridFile(QByteArrayView bytes, bool alphaBetaHalves) {
    Reader reader(cp1250::decode(bytes));
    GridFileImage image;
    const auto notAResultFile = [](QString description) {
        return GridFileFault{std::move(description), {}, true};
    };
    try {
        std::array<bool, 3> plainLines{};
        image.dishCount = reader.numberField(&plainLines[0]);
        if (image.dishCount <= 0) {
            return NotAGridFile{image.dishCount};
        }
        if (image.dishCount > kMostSeriesDishes) {
            return notAResultFile(QStringLiteral("Neplatný počet misiek: ") +
                                  QString::number(image.dishCount) + u'.');
        }
        image.gridRows = alphaBetaHalves ? 2 * image.dishCount + 2 : image.dishCount + 1;
        const qint16 cols = reader.numberField(&plainLines[1]);
        if (cols < 1 || cols > kMostColumns) {
            return notAResultFile(QStringLiteral("Neplatný počet stĺpcov: ") +
                                  QString::number(cols) + u'.');
        }
        image.cols = cols;
        image.resumeDish = reader.numberField(&plainLines[2]);
        if (std::ranges::find(plainLines, false) != plainLines.end()) {
            return notAResultFile(
                QStringLiteral("Prvé tri riadky nie sú počty misiek a stĺpcov a miska."));
        }
        image.date = reader.line();
    } catch (const Fault& fault) {
        return notAResultFile(fault.description);
    }
    try {
        for (int row = 1; row < image.gridRows; ++row) {
            QStringList cells = reader.line().split(u'\t');
            if (cells.size() > image.cols) {
                return GridFileFault{QStringLiteral("Riadok ") + QString::number(row) +
                                     QStringLiteral(" má viac polí, ako má mriežka stĺpcov.")};
            }
            image.rowCells.push_back(std::move(cells));
        }
        return image;
    } catch (const Fault& fault) {
        return GridFileFault{fault.description};
    }
}

void ApplyGridFile(DishGrid& grid, const GridFileImage& image) {
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setRows(image.gridRows);
    grid.setCols(image.cols);
    for (int row = 1; row < image.gridRows; ++row) {
        const QStringList& cells = image.rowCells[static_cast<std::size_t>(row - 1)];
        for (int col = 0; col < image.cols; ++col) {
            grid.setCell(row, col, col < cells.size() ? cells[col] : QString());
        }
    }
    grid.setCol(0);
    grid.setColAlignment(0, DishGrid::Alignment::Left);
    grid.setCol(1);
    grid.setModified(false);
    grid.setRedraw(redraw);
}

QString FixedDateText(const QString& text) {
    return text.left(kDateLength).leftJustified(kDateLength, u' ');
}

bool WriteGridFile(MethodWindow& window, const QString& path) {
    const WaitPointer busy;
    return writeSeries(window, path);
}

bool ReadGridFile(MethodWindow& window, const QString& path, const FilledWindow& filled) {
    const WaitPointer busy;
    return readSeries(window, path, filled);
}

void RememberLastFile(qint16 mode) {
    Program& p = program();
    const QString path = QDir(p.dataFolder).filePath(QStringLiteral("automat.pro"));
    if (mode == 1) {
        // A note that cannot be written is not reported; the old copy stays.
        const auto fault =
            WriteWholeFile(path, cp1250::encode(p.files.LastFilePath + QStringLiteral("\r\n")));
        Q_UNUSED(fault);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = cp1250::decode(file.readLine());
        while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
            text.chop(1);
        }
        // Input # takes the first field: up to a comma.
        p.files.LastFilePath = text.section(u',', 0, 0).trimmed();
    }
}
