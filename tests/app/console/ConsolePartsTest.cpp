// The console's parts that need no server: the station list, the worst exit status, the report's
// quoting and the preview's limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/console/CsvReport.h"
#include "app/console/StationTarget.h"
#include "app/console/StationWork.h"
#include "app/run/RestoredRowsPreview.h"
#include "platform/sysutils/Exception.h"

TEST(StationListTest, LinesGiveHostPortAndDatabase) {
    const auto stations = ParseStationList(
        "# comment\n\n  azs1:C:\\TULVO\\DataBase\\TULVOBASE.FDB\r\nazs2/3051:/srv/db/azs2.fdb\n   # "
        "indented\n");
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].Name(), "azs1/3050:C:\\TULVO\\DataBase\\TULVOBASE.FDB");
    EXPECT_EQ(stations[1].Host, "azs2");
    EXPECT_EQ(stations[1].Port, "3051");
    EXPECT_EQ(stations[1].Database, "/srv/db/azs2.fdb");
}

TEST(StationListTest, MalformedLinesAreRefusedWithTheirNumber) {
    for (const char* line :
         {"no-colon", ":db.fdb", "host:", "host/:db.fdb", "/3050:db.fdb", "host/30x:db.fdb"}) {
        SCOPED_TRACE(line);
        try {
            ParseStationList(std::string("ok:db.fdb\n") + line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const Exception& failure) {
            EXPECT_NE(failure.Message().find("Строка 2"), std::string::npos) << failure.Message();
        }
    }
}

TEST(WorseExitStatusTest, OrderIsFailureInterruptedNotSavedDone) {
    const int order[] = {kExitFailure, kExitInterrupted, kExitNotSaved, kExitDone};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(WorseExitStatus(order[i], order[j]), order[std::min(i, j)])
                << order[i] << " " << order[j];
        }
    }
}

TEST(WorseExitStatusTest, EverySignalsStatusRanksAsTheInterruption) {
    for (const int signalStatus : {kExitHangUp, kExitInterrupted, kExitTerminated}) {
        EXPECT_EQ(WorseExitStatus(kExitFailure, signalStatus), kExitFailure);
        EXPECT_EQ(WorseExitStatus(signalStatus, kExitNotSaved), signalStatus);
        EXPECT_EQ(WorseExitStatus(kExitDone, signalStatus), signalStatus);
    }
}

TEST(CsvReportTest, FieldsWithSeparatorsOrQuotesAreQuoted) {
    const auto file =
        std::filesystem::temp_directory_path() / ("raruduz-csv-" + std::to_string(getpid()) + ".csv");
    TTideLogRow row;
    row.Controller = 3;
    row.RecordNumber = 11;
    row.OpShortName = "Петров, \"старший\"";
    row.OpNumber = 1001;
    row.Refused = true;
    {
        TCsvReport report(file.string(), true);
        report.Add("h/3050:a,b.fdb", row);
        report.Close();
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    const std::string lines = text.str();
    const auto second = lines.find("\r\n") + 2;
    EXPECT_EQ(lines.substr(second).rfind("\"h/3050:a,b.fdb\",3,11,", 0), 0u) << lines;
    EXPECT_NE(lines.find(",\"Петров, \"\"старший\"\" (№1001)\","), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(lines.size() - 7), ",да\r\n");
}

TEST(RestoredRowsPreviewTest, KeepsTheFirstThousandRowsAndCountsTheRest) {
    TRestoredRowsPreview preview;
    for (int i = 1; i <= 1203; ++i) {
        TTideLogRow row;
        row.Controller = 1;
        row.RecordNumber = i;
        preview.Add(row);
    }
    const std::string text = preview.Text();
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 1 + 1000 + 1u);  // header, rows, count of the rest
    EXPECT_NE(text.find(" 1000  "), std::string::npos);
    EXPECT_EQ(text.find(" 1001  "), std::string::npos);
    EXPECT_NE(text.find("… и ещё 203 записей"), std::string::npos) << text.substr(text.size() - 100);
}
