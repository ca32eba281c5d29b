/*
 * Builds the method-constants dialog from one table, kBoxes. Each row names a frame, a label, the
 * public array and index that receive its box, a unit, an accessor for one float of the
 * configuration, a display pattern and an accepted range. The constructor walks the table in
 * order, formats each stored value into a new line edit, records the box and its shown number in
 * boxes_, and lays the visible boxes into per-frame grids. confirm walks the same table by index,
 * so boxes_ and kBoxes must stay in step. Only when every box passes does it write all values
 * back, retitle the uncertainty columns and save the configuration file.
 */
#include "dialogs/method_constants_dialog.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Selects which public member a row's box is stored in and which prefix its object name carries.
enum class BoxArray { Text2, Text3, Text4, Text5 };

struct ConstantBox {
    int frame;
    QStringView label;
    BoxArray array;
    int index;
    QStringView unit;
    // Returns a reference into the configuration, so the same accessor reads the value for display
    // and writes it back in confirm.
    float& (*field)(AutomatConfig&);
    QStringView pattern;
    TypedRange range;
    // A row with shown false gets a hidden box that is still read back in confirm, together with
    // the number it was shown with.
    bool shown = true;
};

// Seven digits, as many as a single keeps as typed (an eight-character box would show eight, but
// 99999999 is stored as 1E+08); the sign takes the eighth character of the smallest.
constexpr double kLargestShown = kLargestTypedSingle;
constexpr double kSmallestShown = -kLargestTypedSingle;
// Efficiencies, masses and activities: the evaluations divide by them.
constexpr TypedRange kPositive{0, kLargestShown, true, TypedStorage::Single};
// Counts, times and rates of a background.
constexpr TypedRange kNotNegative{0, kLargestShown, false, TypedStorage::Single};
// The uncertainties s: any number (0 titles the column NMP).
constexpr TypedRange kAnyShown{kSmallestShown, kLargestShown, false, TypedStorage::Single};
// Every read of AUTOMAT.CFG sets a Pb-210 efficiency above 1000 to 0.
constexpr TypedRange kPb210Efficiency{0, 1000, true, TypedStorage::Single};

constexpr QStringView kFrames[] = {u" STN 7611 odsek č.4 ",
                                   u" STN 7611 odsek č.5 ",
                                   u" GEAM DIAMO ",
                                   u" STN 75 7612 ",
                                   u" Pb-210",
                                   u" Po-210",
                                   u"Ra-226"};

// Method numbers start at 1, so uncertainty<1> reaches MethodUncertainty[0].
template <std::size_t Method>
float& uncertainty(AutomatConfig& c) {
    return c.MethodUncertainty[Method - 1];
}

