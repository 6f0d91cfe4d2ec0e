#pragma once

#include <cstdint>
#include <string>

#include "platform/datetime/DateTime.h"

namespace detail {

// A live attachment to the database as MON$ATTACHMENTS shows it: a restoring run's, or the
// asking run's own.
struct TRestoringAttachment {
    // MON$ATTACHMENT_ID: the server numbers the attachments of a database in the order it makes them.
    std::int64_t Id = 0;
    std::string ProcessName;  // MON$REMOTE_PROCESS: a restoration mark, unless it is our own unmarked one
    std::string Address;  // MON$REMOTE_ADDRESS: "address/port" as the server sees the client; may be empty
    std::int32_t RemotePid = 0;  // MON$REMOTE_PID
    TDateTime Since = 0;         // MON$TIMESTAMP: when it attached, by the server's clock
};

// What the server knows of another restoring run, for a technician: "компьютер ws-12, адрес
// 10.0.0.5, программа raruduz, процесс 4242, работает с 16.12.2026 18:37:20, подключение №17".
// Parts the server does not know are left out; control characters in its texts are shown as "?".
std::string DescribeRestoration(const TRestoringAttachment& other);

}  // namespace detail
