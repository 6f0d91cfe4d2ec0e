#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/mutex/NamedMutex.h"
#include "platform/mutex/detail/MutexNameEncoding.h"

namespace {

constexpr std::string_view kGlobalPrefix = "Global\\";
constexpr std::size_t kMaxEncoded = 200;  // leaves room for the prefix within NAME_MAX (255)

}  // namespace

std::string NamedMutexObjectName(std::string_view mutexName) {
    // Machine-wide names are shared by all users; the others are kept apart per user, as a logon
    // session's names are.
    if (mutexName.substr(0, kGlobalPrefix.size()) == kGlobalPrefix) {
        return "/raruduz-mutex.g." +
               detail::EncodeMutexName(mutexName.substr(kGlobalPrefix.size()), kMaxEncoded);
    }
    return "/raruduz-mutex.u" + std::to_string(getuid()) + "." +
           detail::EncodeMutexName(mutexName, kMaxEncoded);
}
