/*
 * Answers Qt's lookups for two message box strings and returns a null string for others, so that
 * Qt asks the next translator.
 */
#include "app/form/MessageBoxWording.h"

#include <cstring>

QString TMessageBoxWording::translate(const char* context, const char* sourceText, const char*, int) const {
    if (std::strcmp(context, "QMessageBox") != 0) return {};
    if (std::strcmp(sourceText, "Show Details...") == 0) return QString::fromUtf8("Подробнее…");
    if (std::strcmp(sourceText, "Hide Details...") == 0) return QString::fromUtf8("Скрыть подробности");
    return {};
}
