#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "StationFixture.h"
#include "app/station/TideLogInsertion.h"
#include "platform/datetime/DateTime.h"
#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/sysutils/Exception.h"
#include "tests/app/run/StationTriggers.h"

using ::testing::HasSubstr;

namespace {

// Controller 0 and 1 (version 2); operator 1 of office 1 (number 101) and
// operator -5 of office -1 (number 105); car 10 of office 1 (number 201) and
// car -3 of office -1 (number 205).
constexpr const char* kStation =
    "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (0, 2);"
    "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (1, 2);"
    "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 1, 'Иванов');"
    "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (-1, -5, 'Сидоров');"
    "INSERT INTO CARS (OFC_ID, CAR_ID, CAR_NUMBER) VALUES (1, 10, 'А123ВС');"
    "INSERT INTO CARS (OFC_ID, CAR_ID, CAR_NUMBER) VALUES (-1, -3, 'Х001ХХ');"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (101, 1, 1, 1);"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (105, 1, -1, -5);"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (201, 2, 1, 10);"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (205, 2, -1, -3);"
    // 1: everything known, 12.3 litres, a fraction of a second.
    "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
    "  VALUES (1, 1, 518, '2023-03-15 14:05:31.7500', 123, 101, 201);"
    // 2: no volume, numbers without a mapping, no car number at all.
    "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
    "  VALUES (2, 1, 518, '2023-03-15 15:00:00', NULL, 999, NULL);"
    // 3: controller 0 at midnight, office, operator and car below 0.
    "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
    "  VALUES (3, 0, 518, '2023-03-16 00:00:00', 5, 105, 205);";

std::string DateText(TDateTime value) {
    return FormatDateTime(DefaultFormatSettings().ShortDateFormat, value);
}
std::string TimeText(TDateTime value) {
    return FormatDateTime(DefaultFormatSettings().LongTimeFormat, value);
}
std::string Litres(const char* whole, const char* cents) {
    return std::string(whole) + DefaultFormatSettings().DecimalSeparator + cents;
}

struct TInsertCase {
    int eventId;
    int recordNumber;
    std::vector<std::string> row;  // TU_ID .. TD_UDVES as isql shows them
    std::string description;
};

TInsertCase Case(int eventId, int recordNumber, std::vector<std::string> row, std::string description) {
    return {eventId, recordNumber, std::move(row), std::move(description)};
}

class TideLogInsertionTest : public StationFixture {
protected:
    void SetUp() override {
        station_.Execute(kStation);
        OpenSelect();
    }
    TTextRows Inserted() const {
        return station_.Query(
            "SELECT TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, TD_LITERS, "
            "TD_TEHTIDE, "
            "TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES FROM TIDELOG ORDER BY TD_TURECID");
    }
};

TEST_F(TideLogInsertionTest, InsertsTheEventAsADispensingRecordAndLogsIt) {
    const TDateTime afternoon = EncodeDate(2023, 3, 15) + EncodeTime(14, 5, 31, 0);
    const TDateTime afternoon3 = EncodeDate(2023, 3, 15) + EncodeTime(15, 0, 0, 0);
    const TDateTime midnight = EncodeDate(2023, 3, 16);
    const std::string null(kIsqlNull);
    const std::vector<TInsertCase> cases = {
        Case(1, 42,
             {"1", "42", "1", "1", "1", "10", "2023-03-15 14:05:31.0000", "1", "12.30", "0", "1", "1", "1",
              "0.0000"},
             "TULVO=1; Запись=42; OfcID=1; OpID=1; CarID=10; Время=" + DateText(afternoon) + " " +
                 TimeText(afternoon) + "; Литры=" + Litres("12", "30") +
                 "; Оператор=Иванов (№101); Авто=А123ВС (№201)"),
        Case(2, 43,
             {"1", "43", null, null, null, null, "2023-03-15 15:00:00.0000", "1", "0.00", "0", "1", "1", "1",
              "0.0000"},
             "TULVO=1; Запись=43; OfcID=0; OpID=0; CarID=0; Время=" + DateText(afternoon3) + " " +
                 TimeText(afternoon3) + "; Литры=" + Litres("0", "00") + "; Оператор= (№999); Авто= (№0)"),
        Case(3, 1,
             {"0", "1", null, null, null, null, "2023-03-16 00:00:00.0000", "1", "0.50", "0", "1", "1", "1",
              "0.0000"},
             "TULVO=0; Запись=1; OfcID=-1; OpID=-5; CarID=-3; Время=" + DateText(midnight) +
                 "; Литры=" + Litres("0", "50") + "; Оператор=Сидоров (№105); Авто=Х001ХХ (№205)"),
    };
    for (const TInsertCase& c : cases) {
        MoveToEvent(c.eventId);
        EXPECT_TRUE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, c.recordNumber)) << c.eventId;
    }
    c_.TranWrite.Commit();

    TTextRows rows = Inserted();
    ASSERT_EQ(rows.size(), cases.size());
    const std::string logText = LogText();
    for (const TInsertCase& c : cases) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r[1] == c.row[1]; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(*row, c.row);
        EXPECT_THAT(logText, HasSubstr(" [инф] Запись добавлена: " + c.description + "\r\n"));
    }
}

