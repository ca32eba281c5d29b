/*
 * Reads QuantileAlpha, QuantileBeta and ChemicalYield from the program configuration, then builds
 * two three-row level lists with a read-only column of u values between them, and a yield box. A
 * row change in either list sets chosen_, and showQuantiles shows under each list what quantile()
 * will store: the chosen level, else the stored value. save reads the yield first and returns
 * without storing anything if it is refused. Otherwise it sets all three values, calls
 * ConfigFileIO with kConfigWrite and closes the dialog as accepted.
 */
#include "dialogs/statistics_dialog.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int kColumnWidth = 80;  // [px]

// A one-column list of the three levels under its title, sized to show them all.
QTableWidget* makeLevelList(QWidget* parent, const QString& title, const QString& name) {
    auto* list = new QTableWidget(static_cast<int>(Stati::kLevels.size()), 1, parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels({title});
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The title is no level: clicking it chooses nothing.
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(0, kColumnWidth);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTabKeyNavigation(false);
    // Width is the column plus both frame edges, height the header plus all three rows, so every
    // level shows with both scroll bars off.
    const int frame = 2 * list->frameWidth();
    list->setFixedSize(kColumnWidth + frame, list->horizontalHeader()->sizeHint().height() +
                                                 list->verticalHeader()->length() + frame);
    return list;
}

}  // namespace

Stati::Stati(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("Stati"));
    setWindowTitle(QStringLiteral("Konštanty pre výpočet A, NVA a NDA"));

    const AutomatConfig& c = program().config;
    stored_ = {c.QuantileAlpha, c.QuantileBeta};

    Grid1[0] = makeLevelList(this, QStringLiteral("1-a       "), QStringLiteral("Grid1_0"));
    Grid1[1] = makeLevelList(this, QStringLiteral("1-b       "), QStringLiteral("Grid1_1"));
    // Reuses the list builder only for its look; no focus, no selection and items that are merely
    // enabled turn it into a column of labels.
    auto* quantiles = makeLevelList(this, QStringLiteral("u"), QStringLiteral("Label1"));
    quantiles->setFocusPolicy(Qt::NoFocus);
    quantiles->setSelectionMode(QAbstractItemView::NoSelection);
    // Labels beside the lists, not a list of its own.
    QPalette labels = quantiles->palette();
    // Base takes the Window colour, so the cells blend into the dialog background.
    labels.setColor(QPalette::Base, labels.color(QPalette::Window));
    quantiles->setPalette(labels);
    for (int row = 0; row < static_cast<int>(kLevels.size()); ++row) {
        const Level& level = kLevels[static_cast<std::size_t>(row)];
        for (QTableWidget* list : Grid1) {
            list->setItem(row, 0, new QTableWidgetItem(level.text.toString()));
        }
        auto* u = new QTableWidgetItem(level.uText.toString());
        u->setFlags(Qt::ItemIsEnabled);
        quantiles->setItem(row, 0, u);
    }
    for (std::size_t i = 0; i < Grid1.size(); ++i) {
        // The match is exact on the float: a stored 1.645f equals the second level and selects row
        // 1, while a value rounded differently matches no row.
        const auto found =
            std::find_if(kLevels.begin(), kLevels.end(),
                         [stored = stored_[i]](const Level& l) { return l.quantile == stored; });
        // Any other stored value stands on the last row, as the old list left it.
        Grid1[i]->setCurrentCell(found != kLevels.end() ? static_cast<int>(found - kLevels.begin())
                                                        : static_cast<int>(kLevels.size()) - 1,
                                 0);
        Label2[i] = new QLabel(this);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Label2[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Label2[i]->setAlignment(Qt::AlignCenter);
        // Connected only after the initial setCurrentCell above, so opening fires no handler and
        // chosen_ stays empty until the operator moves a row.
        connect(Grid1[i], &QTableWidget::currentCellChanged, this, [this, i](int row) {
            // Skips the -1 row Qt reports when the current cell is cleared.
            if (row >= 0 && row < static_cast<int>(kLevels.size())) {
                chosen_[i] = kLevels[static_cast<std::size_t>(row)].quantile;
                showQuantiles();
            }
        });
    }
    showQuantiles();

    // yield_ keeps both the stored yield and the text the box starts with, so save can tell
    // whether the operator left the box alone.
    yield_ = ShownNumber(c.ChemicalYield, GeneralText(c.ChemicalYield));
    Text1 = new QLineEdit(yield_.shown(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    SelectAllOnFocus(*Text1);

    const DialogKeys keys(this, &Stati::save, &QDialog::reject,
                          {QStringLiteral("Uložiť"), QStringLiteral("Zavrieť")});
    Command1 = {keys.ok, keys.close};

    auto* lists = new QGridLayout;
    lists->addWidget(Grid1[0], 0, 0);
    lists->addWidget(quantiles, 0, 1);
    lists->addWidget(Grid1[1], 0, 2);
    lists->addWidget(Label2[0], 1, 0);
    lists->addWidget(Label2[1], 1, 2);
    auto* yield = new QHBoxLayout;
    yield->addWidget(new QLabel(QStringLiteral("Chemický výťažok:"), this));
    yield->addWidget(Text1);
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(Command1[0]);
    keyRow->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(yield);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConfirmOnEnter(*this, [this] { save(); });
    PlaceOnScreen(*this, CentrePlacement);
}

float Stati::quantile(int list) const {
    const auto i = static_cast<std::size_t>(list);
    // With a stored QuantileAlpha of 2.0 and list 0 never moved, 2.0 comes back; after choosing
    // the "0,90" row it is 1.282.
    return chosen_[i].value_or(stored_[i]);
}

void Stati::showQuantiles() {
    for (int i = 0; i < 2; ++i) {
        Label2[static_cast<std::size_t>(i)]->setText(FormatNumber(quantile(i), u"0.000"));
    }
}

void Stati::save() {
    // The evaluations divide by it.
    constexpr TypedRange kYield{0, kLargestTypedSingle, true, TypedStorage::Single};
    const std::optional<double> yield = TakeBackTyped(yield_, *Text1, u"Chemický výťažok", kYield);
    // A refused yield returns before anything is set, so a moved list is not stored either and the
    // dialog stays open.
    if (!yield) {
        return;
    }
    AutomatConfig& c = program().config;
    c.QuantileAlpha = quantile(0);
    c.QuantileBeta = quantile(1);
    c.ChemicalYield = static_cast<float>(*yield);
    // Written only after all three values are set in memory; accept then closes the dialog.
    ConfigFileIO(kConfigWrite);
    accept();
}
