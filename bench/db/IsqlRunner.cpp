/*
 * Starts isql-fb as a child process, blocks until it ends and turns a nonzero result into an
 * Exception naming the database.
 */
#include "IsqlRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/sysutils/Exception.h"
#include "tests/support/process/ChildProcess.h"

void RunIsqlDiscardingOutput(const std::string& database, const std::string& password,
                             const std::string& scriptFile) {
    TChildStreams streams;
    streams.Open(STDOUT_FILENO, "/dev/null", O_WRONLY);
    // With -b isql-fb stops at the first error, so a failing statement shows in its exit status.
    const pid_t pid = SpawnChild({"isql-fb", "-q", "-b", "-i", scriptFile, database}, streams,
                                 EnvironmentWith({"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password}));
    if (WaitForChild(pid) != 0) throw Exception("isql-fb failed on " + database);
}
