#include "detector/repetition_review.h"

#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_layout.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "detector/mca_data.h"
#include "platform/dialogs.h"
#include "platform/whole_file.h"
#include "results/dish_mca_file.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

struct Target {
    DishGrid& grid;
    const MethodRow& method;
    MethodWindow& window;
};

std::optional<Target> targetOf(const ReviewedDish& dish) {
    Program& p = program();
    const MethodRow* method = MethodByWindow(dish.window);
    if (method == nullptr || dish.window.isEmpty() || !p.methodWindows.isLoaded(dish.window)) {
        return std::nullopt;
    }
    MethodWindow& window = p.methodWindows.get(dish.window);
    DishGrid& grid = window.grid();
    const int lastColumn =
        std::max(method->counts.sum, method->counts.firstRepetition + kReviewedRepetitions - 1);
    if (dish.row < 1 || dish.row >= grid.rows() || lastColumn >= grid.cols()) {
        return std::nullopt;
    }
    return Target{grid, *method, window};
}

void reportError(const QString& text) {
    appDialogs().message(text, QStringLiteral("Chyba"), MsgIcon::Exclamation);
}

QString spectrumSuffixOf(const Target& target, int row) {
    const QString suffix = target.method.spectrumSuffix.toString();
    if (target.method.layout == nullptr ||
        target.method.layout->labels != RowLabels::AlphaBetaBlocks) {
        return suffix;
    }
    const int half = AlphaBetaHalf(target.grid);
    if (row <= half) {
        return suffix;
    }
    return row > half + 1 ? QStringLiteral(".SPB") : QString();
}

}  // namespace

qint64 RepetitionCountOf(QStringView cell) {
    const double rounded = RoundHalfEven(LeadingNumber(cell));
    // A damaged cell beyond any count the automat sends (or "1E99") counts as the largest one.
    return static_cast<qint64>(std::clamp(rounded, double{std::numeric_limits<qint32>::min()},
                                          double{std::numeric_limits<qint32>::max()}));
}

IncludedSum Vyp_prum(const RepetitionTexts& counts, const IncludedRepetitions& included) {
    IncludedSum result;
    for (int k = 0; k < kReviewedRepetitions; ++k) {
        if (included[static_cast<std::size_t>(k)]) {
            result.sum += RepetitionCountOf(counts[static_cast<std::size_t>(k)]);
            ++result.included;
        }
    }
    return result;
}

std::optional<RepetitionTexts> ReadRepetitions(const ReviewedDish& dish) {
    const std::optional<Target> target = targetOf(dish);
    if (!target) {
        return std::nullopt;
    }
    RepetitionTexts texts;
    for (int k = 0; k < kReviewedRepetitions; ++k) {
        texts[static_cast<std::size_t>(k)] =
            target->grid.cell(dish.row, target->method.counts.firstRepetition + k);
    }
    return texts;
}

SelectionWrite WriteSelection(const ReviewedDish& dish, const IncludedSum& selection) {
    const std::optional<Target> target = targetOf(dish);
    if (!target) {
        return SelectionWrite::DishGone;
    }
    // The dish the run is counting keeps the repetitions and the sum the run writes; said where
    // the grid's own refusals are, never in a box, which would hold the run.
    if (HandledRowOf(dish.window) == dish.row) {
        ShowRefusal(target->window, HandledDishRefusal(dish.row));
        return SelectionWrite::Refused;
    }
    program().run.IncludedCount = selection.included;
    target->grid.setCell(dish.row, target->method.counts.sum, QString::number(selection.sum));
    target->grid.setCell(dish.row, kRepetitionsColumn, QString::number(selection.included));
    target->grid.setRow(dish.row);
    target->grid.setCol(target->method.counts.sum);
    return SelectionWrite::Written;
}

void ReportReviewedDishGone(const ReviewedDish& dish) {
    appDialogs().message(QStringLiteral("Miska z riadku %1 už v tabuľke nie je, jej výsledky sa "
                                        "nedajú zapísať.")
                             .arg(dish.row),
                         QStringLiteral("Pozor"), MsgIcon::Exclamation);
}

std::optional<QString> DishSpectrumFileOf(const ReviewedDish& dish) {
    const std::optional<Target> target = targetOf(dish);
    if (!target || target->window.resultFile().size() < 5) {
        return std::nullopt;
    }
    const QString suffix = spectrumSuffixOf(*target, dish.row);
    if (suffix.isEmpty()) {
        return std::nullopt;
    }
    return dishSpectrumPath(target->window.resultFile(), dish.row, suffix);
}

bool ShowDishSpectra(const ReviewedDish& dish) {
    if (RefusedAsProgramEnds()) {
        return false;
    }
    const std::optional<QString> path = DishSpectrumFileOf(dish);
    if (!path) {
        reportError(QStringLiteral("K riadku %1 nie je súbor spektier: tabuľka nebola meraná ani "
                                   "načítaná zo súboru výsledkov, alebo riadok nepatrí miske.")
                        .arg(dish.row));
        return false;
    }
    if (!QFileInfo::exists(*path)) {
        reportError(QStringLiteral("Súbor spektier ") + *path +
                    QStringLiteral(" neexistuje.\nSpektrá sa ukladajú, len keď to konfigurácia "
                                   "automatu povoľuje."));
        return false;
    }
    const auto read = ReadWholeFile(*path);
    if (const auto* fault = std::get_if<FileFault>(&read)) {
        reportError(QStringLiteral("Súbor spektier ") + *path +
                    QStringLiteral(" nie je možné čítať.\n") + fault->description);
        return false;
    }
    const QByteArray& bytes = std::get<QByteArray>(read);
    const std::optional<DishSpectrum> spectrum = DecodeDishSpectrum(bytes);
    if (!spectrum) {
        reportError(QStringLiteral("Súbor spektier ") + *path +
                    QStringLiteral(" je neúplný: %1 bajtov namiesto %2.")
                        .arg(bytes.size())
                        .arg(kSpectrumFileSize));
        return false;
    }
    Program& p = program();
    // Only now: a file that does not read leaves the window as it was. A window kept open would
    // show the last dish's integrals and range beside this dish's curves.
    Ask(p.requests.CloseSpectrumWindow);
    // A series being measured counts with these two: the review then only shows the file.
    if (!SeriesBeingMeasured()) {
        p.counts.MeasuringTime = spectrum->measuringTime;
        p.run.ReceivedMatrix = spectrum->received;
    }
    // The window keeps the file's curves and time as its own: the running dish's next record
    // neither redraws nor integrates nor exports into them.
    SpectrumCopy shown = RepetitionsSpectrum(spectrum->received, spectrum->measuringTime);
    // The file holds the dish's counting time alone: the HVs and the sums are those of the last
    // transfer, another dish's, and are neither shown nor exported beside this one's curves.
    shown.beside.reset();
    Ask(p.requests.ShowSpectrumWindow);
    p.spectrum.SpectrumVisible.fill(1);
    WindowRequests::SpectrumLabels labels = SpectrumLabelTexts(shown);
    labels.caption = QStringLiteral("Spektra : ") + *path;
    Ask(p.requests.DrawSpectrum, shown, labels);
    return true;
}
