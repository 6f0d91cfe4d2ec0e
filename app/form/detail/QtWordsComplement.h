#pragma once

#include <QTranslator>

namespace detail {

// The few words of Qt's file dialog that Qt's Russian translations leave in English: the names
// of the kinds of entries that are not files ("Folder", "Drive", links). Searched before Qt's
// translations, and answers nothing else.
class TQtWordsComplement : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};

}  // namespace detail
