#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// The logic of the repetition review "VSTUP_p", apart from its window: the counts of a dish's
// five repetitions, the sum of those included, the write-back into the dish's row and the dish's
// spectra. A review stays with the dish it was opened for: its window by name (a modeless review
// outlives a window that unloads) and its row, whatever row the grid's cursor moves to and
// whatever MethodId another window or a run sets meanwhile.

inline constexpr int kReviewedRepetitions = 5;
inline constexpr int kRepetitionsColumn = 5;  // "N [o]" in every window

struct ReviewedDish {
    QString window;
    int row = 0;
};

using RepetitionTexts = std::array<QString, kReviewedRepetitions>;
using IncludedRepetitions = std::array<bool, kReviewedRepetitions>;

// A repetition cell's count: its leading number to the nearest whole number (halves to even),
// held to the 32-bit range a count has; a cell without a leading number counts 0.
qint64 RepetitionCountOf(QStringView cell);

// Vyp_prum: the included counts summed in 64 bits (five 32-bit counts cannot overflow it, and no
// count is rounded as a single-precision sum would), and how many are included.
struct IncludedSum {
    qint64 sum = 0;
    qint16 included = 0;
    bool operator==(const IncludedSum&) const = default;
};
IncludedSum Vyp_prum(const RepetitionTexts& counts, const IncludedRepetitions& included);

// The counts of the dish's repetitions as its row holds them; nothing when its window is no
// longer loaded, has no repetition columns, or no longer holds the row.
std::optional<RepetitionTexts> ReadRepetitions(const ReviewedDish& dish);

// "&Výber": the sum into the dish's "N [imp]" column and the included count into column 5, the
// cursor on the sum cell; IncludedCount := the included count. Nothing is written when the dish
// is no longer there, nor while the run is counting it (refused with a message).
enum class SelectionWrite { Written, DishGone, Refused };
SelectionWrite WriteSelection(const ReviewedDish& dish, const IncludedSum& selection);

// Tells the operator that the review's dish is gone from its window (a new series, a smaller
// grid, the window closed).
void ReportReviewedDishGone(const ReviewedDish& dish);

// The dish's spectrum file beside its window's own result file; nothing when the window has no
// result file or the row is no dish (the BETA-ALFA separator row).
std::optional<QString> DishSpectrumFileOf(const ReviewedDish& dish);

// "&Spektrá": the dish's spectrum file into MeasuringTime, ReceivedMatrix and CountsMatrix's five
// curves (not while a series is measured: its run counts with them), all five visible, and the
// spectrum window closed and shown afresh with the file's curves and counting time as its own
// copy (no HVs or count sums: the file has none), under the caption "Spektra : " and the file's
// path. A file that is missing, unreadable or
// short is reported with its name and changes nothing; false then, and so once the program is
// ending (RefusedAsProgramEnds: no window opens).
bool ShowDishSpectra(const ReviewedDish& dish);