TEST_F(TideLogInsertionTest, RefusedRowIsLoggedAndTheTransactionGoesOn) {
    // A key the station's own records already hold.
    station_.Execute(
        "CREATE UNIQUE INDEX TIDELOG_RECORD_UNQ ON TIDELOG (TU_ID, TD_TURECID);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, TD_TIME) VALUES (1, 7, '2020-01-01 00:00:00');");
    MoveToEvent(1);
    EXPECT_TRUE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 6));
    EXPECT_FALSE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 7));
    MoveToEvent(2);
    EXPECT_TRUE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 8));
    c_.TranWrite.Commit();

    TTextRows rows = Inserted();
    std::vector<std::string> numbers;
    for (const auto& row : rows) numbers.push_back(row[1]);
    EXPECT_EQ(numbers, (std::vector<std::string>{"6", "7", "8"}));
    // The refused row's description, then the server's message on a line of its own.
    const std::string logText = LogText();
    const std::string errorStart = " [ошиб] Ошибка при добавлении записи: TULVO=1; Запись=7; ";
    size_t error = logText.find(errorStart);
    ASSERT_NE(error, std::string::npos) << logText;
    size_t nextLine = logText.find("\r\n", error) + 2;
    EXPECT_THAT(logText.substr(nextLine, logText.find("\r\n", nextLine) - nextLine),
                HasSubstr("TIDELOG_RECORD_UNQ"));
    EXPECT_EQ(logText.find("Запись добавлена: TULVO=1; Запись=7;"), std::string::npos);
}

// The connection ended by an administrator while a row is inserted: no refusal of that row, but
// the failure that ends the run, and no line for the row in the log.
TEST_F(TideLogInsertionTest, AConnectionEndedWhileARowIsInsertedIsNoRefusalButEndsTheRun) {
    // A trigger made after the components attached would stay unseen by them: attach again.
    c_.TranWrite.Rollback();
    c_.Database.Close();
    station_.Execute(SlowInsertionOfRecord(1, 7));
    OpenSelect();
    MoveToEvent(1);
    EXPECT_TRUE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 6));
    std::jthread administrator([this] {
        if (!WaitUntilTheSlowInsertionRuns(station_)) return;
        station_.Execute(
            "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = "
            "0;");
    });
    try {
        RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 7);
        ADD_FAILURE() << "the insertion went on as if the row were refused";
    } catch (const EIBError& failure) {
        EXPECT_TRUE(IsConnectionLost(failure)) << failure.what();
    }
    administrator.join();
    const std::string logText = LogText();
    EXPECT_THAT(logText, HasSubstr("Запись добавлена: TULVO=1; Запись=6;"));
    EXPECT_EQ(logText.find("Запись=7;"), std::string::npos) << logText;
}

// The litres go to the server as a single-precision float, which it converts
// to the column's type: a DOUBLE PRECISION column shows the float's value.
class LitresParameterTest : public StationFixture {
protected:
    void SetUp() override {
        station_.Execute(
            "ALTER TABLE TIDELOG DROP TD_LITERS;"
            "ALTER TABLE TIDELOG ADD TD_LITERS DOUBLE PRECISION;");
        station_.Execute(kStation);
        OpenSelect();
    }
};

TEST_F(LitresParameterTest, LitresAreSentAsASingleFloat) {
    MoveToEvent(1);
    ASSERT_TRUE(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 1));
    c_.TranWrite.Commit();
    EXPECT_EQ(station_.Query("SELECT TD_LITERS FROM TIDELOG"), (TTextRows{{"12.30000019073486"}}));
}

TEST_F(TideLogInsertionTest, MissingFieldEndsTheInsertionWithAnException) {
    c_.dsRead.SetSelectSQL("SELECT TU_ID, EV_TIME FROM AZSEVENTS");
    c_.dsRead.Open();
    EXPECT_THROW(RestoreEventRow(c_.dsRead, c_.dsTideLogW, log_, 1), Exception);
    EXPECT_EQ(LogText(), "");
}

}  // namespace