// Frame by frame, as the tab order runs.
constexpr ConstantBox kBoxes[] = {
    {0, u"m(U) =", BoxArray::Text2, 1, u"[g ]",
     [](AutomatConfig& c) -> float& { return c.UraniumMassPar4; }, u"#0.####", kPositive},
    {0, u"a(U) =", BoxArray::Text2, 2, u"[ Bq/g ]",
     [](AutomatConfig& c) -> float& { return c.UraniumSpecificActivity; }, u"#0.####", kPositive},
    {0, u"s =", BoxArray::Text5, 4, u"", &uncertainty<1>, u"###0.000", kAnyShown},
    {0, u"", BoxArray::Text2, 0, u"",
     [](AutomatConfig& c) -> float& { return c.UraniumAdditionVolume; }, u"#0.######", kAnyShown,
     false},
    {1, u"Ucin =", BoxArray::Text3, 0, u"[1/(s.Bq)]",
     [](AutomatConfig& c) -> float& { return c.ConfiguredAlphaPar5Efficiency; }, u"#0.####",
     kPositive},
    {1, u"m(U)=", BoxArray::Text3, 1, u"[ g ]",
     [](AutomatConfig& c) -> float& { return c.UraniumStandardMass; }, u"#0.####", kPositive},
    {1, u"a(U)=", BoxArray::Text3, 2, u"[ Bq/g ]",
     [](AutomatConfig& c) -> float& { return c.UraniumStandardSpecificActivity; }, u"#0.####",
     kPositive},
    {1, u"s =", BoxArray::Text5, 8, u"", &uncertainty<2>, u"###0.000", kAnyShown},
    {1, u"", BoxArray::Text4, 0, u"", [](AutomatConfig& c) -> float& { return c.AlphaPar5Spare; },
     u"#0.####", kAnyShown, false},
    {2, u"Učin =", BoxArray::Text2, 4, u"[ % ]",
     [](AutomatConfig& c) -> float& { return c.GeamEfficiency; }, u"#0.####", kPositive},
    {2, u"N =", BoxArray::Text2, 5, u"[ Imp ]",
     [](AutomatConfig& c) -> float& { return c.GeamBackgroundCounts; }, u"#0", kNotNegative},
    {2, u"t =", BoxArray::Text2, 3, u"[ s ]",
     [](AutomatConfig& c) -> float& { return c.GeamBackgroundTime; }, u"#0", kNotNegative},
    {2, u"s =", BoxArray::Text5, 5, u"", &uncertainty<4>, u"###0.000", kAnyShown},
    {3, u"Ucin =", BoxArray::Text5, 0, u"[1/(s.Bq)]",
     [](AutomatConfig& c) -> float& { return c.ConfiguredBetaEfficiency; }, u"#0.####", kPositive},
    {3, u"m(z) =", BoxArray::Text5, 1, u"[ g ]",
     [](AutomatConfig& c) -> float& { return c.KclMass; }, u"###0.000", kPositive},
    {3, u"KCl =", BoxArray::Text5, 2, u"[ Bq/g ]",
     [](AutomatConfig& c) -> float& { return c.KclSpecificActivity; }, u"###0.##", kPositive},
    {3, u"s =", BoxArray::Text5, 6, u"", &uncertainty<3>, u"###0.000", kAnyShown},
    {4, u"Učin =", BoxArray::Text5, 3, u"[1/(s.Bq)]",
     [](AutomatConfig& c) -> float& { return c.Pb210Constants[0]; }, u"###0.##", kPb210Efficiency},
    {4, u"s =", BoxArray::Text5, 7, u"", &uncertainty<5>, u"###0.000", kAnyShown},
    {5, u"A(z) =", BoxArray::Text5, 10, u"[Bq]",
     [](AutomatConfig& c) -> float& { return c.Po210SpikeActivity; }, u"###0.##", kPositive},
    {5, u"s =", BoxArray::Text5, 9, u"", &uncertainty<6>, u"###0.000", kAnyShown},
    {6, u"Ucin =", BoxArray::Text5, 12, u"[1/(s.Bq)]",
     [](AutomatConfig& c) -> float& { return c.Ra226Efficiency; }, u"#0.000", kPositive},
    {6, u"Np =", BoxArray::Text5, 11, u"[ 1/s]",
     [](AutomatConfig& c) -> float& { return c.Ra226BackgroundRate; }, u"#0.00", kNotNegative},
    {6, u"tp =", BoxArray::Text5, 13, u"[s]",
     [](AutomatConfig& c) -> float& { return c.Ra226BackgroundTime; }, u"#0", kNotNegative},
};
// 24 is 6 + 3 + 1 + 14, the sizes of Text2, Text3, Text4 and Text5, and the indices in the table
// are distinct, so each member slot gets exactly one row.
static_assert(std::size(kBoxes) == 24);

constexpr int kLongestEntry = 8;  // characters

