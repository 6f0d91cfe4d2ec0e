#include <string>
#include <string_view>

#include "platform/mutex/NamedMutex.h"
#include "platform/mutex/detail/MutexNameEncoding.h"
#include "platform/sysutils/win/WideText.h"

namespace {

constexpr std::string_view kGlobalPrefix = "Global\\";
// The system takes names of up to 260 characters; this leaves room for the name space.
constexpr std::size_t kMaxName = 200;

// A name the system takes as it stands, and that no encoded name can equal: it holds neither the
// "\" that the system refuses after the name space nor the "%" of the encoding.
bool TakenAsItStands(std::string_view name) {
    return !name.empty() && name.find_first_of("\\%") == std::string_view::npos &&
           Utf8ToWide(name).size() <= kMaxName;
}

}  // namespace

std::string NamedMutexObjectName(std::string_view mutexName) {
    // "Global\" is the machine-wide name space; a name without it is the logon session's.
    const bool global = mutexName.substr(0, kGlobalPrefix.size()) == kGlobalPrefix;
    const std::string_view name = global ? mutexName.substr(kGlobalPrefix.size()) : mutexName;
    const std::string prefix(global ? kGlobalPrefix : std::string_view());
    // Other programs that name a log's mutex after its file find the same object.
    if (TakenAsItStands(name)) return prefix + std::string(name);
    // The empty name would make an unnamed mutex that nobody else can open.
    if (name.empty()) return prefix + "%";
    return prefix + detail::EncodeMutexName(name, kMaxName);
}
