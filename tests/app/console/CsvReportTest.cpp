// The report as a spreadsheet opens it: cells, quoting, formula texts, decimal comma, the order of
// the stations, what became of each row, and a file that replaces the previous one only when whole.

#include "tests/app/console/CsvReportTest.h"

#include <gtest/gtest.h>

#include "app/console/CsvFormat.h"
#include "app/console/CsvReport.h"
#include "platform/sysutils/Exception.h"

// A cell is quoted when it holds a semicolon, a double quote or a line break, and inner quotes are
// doubled. A comma needs no quoting, because the semicolon is the separator. A text that starts
// with =, +, -, @, a tab or a carriage return gets an apostrophe in front and is then quoted as
// well, so -5 becomes "'-5".
TEST(CsvFormatTest, TextCellsAreQuotedAndFormulasShownAsText) {
    struct TCase {
        const char* text;
        const char* cell;
    };
    for (const TCase& c : {
             // Only the first character makes a formula: a=1 passes unchanged, and so does a text
             // that already begins with an apostrophe.
             TCase{"Иванов И.И. (№1001)", "Иванов И.И. (№1001)"},
             TCase{"", ""},
             TCase{"a;b", "\"a;b\""},
             TCase{"a,b", "a,b"},
             TCase{"Петров \"старший\"", "\"Петров \"\"старший\"\"\""},
             TCase{"two\nlines", "\"two\nlines\""},
             TCase{"cr\rinside", "\"cr\rinside\""},
             TCase{"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
             TCase{"+79001234567", "\"'+79001234567\""},
             TCase{"-5", "\"'-5\""},
             TCase{"@SUM(A1)", "\"'@SUM(A1)\""},
             TCase{"\t=1", "\"'\t=1\""},
             TCase{"\r=1", "\"'\r=1\""},
             TCase{"a=1", "a=1"},
             TCase{"'quoted", "'quoted"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvTextCell(c.text), c.cell);
    }
}

TEST(CsvFormatTest, NumbersStayNumbersWithADecimalComma) {
    EXPECT_EQ(CsvNumberCell(-5), "-5");
    EXPECT_EQ(CsvNumberCell(1234), "1234");
    struct TCase {
        TLitres litres;
        const char* cell;
    };
    // TLitres counts ten-thousandths, so 123000 prints as 12,30. Two decimals are kept and halves
    // round away from zero: 49 gives 0,00, 50 gives 0,01 and -50 gives -0,01. The sign must
    // survive a zero whole part, as in -0,50.
    for (const TCase& c :
         {TCase{123000, "12,30"}, TCase{0, "0,00"}, TCase{10000, "1,00"}, TCase{-10000, "-1,00"},
          TCase{-5000, "-0,50"}, TCase{1234567, "123,46"}, TCase{-1234567, "-123,46"}, TCase{49, "0,00"},
          TCase{50, "0,01"}, TCase{-50, "-0,01"}}) {
        SCOPED_TRACE(c.litres);
        EXPECT_EQ(CsvLitresCell(c.litres), c.cell);
    }
    EXPECT_EQ(CsvDateTimeCell(EncodeDate(2024, 2, 1) + EncodeTime(14, 5, 31, 0)), "01.02.2024 14:05:31");
    EXPECT_EQ(CsvDateTimeCell(EncodeDate(2024, 12, 31)), "31.12.2024 00:00:00");
    // Cells arrive already encoded and are joined as they are; the empty last cell still leaves
    // its semicolon before the line end.
    EXPECT_EQ(CsvLine({"1", "\"a;b\"", ""}), "1;\"a;b\";\r\n");
}

TEST_F(CsvReportTest, StationsStandInTheListsOrderWithWhatBecameOfEachRow) {
    const std::string file = Folder / "report.csv";
    TTideLogRow refused = Row(2, 6, "=1+2", -10000);
    // The mark belongs to the row, so it reads as refused even though its station is saved.
    refused.Refused = true;
    {
        TCsvReport report(file, true);
        // The third and second stations end before the first.
        report.AddStation(2, {"h/3050:c.fdb", {Row(3, 1)}, false, false});
        report.AddStation(1, {"h/3050:b;1.fdb", {Row(2, 5), refused}, true, true});
        report.AddStation(0, {"h/3050:a.fdb", {Row(1, 1, "Петров \"старший\"")}, false, true});
        EXPECT_TRUE(report.Finish());
    }
    // An operator without a name shows as the number alone. The apostrophe goes into text cells
    // only: the name =1+2 gets it, while the litres -10000 stay the number -1,00.
    EXPECT_EQ(
        ReadFile(file),
        "\xEF\xBB\xBF"
        "Станция;Контроллер;Запись;Время;Оператор;Авто;Литры;Итог\r\n"
        "h/3050:a.fdb;1;1;01.05.2024 08:00:05;\"Петров \"\"старший\"\" (№1001)\";;12,30;не сохранена\r\n"
        "\"h/3050:b;1.fdb\";2;5;01.05.2024 08:00:05;№1001;;12,30;сохранена\r\n"
        "\"h/3050:b;1.fdb\";2;6;01.05.2024 08:00:05;\"'=1+2 (№1001)\";;-1,00;отказ сервера\r\n"
        "h/3050:c.fdb;3;1;01.05.2024 08:00:05;№1001;;12,30;не сохранена\r\n");
    // Entries lists hidden names too, so this also shows that no working file is left behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.csv"});
}

TEST_F(CsvReportTest, ASingleStationsReportHasNoStationColumn) {
    const std::string file = Folder / "one.csv";
    TCsvReport report(file, false);
    report.AddStation(0, {"h/3050:a.fdb", {Row(1, 1)}, true, true});
    ASSERT_TRUE(report.Finish());
    EXPECT_EQ(ReadFile(file),
              "\xEF\xBB\xBF"
              "Контроллер;Запись;Время;Оператор;Авто;Литры;Итог\r\n"
              "1;1;01.05.2024 08:00:05;№1001;;12,30;сохранена\r\n");
}

TEST_F(CsvReportTest, ThePreviousReportStaysUntilTheNewOneIsWhole) {
    const std::string file = Folder / "report.csv";
    WriteBytes(file, "previous");
    {
        // A run killed before its end: the new file never replaces the previous one.
        TCsvReport report(file, false);
        report.AddStation(0, {"s", {Row(1, 1)}, true, true});
        EXPECT_EQ(ReadFile(file), "previous");
    }
    // Dropping the report without Finish must leave the folder as it was, with no partial file
    // beside the old one.
    EXPECT_EQ(ReadFile(file), "previous");
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.csv"});
    {
        // Every station failed: nothing to put in its place.
        TCsvReport report(file, true);
        report.AddStation(0, {"s", {}, false, false});
        EXPECT_FALSE(report.Finish());
    }
    EXPECT_EQ(ReadFile(file), "previous");
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.csv"});
    {
        TCsvReport report(file, false);
        report.AddStation(0, {"s", {Row(1, 1)}, true, true});
        EXPECT_TRUE(report.Finish());
    }
    EXPECT_NE(ReadFile(file).find("сохранена"), std::string::npos);
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.csv"});
}

TEST_F(CsvReportTest, AReportThatCannotBeMadeIsRefusedAtOnce) {
    // Neither name can become a file: one is the folder itself, the other lies in a folder that
    // does not exist. The constructor must throw, so that the failure shows before a station is
    // added.
    for (const std::string& name :
         {Folder.Path(), Folder / ("missing" + std::string(1, PathDelim) + "report.csv")}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TCsvReport(name, false), Exception);
    }
    EXPECT_TRUE(Entries().empty());
}
