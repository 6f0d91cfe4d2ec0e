#include "logger/QLXLogger.h"
#include "logger/detail/LogFileOpen.h"
#include "logger/detail/LogText.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "platform/text/AnsiText.h"

std::string TQLXLogger::TWriteStage::Text() const {
    std::string text = open;
    if (opened) text += "-OK";
    if (written) text += ";ProcessFile...";
    return text;
}

std::unique_ptr<TFileStream> TQLXLogger::OpenForAppend(TWriteStage& Stage) const {
    // An existing file that nobody holds, the usual case, costs one open and no existence test; any
    // failed attempt goes the full way below, so stages and failures stay those of the test.
    Stage.open = "fmOpenReadWrite";
    try {
        return std::make_unique<TFileStream>(FFileName, fmOpenReadWrite | fmShareDenyNone | fmNoFollow);
    } catch (const EFileStreamError&) {
    }
    const bool exists = FileExists(FFileName);
    Stage.open = exists ? "fmOpenReadWrite" : "fmCreate";
    return OpenLogFile(FFileName, exists ? TLogOpenMode::OpenShared : TLogOpenMode::Create, LogOpenTimeout);
}

void TQLXLogger::WriteLine(const std::string& Line, TWriteStage& Stage) {
    std::unique_ptr<TFileStream> file = OpenForAppend(Stage);
    Stage.opened = true;
    std::string bytes;
    bytes.reserve(Line.size() + 2);
    detail::AppendCp1251(bytes, Line);
    bytes += "\r\n";
    const std::int64_t end = file->Seek(0, TSeekOrigin::soEnd);
    try {
        file->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    } catch (...) {
        // A short write (a full disk) must leave no half line for the next line to run into.
        try {
            file->SetSize(end);
        } catch (...) {
        }
        throw;
    }
    Stage.written = true;
    // Writers of one file append one at a time, so the file ends where this line ends.
    const std::int64_t size = end + static_cast<std::int64_t>(bytes.size());
    // Written as a difference: FMaxSize + FMaxSize / 3 overflows for limits near the largest value.
    if (FMaxSize > 0 && size - FMaxSize > FMaxSize / 3) {
        LimitSize(file);
    } else {
        TrimByAge(file, end);
    }
}

void TQLXLogger::ReportFailure(const TWriteStage& Stage, const std::string& Text,
                               const std::exception& Failure) const {
    if (!ErrorsWriter) return;
    const auto* own = dynamic_cast<const Exception*>(&Failure);
    const std::string message = own != nullptr ? own->Message() : Failure.what();
    try {
        ErrorsWriter->LogFmt("Ошибка при попытке записи (%0:s) в лог \"%1:s\" строки [%2:s]: %3:s <%4:s>",
                             {Stage.Text(), FFileName, Trim(Text), message, ExceptionClassName(Failure)},
                             lkPlain);
    } catch (...) {
        // A report that cannot be written is dropped: nothing may reach the caller of Log.
    }
}
