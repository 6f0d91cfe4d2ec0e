#include "app/run/detail/RestoringAttachment.h"

#include <vector>

#include "app/run/RestorationMark.h"
#include "platform/format/Format.h"

namespace detail {

namespace {

// The texts come from another client: nothing in them may move a terminal's cursor.
std::string Shown(std::string text) {
    for (char& c : text)
        if ((c >= 0 && c < 0x20) || c == 0x7F) c = '?';
    return text;
}

// "10.0.0.5/51234" without the client's port.
std::string AddressWithoutPort(const std::string& address) {
    return address.substr(0, address.rfind('/'));
}

}  // namespace

std::string DescribeRestoration(const TRestoringAttachment& other) {
    const TRestorationMark mark = ReadRestorationMark(other.ProcessName).value_or(TRestorationMark{});
    const std::int64_t processId = mark.ProcessId != 0 ? std::int64_t{mark.ProcessId} : other.RemotePid;
    const std::string address = AddressWithoutPort(other.Address);

    std::vector<std::string> parts;
    if (!mark.Computer.empty()) parts.push_back("компьютер " + Shown(mark.Computer));
    if (!address.empty()) parts.push_back("адрес " + Shown(address));
    if (!mark.Program.empty()) parts.push_back("программа " + Shown(mark.Program));
    if (processId > 0) parts.push_back(Format("процесс %d", {processId}));
    if (other.Since != 0) parts.push_back("работает с " + FormatDateTime("dd.mm.yyyy hh:nn:ss", other.Since));
    // The server's number of the attachment, by which an administrator can end it.
    parts.push_back(Format("подключение №%d", {other.Id}));
    std::string description;
    for (const std::string& part : parts) description += (description.empty() ? "" : ", ") + part;
    return description;
}

}  // namespace detail
