#include "logger/detail/ErrorsWriterFile.h"

#include "platform/files/FilePrivacy.h"
#include "platform/format/Format.h"
#include "platform/sysutils/System.h"

namespace detail {

std::string ErrorsWriterFileName(const std::string& folder) {
    // Another user's file, a link or a file that others may write would take our reports into
    // someone else's hands (or let them be changed): the user's own name is used instead.
    const std::string shared = folder + "QLXLoggerErrorsWriter.log";
    const std::string own = folder + Format("QLXLoggerErrorsWriter-%d.log", {GetCurrentUserId()});
    for (const std::string& name : {shared, own}) {
        if (FilePrivacy(name) != TFilePrivacy::Exposed) return name;
    }
    return {};
}

}  // namespace detail
