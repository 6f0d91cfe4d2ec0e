#include "app/form/detail/QtWordsComplement.h"

#include <cstring>

namespace detail {

namespace {

struct TWord {
    const char* English;
    const char* Russian;
};

// The kinds of entries the file dialog names in its "Тип" column (files take the name of their
// type from the system's type database, in Russian already).
constexpr TWord kEntryKinds[] = {
    {"Folder", "Папка"}, {"File Folder", "Папка"}, {"Drive", "Диск"},
    {"Alias", "Ссылка"}, {"Shortcut", "Ссылка"},
};

}  // namespace

QString TQtWordsComplement::translate(const char* context, const char* sourceText, const char*, int) const {
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    for (const TWord& word : kEntryKinds) {
        if (std::strcmp(sourceText, word.English) == 0) return QString::fromUtf8(word.Russian);
    }
    return {};
}

}  // namespace detail
