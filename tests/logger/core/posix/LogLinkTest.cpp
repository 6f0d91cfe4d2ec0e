// A log whose name is a symbolic link: followed to its target unless it lies in a sticky folder
// that everyone may write and neither the user nor the folder's owner owns it; the target is
// then the log for the lines, the rotation and the trims.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "logger/QLXLogger.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A user other than the one running the tests when that is root.
constexpr uid_t kOtherUser = 65534;

enum class TFolder { Plain, Shared };       // Shared: sticky and writable by everyone, as /tmp
enum class TOwner { User, Folder, Other };  // who owns the link (Folder: the folder's owner, not us)

struct TLinkCase {
    const char* name;
    TFolder folder;
    TOwner owner;
    bool targetExists;
    bool followed;
};

std::ostream& operator<<(std::ostream& out, const TLinkCase& c) {
    return out << c.name;
}

class LogLinkTest : public LoggerUnitTest, public testing::WithParamInterface<TLinkCase> {
protected:
    // The target's folder as the logger names it: with every link of the path resolved.
    std::string Target() const { return (fs::canonical(InFolder("logs")) / "target.log").string(); }
};

class LogLinkTargetTest : public LoggerUnitTest {};

const TLinkCase kLinkCases[] = {
    {"OwnLinkInAPlainFolder", TFolder::Plain, TOwner::User, true, true},
    {"ForeignLinkInAPlainFolder", TFolder::Plain, TOwner::Other, true, true},
    {"OwnLinkInASharedFolder", TFolder::Shared, TOwner::User, true, true},
    {"LinkOfTheSharedFoldersOwner", TFolder::Shared, TOwner::Folder, true, true},
    {"ForeignLinkInASharedFolder", TFolder::Shared, TOwner::Other, true, false},
    {"DanglingOwnLinkInASharedFolder", TFolder::Shared, TOwner::User, false, true},
    {"DanglingForeignLinkInASharedFolder", TFolder::Shared, TOwner::Other, false, false},
};

}  // namespace

TEST_P(LogLinkTest, TheTargetIsTheLogUnlessTheLinkMayBeForeignPlanted) {
    const TLinkCase& c = GetParam();
    if (c.owner != TOwner::User && geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user can only be made as root";
    fs::create_directory(InFolder("logs"));
    const std::string before = "old line\r\n";
    if (c.targetExists) WriteBytes(InFolder("logs/target.log"), before);
    const std::string folder = InFolder("links");
    fs::create_directory(folder);
    if (c.folder == TFolder::Shared) {
        ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    }
    if (c.owner == TOwner::Folder) {
        ASSERT_EQ(chown(folder.c_str(), kOtherUser, kOtherUser), 0);
    }
    // A relative target: it counts from the link's folder.
    const std::string link = folder + "/RaruduzUZ.log";
    ASSERT_EQ(symlink("../logs/target.log", link.c_str()), 0);
    if (c.owner != TOwner::User) {
        ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    }

    TQLXLogger logger(link);
    logger.FTimeFormat = "\"05.03.2012 10:15:30.250\"";
    logger.Log("через ссылку", lkPlain);

    EXPECT_TRUE(fs::is_symlink(link));
    const std::string line = Utf8ToCp1251("05.03.2012 10:15:30.250 через ссылку\r\n");
    const std::string expected = (c.targetExists ? before : "") + (c.followed ? line : "");
    EXPECT_EQ(ReadBytes(InFolder("logs/target.log")), expected);
    EXPECT_EQ(fs::exists(InFolder("logs/target.log")), c.targetExists || c.followed);
    // The name the mutex and every file operation take.
    EXPECT_EQ(logger.FileName(), c.followed ? Target() : link);
    EXPECT_EQ(SplitCrLf(ReadBytes(ErrorsLog())).size(), c.followed ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Links, LogLinkTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<TLinkCase>& info) { return info.param.name; });

TEST_F(LogLinkTargetTest, AChainOfLinksLeadsToItsLastTarget) {
    fs::create_directories(InFolder("a/b"));
    ASSERT_EQ(symlink("b/last.log", InFolder("a/middle.log").c_str()), 0);
    ASSERT_EQ(symlink("a/middle.log", InFolder("first.log").c_str()), 0);
    TQLXLogger logger(InFolder("first.log"));
    EXPECT_EQ(logger.FileName(), (fs::canonical(InFolder("a/b")) / "last.log").string());
    logger.Log("line", lkPlain);
    EXPECT_EQ(SplitCrLf(ReadBytes(InFolder("a/b/last.log"))).size(), 1u);
}

TEST_F(LogLinkTargetTest, RotationAndTrimsWorkOnTheLinksTarget) {
    fs::create_directory(InFolder("logs"));
    const std::string target = InFolder("logs/target.log");
    const std::string link = InFolder("RaruduzUZ.log");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    TQLXLogger logger(link);
    logger.FMaxSize = 600;

    logger.FTrimInPlace = true;
    WriteBytes(target, std::string(900, 't') + "\r\n");
    logger.Log("trimmed", lkPlain);
    EXPECT_LE(ReadBytes(target).size(), 600u);
    EXPECT_TRUE(ReadBytes(target).ends_with(" trimmed\r\n"));

    logger.FTrimInPlace = false;
    WriteBytes(target, std::string(900, 'r') + "\r\n");
    logger.Log("rotated", lkPlain);
    EXPECT_EQ(ReadBytes(target + "000").substr(0, 3), "rrr");
    EXPECT_TRUE(fs::is_symlink(link));
    // Nothing was made beside the link: no numbered file, no trim copy.
    for (const auto& entry : fs::directory_iterator(InFolder("")))
        EXPECT_TRUE(entry.path().filename() == "tmp" || entry.path().filename() == "logs" ||
                    entry.path() == link)
            << entry.path();
}
