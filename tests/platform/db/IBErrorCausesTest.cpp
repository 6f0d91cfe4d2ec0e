// The causes the program tells the user, from status vectors as the client and the server
// return them (no server needed). Vectors marked "server" are what Firebird 3 returned over
// TCP/IP on loopback; the others are what a client or a Windows system puts in the same places.

#include <gtest/gtest.h>
#include <ibase.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/db/IBErrorCauses.h"
#include "platform/db/detail/StatusCodes.h"

namespace {

using TKind = TIBStatusCode::TKind;
using enum TIBErrorCause;

// A status vector keeps numbers and string pointers in the same integer slots. Only the address is
// stored, so the text must outlive the vector; the callers pass literals and kFile, which live as
// long as the program.
std::intptr_t Text(const char* text) {
    return reinterpret_cast<std::intptr_t>(text);
}

// One row of the table below: a status vector and the two answers expected for it. The answers are
// kept apart because neither gives the other for free: an unknown host and an unreachable server
// both stop a connect, yet just the second counts as a lost connection.
struct TVectorCase {
    // Shown in failure reports through PrintTo. The suite has no name generator, so the tests
    // themselves are numbered by position, and a row inserted in the middle shifts the numbers
    // after it.
    const char* name;
    // Mostly pairs of a tag and its value: isc_arg_gds is followed by an error code,
    // isc_arg_string by a pointer, isc_arg_unix by an errno and isc_arg_win32 by a Windows error
    // number. A tag without its value would make the reader take the next tag for that value.
    std::vector<std::intptr_t> vector;  // without its isc_arg_end
    TIBErrorCause cause;
    // True not only for ConnectionLost: the rows for ServerUnreachable, DatabaseShutdown and
    // Cancelled expect it too.
    bool connectionLost;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TVectorCase. Without it a failure would print the bytes of the struct instead of the name of the
// case.
void PrintTo(const TVectorCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds the error as if a client call had returned this vector. The vector is taken by value, so
// the terminator goes on a copy and the parameter of the test stays as written.
EIBError ErrorOf(std::vector<std::intptr_t> vector) {
    // StatusCodesOf gets a bare pointer with no length, so the end mark is what stops it. For the
    // case without codes this is the sole element.
    vector.push_back(isc_arg_end);
    // The message is the same for each case, so the cause can come from nothing but the codes.
    return EIBError("client text", detail::StatusCodesOf(vector.data()));
}

class IBErrorCauseTest : public ::testing::TestWithParam<TVectorCase> {};

TEST_P(IBErrorCauseTest, TheCodesOfTheWholeVectorGiveTheCause) {
    // The strings in the vector do not reach the error, as StatusCodesOf keeps codes alone. That
    // is why "Permission denied" sent as words gives FileNotOpened, while EACCES sent as an errno
    // gives AccessDenied.
    const EIBError error = ErrorOf(GetParam().vector);
    // The first code is often too general to decide. After isc_network_error, isc_net_connect_err
    // means ServerUnreachable, isc_net_lookup_err UnknownHost and isc_net_read_err ConnectionLost.
    EXPECT_EQ(IBErrorCause(error), GetParam().cause);
    EXPECT_EQ(IsConnectionLost(error), GetParam().connectionLost);
}

// Fills the argument slots that hold a file name; no test here opens it.
constexpr const char* kFile = "/srv/azs/base.fdb";

// Many rows differ in one code, to pin what decides. After isc_io_open_err, Windows error 2 or 3
// gives FileNotFound, 5 AccessDenied and 32 FileLocked, and with the reason in words it stays
// FileNotOpened. Other rows guard against reading a code out of its context:
// isc_transliteration_failed means a bad file name only beside isc_bad_conn_str, and gives Other
// after isc_arith_except; isc_random means NotADatabase after isc_io_error, and Other without it;
// ENOENT without an I/O error is Other as well. A new rule needs a row for each side of its
// condition.
INSTANTIATE_TEST_SUITE_P(
    Vectors, IBErrorCauseTest,
    ::testing::Values(
        TVectorCase{"server: wrong password", {isc_arg_gds, isc_login}, WrongLogin, false},
        TVectorCase{"server: refused port",
                    {isc_arg_gds, isc_network_error, isc_arg_string, Text("127.0.0.1"), isc_arg_gds,
                     isc_net_connect_err},
                    ServerUnreachable,
                    true},
        TVectorCase{"client: no route, with its errno",
                    {isc_arg_gds, isc_network_error, isc_arg_string, Text("10.1.1.1"), isc_arg_gds,
                     isc_net_connect_err, isc_arg_unix, EHOSTUNREACH},
                    ServerUnreachable,
                    true},
        TVectorCase{"client: timed out on Windows",
                    {isc_arg_gds, isc_network_error, isc_arg_string, Text("10.1.1.1"), isc_arg_gds,
                     isc_net_connect_err, isc_arg_win32, 10060},
                    ServerUnreachable,
                    true},
        TVectorCase{"client: its connect timeout on a port that says nothing",
                    {isc_arg_gds, isc_connect_reject},
                    ServerUnreachable,
                    true},
        TVectorCase{"client: unknown host",
                    {isc_arg_gds, isc_network_error, isc_arg_string, Text("no-such-host"), isc_arg_gds,
                     isc_net_lookup_err, isc_arg_gds, isc_host_unknown},
                    UnknownHost,
                    false},
        TVectorCase{"server: missing file, its reason in words",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("open"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_io_open_err, isc_arg_interpreted, Text("No such file or directory")},
                    FileNotOpened,
                    false},
        TVectorCase{"server: no access, its reason in words",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("open"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_io_open_err, isc_arg_interpreted, Text("Permission denied")},
                    FileNotOpened,
                    false},
        TVectorCase{"Linux: missing file",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("open"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_io_open_err, isc_arg_unix, ENOENT},
                    FileNotFound,
                    false},
        TVectorCase{"Linux: a folder of the path is a file",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("open"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_io_open_err, isc_arg_unix, ENOTDIR},
                    FileNotFound,
                    false},
        TVectorCase{"Windows: missing file",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("CreateFile (open)"), isc_arg_string,
                     Text("C:\\TULVO\\BASE.FDB"), isc_arg_gds, isc_io_open_err, isc_arg_win32, 2},
                    FileNotFound,
                    false},
        TVectorCase{"Windows: missing folder",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("CreateFile (open)"), isc_arg_string,
                     Text("C:\\TULVO\\BASE.FDB"), isc_arg_gds, isc_io_open_err, isc_arg_win32, 3},
                    FileNotFound,
                    false},
        TVectorCase{"Linux: access denied",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("open"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_io_open_err, isc_arg_unix, EACCES},
                    AccessDenied,
                    false},
        TVectorCase{"Windows: access denied",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("CreateFile (open)"), isc_arg_string,
                     Text("C:\\TULVO\\BASE.FDB"), isc_arg_gds, isc_io_open_err, isc_arg_win32, 5},
                    AccessDenied,
                    false},
        TVectorCase{"Linux: a system request refused",
                    {isc_arg_gds, isc_sys_request, isc_arg_string, Text("open"), isc_arg_unix, EPERM},
                    AccessDenied,
                    false},
        TVectorCase{"server: a file the server may read but not write",
                    {isc_arg_gds, isc_no_priv, isc_arg_string, Text("read-write"), isc_arg_string,
                     Text("database"), isc_arg_string, Text(kFile), isc_arg_gds, isc_map_load, isc_arg_string,
                     Text("IProvider::attachDatabase")},
                    AccessDenied,
                    false},
        TVectorCase{"Windows: the file open in another program",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("CreateFile (open)"), isc_arg_string,
                     Text("C:\\TULVO\\BASE.FDB"), isc_arg_gds, isc_io_open_err, isc_arg_win32, 32},
                    FileLocked,
                    false},
        TVectorCase{"Windows: a part of the file locked",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("ReadFile"), isc_arg_string,
                     Text("C:\\TULVO\\BASE.FDB"), isc_arg_gds, isc_io_read_err, isc_arg_win32, 33},
                    FileLocked,
                    false},
        TVectorCase{"server: the file held by another engine",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("lock"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_already_opened},
                    FileLocked,
                    false},
        TVectorCase{"server: a text file",
                    {isc_arg_gds, isc_bad_db_format, isc_arg_string, Text(kFile), isc_arg_gds, isc_map_load,
                     isc_arg_string, Text("IProvider::attachDatabase")},
                    NotADatabase,
                    false},
        TVectorCase{"server: a file shorter than a page",
                    {isc_arg_gds, isc_io_error, isc_arg_string, Text("read"), isc_arg_string, Text(kFile),
                     isc_arg_gds, isc_random, isc_arg_string, Text("File size is less than expected")},
                    NotADatabase,
                    false},
        TVectorCase{"server: a database of a later version",
                    {isc_arg_gds, isc_wrong_ods, isc_arg_string, Text(kFile), isc_arg_number, 13,
                     isc_arg_number, 0, isc_arg_number, 12, isc_arg_number, 2, isc_arg_gds, isc_map_load,
                     isc_arg_string, Text("IProvider::attachDatabase")},
                    WrongOds,
                    false},
        TVectorCase{"server: letters of the name missing from its code page",
                    {isc_arg_gds, isc_bad_conn_str, isc_arg_gds, isc_transliteration_failed,
                     isc_arg_interpreted, Text("Invalid or incomplete multibyte or wide character")},
                    FileNameCharacters,
                    false},
        TVectorCase{
            "client: the same in its own locale, with its errno",
            {isc_arg_gds, isc_bad_conn_str, isc_arg_gds, isc_transliteration_failed, isc_arg_unix, EILSEQ},
            FileNameCharacters,
            false},
        TVectorCase{"a row's text the column's code page lacks",
                    {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_transliteration_failed},
                    Other,
                    false},
        TVectorCase{"server: an update conflict",
                    {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_gds,
                     isc_concurrent_transaction, isc_arg_string, Text("5")},
                    LockConflict,
                    false},
        TVectorCase{"a lock conflict of a transaction that does not wait",
                    {isc_arg_gds, isc_lock_conflict, isc_arg_gds, isc_concurrent_transaction, isc_arg_string,
                     Text("17")},
                    LockConflict,
                    false},
        TVectorCase{"a lock that timed out", {isc_arg_gds, isc_lock_timeout}, LockConflict, false},
        TVectorCase{
            "server: a duplicate key",
            {isc_arg_gds, isc_unique_key_violation, isc_arg_string, Text("PK_TIDELOG"), isc_arg_string,
             Text("TIDELOG"), isc_arg_gds, isc_idx_key_value, isc_arg_string, Text("(\"TU_ID\" = 1)")},
            Other,
            false},
        TVectorCase{"server: a check constraint",
                    {isc_arg_gds, isc_check_constraint, isc_arg_string, Text("NO_EIGHT"), isc_arg_string,
                     Text("TIDELOG"), isc_arg_sql_state, Text("23000")},
                    Other,
                    false},
        TVectorCase{"server killed: the next read", {isc_arg_gds, isc_net_read_err}, ConnectionLost, true},
        TVectorCase{
            "server killed: the writes after", {isc_arg_gds, isc_net_write_err}, ConnectionLost, true},
        TVectorCase{"a connection reset, with the host and errno",
                    {isc_arg_gds, isc_network_error, isc_arg_string, Text("station-7"), isc_arg_gds,
                     isc_net_read_err, isc_arg_unix, ECONNRESET},
                    ConnectionLost,
                    true},
        TVectorCase{"server: the attachment ended by the administrator or a shutdown",
                    {isc_arg_gds, isc_att_shutdown},
                    ConnectionLost,
                    true},
        TVectorCase{"server: the database shut down",
                    {isc_arg_gds, isc_shutdown, isc_arg_string, Text(kFile)},
                    DatabaseShutdown,
                    true},
        TVectorCase{"the operation cancelled", {isc_arg_gds, isc_cancelled}, Cancelled, true},
        TVectorCase{
            "a statement error", {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_sqlerr}, Other, false},
        TVectorCase{"an errno without an I/O error",
                    {isc_arg_gds, isc_random, isc_arg_string, Text("x"), isc_arg_unix, ENOENT},
                    Other,
                    false},
        TVectorCase{"no codes at all", {}, Other, false}));

