#include "logger/QLXLogger.h"
#include "logger/detail/LogFileOpen.h"
#include "logger/detail/LogText.h"
#include "platform/files/FilePrivacy.h"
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

std::unique_ptr<TFileStream> TQLXLogger::OpenForAppendWithoutMutex(TWriteStage& Stage) const {
    // A file that vanishes again between the two tries (a rotation) is looked for anew, a few times.
    for (int attempt = 1;; ++attempt) {
        Stage.open = "fmOpenReadWrite";
        try {
            return OpenLogFile(FFileName, TLogOpenMode::OpenShared, LogOpenTimeout);
        } catch (const EFileStreamError& failure) {
            if (failure.ErrorCode() != ERROR_FILE_NOT_FOUND || attempt == 3) throw;
        }
        Stage.open = "fmCreate";
        try {
            return OpenLogFile(FFileName, TLogOpenMode::CreateNew, LogOpenTimeout);
        } catch (const EFileStreamError& failure) {
            if (failure.ErrorCode() != ERROR_FILE_EXISTS) throw;
        }
    }
}

void TQLXLogger::WriteLine(const std::string& Line, TWriteStage& Stage) {
    std::unique_ptr<TFileStream> file =
        FWithoutMutex ? OpenForAppendWithoutMutex(Stage) : OpenForAppend(Stage);
    if (FPrivateFile && !ClaimPrivateFile(*file)) {
        throw Exception(Format(
            "Файл \"%s\" не принадлежит одному этому пользователю: в него ничего не пишется", {FFileName}));
    }
    Stage.opened = true;
    std::string bytes;
    bytes.reserve(Line.size() + 2);
    detail::AppendCp1251(bytes, Line);
    bytes += "\r\n";
    // One append: a writer that holds no mutex (this one, or another one) never splits or covers
    // another's line, waits for a trim under way, and a short write (a full disk) leaves no half line
    // behind.
    const std::int64_t start =
        file->AppendBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), LogOpenTimeout);
    Stage.written = true;
    // Without the mutex, another writer may be trimming or rotating the file right now: the limits
    // are kept by the next line that holds it.
    if (FWithoutMutex) return;
    const std::int64_t size = start + static_cast<std::int64_t>(bytes.size());
    // Written as a difference: FMaxSize + FMaxSize / 3 overflows for limits near the largest value.
    if (FMaxSize > 0 && size - FMaxSize > FMaxSize / 3) {
        LimitSize(file);
    } else {
        TrimByAge(file, start);
    }
}

void TQLXLogger::ReportMutexStall() {
    FStallReportDue = false;
    if (FIsErrorsWriter || !ErrorsWriter) return;
    try {
        ErrorsWriter->LogFmt(
            "Мьютекс лога \"%0:s\" занят другим процессом дольше %1:d мс: строки дописываются без него, "
            "без ограничения размера и срока, пока он не освободится",
            {FFileName, LogMutexTimeout}, lkPlain);
    } catch (...) {
        // A report that cannot be written is dropped: nothing may reach the caller of Log.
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
