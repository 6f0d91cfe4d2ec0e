// A run whose log lies on a full disk: a tiny tmpfs mounted for the program's folder (as root
// only). The run completes and commits; every line that does not fit goes to the errors writer,
// and none is left half written in the log.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "logger/QLXLogger.h"
#include "tests/app/run/RunHarness.h"
#include "tests/app/run/StationCases.h"
#include "tests/app/support/LogMessages.h"

namespace {

// A tmpfs of a few pages mounted on a folder for the object's life.
class TTinyTmpfs {
public:
    TTinyTmpfs(const std::filesystem::path& folder, long bytes) : FFolder(folder) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0)
            FError = std::strerror(errno);
    }
    ~TTinyTmpfs() {
        if (FError.empty()) ::umount2(FFolder.c_str(), MNT_DETACH);
    }
    TTinyTmpfs(const TTinyTmpfs&) = delete;
    TTinyTmpfs& operator=(const TTinyTmpfs&) = delete;

    // Why the mount was refused; empty when it is mounted.
    const std::string& Error() const { return FError; }

private:
    std::filesystem::path FFolder;
    std::string FError;
};

// Writes blocks to a new file until the file system has no room left.
void FillUp(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

// Points the errors writer at a file of the test's own and back at its own file afterwards.
class TErrorsWriterRedirect {
public:
    explicit TErrorsWriterRedirect(const std::string& file) : FOld(ErrorsWriter->FileName()) {
        ErrorsWriter->SetFileName(file);
    }
    ~TErrorsWriterRedirect() { ErrorsWriter->SetFileName(FOld); }
    TErrorsWriterRedirect(const TErrorsWriterRedirect&) = delete;
    TErrorsWriterRedirect& operator=(const TErrorsWriterRedirect&) = delete;

private:
    std::string FOld;
};

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos;
    return count;
}

}  // namespace

TEST(FullDiskLogTest, TheRunCommitsAndEveryLineThatDoesNotFitIsReportedAndLeftOut) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs for the program's folder needs root";
    TRunHarness h;
    h.Db.Execute(kStation + NumberingCase());
    const long page = sysconf(_SC_PAGESIZE);
    TTinyTmpfs disk(h.Folder(), 16 * page);
    if (!disk.Error().empty()) GTEST_SKIP() << "the tmpfs mount was refused: " << disk.Error();
    const std::filesystem::path log = h.Folder() / "RaruduzUZ.log";

    // The log's one page is filled up to a few dozen bytes, and every other page by a filler:
    // the run's first line fits, and each later one is cut short by the full disk.
    const std::string oldLine = "05.03.2012 10:15:30.250 old line\r\n";
    std::string old;
    while (static_cast<long>(old.size() + oldLine.size()) <= page - 80) old += oldLine;
    std::ofstream(log, std::ios::binary) << old;
    FillUp(h.Folder() / "filler");
    const std::string errors =
        (std::filesystem::temp_directory_path() / ("raruduz-errors-" + std::to_string(getpid()) + ".log"))
            .string();
    std::vector<std::string> reports;
    {
        TErrorsWriterRedirect redirect(errors);
        h.Run();
        reports = LogMessagesOf(errors);
        std::filesystem::remove(errors);
    }

    EXPECT_EQ(h.Db.Query(kRestoredRows), kNumbered);
    std::vector<std::string> expected(old.size() / oldLine.size(), "old line");
    expected.push_back("Запущена процедура коррекции БД");
    EXPECT_EQ(h.LogMessages(), expected);
    std::ifstream in(log, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // One report for each line left out, naming the log and the line.
    EXPECT_EQ(reports.size(), kNumbered.size() + 2);
    EXPECT_EQ(CountContaining(reports, "в лог \"" + log.string() + "\""), reports.size());
    EXPECT_EQ(CountContaining(reports, "Запись добавлена: "), kNumbered.size());
    EXPECT_EQ(CountContaining(reports, "Обнаружено 8 незафиксированных отливов"), 1u);
    EXPECT_EQ(CountContaining(reports, "Данные сохранены в базе данных"), 1u);
}
