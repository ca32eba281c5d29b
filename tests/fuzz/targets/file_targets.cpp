// The program's files as the operator may hand them over: AUTOMAT.CFG, the result grid files,
// every record-file layout, the plateau files and KOREKCE.KOR, each read by the program's own
// file operation into a Program on fakes.
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include "core/config_file.h"
#include "core/method_catalogue.h"
#include "detector/evaluate_plateau.h"
#include "detector/plateau_file.h"
#include "detector/plateau_file_io.h"
#include "detector/repetition_review.h"
#include "platform/whole_file.h"
#include "results/alpha_beta_record_file.h"
#include "results/dish_mca_file.h"
#include "results/grid_file.h"
#include "results/mass_correction_file.h"
#include "results/record_files.h"

#include <vector>

namespace {

QByteArray fileBytes(const QString& path) {
    auto read = ReadWholeFile(path);
    return std::holds_alternative<QByteArray>(read) ? std::get<QByteArray>(std::move(read))
                                                    : QByteArray();
}

// The method windows, or those whose methods have record files.
std::vector<const MethodRow*> methodsWithWindows(bool recordFilesOnly) {
    std::vector<const MethodRow*> rows;
    for (const MethodRow& row : MethodCatalogue()) {
        if (!row.window.isEmpty() && row.layout != nullptr &&
            (!recordFilesOnly || RecordFileMemberOf(row.id) != nullptr)) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// Loads `input` into the window of the selected method through GridFileIO; a refused file must
// leave the grid as it was.
void loadIntoWindow(const MethodRow& row, QByteArrayView input) {
    FuzzProgram p;
    MethodWindow& window = p->methodWindows.get(row.window.toString());
    const int rows = window.grid().rows();
    const int cols = window.grid().cols();
    const QString path = p.writeFile(QStringLiteral("fuzz") + row.extension.toString(), input);
    if (!GridFileIO(window, path, 1) &&
        (window.grid().rows() != rows || window.grid().cols() != cols)) {
        FuzzPropertyFailed("a refused grid file changed the grid's shape");
    }
}

}  // namespace

// AUTOMAT.CFG as read at start-up, then written back unchanged and read again: the second read
// must give the values the first one left.
void FuzzAutomatConfig(QByteArrayView input) {
    FuzzProgram p;
    const QString path = p.writeFile(QStringLiteral("AUTOMAT.CFG"), input);
    ConfigFileIO(kConfigRead);
    ConfigFileIO(kConfigWrite);
    const AutomatConfig written = p->config;
    const QByteArray file = fileBytes(path);
    if (file.size() < kConfigMinimumSize) {
        FuzzPropertyFailed("the configuration written back is shorter than its layout");
    }
    ConfigFileIO(kConfigRead);
    // Compared as the file holds them, so a NaN the rules leave equals itself.
    if (encodeConfig(p->config) != encodeConfig(written)) {
        FuzzPropertyFailed("AUTOMAT.CFG written back reads to other values");
    }
    AutomatConfig raw = decodeConfig(input);
    applyReadRules(raw);
    normaliseConfig(raw);
}

// Byte 0 selects the method window; the rest is the file.
void FuzzGridFile(QByteArrayView input) {
    static const std::vector<const MethodRow*> rows = methodsWithWindows(false);
    const quint8 select = TakeSelector(input);
    const GridFileRead read = DecodeGridFile(input, (select & 0x80) != 0);
    // A CR, an LF or both end a line, as the old program's line input read them.
    if (const auto* image = std::get_if<GridFileImage>(&read)) {
        if (image->rowCells.size() >
            static_cast<std::size_t>(input.count('\n') + input.count('\r') + 1)) {
            FuzzPropertyFailed("a grid image holds more rows than the file has lines");
        }
    }
    loadIntoWindow(*rows[select % rows.size()], input);
}

// Byte 0 selects the method whose record-file layout reads the rest: its own decoder, then the
// load of its window.
void FuzzRecordFiles(QByteArrayView input) {
    static const std::vector<const MethodRow*> rows = methodsWithWindows(true);
    const MethodRow& row = *rows[TakeSelector(input) % rows.size()];
    RecordFileMemberOf(row.id)->decode(input);
    DecodeAlphaBetaRecordFile(input);
    loadIntoWindow(row, input);
}

// A plateau file loaded as the working-point window does, then evaluated and, on the
// operator's yes, stored into its standard's slot and AUTOMAT.CFG.
void FuzzPlateauFile(QByteArrayView input) {
    const std::optional<PlateauFileContent> content = DecodePlateauFile(input);
    if (content.has_value() != (input.size() >= plateau_file::kSize)) {
        FuzzPropertyFailed("a plateau file of its whole length was refused, or a short one read");
    }
    if (content && EncodePlateauFile(*content, input.toByteArray()) != input) {
        FuzzPropertyFailed("a plateau file written over itself changed");
    }

    FuzzProgram p;
    p->config.DetectorType = 1;
    p->config.MethodId = 11;
    p->config.StandardActivity[0] = 10;
    p->config.StandardRefDate[0] = QStringLiteral("12.12.2026");
    p->counts.MeasuringTime = 100;
    p->plateau.HvStep = 30;
    PlateauFileIO(p.writeFile(QStringLiteral("fuzz.plp"), input), kPlateauRead);
    float counts = 0;
    qint16 hv = 0;
    float slope = 0;
    float intercept = 0;
    EvaluatePlateau(counts, hv, slope, intercept, 1);
}

// KOREKCE.KOR read into the program's holders; what it decodes to must write back to the same
// curve.
void FuzzMassCorrection(QByteArrayView input) {
    const auto read = DecodeMassCorrectionFile(input);
    if (const auto* curve = std::get_if<MassCorrectionCurve>(&read)) {
        const auto written = EncodeMassCorrectionFile(*curve);
        if (!std::holds_alternative<QByteArray>(written) ||
            !input.startsWith(std::get<QByteArray>(written))) {
            FuzzPropertyFailed("KOREKCE.KOR read and written back differs");
        }
    }
    FuzzProgram p;
    MassCorrectionFileIO(p.writeFile(QStringLiteral("KOREKCE.KOR"), input), 1);
}

// A dish's spectrum file as the repetition review's "Spektrá" reads it beside the BETA window's
// result file: a whole file must decode to what it holds and be shown, a short one refused.
void FuzzDishSpectrum(QByteArrayView input) {
    const std::optional<DishSpectrum> spectrum = DecodeDishSpectrum(input);
    if (spectrum.has_value() != (input.size() >= kSpectrumFileSize)) {
        FuzzPropertyFailed("a spectrum file was judged whole by other than its size");
    }
    if (spectrum && spectrumFileBytes(spectrum->measuringTime, spectrum->received) !=
                        input.first(kSpectrumFileSize)) {
        FuzzPropertyFailed("a spectrum file read and written back differs");
    }
    FuzzProgram p;
    MethodWindow& window = p->methodWindows.get(QStringLiteral("Mereni4"));
    window.grid().setRows(3);
    window.setResultFile(p.path(QStringLiteral("fuzz.BET")));
    p.writeFile(QStringLiteral("fuzz_01.SPK"), input);
    if (ShowDishSpectra({QStringLiteral("Mereni4"), 1}) != spectrum.has_value()) {
        FuzzPropertyFailed("the review's spectra disagree with the decoder");
    }
}
