#include "methods/grid/dish_cell_editor.h"

#include "core/dish_grid.h"
#include "core/helpers.h"
#include "core/method_catalogue.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/row_colouring.h"
#include "core/typed_value.h"
#include "dialogs/vstup.h"
#include "dialogs/vstupe.h"
#include "dialogs/vstupt.h"
#include "methods/grid/method_grid_setup.h"
#include "methods/runs/select_standard.h"
#include "methods/toolbar/series_guard.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace {

constexpr int kCodeCol = DishColumn::Code, kNumberCol = DishColumn::SampleNumber;
constexpr int kTimeCol = DishColumn::Time, kRepetitionsCol = DishColumn::Repetitions;
constexpr int kEfficiencyPercentCol = 7, kMassCol = 8, kMass1Col = 7;
constexpr int kRatioCol = 20, kPrecipitationCol = 9;

// The row colours of the Ra-226 window by the chosen code; any other code is scheme 0.
struct CodeScheme {
    QStringView code;
    int scheme;
};
constexpr std::array<CodeScheme, 4> kRa226Schemes{
    {{u"POZ", 1}, {u"URA", 2}, {u"VZO", 3}, {u"STA", 4}}};

char inputOf(const DishEditorRow& def, int col) {
    return col >= 0 && col < static_cast<int>(def.inputs.size())
               ? def.inputs[static_cast<std::size_t>(col)]
               : '-';
}

QString promptOf(const DishEditorRow& def, int col) {
    return col >= 0 && col < static_cast<int>(def.prompts.size())
               ? def.prompts[static_cast<std::size_t>(col)].toString()
               : QString();
}

// The text of a whole number without leading zeros; nothing for 0.
QString wholeNumberText(double value) {
    return FormatNumber(value, u"#####");
}

QString proposeSampleNumber(const DishGrid& grid, const DishEditorRow& def, int row,
                            const QString& general) {
    const QString own = grid.cell(row, kNumberCol);
    const QString previous = grid.cell(row - 1, kNumberCol);
    switch (def.sampleNumber) {
        case SampleNumberRule::NextOfPrevious:
        case SampleNumberRule::PairedNextOfPrevious: {
            if (!own.isEmpty() || row == 1) {
                return own;
            }
            const bool stepText =
                def.sampleNumber == SampleNumberRule::NextOfPrevious || (row - 1) % 2 == 0;
            return NextSampleNumber(previous, stepText);
        }
        case SampleNumberRule::LeadingNumberOnly:
        case SampleNumberRule::LeadingNumberElseGeneral: {
            if (row == 1) {
                return {};
            }
            const double number = LeadingNumber(previous);
            if (number > 0) {
                return wholeNumberText(number + 1);
            }
            return def.sampleNumber == SampleNumberRule::LeadingNumberOnly ? QString() : general;
        }
    }
    return general;
}

// Column 5 at most 5, column 4 at most 99999, judged by the leading number of the text as the
// runs read it. Only a text that is one number is cut: one that is none (a file's, a paste's)
// holds no count to cut, and the start refuses such a cell.
void holdWithinLimit(DishGrid& grid, int row, int col) {
    const int limit = col == kRepetitionsCol ? kMostRepetitions
                      : col == kTimeCol      ? kLongestCountingTime
                                             : 0;
    const QString text = grid.cell(row, col);
    if (limit > 0 && ReadTypedNumber(text) && LeadingNumber(text) > limit) {
        grid.setCell(row, col, QString::number(limit));
    }
}

// m2/m1 of the row into the hidden ratio column; 1 without a positive m1.
void writeMassRatio(DishGrid& grid, int row) {
    QString m2Text = grid.cell(row, kMassCol);
    QString m1Text = grid.cell(row, kMass1Col);
    const float m2 = ParseSingle(m2Text);
    const float m1 = ParseSingle(m1Text);
    const float ratio = m1 > 0 ? m2 / m1 : 1.0F;
    grid.setCell(row, kRatioCol, FormatNumber(ratio, u"#0.0000"));
}

bool isStandardRow(const DishEditorRow& def, const QString& code) {
    return (def.standardForSta && code == u"STA") || (def.standardForStb && code == u"STB");
}

