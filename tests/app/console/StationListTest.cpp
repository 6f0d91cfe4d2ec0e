// The station list: what a line names, which lines are refused with their number before anything
// connects, and which two lines name the same database.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "app/console/HostAddresses.h"
#include "app/console/StationDuplicates.h"
#include "app/console/StationTarget.h"
#include "platform/sysutils/Exception.h"

namespace {

// The message of the failure `parse` throws; empty when it throws none.
template <typename TParse>
std::string Refusal(TParse&& parse) {
    // Catches only Exception; anything else leaves the helper and fails the test. A failure with
    // an empty message would look like none.
    try {
        parse();
    } catch (const Exception& failure) {
        return failure.Message();
    }
    return {};
}

TStationTarget Line(const std::string& text) {
    // The text is parsed as a whole list, so comments and blank lines before the station still
    // count towards its Line.
    return ParseStationList(text).at(0);
}

}  // namespace

TEST(StationListTest, LinesGiveHostPortDatabaseAndTheirLineNumber) {
    struct TCase {
        const char* text;
        const char* host;
        const char* port;
        const char* database;
        int line;
    };
    for (const TCase& c : {
             // The byte order mark stands in a literal of its own: joined to azs1, its last hex
             // escape would take the a as another digit.
             TCase{"azs1:C:\\TULVO\\DataBase\\TULVOBASE.FDB", "azs1", "3050",
                   "C:\\TULVO\\DataBase\\TULVOBASE.FDB", 1},
             TCase{"\xEF\xBB\xBF"
                   "azs1/3051:/srv/db.fdb\n",
                   "azs1", "3051", "/srv/db.fdb", 1},
             TCase{"# comment\n\n   # indented comment\r\n  azs2/3051:/srv/db/azs2.fdb  \r\n", "azs2", "3051",
                   "/srv/db/azs2.fdb", 4},
             TCase{"[::1]/3050:/db", "[::1]", "3050", "/db", 1},
             TCase{"[fe80::1]:/db", "[fe80::1]", "3050", "/db", 1},
             TCase{"[fe80::1%eth0]/3052:/db", "[fe80::1%eth0]", "3052", "/db", 1},
             TCase{"[::ffff:10.0.0.5]:/db", "[::ffff:10.0.0.5]", "3050", "/db", 1},
             TCase{"h/1:db", "h", "1", "db", 1},
             TCase{"h/65535:db", "h", "65535", "db", 1},
             TCase{"h/03051:db", "h", "3051", "db", 1},
             TCase{"host:/srv/#1/db.fdb", "host", "3050", "/srv/#1/db.fdb", 1},
             // A one-letter server takes its port, so that it is no drive letter.
             TCase{"h/3050:/srv/db.fdb", "h", "3050", "/srv/db.fdb", 1},
             TCase{"10.0.0.5:D:/db.fdb", "10.0.0.5", "3050", "D:/db.fdb", 1},
         }) {
        SCOPED_TRACE(c.text);
        const TStationTarget target = Line(c.text);
        EXPECT_EQ(target.Host, c.host);
        EXPECT_EQ(target.Port, c.port);
        EXPECT_EQ(target.Database, c.database);
        EXPECT_EQ(target.Line, c.line);
    }
}

