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

void TAttachmentHandle::Detach() {
    // Taken out first: a failed detach releases the reference as `ending` goes.
    TFbRef<Firebird::IAttachment> ending = std::move(attachment_);
    if (!ending) return;
    TIBStatus status;
    ending->detach(&status);  // releases the attachment on success
    ending.Forget();
}

void TAttachmentHandle::Drop() {
    TIBStatus status;
    attachment_->dropDatabase(&status);  // releases the attachment on success
    attachment_.Forget();
}

}  // namespace detail