void editCode(MethodWindow& window, const DishEditorRow& def, qint16 methodId, int row) {
    Program& p = program();
    DishGrid& grid = window.grid();
    QString answer;
    if (def.copiesToBetaRow && row == AlphaBetaHalf(grid) + 1) {
        // The separator row between the alpha and the beta dishes holds no dish.
        appDesktop().beep(500, 100);
    } else {
        answer = ChooseSampleCode(p.DialogTitle, p.DialogResult, methodId);
    }
    p.DialogAnswer = answer;
    grid.setCell(row, kCodeCol, answer);
    for (const CodeFollowUp& follow : def.followUps) {
        if (follow.code != answer) {
            continue;
        }
        grid.setCell(row, follow.col,
                     follow.slotOneEfficiency
                         ? FormatNumber(p.config.EfficiencyTable[0], u"#0.00000")
                         : follow.text.toString());
    }
    if (def.coloursRows) {
        int scheme = 0;
        for (const CodeScheme& s : kRa226Schemes) {
            if (s.code == answer) {
                scheme = s.scheme;
            }
        }
        const bool drawing = grid.redraw();
        grid.setRedraw(false);
        ColourGridRow(grid, scheme, row);
        grid.setRedraw(drawing);
    }
    grid.setRow(row);
    grid.setCol(kCodeCol);
}

// A number column takes a text that is one number: read by its leading digits, "3 4" would
// count, weigh or hold 34 without a word. The text columns (the dish's names, Ra-226's dates)
// take any text. The refusal names the column by its header and the range of what it holds.
bool refusedAsNoNumber(MethodWindow& window, int col, const QString& answer) {
    const MethodRow* method = MethodByWindow(window.name());
    if (answer.isEmpty() || method == nullptr || method->layout->isTextColumn(col)) {
        return false;
    }
    const TypedRange range =
        col == kTimeCol ? TypedRange{1, kLongestCountingTime, false, TypedStorage::Whole}
        : col == kRepetitionsCol
            ? TypedRange{1, kMostRepetitions, false, TypedStorage::Whole}
            : TypedRange{-kLargestTypedSingle, kLargestTypedSingle, false, TypedStorage::Single};
    const QString header = window.grid().cell(0, col).simplified();
    const auto read = ReadPromptNumber(answer, header, range);
    if (const QString* refusal = std::get_if<QString>(&read)) {
        appDialogs().message(*refusal, QStringLiteral("Pozor"), MsgIcon::Exclamation);
        return true;
    }
    return false;
}

void editText(MethodWindow& window, const DishEditorRow& def, int row, int col) {
    Program& p = program();
    DishGrid& grid = window.grid();
    p.DialogPrompt = promptOf(def, col);
    const int limit = def.cellLimits ? CellTextLimit(col) : 0;
    p.DialogAnswer = AskText(p.DialogPrompt, p.DialogTitle, p.DialogResult, limit);
    // The program may have begun to end while the text was asked: no box, the cell as it was.
    if (RefusedAsProgramEnds(window)) {
        return;
    }
    if (refusedAsNoNumber(window, col, p.DialogAnswer)) {
        grid.setRow(row);
        grid.setCol(col);
        return;
    }
    if (def.efficiencyInPercent && col == kEfficiencyPercentCol) {
        QString typed = p.DialogAnswer.isEmpty() ? grid.cell(row, col) : p.DialogAnswer;
        grid.setCell(row, col, GeneralText(ParseSingle(typed)));
    } else if (!p.DialogAnswer.isEmpty()) {
        grid.setCell(row, col, p.DialogAnswer);
    }
    holdWithinLimit(grid, row, col);
    if (def.ratioAfterMass && col == kMassCol) {
        writeMassRatio(grid, row);
    }
    grid.setRow(row);
    grid.setCol(col);
}

void openReview(MethodWindow& window, const DishEditorRow& def, int row, int col) {
    Program& p = program();
    DishGrid& grid = window.grid();
    // A count beyond 16 bits (a damaged file) reviews as any count above five or below one does.
    const double repetitions = LeadingNumber(grid.cell(row, kRepetitionsCol));
    const qint16 count =
        ToWholeNumber<qint16>(repetitions)
            .value_or(repetitions > 0 ? std::numeric_limits<qint16>::max() : qint16{0});
    // While a series is measured RepetitionCount is its run's: the review gets its own.
    if (!SeriesBeingMeasured()) {
        p.run.RepetitionCount = count;
    }
    grid.setRow(row);
    grid.setCol(col);
    Ask(program().requests.ShowRepetitionReview,
        WindowRequests::RepetitionReview{&window, count,
                                         def.reviewCaption.toString() + p.DialogTitle,
                                         def.reviewUnloadFirst, def.reviewModal});
    if (def.reviewModal) {
        grid.setCol(col);
    }
}

