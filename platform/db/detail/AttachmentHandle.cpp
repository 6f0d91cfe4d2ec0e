#include "platform/db/detail/AttachmentHandle.h"

#include <utility>

namespace detail {

TAttachmentHandle::~TAttachmentHandle() {
    try {
        Detach();
    } catch (...) {
        // The server is gone or refused; Detach released the attachment all the same.
    }
}

void TAttachmentHandle::Attach(Firebird::IAttachment* attachment) noexcept {
    const std::lock_guard lock(cancelLock_);
    attachment_.Reset(attachment);
}

void TAttachmentHandle::Detach() {
    // Taken out first: a failed detach releases the reference as `ending` goes.
    TFbRef<Firebird::IAttachment> ending;
    {
        const std::lock_guard lock(cancelLock_);
        ending = std::move(attachment_);
    }
    if (!ending) return;
    TIBStatus status;
    ending->detach(&status);  // releases the attachment on success
    ending.Forget();
}

void TAttachmentHandle::Drop() {
    const std::lock_guard lock(cancelLock_);
    TIBStatus status;
    attachment_->dropDatabase(&status);  // releases the attachment on success
    attachment_.Forget();
}

bool TAttachmentHandle::Cancel(int option) noexcept {
    const std::lock_guard lock(cancelLock_);
    if (!attachment_) return false;
    try {
        TIBStatus status;
        attachment_->cancelOperation(&status, option);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace detail
