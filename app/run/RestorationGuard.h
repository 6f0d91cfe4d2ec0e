#pragma once

#include <functional>

#include "platform/sysutils/Exception.h"

class TIBDatabase;

// Another restoring run works on the database: this one gave way and did nothing. The message
// says who the other one is, as far as the server knows.
class ERestorationBusy : public Exception {
public:
    using Exception::Exception;
};

// One restoration of a database at a time, whatever computer or front end the runs come from,
// and without a lock the station's own programs could meet: a restoring run names itself in its
// attachment's process name (RestorationMark.h), and once attached, before it reads anything,
// looks at MON$ATTACHMENTS of `database` in a short read-only transaction of its own (a
// monitoring snapshot lasts as long as its transaction, so every look takes a new one). An
// older restoring attachment there makes it give way at once; younger ones give way to it, and
// it looks again until they are gone, for up to three seconds. Two runs that overlap both look
// once both are attached, so at least one of them sees the other.
//
// Throws ERestorationBusy when the run must give way, Exception when the server does not show
// the run's own mark (others could not see it), EIBError when the server fails. `whileWaiting`
// is called between looks at younger runs and may throw to give up (the user's cancel).
void RequireSoleRestoration(TIBDatabase& database, const std::function<void()>& whileWaiting);