const char* arrayName(BoxArray array) {
    switch (array) {
        case BoxArray::Text2:
            return "Text2";
        case BoxArray::Text3:
            return "Text3";
        case BoxArray::Text4:
            return "Text4";
        case BoxArray::Text5:
            return "Text5";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// The box as the operator finds it: its frame, its label and its unit ("STN 75 7612, Ucin
// [1/(s.Bq)]").
QString fieldName(const ConstantBox& row) {
    return kFrames[row.frame].trimmed().toString() + QStringLiteral(", ") +
           BoxName(row.label, row.unit);
}

}  // namespace

Kon_m::Kon_m(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("Kon_m"));
    setWindowTitle(QStringLiteral("Parametre pro jednotlivé metódy merania"));

    AutomatConfig& c = program().config;
    std::array<QGroupBox*, std::size(kFrames)> frames{};
    std::array<QGridLayout*, std::size(kFrames)> frameGrids{};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        frames[f] = new QGroupBox(kFrames[f].toString(), this);
        frameGrids[f] = new QGridLayout(frames[f]);
    }
    // The width of nine zeros plus 8 px is one digit wider than the eight-character entry.
    const int boxWidth = fontMetrics().horizontalAdvance(QString(kLongestEntry + 1, u'0')) + 8;
    for (const ConstantBox& row : kBoxes) {
        const float value = row.field(c);
        const QString text = FormatNumber(value, row.pattern);
        auto* box = new QLineEdit(text, this);
        // Text4 is a single box, so its name has no index; the others read like Text5_12.
        const QString name =
            row.array == BoxArray::Text4
                ? QStringLiteral("Text4")
                : QStringLiteral("%1_%2").arg(QLatin1String(arrayName(row.array))).arg(row.index);
        box->setObjectName(name);
        const auto i = static_cast<std::size_t>(row.index);
        switch (row.array) {
            case BoxArray::Text2:
                Text2[i] = box;
                break;
            case BoxArray::Text3:
                Text3[i] = box;
                break;
            case BoxArray::Text4:
                Text4 = box;
                break;
            case BoxArray::Text5:
                Text5[i] = box;
                break;
        }
        // The entry is added before the hidden-row check, so boxes_ gets one for every row and
        // boxes_[i] matches kBoxes[i].
        boxes_.push_back({box, ShownNumber(value, text)});
        if (!row.shown) {
            box->hide();
            continue;
        }
        // A stored value longer than the box takes is shown whole, never cut to another number.
        box->setMaxLength(std::max<int>(kLongestEntry, static_cast<int>(text.size())));
        box->setFixedWidth(boxWidth);
        SelectAllOnFocus(*box);
        QGridLayout* grid = frameGrids[static_cast<std::size_t>(row.frame)];
        // rowCount grows with each added line, so the rows stack in table order within the frame.
        const int line = grid->rowCount();
        grid->addWidget(
            new QLabel(row.label.toString(), frames[static_cast<std::size_t>(row.frame)]), line, 0,
            Qt::AlignRight);
        grid->addWidget(box, line, 1);
        if (!row.unit.isEmpty()) {
            grid->addWidget(
                new QLabel(row.unit.toString(), frames[static_cast<std::size_t>(row.frame)]), line,
                2);
        }
    }

    const DialogKeys keys(this, &Kon_m::confirm, &QDialog::reject);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    // Three frames a row; the keys beside the last one.
    auto* layout = new QGridLayout(this);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // An empty stretching row under the last line keeps each frame's boxes at its top when
        // frames in the same row differ in height.
        frameGrids[f]->setRowStretch(frameGrids[f]->rowCount(), 1);
        // Frame f goes to row f/3, column f%3. Frames 0–2 fill row 0, frames 3–5 fill row 1, and
        // frame 6 sits alone in row 2, column 0.
        layout->addWidget(frames[f], static_cast<int>(f / 3), static_cast<int>(f % 3));
    }
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(MyButton1);
    keyRow->addWidget(MyButton2);
    layout->addLayout(keyRow, 2, 1, 1, 2, Qt::AlignBottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConfirmOnEnter(*this, [this] { confirm(); });
    PlaceOnScreen(*this, CentrePlacement);
}

void Kon_m::confirm() {
    // Every box is read before anything is stored: one refused box stores nothing.
    std::array<float, std::size(kBoxes)> values{};
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        // boxes_ was filled in kBoxes order, so index i pairs each box with its own range and the
        // name used in a refusal message.
        const Box& box = boxes_[i];
        const std::optional<double> value =
            TakeBackTyped(box.shown, *box.edit, fieldName(kBoxes[i]), kBoxes[i].range);
        if (!value) {
            return;
        }
        values[i] = static_cast<float>(*value);
    }
    AutomatConfig& c = program().config;
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        // Each accessor returns a reference, so this assignment writes straight into the
        // configuration.
        kBoxes[i].field(c) = values[i];
    }
    // Runs after the values are stored, so the column titles follow the new uncertainty values.
    SetUncertaintyHeaders(c);
    ConfigFileIO(kConfigWrite);
    accept();
}
