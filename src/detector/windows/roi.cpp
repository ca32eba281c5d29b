#include "detector/windows/roi.h"

#include "core/config_file.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/settings_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The dialog's row groups top to bottom, with the two box pairs (measurement, plateau) of each.
struct Group {
    const char16_t* name;
    const char16_t* letter;
    int measurementBoxes;  // first box of the pair: Text1(n), Text1(n + 1)
    int plateauBoxes;
};
constexpr std::array<Group, 4> kGroups{{
    {u"7611 (4)", u"α", 0, 4},
    {u"GEAM", u"α", 8, 12},
    {u"7611 (5)", u"α", 10, 14},
    {u"7612", u"β", 2, 6},
}};

// RoiBounds pair (0-based) of the boxes 2i and 2i + 1.
constexpr std::array<int, 8> kPairOfBoxes{0, 3, 4, 7, 1, 2, 5, 6};

constexpr QStringView kLevelLabels[] = {u"Spodná hladina :", u"Horná hladina :"};

// "7611 (4), měření, Spodná hladina": the group, the column and the row of box i.
QString fieldName(int box) {
    const int pair = kPairOfBoxes[static_cast<std::size_t>(box / 2)];
    const bool plateau = pair >= 4;
    const auto group = std::find_if(kGroups.begin(), kGroups.end(), [&](const Group& g) {
        return (plateau ? g.plateauBoxes : g.measurementBoxes) == box - box % 2;
    });
    return QString::fromUtf16(group->name) +
           (plateau ? QStringLiteral(", plato, ") : QStringLiteral(", měření, ")) +
           BoxName(kLevelLabels[box % 2]);
}

}  // namespace

int ROI::pairOfBoxes(int i) {
    return kPairOfBoxes[static_cast<std::size_t>(i)];
}

ROI::ROI(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ROI"));
    setWindowTitle(QStringLiteral("Nastaveníe diskriminácie"));

    const auto& bounds = program().config.RoiBounds;
    for (int i = 0; i < 16; ++i) {
        const qint16 level =
            bounds[static_cast<std::size_t>(pairOfBoxes(i / 2))][static_cast<std::size_t>(i % 2)];
        auto* box = new QLineEdit(QString::number(level), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(4);
        box->setFixedWidth(60);
        SelectAllOnFocus(*box);
        Text1[static_cast<std::size_t>(i)] = box;
    }

    const DialogKeys keys(this, &ROI::confirm, &QDialog::reject);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("měření"), this), 0, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("plato"), this), 0, 4, Qt::AlignHCenter);
    int row = 1;
    for (const Group& group : kGroups) {
        auto* name = new QLabel(QString::fromUtf16(group.name), this);
        auto* letter = new QLabel(QString::fromUtf16(group.letter), this);
        QFont greek = letter->font();
        greek.setPointSizeF(greek.pointSizeF() * 1.5);
        greek.setBold(true);
        letter->setFont(greek);
        grid->addWidget(name, row, 0, 2, 1);
        grid->addWidget(letter, row, 1, 2, 1);
        grid->addWidget(new QLabel(kLevelLabels[0].toString(), this), row, 2);
        grid->addWidget(new QLabel(kLevelLabels[1].toString(), this), row + 1, 2);
        for (int level = 0; level < 2; ++level) {
            grid->addWidget(Text1[static_cast<std::size_t>(group.measurementBoxes + level)],
                            row + level, 3);
            grid->addWidget(Text1[static_cast<std::size_t>(group.plateauBoxes + level)],
                            row + level, 4);
        }
        row += 2;
        grid->setRowMinimumHeight(row, 8);
        ++row;
    }
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(MyButton1);
    keyRow->addWidget(MyButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PlaceOnScreen(*this, CentrePlacement);
}

void ROI::confirm() {
    // A window the decoder sums as it stands and the next read keeps: channels 1 to 1024, the
    // upper level not below the lower and not 1 (the read makes a window ending at channel 1
    // the whole 1 to 1024).
    AutomatConfig& config = program().config;
    auto bounds = config.RoiBounds;
    for (int i = 0; i < 16; ++i) {
        auto& window = bounds[static_cast<std::size_t>(pairOfBoxes(i / 2))];
        const double lowest = i % 2 == 0 ? 1 : std::max<qint16>(window[0], 2);
        const std::optional<double> level =
            TakeTyped(*Text1[static_cast<std::size_t>(i)], fieldName(i),
                      {lowest, kHighestRoiChannel, false, TypedStorage::Whole});
        if (!level) {
            return;
        }
        window[static_cast<std::size_t>(i % 2)] = static_cast<qint16>(*level);
    }
    config.RoiBounds = bounds;
    ConfigFileIO(kConfigWrite);
    accept();
}

void ShowRoiDialog() {
    // The record decoder sums every transfer through these windows: a series keeps those it was
    // started with, or one dish would be summed through two and its background through others.
    if (RefusedDuringSeries(
            QStringLiteral("Počas merania série nie je možné meniť okná kanálov."))) {
        return;
    }
    ROI dialog;
    appDialogs().showModal(dialog);
}
