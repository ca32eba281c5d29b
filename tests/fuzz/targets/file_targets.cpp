// The program's files as the operator may hand them over: AUTOMAT.CFG, the result grid files,
// every record-file layout, the plateau files and KOREKCE.KOR, each read by the program's own
// file operation into a Program on fakes.
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include "core/config_file.h"
#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_layout.h"
#include "core/numbers.h"
#include "detector/evaluate_plateau.h"
#include "detector/plateau_file.h"
#include "detector/plateau_file_io.h"
#include "detector/repetition_review.h"
#include "methods/files/grid_file_io.h"
#include "platform/cp1250.h"
#include "platform/whole_file.h"
#include "results/alpha_beta_record_file.h"
#include "results/dish_mca_file.h"
#include "results/grid_file.h"
#include "results/grid_file_kind.h"
#include "results/mass_correction_file.h"
#include "results/record_files.h"

#include <algorithm>
#include <limits>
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

struct LoadOutcome {
    bool loaded;
    bool lastFile;  // the file became LastFilePath
};

// Loads `input` into the window of the selected method through GridFileIO; a refused file must
// leave the grid as it was.
LoadOutcome loadIntoWindow(const MethodRow& row, QByteArrayView input) {
    FuzzProgram p;
    MethodWindow& window = p->methodWindows.get(row.window.toString());
    const int rows = window.grid().rows();
    const int cols = window.grid().cols();
    const QString path = p.writeFile(QStringLiteral("fuzz") + row.extension.toString(), input);
    const bool loaded = GridFileIO(window, path, 1);
    if (!loaded && (window.grid().rows() != rows || window.grid().cols() != cols)) {
        FuzzPropertyFailed("a refused grid file changed the grid's shape");
    }
    return {loaded, p->files.LastFilePath == path};
}

// Whether the text grid reader has the say over bytes loaded into the window: a window whose
// own format is the record file never asks it, and it keeps only what it reads as a grid file,
// whole or damaged.
bool textReaderDecides(const MethodRow& row, const RecordFileMember& member, QByteArrayView b) {
    if (member.encode != nullptr || IsRecordFile(b)) {
        return false;
    }
    const GridFileRead text = DecodeGridFile(b, row.layout->labels == RowLabels::AlphaBetaBlocks);
    const auto* fault = std::get_if<GridFileFault>(&text);
    return std::holds_alternative<GridFileImage>(text) ||
           (fault != nullptr && !fault->notAResultFile);
}

// ---- record files read plainly -------------------------------------------------------------
// The layouts as the file descriptions give them, read here byte by byte and independent of the
// program's codecs: the count word and the marks that choose a layout, where record r and the
// date stand, and where in a record the code (C3 at 0), the counting time (column 4) and the
// first repetition's count (I4) lie.

qint32 plainI2(QByteArrayView b, qsizetype at) {
    return static_cast<qint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
}

qint64 plainI4(QByteArrayView b, qsizetype at) {
    quint32 v = 0;
    for (int k = 3; k >= 0; --k) {
        v = v << 8 | static_cast<quint8>(b[at + k]);
    }
    return static_cast<qint32>(v);
}

struct PlainLayout {
    int records;  // grid rows 1.. the records fill
    int firstRecord;
    int recordSize = 152;
    qsizetype date;
    int time = 104;  // the counting time's offset in a record
    bool timeIsI4 = true;
    int count = 130;  // the first repetition's count (I4)
    int countColumn = 15;
};