TEST(StationListTest, WrongLinesAreRefusedWithTheirNumber) {
    struct TCase {
        const char* line;
        const char* reason;
    };
    // A single letter before the colon, without a port, is read as a drive, so C:\DB\X.GDB lacks a
    // computer. An IPv6 address needs its brackets, since otherwise nothing stands before the
    // first colon; brackets in turn do not admit a name such as azs1. The twenty-digit port
    // exceeds 64 bits and must still give the ordinary port message.
    for (const TCase& c : {
             TCase{"no-colon", "ожидается host[/port]:database"},
             TCase{":db.fdb", "не указан компьютер"},
             TCase{"host:", "ожидается host[/port]:database"},
             TCase{"C:\\DB\\X.GDB", "не указан компьютер"},
             TCase{"c:/db/x.gdb", "не указан компьютер"},
             TCase{"/3050:db.fdb", "не указан компьютер"},
             TCase{"::1/3050:/db", "не указан компьютер"},
             TCase{"host/:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/0:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/65536:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/99999999999999999999:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/-1:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/30x:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"host/gds_db:db.fdb", "порт должен быть числом от 1 до 65535"},
             TCase{"[::1/3050:/db", "квадратных скобках"},
             TCase{"[]:/db", "квадратных скобках"},
             TCase{"[azs1]:/db", "квадратных скобках"},
             TCase{"[::1]3050:/db", "ожидается host[/port]:database"},
             TCase{"my host:/db", "ожидается host[/port]:database"},
         }) {
        SCOPED_TRACE(c.line);
        // The bad line stands third, after a good station and a comment, so the number must count
        // lines of the text, not stations. One bad line refuses the list although its neighbours
        // are good.
        const std::string message = Refusal(
            [&] { ParseStationList(std::string("ok:db.fdb\n# note\n") + c.line + "\nok2:db.fdb\n"); });
        EXPECT_NE(message.find("Строка 3 списка станций"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(StationListTest, AListWithoutAStationIsRefused) {
    // A lone byte order mark counts as an empty list, not as a malformed line.
    for (const char* text : {"", "\xEF\xBB\xBF", "# only a comment\n\n   \r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(Refusal([&] { ParseStationList(text); }).find("нет ни одной станции"), std::string::npos);
    }
}

TEST(StationListTest, PortsAreNumbersFromOneTo65535) {
    EXPECT_EQ(ParsePortNumber("3050"), 3050);
    EXPECT_EQ(ParsePortNumber("65535"), 65535);
    // The whole text must be digits: blanks around it, a sign or an exponent give no value, rather
    // than the number its digits could yield.
    for (const char* port : {"", "0", "65536", "abc", " 3050", "+3050", "3050 ", "1e3"}) {
        SCOPED_TRACE(port);
        EXPECT_FALSE(ParsePortNumber(port).has_value());
    }
}

TEST(StationDuplicatesTest, LinesNameTheSameDatabaseWhenHostPortAndPathAgree) {
    struct TCase {
        const char* a;
        const char* b;
        bool same;
    };
    // Hosts ending in ".invalid" never resolve: they are compared by name alone.
    for (const TCase& c : {
             // The first two pairs agree by resolved address, so they need a machine where
             // localhost resolves to the loopback address. Paths with a drive letter ignore case,
             // Cyrillic included, and treat both slashes alike; paths that start with / are
             // compared exactly, so A.fdb and a.fdb differ. An omitted port equals 3050.
             TCase{"127.0.0.1:/db/a.fdb", "localhost:/db/a.fdb", true},
             TCase{"127.0.0.1:/db/a.fdb", "LOCALHOST:/db/a.fdb", true},
             TCase{"[::1]:/db/a.fdb", "[0:0::1]:/db/a.fdb", true},
             TCase{"AZS1.invalid:/db/a.fdb", "azs1.INVALID:/db/a.fdb", true},
             TCase{"azs1.invalid:C:\\DB\\X.GDB", "azs1.invalid:c:/db/x.gdb", true},
             TCase{"azs1.invalid:C:\\АЗС\\База.GDB", "azs1.invalid:c:/азс/база.gdb", true},
             TCase{"azs1.invalid/3050:/db/a.fdb", "azs1.invalid:/db/a.fdb", true},
             TCase{"azs1.invalid/03050:/db/a.fdb", "azs1.invalid/3050:/db/a.fdb", true},
             TCase{"azs1.invalid/3051:/db/a.fdb", "azs1.invalid:/db/a.fdb", false},
             TCase{"azs1.invalid:/db/A.fdb", "azs1.invalid:/db/a.fdb", false},
             TCase{"azs1.invalid:/db/a\\b.fdb", "azs1.invalid:/db/a/b.fdb", false},
             TCase{"azs1.invalid:C:\\DB\\X.GDB", "azs1.invalid:C:\\DB\\Y.GDB", false},
             TCase{"azs1.invalid:/db/a.fdb", "azs2.invalid:/db/a.fdb", false},
             TCase{"azs1.invalid:/db/a.fdb", "127.0.0.1:/db/a.fdb", false},
             TCase{"127.0.0.1:/db/a.fdb", "127.0.0.2:/db/a.fdb", false},
         }) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        // A new comparer for each pair keeps one case's lookups from serving another. Asking both
        // ways round shows that the order of the lines does not matter.
        TSameDatabase same(HostAddresses);
        EXPECT_EQ(same(Line(c.a), Line(c.b)), c.same);
        EXPECT_EQ(same(Line(c.b), Line(c.a)), c.same);
    }
}

TEST(StationDuplicatesTest, AListNamingOneDatabaseTwiceIsRefusedNamingBothLines) {
    const auto stations = ParseStationList(
        "# two spellings of one "
        "server\n127.0.0.1:/db/a.fdb\nlocalhost:/db/b.fdb\n\nlocalhost/3050:/db/a.fdb\n");
    const std::string message = Refusal([&] { RefuseRepeatedStations(stations, HostAddresses); });
    EXPECT_NE(message.find("Строки 2 и 5 списка станций называют одну базу данных"), std::string::npos)
        << message;
    // The message writes the port out, even for the line that left it to the default.
    EXPECT_NE(message.find("127.0.0.1/3050:/db/a.fdb"), std::string::npos) << message;
    EXPECT_NE(message.find("localhost/3050:/db/a.fdb"), std::string::npos) << message;

    const auto different = ParseStationList("127.0.0.1:/db/a.fdb\nlocalhost/3051:/db/a.fdb\n");
    EXPECT_EQ(Refusal([&] { RefuseRepeatedStations(different, HostAddresses); }), "");
}

TEST(StationDuplicatesTest, OnlyHostsThatMatterAreResolvedOnceEachAndAtTheSameTime) {
    std::mutex lock;
    std::map<std::string, int> lookups;
    int running = 0, mostAtOnce = 0;
    // Lookups overlap on several threads, so the lock guards the counters. It is released before
    // the sleep: held through it, the lookups would run one by one and mostAtOnce would stay 1.
    // Each host gets an address of its own, so no two servers count as one.
    const THostResolver resolver = [&](const std::string& host) {
        {
            const std::lock_guard guard(lock);
            ++lookups[host];
            mostAtOnce = std::max(mostAtOnce, ++running);
        }
        // A name service that takes its time, so that lookups made together overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::lock_guard guard(lock);
        --running;
        return std::vector<std::string>{"address of " + host};
    };
    // Five servers with the same path and port; one elsewhere and one on another port need no lookup.
    const auto stations = ParseStationList(
        "azs1:C:\\TULVO\\X.GDB\nazs2:c:/tulvo/x.gdb\nazs3:C:\\TULVO\\X.GDB\nAZS1/3050:D:\\Y.GDB\n"
        "azs4:C:\\TULVO\\X.GDB\nazs5:C:\\TULVO\\X.GDB\nlone:/srv/other.fdb\nport/3051:C:\\TULVO\\X.GDB\n");
    EXPECT_EQ(Refusal([&] { RefuseRepeatedStations(stations, resolver); }), "");
    // The maps must be equal, so a lookup of lone or port would fail here. AZS1 with its D: path
    // adds no second lookup to azs1. Reading the counters without the lock relies on the lookups
    // having ended when the call returns.
    EXPECT_EQ(lookups,
              (std::map<std::string, int>{{"azs1", 1}, {"azs2", 1}, {"azs3", 1}, {"azs4", 1}, {"azs5", 1}}));
    EXPECT_GT(mostAtOnce, 1);
}
