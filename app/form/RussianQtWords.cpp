/*
 * Makes Russian the default locale and installs two translators for the object's lifetime; the
 * destructor removes them in reverse order.
 */
#include "app/form/RussianQtWords.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TRussianQtWords::TRussianQtWords() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // A failed load skips the install, so FLoaded also tells the destructor whether FQtBase has to
    // be removed.
    FLoaded = FQtBase.load("qtbase_ru", Folder()) && QCoreApplication::installTranslator(&FQtBase);
    // The translator installed last is asked first.
    QCoreApplication::installTranslator(&FComplement);
}

TRussianQtWords::~TRussianQtWords() {
    QCoreApplication::removeTranslator(&FComplement);
    if (FLoaded) QCoreApplication::removeTranslator(&FQtBase);
}

QString TRussianQtWords::Folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