PlainLayout plainLayout(qint16 methodId, QByteArrayView b) {
    const int w = plainI2(b, 0);  // 0 or above
    const int atLeastOne = std::max(w, 1);
    const int mark1024 = w > 1024 ? w - 1024 : w;
    switch (methodId) {
        case 8:  // BETA-ALFA: n dishes a pass, 2n + 1 records
            return {.records = 2 * atLeastOne + 1,
                    .firstRecord = 6,
                    .date = 304 * qsizetype{atLeastOne} + 159};
        case 1: {  // paragraph 4: 2048 marks the sequential layout, 1024 a positional one
            if (w > 2048) {
                return {.records = w - 2048,
                        .firstRecord = 20,
                        .recordSize = 159,
                        .date = 4,
                        .time = 113,
                        .count = 139,
                        .countColumn = 16};
            }
            const int n = w > 1024 && w < 2048 ? w - 1024 : w;
            return {.records = n,
                    .firstRecord = 4,
                    .date = 156 + 152 * qsizetype{n},
                    .countColumn = 16};
        }
        case 7:  // Pb-210
            return {.records = mark1024, .firstRecord = 4, .date = 159 + 152 * qsizetype{mark1024}};
        case 5:  // BETA: 1024 marks the newer layout; the older one has 150-byte records
            if (w > 1024) {
                return {
                    .records = w - 1024, .firstRecord = 4, .date = 159 + 152 * qsizetype{w - 1024}};
            }
            return {.records = w,
                    .firstRecord = 4,
                    .recordSize = 150,
                    .date = 151 + 150 * qsizetype{w},
                    .timeIsI4 = false,
                    .count = 128};
        case 3: {  // paragraph 5
            const int n = std::max(mark1024, 1);
            return {.records = n, .firstRecord = 6, .date = 152 * qsizetype{n} + 159};
        }
        case 6:  // GEAM: sequential, 147-byte rows
            return {.records = atLeastOne,
                    .firstRecord = 4,
                    .recordSize = 147,
                    .date = 4 + 147 * qsizetype{atLeastOne},
                    .time = 105,
                    .count = 127,
                    .countColumn = 13};
        default:  // 9, Po-210
            return {
                .records = atLeastOne, .firstRecord = 6, .date = 152 * qsizetype{atLeastOne} + 159};
    }
}

bool holdsNumber(const QString& cell, qint64 value) {
    bool ok = false;
    return cell.trimmed().toLongLong(&ok) == value && ok;
}

void checkAgainstPlainReading(qint16 methodId, QByteArrayView b, const GridFileImage& image) {
    // No series is counted below 0 (0 is one): such a word is no result file of any layout.
    if (b.size() < 2 || plainI2(b, 0) < 0) {
        FuzzPropertyFailed("a record file without a count word, or with one below 0, was read");
    }
    const PlainLayout l = plainLayout(methodId, b);
    if (image.gridRows != l.records + 1 || std::ssize(image.rowCells) != l.records) {
        FuzzPropertyFailed("a record file read to another number of rows than its count word");
    }
    if (image.date != cp1250::decode(b.sliced(l.date, 16))) {
        FuzzPropertyFailed("a record file's date is not the text at its offset");
    }
    for (int r = 1; r <= l.records; ++r) {
        const QStringList& cells = image.rowCells[static_cast<std::size_t>(r - 1)];
        const qsizetype at = l.firstRecord + qsizetype{l.recordSize} * (r - 1);
        const qint64 time = l.timeIsI4 ? plainI4(b, at + l.time) : plainI2(b, at + l.time);
        if (cells.value(1) != cp1250::decode(b.sliced(at, 3)) ||
            !holdsNumber(cells.value(4), time) ||
            !holdsNumber(cells.value(l.countColumn), plainI4(b, at + l.count))) {
            FuzzPropertyFailed("a record's code, counting time or count is not what it holds");
        }
    }
}

// A single that is no number (NaN, an infinity) shows as a text the writer reads as 0: that
// field has nothing to give back.
bool showsNoNumber(const QString& cell) {
    static const QStringList texts = [] {
        QStringList t;
        for (const float v :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()}) {
            t << GeneralText(v) << FormatNumber(v, u"#####0");
        }
        return t;
    }();
    return texts.contains(cell);
}

