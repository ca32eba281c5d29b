/*
 * Writes a grid as a one-sheet xlsx workbook through libxlsxwriter. Each visible cell becomes
 * either a number, with a display format read off its shown text, or a string. Hidden columns are
 * left out and the sheet's columns close up. The numeric locale is C for the whole write, and any
 * write error closes the workbook, removes the file and returns the library's description.
 */
#include "results/export_xlsx.h"

#include "core/dish_grid.h"
#include "core/grid_text.h"
#include "core/method_layout.h"

#include <QFile>
#include <QLocale>

#include <xlsxwriter.h>

#include <locale.h>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Closes an unfinished workbook on an early return; its error then no longer matters.
struct WorkbookCloser {
    // workbook_close writes and frees the workbook, so this runs only for a workbook not yet
    // released.
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString describe(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

// libxlsxwriter writes a number's digits with printf, which follows the numeric locale the
// process took from the desktop: under a Slovak one the sheet would hold "0,6457", which no
// spreadsheet reads as a number. The writing thread takes the C numeric locale meanwhile.
class CNumericLocale {
public:
    CNumericLocale() {
        // The base is a copy of the global locale. newlocale takes it over on success; on failure
        // it is freed here and the thread's locale stays as it was.
        if (const locale_t current = duplocale(LC_GLOBAL_LOCALE); current != locale_t{}) {
            c_ = newlocale(LC_NUMERIC_MASK, "C", current);
            if (c_ == locale_t{}) {
                freelocale(current);
                return;
            }
            // uselocale acts on this thread only, and the locale it replaces is kept for the
            // destructor to restore.
            previous_ = uselocale(c_);
        }
    }
    ~CNumericLocale() {
        if (c_ != locale_t{}) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_{};
    locale_t previous_{};
};

}  // namespace

SheetValue ExportedValue(const MethodLayout& layout, int row, int col, const QString& text) {
    // Row 0 and text columns stay text. "0,6457" reads as 0.6457, while unparsable or non-finite
    // values stay as shown.
    if (row >= 1 && !layout.isTextColumn(col)) {
        QString number = text.trimmed();
        number.replace(u',', u'.');
        bool ok = false;
        const double value = QLocale::c().toDouble(number, &ok);
        if (ok && std::isfinite(value)) {
            return value;
        }
    }
    return text;
}

QString ShownNumberFormat(const QString& text) {
    QString shown = text.trimmed();
    shown.replace(u',', u'.');
    // Decimals are counted in the mantissa only: "1,250" gives "0.000", "3.5E-02" gives "0.0E+00"
    // and "12" gives "0".
    const qsizetype exponent = shown.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QString mantissa = exponent < 0 ? shown : shown.left(exponent);
    const qsizetype point = mantissa.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : mantissa.size() - point - 1;
    QString format = QStringLiteral("0");
    if (decimals > 0) {
        format += u'.' + QString(decimals, u'0');
    }
    if (exponent >= 0) {
        format += QStringLiteral("E+00");
    }
    return format;
}

std::optional<QString> ExportGridToXlsx(const DishGrid& grid, const MethodLayout& layout,
                                        const QString& path) {
    const CNumericLocale numbers;
    const QByteArray file = QFile::encodeName(path);
    Workbook workbook(workbook_new(file.constData()));
    if (!workbook) {
        return describe(LXW_ERROR_CREATING_XLSX_FILE);
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (sheet == nullptr) {
        return describe(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    std::map<QString, lxw_format*> formats;  // by format code; the workbook owns them
    // A format is added once per code. A null from workbook_add_format is cached and passed on as
    // it is.
    const auto formatOf = [&](const QString& text) -> lxw_format* {
        const QString code = ShownNumberFormat(text);
        auto found = formats.find(code);
        if (found == formats.end()) {
            lxw_format* format = workbook_add_format(workbook.get());
            if (format != nullptr) {
                format_set_num_format(format, code.toLatin1().constData());
            }
            found = formats.emplace(code, format).first;
        }
        return found->second;
    };
    for (int row = 0; row < grid.rows(); ++row) {
        // column counts only visible columns, so hidden grid columns leave no gap in the sheet.
        lxw_col_t column = 0;
        for (int col = 0; col < grid.cols(); ++col) {
            if (grid.colWidth(col) <= kHiddenColumnTwips) {
                continue;
            }
            const QString cell = grid.cell(row, col);
            const SheetValue value = ExportedValue(layout, row, col, cell);
            lxw_error error = LXW_NO_ERROR;
            if (const double* number = std::get_if<double>(&value)) {
                error = worksheet_write_number(sheet, static_cast<lxw_row_t>(row), column, *number,
                                               formatOf(cell));
            } else if (const QString text = WithLineFeeds(std::get<QString>(value));
                       !text.isEmpty()) {
                error = worksheet_write_string(sheet, static_cast<lxw_row_t>(row), column,
                                               text.toUtf8().constData(), nullptr);
            }
            // reset closes the half-written workbook before its file is removed, and the error
            // from that close is dropped.
            if (error != LXW_NO_ERROR) {
                workbook.reset();
                QFile::remove(path);
                return describe(error);
            }
            ++column;
        }
    }
    // release hands the workbook to this final close, so the deleter does not close it a second
    // time.
    if (const lxw_error error = workbook_close(workbook.release()); error != LXW_NO_ERROR) {
        QFile::remove(path);
        return describe(error);
    }
    return std::nullopt;
}
