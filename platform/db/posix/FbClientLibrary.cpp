#include "platform/db/detail/FbClientLibrary.h"

#include <dlfcn.h>

#include "platform/sysutils/Exception.h"

namespace detail {

namespace {

std::string LastDlError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

// The client library of Firebird 3, as Debian installs it.
const char* const TFbClientLibrary::DefaultFileName = "libfbclient.so.2";

TLoadedClientLibrary LoadClientLibrary(const std::string& fileName) {
    // RTLD_NODELETE keeps the code mapped even if someone closes the handle.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw Exception("Клиентская библиотека Firebird \"" + fileName + "\" не загружена: " + LastDlError());
    auto entry = reinterpret_cast<TMasterEntry>(dlsym(handle, "fb_get_master_interface"));
    if (!entry) {
        std::string reason = LastDlError();
        dlclose(handle);
        throw Exception("Библиотека \"" + fileName + "\" не является клиентом Firebird: " + reason);
    }
    return {entry, fileName};
}

}  // namespace detail