// Written back from the grid it fills, a record file reads to the same fields; a value that no
// longer fits its field may refuse the write.
void checkWrittenBack(const RecordFileMember& member, const GridFileImage& image) {
    DishGrid grid;
    ApplyGridFile(grid, image);
    const auto written = member.encode(grid, image.resumeDish, image.date);
    const auto* bytes = std::get_if<QByteArray>(&written);
    if (bytes == nullptr) {
        return;
    }
    const GridFileRead again = member.decode(*bytes);
    const auto* back = std::get_if<GridFileImage>(&again);
    if (back == nullptr || back->gridRows != image.gridRows ||
        back->rowCells.size() != image.rowCells.size() || back->resumeDish != image.resumeDish ||
        back->date != image.date) {
        FuzzPropertyFailed("a record file written back reads to another shape or header");
    }
    for (std::size_t r = 0; r < image.rowCells.size(); ++r) {
        const QStringList& before = image.rowCells[r];
        const QStringList& after = back->rowCells[r];
        for (qsizetype c = 0; c < before.size(); ++c) {
            if (after.value(c) != before[c] && !showsNoNumber(before[c])) {
                FuzzPropertyFailed("a record file written back reads to other fields");
            }
        }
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

// Byte 0 selects the method whose record-file layout reads the rest: its own decoder, whose
// image must agree with a plain reading of the file and, where the layout has an encoder, come
// back field for field once written; then the load of its window.
void FuzzRecordFiles(QByteArrayView input) {
    static const std::vector<const MethodRow*> rows = methodsWithWindows(true);
    const MethodRow& row = *rows[TakeSelector(input) % rows.size()];
    const RecordFileMember& member = *RecordFileMemberOf(row.id);
    const GridFileRead read = member.decode(input);
    if (const auto* image = std::get_if<GridFileImage>(&read)) {
        checkAgainstPlainReading(row.id, input, *image);
        if (member.encode != nullptr) {
            checkWrittenBack(member, *image);
        }
    }
    DecodeAlphaBetaRecordFile(input);
    const LoadOutcome load = loadIntoWindow(row, input);
    if (textReaderDecides(row, member, input)) {
        return;
    }
    // The record reader's verdict is the load's, whatever the first bytes look like: read, none
    // of the window's (not noted), or damaged (noted as the last file).
    const auto* fault = std::get_if<GridFileFault>(&read);
    const bool image = std::holds_alternative<GridFileImage>(read);
    const bool damaged = fault != nullptr && !fault->notAResultFile;
    if (load.loaded != image || load.lastFile != (image || damaged)) {
        FuzzPropertyFailed("a record file's load differs from its reader's verdict");
    }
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

// KOREKCE.KOR read into the program's holders and written back from them: a file the decoder
// takes must come out as its leading bytes (anything after the coefficients is not the file's),
// one it refuses must leave the holders as they were.
void FuzzMassCorrection(QByteArrayView input) {
    const auto read = DecodeMassCorrectionFile(input);
    FuzzProgram p;
    ResultFileState& files = p->files;
    files.MassCorrectionPairs = {{7.0F, 7.0F}};
    files.MassCorrectionC1 = 7.0F;
    MassCorrectionFileIO(p.writeFile(QStringLiteral("KOREKCE.KOR"), input), 1);
    const auto* curve = std::get_if<MassCorrectionCurve>(&read);
    if (curve == nullptr) {
        if (files.MassCorrectionPairs != std::vector<std::array<float, 2>>{{7.0F, 7.0F}} ||
            files.MassCorrectionC1 != 7.0F) {
            FuzzPropertyFailed("a refused KOREKCE.KOR changed the holders");
        }
        return;
    }
    const QString copy = p.path(QStringLiteral("KOPIA.KOR"));
    MassCorrectionFileIO(copy, 0);
    const QByteArray written = fileBytes(copy);
    if (written.isEmpty() || !input.startsWith(written) ||
        written.size() != 10 + 8 * std::ssize(curve->pairs)) {
        FuzzPropertyFailed("KOREKCE.KOR read and written back differs");
    }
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
