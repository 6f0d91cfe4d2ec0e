#pragma once

#include <mutex>

#include "platform/db/detail/FbApi.h"

namespace detail {

// Owns the client's attachment of one database. Ending it always lets go of
// the handle, even when the server fails: a connection the server can no
// longer end is dead, and the next connect must start afresh. The owner's
// thread attaches, uses and ends it; Cancel may come from any thread, and
// never meets an attachment that is being ended.
class TAttachmentHandle {
public:
    TAttachmentHandle() = default;
    // Detaches an attachment still held (errors are ignored).
    ~TAttachmentHandle();
    TAttachmentHandle(const TAttachmentHandle&) = delete;
    TAttachmentHandle& operator=(const TAttachmentHandle&) = delete;

    // Takes over a new attachment; any held one must have been ended first.
    void Attach(Firebird::IAttachment* attachment) noexcept;
    Firebird::IAttachment* Get() const noexcept { return attachment_.Get(); }
    Firebird::IAttachment* operator->() const noexcept { return attachment_.Get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(attachment_); }

    // Detaches; the handle is released whatever the server answers, and its
    // failure is thrown (EIBError) afterwards. Does nothing when none is held.
    void Detach();
    // Deletes the database file; a refused drop keeps the attachment.
    void Drop();

    // Passes a cancel request (fb_cancel_raise, _disable or _enable) to the
    // client. Thread-safe. False when none is held or the client refused it
    // (for a raise: nothing is running on the attachment).
    bool Cancel(int option) noexcept;

private:
    // Held while the handle changes and while a cancel is passed on.
    std::mutex cancelLock_;
    TFbRef<Firebird::IAttachment> attachment_;
};

}  // namespace detail
