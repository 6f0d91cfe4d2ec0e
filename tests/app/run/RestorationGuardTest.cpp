// One restoration of a database at a time, against the real server: a run held at its
// confirmation makes a second one give way, checks neither stop nor are stopped, two runs that
// attach at once never both go on, younger runs are waited for, and the message names the run
// in the way, also one that a crashed program left behind.

#include <gtest/gtest.h>

#include <barrier>
#include <latch>
#include <memory>
#include <regex>
#include <thread>

#include "app/run/RestorationGuard.h"
#include "app/run/RestorationMark.h"
#include "platform/db/IBDatabase.h"
#include "platform/sysutils/System.h"
#include "tests/app/run/RunHarness.h"
#include "tests/app/run/StationCases.h"

namespace {

constexpr const char* kDuplicatedRecords =
    "SELECT TU_ID, TD_TURECID FROM TIDELOG GROUP BY TU_ID, TD_TURECID HAVING COUNT(*) > 1";

// A second run on another run's database, with components, boxes, viewer and log of its own.
class TSecondRun {
public:
    explicit TSecondRun(const std::filesystem::path& folder) : FLog((folder / "second.log").string()) {}

    void Run(const TRunInputs& inputs) {
        TRestorationRun run(Components, Boxes, FLog, RecordingViewers(Viewer));
        try {
            run.Execute(inputs);
        } catch (...) {
            Inserted = run.InsertedCount();
            throw;
        }
        Inserted = run.InsertedCount();
    }

    TStationComponents Components;
    TScriptedBoxes Boxes;
    TViewerRecord Viewer;
    std::int32_t Inserted = 0;

private:
    TQLXLogger FLog;
};

// An attachment to `db` that calls itself `processName`, as another program holds one.
std::unique_ptr<TIBDatabase> Attach(const TStationTestDatabase& db, const std::string& processName) {
    auto attachment = std::make_unique<TIBDatabase>();
    attachment->SetDatabaseName(db.ConnectionString());
    attachment->Params().SetValue("user_name", "SYSDBA");
    attachment->Params().SetValue("password", db.Password());
    attachment->Params().SetValue("process_name", processName);
    attachment->Open();
    return attachment;
}

std::unique_ptr<TIBDatabase> AttachAsRestoration(const TStationTestDatabase& db) {
    return Attach(db, RestorationProcessName(OwnRestorationMark()));
}

// The database holds what one run restores, once.
void ExpectRestoredOnce(const TStationTestDatabase& db) {
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
    EXPECT_TRUE(db.Query(kDuplicatedRecords).empty());
}

std::string BusyMessage(const std::function<void()>& run) {
    try {
        run();
    } catch (const ERestorationBusy& busy) {
        return busy.what();
    }
    ADD_FAILURE() << "the run did not give way";
    return {};
}

class RestorationGuardTest : public testing::Test {
protected:
    void SetUp() override { H.Db.Execute(std::string(kStation) + NumberingCase()); }
    TRunHarness H;
};

}  // namespace

TEST_F(RestorationGuardTest, ARestorationWaitingForItsConfirmationMakesASecondOneGiveWay) {
    TSecondRun second(H.Folder());
    std::string message;
    H.Boxes.WhileAsking = [&] {
        TRunInputs inputs = TRunHarness::InputsOf(H.Db);
        inputs.Host = "localhost";  // the same database under another name of its server
        message = BusyMessage([&] { second.Run(inputs); });
    };
    H.Run();

    const std::string expected = "Базу данных уже восстанавливает другая программа (компьютер " +
                                 ComputerName() + ", адрес 127.0.0.1, программа app_run_tests, процесс " +
                                 std::to_string(GetCurrentProcessId()) + ", работает с ";
    EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    EXPECT_TRUE(message.ends_with("). Повторите позже.")) << message;
    // The second run read nothing, asked nothing and closed everything.
    EXPECT_EQ(second.Viewer.Checks, 0);
    EXPECT_TRUE(second.Viewer.Finished);
    EXPECT_TRUE(second.Boxes.Shown.empty());
    EXPECT_EQ(second.Inserted, 0);
    EXPECT_FALSE(second.Components.Database.Connected());
    EXPECT_EQ(H.LogMessages().back(), "Данные сохранены в базе данных");
    ExpectRestoredOnce(H.Db);
}

TEST_F(RestorationGuardTest, ACheckIsNeitherStoppedByARestorationNorStopsOne) {
    for (const bool heldRunRestores : {true, false}) {
        SCOPED_TRACE(heldRunRestores ? "a check beside a restoration" : "a restoration beside a check");
        TRunHarness held;
        held.Db.Execute(std::string(kStation) + NumberingCase());
        TSecondRun second(held.Folder());
        second.Boxes.Answer = heldRunRestores ? TModalResult::Cancel : TModalResult::Ok;
        held.Boxes.Answer = heldRunRestores ? TModalResult::Ok : TModalResult::Cancel;
        held.Boxes.WhileAsking = [&] {
            TRunInputs inputs = TRunHarness::InputsOf(held.Db);
            inputs.Restoring = !heldRunRestores;
            second.Run(inputs);
        };
        TRunInputs inputs = TRunHarness::InputsOf(held.Db);
        inputs.Restoring = heldRunRestores;
        held.Run(inputs);

        // The run that saves also shows the box that says so.
        ASSERT_EQ(second.Boxes.Shown.size(), heldRunRestores ? 1u : 2u);
        EXPECT_EQ(second.Boxes.Shown[0].Caption, "Внимание!");
        EXPECT_EQ(second.Inserted, static_cast<std::int32_t>(kNumbered.size()));
        ASSERT_EQ(held.Boxes.Shown.size(), heldRunRestores ? 2u : 1u);
        EXPECT_EQ(held.Boxes.Shown[0].Caption, "Внимание!");
        ExpectRestoredOnce(held.Db);
    }
}

