#pragma once

// Private to the database components: the client library's interfaces, the
// status wrapper that turns a failed call into EIBError, and the owner of a
// reference-counted interface. Only .cpp files of platform/db include this.

#include <firebird/Interface.h>

#include <utility>

#include "platform/db/detail/FbClientLibrary.h"

namespace detail {

// Throws EIBError with the client library's text for a status that holds an
// error. The one place where a client failure becomes an exception.
[[noreturn]] void RaiseIBError(Firebird::IStatus* status);

// A status for one or more client calls; any call that fails throws EIBError
// as soon as it returns.
class TIBStatus : public Firebird::BaseStatusWrapper<TIBStatus> {
public:
    TIBStatus() : BaseStatusWrapper(FbClient().Master()->getStatus()) {}
    ~TIBStatus() { status->dispose(); }
    TIBStatus(const TIBStatus&) = delete;
    TIBStatus& operator=(const TIBStatus&) = delete;

    static void checkException(TIBStatus* wrapper) {
        if (wrapper->dirty && (wrapper->getState() & Firebird::IStatus::STATE_ERRORS))
            RaiseIBError(wrapper->status);
    }
};

// Owns one reference to a client interface and releases it. Calls that end
// the object on the server (detach, commit, rollback, free, close) release
// the interface themselves when they succeed: Forget() follows them.
template <typename T>
class TFbRef {
public:
    TFbRef() = default;
    explicit TFbRef(T* object) : object_(object) {}
    ~TFbRef() { Reset(); }
    TFbRef(TFbRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    TFbRef& operator=(TFbRef&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    TFbRef(const TFbRef&) = delete;
    TFbRef& operator=(const TFbRef&) = delete;

    T* Get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    // Drops the reference without releasing it (the client released it).
    void Forget() noexcept { object_ = nullptr; }
    void Reset(T* object = nullptr) noexcept {
        if (object_) object_->release();
        object_ = object;
    }

private:
    T* object_ = nullptr;
};

// Owner of an XPB builder, which is disposed rather than released.
class TXpbBuilder {
public:
    TXpbBuilder(unsigned kind);
    ~TXpbBuilder() { builder_->dispose(); }
    TXpbBuilder(const TXpbBuilder&) = delete;
    TXpbBuilder& operator=(const TXpbBuilder&) = delete;
    Firebird::IXpbBuilder* operator->() const noexcept { return builder_; }
    Firebird::IXpbBuilder* Get() const noexcept { return builder_; }

private:
    Firebird::IXpbBuilder* builder_;
};

}  // namespace detail