// Checks the walk over the vector by itself, since a step of the wrong size would read arguments
// as tags and spoil each cause derived from the codes.
TEST(StatusCodesOfTest, KeepsTheErrorAndSystemCodesInTheirOrderAndSkipsEveryArgument) {
    // Two places catch a wrong step. isc_arg_cstring takes three slots, the tag, the length 4 and
    // the pointer, where the other tags take two. The number argument has the value of
    // isc_arg_gds: a reader that looked at it as a tag would take the real isc_arg_gds after it
    // for an error code and lose isc_io_open_err.
    std::vector<std::intptr_t> vector{isc_arg_gds,         isc_io_error,    isc_arg_cstring, 4,
                                      Text("open"),        isc_arg_string,  Text(kFile),     isc_arg_number,
                                      isc_arg_gds,  // a number that looks like a code
                                      isc_arg_gds,         isc_io_open_err, isc_arg_win32,   32,
                                      isc_arg_sql_state,   Text("HY000"),   isc_arg_unix,    EACCES,
                                      isc_arg_interpreted, Text("denied"),  isc_arg_end};
    // The kind is kept with the number because the systems number their errors differently: 5 is
    // access denied on Windows but an I/O error as an errno. The file name, the number, the SQL
    // state and the interpreted text are all gone.
    EXPECT_EQ(detail::StatusCodesOf(vector.data()),
              (std::vector<TIBStatusCode>{{TKind::Error, isc_io_error},
                                          {TKind::Error, isc_io_open_err},
                                          {TKind::Windows, 32},
                                          {TKind::Unix, EACCES}}));
}