// Both attach at once and look at once: whatever the server's timing, one goes on, and the other
// gives way, either at once (it sees the older one) or after waiting in vain for a younger one.
TEST_F(RestorationGuardTest, OfTwoRunsThatAttachAtOnceExactlyOneGoesOn) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::barrier attach(2);
        std::latch decided(2);
        std::atomic<int> goingOn{0}, gaveWay{0};
        const auto run = [&] {
            attach.arrive_and_wait();
            std::unique_ptr<TIBDatabase> database = AttachAsRestoration(H.Db);
            try {
                RequireSoleRestoration(*database, nullptr);
                ++goingOn;
            } catch (const ERestorationBusy&) {
                ++gaveWay;
                database->Close();  // a run that gives way leaves at once
            }
            // The run that goes on holds its attachment until the other has decided.
            decided.arrive_and_wait();
        };
        std::jthread first(run), second(run);
        first.join();
        second.join();
        EXPECT_EQ(goingOn.load(), 1);
        EXPECT_EQ(gaveWay.load(), 1);
    }
}

TEST_F(RestorationGuardTest, AYoungerRestorationIsWaitedForAndMadeToWaitInVainNamesIt) {
    std::unique_ptr<TIBDatabase> own = AttachAsRestoration(H.Db);
    std::unique_ptr<TIBDatabase> younger = AttachAsRestoration(H.Db);
    int looks = 0;
    RequireSoleRestoration(*own, [&] {
        ++looks;
        younger.reset();
    });
    EXPECT_EQ(looks, 1);

    younger = AttachAsRestoration(H.Db);
    looks = 0;
    const std::string message = BusyMessage([&] { RequireSoleRestoration(*own, [&] { ++looks; }); });
    EXPECT_GT(looks, 1);
    const std::string youngerId = H.Db.Query(
        "SELECT MAX(MON$ATTACHMENT_ID) FROM MON$ATTACHMENTS "
        "WHERE MON$REMOTE_PROCESS STARTING WITH 'Raruduz restoration;'")[0][0];
    EXPECT_TRUE(message.ends_with(", подключение №" + youngerId + "). Повторите позже.")) << message;
}

// A program that crashed leaves its attachment until the server drops it: the run gives way and
// names it, so that the technician can tell.
TEST_F(RestorationGuardTest, AnAttachmentLeftByACrashedRunIsNamedAndNothingIsRestored) {
    const std::unique_ptr<TIBDatabase> left =
        Attach(H.Db, "Raruduz restoration; computer=azs-office; pid=999; program=RaruduzUZ");
    H.Click(TRunHarness::InputsOf(H.Db));

    ASSERT_EQ(H.Boxes.Shown.size(), 1u);
    EXPECT_EQ(H.Boxes.Shown[0].Caption, "Raruduzuz");
    const std::regex expected(
        "Базу данных уже восстанавливает другая программа \\(компьютер azs-office, адрес 127\\.0\\.0\\.1, "
        "программа RaruduzUZ, процесс 999, работает с \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d, "
        "подключение №\\d+\\)\\. Повторите позже\\.");
    EXPECT_TRUE(std::regex_match(H.Boxes.Shown[0].Text, expected)) << H.Boxes.Shown[0].Text;
    EXPECT_EQ(H.Viewer.Checks, 0);
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.Database.Connected());
    // The run's end in the log: the message of its error box, as an error.
    EXPECT_EQ(H.LogMessages(),
              (std::vector<std::string>{"Запущена процедура коррекции БД", H.Boxes.Shown[0].Text}));
    EXPECT_TRUE(H.LogText().ends_with(" [ошиб] " + H.Boxes.Shown[0].Text + "\r\n")) << H.LogText();
    EXPECT_TRUE(H.Db.Query("SELECT * FROM TIDELOG WHERE GSM_ID = 1").empty());
}

TEST_F(RestorationGuardTest, AnAttachmentTheServerDoesNotShowAsARestorationDoesNotGoOn) {
    const std::unique_ptr<TIBDatabase> unmarked = Attach(H.Db, "/usr/bin/raruduz");
    try {
        RequireSoleRestoration(*unmarked, nullptr);
        ADD_FAILURE() << "an unmarked attachment went on";
    } catch (const ERestorationBusy& busy) {
        ADD_FAILURE() << busy.what();
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message().rfind("Сервер не показывает другим программам", 0), 0u)
            << failure.Message();
    }
}