void copyToBetaRow(DishGrid& grid, int row, int col) {
    const std::optional<int> betaRow = BetaCopyRow(grid, row, col);
    if (betaRow && grid.cell(*betaRow, col) != grid.cell(row, col)) {
        grid.setCell(*betaRow, col, grid.cell(row, col));
    }
}

// An entry over the dish the run handles is refused; the review of its counts only looks.
bool refusedOverHandledDish(const DishGrid& grid, const DishEditorRow& def, int row, int col) {
    const char input = inputOf(def, col);
    return input != 'R' && input != '-' && RefusedOverHandledDish(grid, {row, col, row, col});
}

}  // namespace

QString NextSampleNumber(const QString& previous, bool stepText) {
    if (previous.isEmpty()) {
        return {};
    }
    bool numeric = false;
    const double value = QLocale().toDouble(previous.trimmed(), &numeric);
    if (numeric) {
        return GeneralText(value + 1);
    }
    if (!stepText || !previous.back().isDigit()) {
        return previous;
    }
    // The trailing number is stepped as a whole and keeps its width: A-7 → A-8, A9 → A10.
    qsizetype start = previous.size();
    while (start > 0 && previous.at(start - 1).isDigit() &&
           previous.at(start - 1).unicode() < 128) {
        --start;
    }
    const QString digits = previous.mid(start);
    QString next = QString::number(digits.toULongLong() + 1);
    if (next.size() < digits.size()) {
        next = next.rightJustified(digits.size(), u'0');
    }
    return previous.left(start) + next;
}

QString ProposeCellText(const DishGrid& grid, const DishEditorRow& def, int row, int col) {
    const Program& p = program();
    const QString own = grid.cell(row, col);
    QString general = own;
    if (own.isEmpty() && row >= 2) {
        general = grid.cell(row - 1, col);
    }
    if (col == kNumberCol) {
        return proposeSampleNumber(grid, def, row, general);
    }
    if (def.efficiencyInPercent && col == kEfficiencyPercentCol) {
        return GeneralText(p.config.GeamEfficiency);
    }
    if (def.precipitationTime && col == kPrecipitationCol && own.isEmpty()) {
        return appClock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    if (row == 1 && own.isEmpty()) {
        if (col == kRepetitionsCol) {
            return QStringLiteral("1");
        }
        if (col == kTimeCol && def.rowOneTimeFromRun) {
            return FormatNumber(p.run.RowMeasuringTime, u"####0");
        }
    }
    if (def.wholeNumberProposals && col >= kTimeCol && col <= 10) {
        if (!own.isEmpty() || row == 1) {
            return own;
        }
        return wholeNumberText(RoundHalfEven(LeadingNumber(grid.cell(row - 1, col))));
    }
    return general;
}

bool EditDishCell(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    Program& p = program();
    if (method == nullptr || method->editor == nullptr) {
        return true;
    }
    // Every input of the editor is a dialog, which would stand over the way out.
    if (RefusedAsProgramEnds(window)) {
        return false;
    }
    const DishEditorRow* def = method->editor;
    DishGrid& grid = window.grid();
    const int row = grid.row(), col = grid.col();
    // Over the handled dish the reason is shown as after Delete, also while its count runs,
    // which otherwise ends the editor without a word.
    if (refusedOverHandledDish(grid, *def, row, col)) {
        return false;
    }
    if (p.run.RunState == 1) {
        return true;
    }
    // A series keeps its method and its high voltages whatever the operator edits, from its
    // start on.
    if (!SeriesBeingMeasured()) {
        p.config.MethodId = method->id;
        if (def->selectsStandard) {
            SelectStandardForMethod();
        }
    }
    p.DialogPrompt.clear();
    p.DialogTitle = QStringLiteral("Miska č.:") +
                    (def->titleFromLabel ? grid.cell(row, 0) : QString::number(row));
    p.DialogResult = ProposeCellText(grid, *def, row, col);

    switch (inputOf(*def, col)) {
        case 'C':
            editCode(window, *def, method->id, row);
            break;
        case 'S':
            if (isStandardRow(*def, grid.cell(row, kCodeCol))) {
                p.DialogAnswer = ChooseStandard(p.DialogTitle, method->id);
                grid.setCell(row, col, p.DialogAnswer);
                break;
            }
            editText(window, *def, row, col);
            break;
        case 'U':
            if (grid.cell(row, kCodeCol) == u"URA") {
                editText(window, *def, row, col);
            }
            break;
        case 'T':
            editText(window, *def, row, col);
            break;
        case 'R':
            openReview(window, *def, row, col);
            break;
        default:
            break;
    }
    if (def->copiesToBetaRow) {
        copyToBetaRow(grid, row, col);
    }
    return true;
}