// Covers the three ways through ExplainedMessage: a server error with advice, a server error
// without it, and an exception that is no EIBError.
TEST(ExplainedMessageTest, TheSentenceStandsAboveTheClientsTextAndAnUnknownCodeShowsTheTextAlone) {
    // Built from a single code instead of a whole vector; that is enough to find the cause.
    const EIBError login("Your user name and password are not defined.", isc_login);
    EXPECT_EQ(ExplainedMessage(login),
              IBErrorAdvice(WrongLogin) + "\r\nYour user name and password are not defined.");
    // A check constraint has the cause Other, for which there is no advice, so neither a sentence
    // nor a line break is put before the text.
    const EIBError check("Operation violates CHECK constraint NO_EIGHT", isc_check_constraint);
    EXPECT_EQ(ExplainedMessage(check), "Operation violates CHECK constraint NO_EIGHT");
    // An exception from outside the database carries no codes, and its own words pass through
    // unchanged.
    EXPECT_EQ(ExplainedMessage(std::runtime_error("Прервано пользователем!")), "Прервано пользователем!");
}

// Guards the form of the sentences, which ExplainedMessage puts in front of the client's text.
TEST(IBErrorAdviceTest, EachExplainedCauseHasOneSentenceOfItsOwn) {
    std::set<std::string> seen;
    // Written out by hand, so a cause added to the enum goes unchecked until it is listed here.
    // Other and Cancelled are left out because they have no advice, as the end of the test checks.
    for (TIBErrorCause cause :
         {WrongLogin, UnknownHost, ServerUnreachable, FileNotFound, AccessDenied, FileLocked, FileNotOpened,
          NotADatabase, WrongOds, FileNameCharacters, LockConflict, DatabaseShutdown, ConnectionLost}) {
        const std::string advice = IBErrorAdvice(cause);
        SCOPED_TRACE(advice);
        // Stops the test, as the checks below make no sense on an empty sentence. The number of
        // the cause is printed because the trace, which holds the advice itself, would be blank in
        // this case.
        ASSERT_FALSE(advice.empty()) << static_cast<int>(cause);
        EXPECT_TRUE(advice.ends_with(".")) << "one sentence, ended";
        // ExplainedMessage sets the advice apart from the client's text by a line break, so one
        // inside the advice would blur where it ends.
        EXPECT_EQ(advice.find_first_of("\r\n"), std::string::npos) << "one line";
        EXPECT_NE(advice.find(": "), std::string::npos) << "what happened: what to check";
        // insert reports false in second when the set already holds the sentence, which means two
        // causes could not be told apart by the user.
        EXPECT_TRUE(seen.insert(advice).second) << "said for another cause too";
    }
    EXPECT_EQ(IBErrorAdvice(Other), "");
    // Whoever cancels says so in words of their own.
    EXPECT_EQ(IBErrorAdvice(Cancelled), "");
}

}  // namespace
