/*
 * Checks how a logger settles its file name and the named mutex that goes with it. SetFileName
 * completes a bare name, ignores an empty one and opens the mutex if the logger uses one.
 * CreateLogMutex tries a machine-wide name first and then a narrower one. The switches
 * LogUseMutexDefault and LogMutexRequired are shared by the unit, so the tests put them back after
 * use.
 */
#include "logger/QLXLogger.h"
#include "logger/detail/LogMutex.h"
#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

class LogFileNameTest : public LoggerUnitTest {};

TEST_F(LogFileNameTest, BareNameLandsInTheProgramFolderAndNamesWithAFolderStay) {
    const std::string bare = "logtest-bare-" + std::to_string(GetCurrentProcessId()) + ".log";
    LogUseMutexDefault = false;  // nothing to leave behind for a file outside the scratch folder
    TQLXLogger logger(bare);
    // The default matters while a logger is being constructed, so it can be restored at once.
    LogUseMutexDefault = true;
    EXPECT_EQ(logger.FileName(), ProgramFolder() + bare);
    // "C:x.log" has no path delimiter, yet its drive counts as a folder and the name stays as
    // given.
    for (const std::string& name : {std::string("sub/x.log"), InFolder("x.log"), std::string("C:x.log")}) {
        logger.SetFileName(name);
        EXPECT_EQ(logger.FileName(), name);
    }
    // An empty name is ignored, so the last name of the loop is still in force.
    logger.SetFileName("");
    EXPECT_EQ(logger.FileName(), "C:x.log");
}

// The letters are Cyrillic, so the comparison must ignore case beyond ASCII. The first spelling
// stays, with or without a mutex.
TEST_F(LogFileNameTest, SameNameInOtherLetterCaseChangesNothing) {
    for (bool useMutex : {true, false}) {
        LogUseMutexDefault = useMutex;
        TQLXLogger logger(InFolder("Журнал.log"));
        LogUseMutexDefault = true;
        ASSERT_EQ(logger.HasMutex(), useMutex);
        logger.SetFileName(InFolder("жУРНАЛ.LOG"));
        EXPECT_EQ(logger.FileName(), InFolder("Журнал.log"));
        logger.SetFileName(InFolder("other.log"));
        EXPECT_EQ(logger.FileName(), InFolder("other.log"));
        EXPECT_EQ(logger.HasMutex(), useMutex);
    }
}

// Switching off takes effect at once; switching on just records the wish until a name is set.
TEST_F(LogFileNameTest, MutexSwitchClosesAtOnceAndOpensAtTheNextSetFileName) {
    TQLXLogger logger(InFolder("switch.log"));
    ASSERT_TRUE(logger.HasMutex());
    logger.SetUseMutex(false);
    EXPECT_FALSE(logger.HasMutex());
    logger.SetUseMutex(true);
    EXPECT_FALSE(logger.HasMutex());
    logger.SetFileName(InFolder("switch.log"));  // the same name again retries the mutex
    EXPECT_TRUE(logger.HasMutex());
    logger.Log("line", lkInfo);
    EXPECT_EQ(SplitCrLf(ReadBytes(InFolder("switch.log"))).size(), 1u);
}

TEST_F(LogFileNameTest, RefusedMachineWideNameFallsBackToTheUsersOrSessionsName) {
    const std::string name = "logtest-fallback-" + std::to_string(GetCurrentProcessId());
    // Holds the machine-wide name for the length of the test, so that creating the mutex under it
    // is refused.
    TBlockedMutexName global("Global\\" + name);
    auto mutex = CreateLogMutex(name);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(mutex->ObjectName(), NamedMutexObjectName(name));
    // The mutex is let go before its objects are removed.
    mutex.reset();
    RemoveNamedMutexObjects(name);
}

TEST_F(LogFileNameTest, NoMutexUnderEitherNameIsSilentUnlessRequired) {
    const std::string name = "logtest-nomutex-" + std::to_string(GetCurrentProcessId());
    TBlockedMutexName global("Global\\" + name);
    TBlockedMutexName local(name);
    // With both names refused the result is null, and the caller has to go on without a mutex.
    EXPECT_EQ(CreateLogMutex(name), nullptr);
    LogMutexRequired = true;
    try {
        CreateLogMutex(name);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // rfind with position 0 finds the text at the very start or not at all; what follows the
        // prefix is the system's own message and is not compared.
        EXPECT_EQ(e.Message().rfind("Ошибка при создании объекта \"мьютекс\": ", 0), 0u) << e.Message();
    }
    LogMutexRequired = false;
}

}  // namespace
