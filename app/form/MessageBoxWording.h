#pragma once

#include <QTranslator>

// Qt's own words on the message boxes' details button, in Russian. Installed on the application
// for as long as it lives.
class TMessageBoxWording : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};
