#pragma once

#include <string>

namespace detail {

// The file of ErrorsWriter in `folder` (which ends in "/"): "QLXLoggerErrorsWriter.log" while it is
// missing or the user's own file that nobody else may write; otherwise, on the same terms,
// "QLXLoggerErrorsWriter-<user id>.log" beside it; empty when neither may be used.
std::string ErrorsWriterFileName(const std::string& folder);

}  // namespace detail
