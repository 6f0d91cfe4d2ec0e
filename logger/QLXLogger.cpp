#include "logger/QLXLogger.h"

#include "logger/detail/LogMutex.h"
#include "platform/files/FileLinks.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "platform/text/AnsiText.h"

namespace {

// Folder part of a name: up to and including its last folder delimiter or ":".
bool HasFolderPart(const std::string& name) {
    return !ExtractFilePath(name).empty() || name.find(':') != std::string::npos;
}

const char* const kWriteFailedMark = " <Ошибка при записи в лог>";

}  // namespace

// Takes FFileLock and the named mutex for one line; gives them back on every way out.
class TQLXLoggerLock {
public:
    explicit TQLXLoggerLock(TQLXLogger& logger) : logger_(logger) { logger_.Lock(); }
    ~TQLXLoggerLock() { logger_.Unlock(); }
    TQLXLoggerLock(const TQLXLoggerLock&) = delete;
    TQLXLoggerLock& operator=(const TQLXLoggerLock&) = delete;

private:
    TQLXLogger& logger_;
};

TQLXLogger::TQLXLogger(const std::string& FileName)
    : FFileLock(std::make_unique<std::mutex>()), FFeedLock(std::make_unique<std::mutex>()) {
    SetFileName(FileName);  // a throw here destroys the members built so far
}

TQLXLogger::~TQLXLogger() {
    SetUseMutex(false);
    FFileLock.reset();
    FFeed.clear();
    FFeedLock.reset();
}

void TQLXLogger::SetFileName(const std::string& FileName) {
    std::lock_guard lock(*FFileLock);
    if (FileName.empty()) return;
    // A log reached through a symbolic link is the link's target from here on, so that rotation,
    // trims and the mutex work on the file itself. A link that may not be followed stays the
    // name, and every open of the log refuses it.
    std::string resolved = FollowSafeLinks(HasFolderPart(FileName) ? FileName : ProgramFolder() + FileName);
    // With the mutex on but none open, the same name again retries opening it.
    if ((FMutex || !FUseMutex) && AnsiLowerCase(resolved) == AnsiLowerCase(FFileName)) return;
    FMutex.reset();
    FMutexStalled = false;
    FFileName = std::move(resolved);
    if (FUseMutex) FMutex = CreateLogMutex(GetMutexName());
}

void TQLXLogger::SetUseMutex(bool Value) {
    std::lock_guard lock(*FFileLock);
    FUseMutex = Value;
    if (!Value) {
        FMutex.reset();
        FMutexStalled = false;
    }
}

std::string TQLXLogger::GetMutexName() const {
    std::string name = AnsiLowerCase(FFileName);
    for (char& c : name) {
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
    }
    return name;
}

void TQLXLogger::Lock() {
    FFileLock->lock();
    FWithoutMutex = false;
    if (!FMutex) return;
    // A holder that is stopped or never lets go would hold every line up for good: after one wait
    // that ran out, the lines only try the mutex until they get it again.
    const TWaitResult result = FMutex->WaitFor(FMutexStalled ? 0 : LogMutexTimeout);
    if (result == TWaitResult::wrSignaled || result == TWaitResult::wrAbandoned) {
        FMutexStalled = false;  // an abandoned mutex counts as taken
        return;
    }
    FWithoutMutex = true;
    if (result == TWaitResult::wrTimeout && !FMutexStalled) {
        FMutexStalled = true;
        FStallReportDue = true;
    }
}

void TQLXLogger::Unlock() {
    if (FMutex && !FWithoutMutex) FMutex->Release();
    FFileLock->unlock();
}

void TQLXLogger::Log(const std::string& Msg, TLogKind Kind) {
    if (!FEnabled || !FFileLock || Kind > lkOther || (FKinds & (1u << Kind)) == 0) return;
    TQLXLoggerLock lock(*this);
    if (FFileName.empty()) return;
    std::string feedLine;
    TWriteStage stage;
    // Until the line is put together for the file, a report names the message instead.
    const auto reported = [&]() -> const std::string& { return stage.opened ? feedLine : Msg; };
    try {
        feedLine = ComposeLine(Msg, Kind);
        WriteLine(feedLine, stage);
    } catch (const std::exception& failure) {
        if (!FIsErrorsWriter) ReportFailure(stage, reported(), failure);
        feedLine += kWriteFailedMark;
    } catch (...) {
        if (!FIsErrorsWriter) ReportFailure(stage, reported(), Exception("unknown failure"));
        feedLine += kWriteFailedMark;
    }
    if (FStallReportDue) ReportMutexStall();
    Feed(feedLine);
}

void TQLXLogger::LogFmt(std::string_view Pattern, std::initializer_list<TVarRec> Args, TLogKind Kind) {
    LogFmt(Pattern, std::span<const TVarRec>(Args.begin(), Args.size()), Kind);
}

void TQLXLogger::LogFmt(std::string_view Pattern, std::span<const TVarRec> Args, TLogKind Kind) {
    try {
        Log(Format(Pattern, Args), Kind);
    } catch (const Exception& failure) {
        throw Exception("Error args for string [" + std::string(Pattern) + "]: " + failure.Message());
    } catch (const std::exception& failure) {
        throw Exception("Error args for string [" + std::string(Pattern) + "]: " + failure.what());
    }
}

void TQLXLogger::Feed(const std::string& FeedLine) {
    if (FFeedWindow == 0 || FFeedMessage == 0) return;
    {
        std::lock_guard lock(*FFeedLock);
        FFeed.push_back(FeedLine);
        while (FFeed.size() > static_cast<std::size_t>(std::max(FFeedMaxLines, 0))) FFeed.pop_front();
    }
    if (FFeedPost) FFeedPost(FFeedWindow, FFeedMessage);
}

std::vector<std::string> TQLXLogger::FeedLines() const {
    std::lock_guard lock(*FFeedLock);
    return {FFeed.begin(), FFeed.end()};
}
