#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run/StationComponents.h"
#include "app/station/StationStatements.h"
#include "logger/QLXLogger.h"
#include "platform/sysutils/System.h"
#include "platform/text/Cp1251.h"
#include "tests/support/firebird/StationTestDatabase.h"

// A fresh station database, the main window's database components connected
// to it, and a log file of the test's own.
class StationFixture : public ::testing::Test {
protected:
    StationFixture() : log_(UniqueLogName()) {}
    ~StationFixture() override { std::remove(log_.FileName().c_str()); }

    // Connects, starts the transaction, opens the select and fetches its rows.
    void OpenSelect() {
        c_.Database.SetDatabaseName(station_.ConnectionString());
        c_.Database.Params().SetValue("user_name", "SYSDBA");
        c_.Database.Params().SetValue("password", station_.Password());
        c_.Database.Open();
        c_.TranWrite.StartTransaction();
        c_.dsRead.SetSelectSQL(SelectEventsSql());
        c_.dsRead.Open();
        c_.dsRead.FetchAll();
    }
    // Moves dsRead to the first row of the event with that EV_ID.
    void MoveToEvent(int eventId) {
        for (c_.dsRead.First(); !c_.dsRead.Eof(); c_.dsRead.Next())
            if (c_.dsRead.FieldByName("EV_ID").AsInteger() == eventId) return;
        FAIL() << "event " << eventId << " is not in the result";
    }
    // The log file as UTF-8 text.
    std::string LogText() const {
        std::ifstream file(log_.FileName(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return Cp1251ToUtf8(bytes.str());
    }

    TQLXLoggerUnit loggerUnit_;
    TStationTestDatabase station_;
    TStationComponents c_;
    TQLXLogger log_;

private:
    static std::string UniqueLogName() {
        static std::atomic<int> counter{0};
        return TempFolder() + "raruduz-station-test-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++counter) + ".log";
    }
};
