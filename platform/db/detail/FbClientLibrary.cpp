#include "platform/db/detail/FbClientLibrary.h"

#include <dlfcn.h>
#include <firebird/Interface.h>

#include "platform/sysutils/Exception.h"

namespace detail {
namespace {

using MasterEntry = Firebird::IMaster* (*)();

std::string LastDlError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

TFbClientLibrary::TFbClientLibrary(const std::string& fileName) {
    // RTLD_NODELETE keeps the code mapped even if someone closes the handle.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw Exception("Клиентская библиотека Firebird \"" + fileName + "\" не загружена: " + LastDlError());
    auto entry = reinterpret_cast<MasterEntry>(dlsym(handle, "fb_get_master_interface"));
    if (!entry) {
        std::string reason = LastDlError();
        dlclose(handle);
        throw Exception("Библиотека \"" + fileName + "\" не является клиентом Firebird: " + reason);
    }
    master_ = entry();
    util_ = master_->getUtilInterface();
    dispatcher_ = master_->getDispatcher();
}

const TFbClientLibrary& FbClient() {
    // Never destroyed: attachments may still be released while the process ends.
    static const TFbClientLibrary* const library = new TFbClientLibrary(TFbClientLibrary::DefaultFileName);
    return *library;
}

}  // namespace detail
