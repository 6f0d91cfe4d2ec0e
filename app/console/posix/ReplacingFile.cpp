/*
 * Writes a file so that its name shows either the old content or the complete new one. The text
 * goes to a temporary file in the same folder, since a rename cannot cross file systems, and
 * Replace flushes, syncs, closes and renames it over the target. The first write error is kept in
 * FError and makes Replace throw instead of renaming. Without a successful Replace, the destructor
 * deletes the temporary file.
 */
#include "app/console/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files/FileSystem.h"
#include "platform/files/posix/UniqueFd.h"
#include "platform/sysutils/Exception.h"

namespace {

// "report.csv" has no folder part and gives "./", which can be opened for the sync.
std::string FolderOf(const std::string& fileName) {
    const std::string folder = ExtractFilePath(fileName);
    return folder.empty() ? "./" : folder;
}

// Makes the rename itself last: a folder that cannot be synced (some file systems refuse) still
// holds the renamed file.
void SyncFolder(const std::string& folder) {
    const TUniqueFd handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Valid()) fsync(handle.Get());
}

}  // namespace

struct TReplacingFile::TFile {
    std::FILE* Stream;
    ~TFile() {
        if (Stream) std::fclose(Stream);
    }
};

TReplacingFile::TReplacingFile(std::string fileName) : FFileName(std::move(fileName)) {
    const auto fail = [this](int errnum) {
        return Exception("Не удалось создать отчёт " + FFileName + ": " + std::strerror(errnum));
    };
    struct stat existing {};
    // A rename onto a folder would fail only at the end, after all the work, so it is refused
    // here.
    if (stat(FFileName.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) throw fail(EISDIR);
    // mkostemp creates with O_EXCL and mode 0600: it never opens what is already there.
    FTemporaryName = FolderOf(FFileName) + "." + ExtractFileName(FFileName) + ".XXXXXX";
    TUniqueFd handle(mkostemp(FTemporaryName.data(), O_CLOEXEC));
    if (!handle.Valid()) throw fail(errno);
    std::FILE* stream = fdopen(handle.Get(), "wb");
    if (!stream) {
        // unlink may change errno, so the cause is saved first.
        const int errnum = errno;
        unlink(FTemporaryName.c_str());
        throw fail(errnum);
    }
    // From here fclose closes the descriptor; keeping it in `handle` as well would close it twice.
    handle.Release();
    FFile.reset(new TFile{stream});
}

TReplacingFile::~TReplacingFile() {
    Remove();
}

void TReplacingFile::Write(std::string_view text) {
    if (!FFile || FError != 0) return;
    if (std::fwrite(text.data(), 1, text.size(), FFile->Stream) != text.size()) Fail(errno);
}

void TReplacingFile::Fail(int errnum) {
    // Later errors do not hide the first; a failure that left errno at 0 still counts, as EIO.
    if (FError == 0) FError = errnum != 0 ? errnum : EIO;
}

void TReplacingFile::Replace() {
    if (!FFile) throw Exception("Отчёт " + FFileName + " уже записан");
    // Taken out of TFile, whose destructor would close the stream and lose the result of fclose.
    std::FILE* const stream = std::exchange(FFile->Stream, nullptr);
    FFile.reset();
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) Fail(errno);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (FError == 0 && fsync(fileno(stream)) != 0) Fail(errno);
    if (std::fclose(stream) != 0) Fail(errno);
    if (FError == 0 && std::rename(FTemporaryName.c_str(), FFileName.c_str()) != 0) Fail(errno);
    if (FError != 0) {
        Remove();
        throw Exception("Не удалось записать отчёт " + FFileName + ": " + std::strerror(FError) +
                        "; файл отчёта не изменён");
    }
    // The temporary name no longer exists; cleared, it keeps Remove from unlinking anything.
    FTemporaryName.clear();
    SyncFolder(FolderOf(FFileName));
}

void TReplacingFile::Remove() noexcept {
    FFile.reset();
    if (!FTemporaryName.empty()) unlink(FTemporaryName.c_str());
    FTemporaryName.clear();
}
