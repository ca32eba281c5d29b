/*
 * Shows one dish's repetition counts as read-only boxes, each with an include box, and a sum label
 * that Vyp_prum recomputes from the shown texts and ticks. The dialog keeps only the dish identity
 * and reads the row again through ReadRepetitions on every activation and before every selection.
 * If a read fails, the dish is reported gone and the dialog rejects itself. ShowRepetitionReview
 * first rejects any visible review, then opens a self-deleting dialog, modal or modeless as the
 * request says. Výber writes through WriteSelection.
 */
#include "detector/windows/vstup_p.h"

#include "core/method_windows.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/settings_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

VSTUP_p::VSTUP_p(ReviewedDish dish, qint16 repetitionCount, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      dish_(std::move(dish)) {
    setObjectName(QStringLiteral("VSTUP_p"));
    setWindowTitle(QStringLiteral("Výsledky meraní"));

    auto* counts = new QGridLayout;
    for (int k = 0; k < kReviewedRepetitions; ++k) {
        auto* box = new QLineEdit(QStringLiteral("0"), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setReadOnly(true);
        box->setFocusPolicy(
            Qt::NoFocus);  // nothing to type here: the focus goes to the include boxes
        box->setFixedWidth(110);
        box->setAlignment(Qt::AlignRight);
        auto* include = new QCheckBox(QStringLiteral("N%1").arg(k + 1), this);
        include->setObjectName(QStringLiteral("Check1_%1").arg(k));
        // For example, a repetitionCount of 3 ticks N1 to N3 only.
        include->setChecked(k < repetitionCount);
        // A toggle only recomputes from the texts already in the boxes; it does not read the row
        // again.
        connect(include, &QCheckBox::toggled, this,
                [this] { Label1->setText(QString::number(shownSum().sum)); });
        counts->addWidget(box, k, 0);
        counts->addWidget(include, k, 1);
        Text1[static_cast<std::size_t>(k)] = box;
        Check1[static_cast<std::size_t>(k)] = include;
    }
    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    counts->addWidget(Label1, kReviewedRepetitions, 0);
    counts->addWidget(new QLabel(QStringLiteral("Σ"), this), kReviewedRepetitions, 1);

    // Close is bound to closeReview, not plain reject, so that key also closes the spectrum
    // window.
    const DialogKeys keys(this, &VSTUP_p::select, &VSTUP_p::closeReview,
                          {.ok = QStringLiteral("&Výber"), .close = QStringLiteral("&Zavrieť")});
    MyButton1 = keys.ok;
    MyButton2 = keys.close;
    MyButton3 =
        MakeDialogKey(*this, QStringLiteral("&Spektrá"), QStringLiteral("MyButton3"), std::nullopt);
    connect(MyButton3, &MyButton::Click, this, &VSTUP_p::showSpectra);
    ConfirmOnEnter(*this, [this] { select(); });

    auto* keyColumn = new QVBoxLayout;
    keyColumn->addWidget(MyButton1);
    keyColumn->addWidget(MyButton3);
    keyColumn->addWidget(MyButton2);
    keyColumn->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(counts);
    layout->addLayout(keyColumn);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The caller has just checked the dish can be read; if this read still fails, the boxes keep
    // "0" until the first activation reads the row again.
    if (const std::optional<RepetitionTexts> texts = ReadRepetitions(dish_)) {
        showCounts(*texts);
    }
    PlaceOnScreen(*this, CentrePlacement);
}

bool VSTUP_p::event(QEvent* event) {
    // Every activation, including the first one after show(), reads the row again; refresh may
    // reject the dialog from inside this handler.
    if (event->type() == QEvent::WindowActivate) {
        refresh();
    }
    return QDialog::event(event);
}

bool VSTUP_p::refresh() {
    const std::optional<RepetitionTexts> texts = ReadRepetitions(dish_);
    if (!texts) {
        // The false return lets select stop before writing anything for a dish that is gone.
        ReportReviewedDishGone(dish_);
        reject();
        return false;
    }
    showCounts(*texts);
    return true;
}

void VSTUP_p::showCounts(const RepetitionTexts& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Text1[k]->setText(texts[k]);
    }
    Label1->setText(QString::number(shownSum().sum));
}

// The sum comes from the box texts as shown and the current ticks, not from the stored row.
IncludedSum VSTUP_p::shownSum() {
    RepetitionTexts texts;
    IncludedRepetitions included{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        texts[k] = Text1[k]->text();
        included[k] = Check1[k]->isChecked();
    }
    return Vyp_prum(texts, included);
}

void VSTUP_p::select() {
    // The row may have changed while the dialog was not active; what is written is what it holds.
    if (!refresh()) {
        return;
    }
    switch (WriteSelection(dish_, shownSum())) {
        case SelectionWrite::Written:
            accept();
            break;
        case SelectionWrite::DishGone:
            ReportReviewedDishGone(dish_);
            reject();
            break;
        case SelectionWrite::Refused:
            break;  // open still: the operator may choose again once the dish is counted
    }
}

// Only a bare Esc runs closeReview; Esc with a modifier reaches QDialog, whose Esc handling
// rejects without closing the spectrum window.
void VSTUP_p::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeReview();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The review's own close takes the dish's spectra with it; a review closed by the next one, or
// by its dish going, leaves the spectrum window to the operator.
void VSTUP_p::closeReview() {
    Ask(program().requests.CloseSpectrumWindow);
    reject();
}

void VSTUP_p::showSpectra() {
    // The review closes only when the spectra were shown; otherwise it stays open on the same
    // dish.
    if (ShowDishSpectra(dish_)) {
        accept();
    }
}

namespace {

VSTUP_p* openReview() {
    // Only a visible review counts, so a rejected one that waits for deleteLater is not found
    // again.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* review = qobject_cast<VSTUP_p*>(widget);
            review != nullptr && review->isVisible()) {
            return review;
        }
    }
    return nullptr;
}

}  // namespace

void ShowRepetitionReview(const WindowRequests::RepetitionReview& review) {
    if (review.window == nullptr) {
        return;
    }
    if (VSTUP_p* open = openReview()) {
        // Plain reject, not closeReview, so the spectrum window stays open for the operator.
        open->reject();
    }
    // The dish is fixed by its window's name and the grid row current when the request arrives.
    ReviewedDish dish{review.window->name(), review.window->grid().row()};
    if (!ReadRepetitions(dish)) {
        ReportReviewedDishGone(dish);
        return;
    }
    auto* dialog = new VSTUP_p(std::move(dish), review.repetitions, review.window->widget());
    dialog->setWindowTitle(review.caption);
    // Both accept and reject emit finished, so every way out frees the dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (review.modal) {
        appDialogs().showModal(*dialog);
    } else {
        // Showing and activating the modeless dialog sends WindowActivate, which reads the row
        // again.
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}
