#include "platform/db/detail/FbClientLibrary.h"

#include <utility>

namespace detail {

TFbClientLibrary::TFbClientLibrary(const std::string& fileName)
    : TFbClientLibrary(LoadClientLibrary(fileName)) {}

TFbClientLibrary::TFbClientLibrary(TLoadedClientLibrary loaded)
    : fileName_(std::move(loaded.FileName)),
      master_(loaded.Entry()),
      util_(master_->getUtilInterface()),
      dispatcher_(master_->getDispatcher()) {}

const TFbClientLibrary& FbClient() {
    // Never destroyed: attachments may still be released while the process ends.
    static const TFbClientLibrary* const library = new TFbClientLibrary(TFbClientLibrary::DefaultFileName);
    return *library;
}

}  // namespace detail
