#pragma once

#include <QString>
#include <QTranslator>

#include "app/form/detail/QtWordsComplement.h"

// Qt's own words in Russian: the file dialog's buttons, labels and columns, the standard buttons
// and the text boxes' context menus, from Qt's translations (Debian's qt6-translations-l10n),
// whatever the system's language, and the names of the types of files from the system's type
// database. The few words of the file dialog that Qt's translations lack come from the program.
// (The dialog writes dates as the system's locale does.) Made after the application object;
// installed on it for as long as this object lives.
class TRussianQtWords {
public:
    TRussianQtWords();
    ~TRussianQtWords();
    TRussianQtWords(const TRussianQtWords&) = delete;
    TRussianQtWords& operator=(const TRussianQtWords&) = delete;

    // False when the translations are not installed: Qt's words then stay English.
    bool Loaded() const { return FLoaded; }
    // The folder the translations are read from.
    static QString Folder();

private:
    QTranslator FQtBase;
    detail::TQtWordsComplement FComplement;
    bool FLoaded = false;
};
