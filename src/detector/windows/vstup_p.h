#pragma once

#include "controls/my_button.h"
#include "core/window_requests.h"
#include "detector/repetition_review.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <array>

// "VSTUP_p": the five repetitions of one dish, include boxes and their sum; "&Výber" writes the
// sum and the number included into the dish's row, "&Spektrá" shows the dish's spectra,
// "&Zavrieť" (Esc) closes the spectrum window with the review. The dialog stays with the dish it
// was opened for: each activation reads that row again (the operator may have edited it
// meanwhile) and keeps the boxes as they were ticked.
class VSTUP_p : public QDialog {
    Q_OBJECT
public:
    // Loading: boxes 1 to repetitionCount ticked (none for 0 or less, all five from 5 on).
    VSTUP_p(ReviewedDish dish, qint16 repetitionCount, QWidget* parent = nullptr);

    const ReviewedDish& dish() const { return dish_; }

    std::array<QLineEdit*, kReviewedRepetitions> Text1{};
    std::array<QCheckBox*, kReviewedRepetitions> Check1{};
    QLabel* Label1;       // the sum of the ticked repetitions
    MyButton* MyButton1;  // "&Výber"
    MyButton* MyButton3;  // "&Spektrá"
    MyButton* MyButton2;  // "&Zavrieť"

    // Activation: the dish's counts read again and the sum shown; a dish gone from its window is
    // reported and the dialog closes (false).
    bool refresh();

protected:
    bool event(QEvent* event) override;
    // Esc acts as "&Zavrieť".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCounts(const RepetitionTexts& texts);
    IncludedSum shownSum();
    void select();
    // "&Zavrieť": the spectrum window and the review unloaded.
    void closeReview();
    void showSpectra();

    ReviewedDish dish_;
};

// The answer to ShowRepetitionReview: one review at a time, so an open one closes first; modal
// when the request says so, else modeless.
void ShowRepetitionReview(const WindowRequests::RepetitionReview& review);
