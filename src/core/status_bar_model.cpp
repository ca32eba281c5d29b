/*
 * Holds seven panels' texts and visibilities, and a progress bar's range, value and visibility.
 * Each setter stores the value and then emits changed, so a view can redraw from the getters.
 */
#include "core/status_bar_model.h"

StatusBarModel::StatusBarModel() {
    panels_[3].visible = false;
    panels_[4].visible = false;
}

QString StatusBarModel::text(int panel) const {
    // A panel number outside 1 to 7 reads as an empty text, and in isVisible as hidden. The
    // setters ignore it and emit nothing.
    return panel >= 1 && panel <= kPanels ? panels_[static_cast<std::size_t>(panel - 1)].text
                                          : QString();
}

void StatusBarModel::setText(int panel, const QString& text) {
    if (panel < 1 || panel > kPanels) {
        return;
    }
    panels_[static_cast<std::size_t>(panel - 1)].text = text;
    // Emitted even when the text is the same as before.
    Q_EMIT changed(panel);
}

bool StatusBarModel::isVisible(int panel) const {
    return panel >= 1 && panel <= kPanels && panels_[static_cast<std::size_t>(panel - 1)].visible;
}

void StatusBarModel::setVisible(int panel, bool visible) {
    if (panel < 1 || panel > kPanels) {
        return;
    }
    panels_[static_cast<std::size_t>(panel - 1)].visible = visible;
    Q_EMIT changed(panel);
}

void ProgressBarModel::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // The range is stored as given and value_ is left as it is.
    maximum_ = maximum;
    Q_EMIT changed();
}

void ProgressBarModel::setValue(int value) {
    value_ = value;
    Q_EMIT changed();
}

void ProgressBarModel::setVisible(bool visible) {
    visible_ = visible;
    Q_EMIT changed();
}
