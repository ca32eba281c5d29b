#include "results/export_xlsx.h"

#include "core/dish_grid.h"
#include "core/grid_text.h"

#include <QFile>
#include <QLocale>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

namespace {

// Closes an unfinished workbook on an early return; its error then no longer matters.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString describe(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

SheetValue ExportedValue(int row, int col, const QString& text) {
    if (row >= 1 && col >= kFirstNumberColumn) {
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

std::optional<QString> ExportGridToXlsx(const DishGrid& grid, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    Workbook workbook(workbook_new(file.constData()));
    if (!workbook) {
        return describe(LXW_ERROR_CREATING_XLSX_FILE);
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (sheet == nullptr) {
        return describe(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    for (int row = 0; row < grid.rows(); ++row) {
        lxw_col_t column = 0;
        for (int col = 0; col < grid.cols(); ++col) {
            if (grid.colWidth(col) <= kHiddenColumnTwips) {
                continue;
            }
            const SheetValue value = ExportedValue(row, col, grid.cell(row, col));
            lxw_error error = LXW_NO_ERROR;
            if (const double* number = std::get_if<double>(&value)) {
                error = worksheet_write_number(sheet, static_cast<lxw_row_t>(row), column, *number,
                                               nullptr);
            } else if (const QString text = WithLineFeeds(std::get<QString>(value));
                       !text.isEmpty()) {
                error = worksheet_write_string(sheet, static_cast<lxw_row_t>(row), column,
                                               text.toUtf8().constData(), nullptr);
            }
            if (error != LXW_NO_ERROR) {
                workbook.reset();
                QFile::remove(path);
                return describe(error);
            }
            ++column;
        }
    }
    if (const lxw_error error = workbook_close(workbook.release()); error != LXW_NO_ERROR) {
        QFile::remove(path);
        return describe(error);
    }
    return std::nullopt;
}
