/*
 * Answers the size and date texts itself, from the file model beneath and a fixed Russian locale,
 * and leaves the rest to the base proxy.
 */
#include "app/form/detail/RussianFileColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace detail {

namespace {

// The columns of Qt's file model.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

}  // namespace

QVariant TRussianFileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file model understands its own indexes only, so the proxy's index is mapped before
    // anything is asked of it.
    const QModelIndex source = mapToSource(index);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (index.column() == kDateColumn)
        return russian.toString(files->lastModified(source), QLocale::ShortFormat);
    // Folders have no size of their own.
    return files->isDir(source) ? QString() : russian.formattedDataSize(files->size(source));
}

}  // namespace detail
