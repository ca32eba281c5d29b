/*
 * Moves the program's plateau to and from plateau files through the codec. A write gathers
 * PlateauData rows 1-100, the shown voltages, the points' counting time and the clock into a
 * PlateauFileContent and encodes it over the old file's bytes. A read decodes the file, checks the
 * detector type, picks the HV range and resets the view with it, then takeOver fills PlateauData
 * and the view and either adopts the file's settings or holds them in LookedAt, and
 * warnAboutMethod warns on a method mismatch. Every failure shows one critical dialog and gives
 * false.
 */
#include "detector/plateau_file_io.h"

#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/wait_pointer.h"
#include "detector/plateau_file.h"
#include "detector/plateau_view_ops.h"
#include "platform/whole_file.h"

#include <QFile>

#include <cmath>
#include <cstdlib>

namespace {

// The box text is the path, a CR LF line break, then the description in parentheses; each failure
// path below calls this before returning false.
void reportFailure(const QString& path, const QString& description) {
    CloseSplash();
    appDialogs().message(QStringLiteral("Nastla chzba pri čítaní/zápise súboru ") + path +
                             QChar(13) + QChar(10) + QStringLiteral("(") + description +
                             QStringLiteral(")"),
                         QStringLiteral("Chyba"), MsgIcon::Critical);
}

bool writeFile(const QString& path) {
    const Program& p = program();
    // Columns 1-4 of PlateauData rows 1-100 go to the four arrays at indices 0-99: row 1 column 2
    // becomes mainCounts[0].
    PlateauFileContent c;
    c.detectorType = p.config.DetectorType;
    c.slot = p.plateau.CalibrationSlot;
    for (int i = 0; i < plateau_file::kRows; ++i) {
        c.mainHv[i] = p.plateau.PlateauData.at(i + 1, 1);
        c.mainCounts[i] = p.plateau.PlateauData.at(i + 1, 2);
        c.secondaryHv[i] = p.plateau.PlateauData.at(i + 1, 3);
        c.secondaryCounts[i] = p.plateau.PlateauData.at(i + 1, 4);
    }
    // While a looked-at plateau is held, ShownProposedHv and ShownSecondaryHv give its voltages,
    // so such a plateau is written back with its own voltages rather than the configuration's.
    c.proposedHv = ShownProposedHv(p);
    // The points' own time: a count stopped in the plateau leaves MeasuringTime at the seconds
    // it ran, and a file of 0 s reads back as 1 s, rating every point too high.
    c.countTime =
        p.plateau.PlateauCountTime > 0 ? p.plateau.PlateauCountTime : p.counts.MeasuringTime;
    c.secondaryHvValue = ShownSecondaryHv(p);
    c.dateText = PlateauFileDate(appClock().now());
    c.methodId = p.config.MethodId;

    // The fields are laid over the old file's bytes, so a failed read must not pass for none.
    QByteArray existing;
    // With no file, `existing` stays empty and the encoder fills the bytes the layout does not
    // name with zeros.
    if (QFile::exists(path)) {
        auto read = ReadWholeFile(path);
        if (const auto* fault = std::get_if<FileFault>(&read)) {
            reportFailure(path, fault->description);
            return false;
        }
        existing = std::get<QByteArray>(std::move(read));
    }
    // WriteWholeFile gives a fault only when the write failed; no fault means the bytes are on
    // disk.
    if (const auto fault = WriteWholeFile(path, EncodePlateauFile(c, existing))) {
        reportFailure(path, fault->description);
        return false;
    }
    return true;
}

// HV range of a loaded plateau: the file reader's own method lists. A detector type without a
// range keeps the program's.
PlateauRange loadedRange(const Program& p) {
    const auto& limits = p.config.HvLimits;
    PlateauRange range = p.plateau.range();
    // Type 0 returns its fixed range at once; type 1, and type 2 with a listed method, take start
    // and end from the limits; type 2 with any other method keeps the program's start and end, and
    // its step is still recomputed.
    switch (p.config.DetectorType) {
        case 0:
            return {1, 1024, 1};
        case 1:
            range.start = limits.scintAlfa4.min;
            range.end = limits.scintAlfa4.max;
            break;
        case 2:
            switch (p.config.MethodId) {
                case 5:
                case 7:
                case 12:
                case 15:
                case 17:
                    range.start = limits.propBeta.min;
                    range.end = limits.propBeta.max;
                    break;
                case 1:
                case 3:
                case 6:
                case 9:
                case 10:
                case 11:
                case 13:
                case 16:
                case 19:
                    range.start = limits.propAlfa5.min;
                    range.end = limits.propAlfa5.max;
                    break;
                default:
                    break;
            }
            break;
        default:
            return range;
    }
    // Example: limits 1200 to 2200 give floor(1000 / 100.0) = 10.
    range.step = static_cast<qint16>(std::floor((range.end - range.start) / 100.0));
    return range;
}

// The row "nastav" takes its voltage and counts from: the measured point at the file's
// proposal. A proposal no point has (0, saved before any analysis) selects none, or "nastav"
// would offer it beside the counts of a row the operator never chose.
qint16 proposedRow(const PlateauState& plateau, qint16 proposedHv) {
    if (proposedHv < 1) {
        return 0;
    }
    for (int i = 1; i <= plateau_file::kRows; ++i) {
        // The HV is read back from the view's column 1, so takeOver must have written the cells
        // first. Example: proposal 1500 and a measured row 7 whose cell reads 1500 give row 7.
        if (plateau.PlateauData.measured(i) && PlateauRowHv(plateau.view, i) == proposedHv) {
            return static_cast<qint16>(i);
        }
    }
    return 0;
}

void takeOver(Program& p, const PlateauFileContent& c, PlateauSettings settings,
              const PlateauRange& range) {
    PlateauView& view = p.plateau.view;
    // The view is sized for 100 points, matching the file's 100 rows.
    view.setRowCount(101);
    view.setPointCount(100);
    view.footnote.clear();
    view.labelSpacing = 10;
    for (int i = 1; i <= plateau_file::kRows; ++i) {
        auto& row = p.plateau.PlateauData.cells[i];
        row[1] = c.mainHv[i - 1];
        row[2] = c.mainCounts[i - 1];
        row[3] = c.secondaryHv[i - 1];
        row[4] = c.secondaryCounts[i - 1];
        // Each value is kept as a float in PlateauData and as text in the view; proposedRow and
        // "nastav" later read the HV back from this text.
        view.setCell(i, 1, FormatNumber(row[1], u"###0"));
        view.setCell(i, 2, FormatNumber(row[2], u"#####0"));
        view.setCell(i, 3, FormatNumber(row[3], u"###0"));
        view.setCell(i, 4, FormatNumber(row[4], u"#####0"));
        // A row the plateau never reached (0 V, 0 counts) is no point of the curve.
        auto& point = view.point(i);
        const bool measured = p.plateau.PlateauData.measured(i);
        point.label = measured ? GeneralText(row[1]) : QString();
        point.series = {measured ? std::optional<float>(row[2]) : std::nullopt, std::nullopt,
                        std::nullopt};
    }
    // This runs only after every row's HV cell is written, because proposedRow reads the voltage
    // from the view.
    p.plateau.PlateauSelectedRow = proposedRow(p.plateau, c.proposedHv);
    // Example: a file with countTime 0 gives PlateauCountTime 1 and the axis title "N[imp] za t=1
    // s".
    p.plateau.PlateauCountTime = std::max<qint16>(c.countTime, 1);
    // TakeOver writes the file's proposal, time and secondary HV into the configuration and
    // counts. Keep holds them with the range in LookedAt, which the Shown* accessors then return.
    if (settings == PlateauSettings::TakeOver) {
        p.config.ProposedHv = c.proposedHv;
        p.counts.MeasuringTime = p.plateau.PlateauCountTime;
        p.config.SecondaryHv = c.secondaryHvValue;
    } else {
        p.plateau.LookedAt = LookedAtPlateau{c.proposedHv, c.secondaryHvValue, range};
    }
    view.axisTitle = QStringLiteral("N[imp] za t=") +
                     FormatNumber(p.plateau.PlateauCountTime, u"##0") + QStringLiteral(" s");
    view.notify();
}

void warnAboutMethod(Program& p, qint16 fileMethod) {
    const qint16 method = p.config.MethodId;
    if (fileMethod < 1) {
        appDialogs().message(QStringLiteral("Pozor, načítali ste plato, zmerané nedefinovanou "
                                            "metódou, chcete priradiť aktuálnu metódu ?"),
                             applicationTitle(), MsgIcon::Question, MsgButtons::YesNo);
        return;
    }
    // Methods ten apart count as the same, and method 7 accepts a file of method 5. Example:
    // current 15 with file 5 gives a difference of 10 and no warning, while current 5 with file 7
    // gives 2 and a warning.
    const int difference = std::abs(method - fileMethod);
    if (difference == 0 || difference == 10 || (method == 7 && fileMethod == 5)) {
        return;
    }
    appDialogs().message(QStringLiteral("Pozor, načítali ste plato, zmerané pre odlíšnu metódu, "
                                        "ako máte navolenú."),
                         applicationTitle(), MsgIcon::Exclamation);
}

bool readFile(const QString& path, PlateauSettings settings) {
    Program& p = program();
    if (!QFile::exists(path)) {
        reportFailure(path, QStringLiteral("súbor neexistuje"));
        return false;
    }
    const auto read = ReadWholeFile(path);
    if (const auto* fault = std::get_if<FileFault>(&read)) {
        reportFailure(path, fault->description);
        return false;
    }
    // DecodePlateauFile gives nothing only for fewer than kSize bytes, so that is the one reason
    // reported here.
    const auto content = DecodePlateauFile(std::get<QByteArray>(read));
    if (!content) {
        reportFailure(path,
                      QStringLiteral("súbor je kratší ako %1 bajtov").arg(plateau_file::kSize));
        return false;
    }
    // A different detector type only warns; the read goes on, and the program's own type decides
    // the range and the view.
    if (content->detectorType != p.config.DetectorType) {
        appDialogs().message(QStringLiteral("Pozor, načítate plato, zmerané na inom type "
                                            "detektora ako je v automate."),
                             applicationTitle(), MsgIcon::Exclamation);
    }
    p.plateau.CalibrationSlot = content->slot;
    // An unknown type ends the read before the range, the view or PlateauData change;
    // ResetPlateauView would return without laying out the view.
    if (p.config.DetectorType < 0 || p.config.DetectorType > 2) {
        reportFailure(path, QStringLiteral("neznámy typ detektora %1").arg(p.config.DetectorType));
        return false;
    }
    // A plateau only looked at keeps its range with its view: the series' working-point
    // standard steps over the program's.
    const PlateauRange range = loadedRange(p);
    if (settings == PlateauSettings::TakeOver) {
        p.plateau.setRange(range);
    }
    // The reset clears PlateauData, the selected row and LookedAt, so takeOver must follow it to
    // fill the rows and, under Keep, to set LookedAt again.
    ResetPlateauView(range);
    takeOver(p, *content, settings, range);
    warnAboutMethod(p, content->methodId);
    return true;
}

}  // namespace

bool PlateauFileIO(const QString& path, qint16 mode, PlateauSettings settings) {
    WaitPointer pointer;
    if (mode == kPlateauWrite) {
        // While the program is ending, the write is skipped and false is returned.
        return !ProgramIsEnding() && writeFile(path);
    }
    if (mode == kPlateauRead) {
        return readFile(path, settings);
    }
    // Any other mode opens the file read-write, which in Qt creates it when it is missing; the
    // file closes when `file` leaves scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        reportFailure(path, file.errorString());
        return false;
    }
    return true;
}
