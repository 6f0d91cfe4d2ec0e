#pragma once

#include <QIdentityProxyModel>

namespace detail {

// The file dialog's list as Qt's file model gives it, but with sizes and dates written the
// Russian way ("1 байт", "16.12.2026 22:50") whatever the system's locale, which the model
// follows otherwise.
class TRussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace detail
