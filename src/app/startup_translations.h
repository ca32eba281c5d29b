#pragma once

#include <QTranslator>

// Qt's Slovak texts for the standard buttons. Qt 6 asks for them under the context
// "QPlatformTheme", while the Slovak translation shipped with Qt still files them under
// "QDialogButtonBox"; this translator hands the one the other's texts, so that message boxes
// read "Áno" and "Nie".
class StandardButtonTexts : public QTranslator {
public:
    // `qtbase` is Qt's loaded translation; it must outlive this translator.
    explicit StandardButtonTexts(const QTranslator& qtbase) : qtbase_(qtbase) {}

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return qtbase_.isEmpty(); }

private:
    const QTranslator& qtbase_;
};
