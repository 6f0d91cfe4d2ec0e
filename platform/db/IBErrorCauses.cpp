/*
 * Finds the likely reason for a database failure and puts it into words for the user. The codes of
 * an EIBError are compared with an ordered table of rules, the first match gives a TIBErrorCause,
 * and a second table maps that cause to a sentence of advice. ExplainedMessage runs the whole
 * chain for a caught exception, while IsConnectionLost needs only the cause. Message texts are not
 * examined, and the tables are constant, so no state is kept between calls.
 */
#include "platform/db/IBErrorCauses.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <span>

namespace {

using TKind = TIBStatusCode::TKind;
using enum TIBErrorCause;

// Windows error codes, as a Windows server or client reports them.
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorPathNotFound = 3;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorSharingViolation = 32;
constexpr long kErrorLockViolation = 33;

// System errors that name one reason, on either system.
constexpr TIBStatusCode kNoSuchFile[] = {{TKind::Unix, ENOENT},
                                         {TKind::Unix, ENOTDIR},
                                         {TKind::Windows, kErrorFileNotFound},
                                         {TKind::Windows, kErrorPathNotFound}};
// Both Unix codes count: EACCES for missing permission and EPERM for an operation that is not
// permitted.
constexpr TIBStatusCode kNoAccess[] = {
    {TKind::Unix, EACCES}, {TKind::Unix, EPERM}, {TKind::Windows, kErrorAccessDenied}};
// Only Windows codes stand here, so a Unix system code beside isc_io_error does not lead to
// FileLocked through these rules.
constexpr TIBStatusCode kHeldByAnother[] = {{TKind::Windows, kErrorSharingViolation},
                                            {TKind::Windows, kErrorLockViolation}};

// A rule: the status vector holds `Code`, also `AlsoCode` unless 0, and one of `System` unless
// empty.
struct TCauseRule {
    TIBErrorCause Cause;
    long Code;
    // 0 means that no second code is required.
    long AlsoCode = 0;
    // A view, not a copy: the array it refers to must outlive the rule, as the constants above do.
    std::span<const TIBStatusCode> System = {};
};

// The first rule met gives the cause. A broken connection comes first: its codes may follow the
// codes of what the client was doing. Over the network a server sends its system's error as
// words, not as a code, so a file it cannot open is told apart only when a code came with it.
const TCauseRule kRules[] = {
    {ConnectionLost, isc_net_read_err},
    {ConnectionLost, isc_net_write_err},
    {ConnectionLost, isc_att_shutdown},
    {ConnectionLost, isc_conn_lost},
    {ConnectionLost, isc_lost_db_connection},
    {ConnectionLost, isc_net_server_shutdown},
    {Cancelled, isc_cancelled},
    {DatabaseShutdown, isc_shutdown},
    {DatabaseShutdown, isc_shutinprog},
    {WrongLogin, isc_login},
    {UnknownHost, isc_net_lookup_err},
    {UnknownHost, isc_host_unknown},
    {ServerUnreachable, isc_network_error},
    {ServerUnreachable, isc_net_connect_err},
    {ServerUnreachable, isc_connect_reject},
    {FileLocked, isc_already_opened},
    {FileLocked, isc_io_error, 0, kHeldByAnother},
    {FileLocked, isc_sys_request, 0, kHeldByAnother},
    {FileNotFound, isc_io_error, 0, kNoSuchFile},
    {FileNotFound, isc_sys_request, 0, kNoSuchFile},
    {AccessDenied, isc_io_error, 0, kNoAccess},
    {AccessDenied, isc_sys_request, 0, kNoAccess},
    // SYSDBA, the program's user, holds every privilege: a refusal is the server's file access.
    {AccessDenied, isc_no_priv},
    {FileNotOpened, isc_io_open_err},
    {NotADatabase, isc_bad_db_format},
    // A file shorter than a database's first page.
    {NotADatabase, isc_io_error, isc_random},
    {WrongOds, isc_wrong_ods},
    {FileNameCharacters, isc_bad_conn_str, isc_transliteration_failed},
    {LockConflict, isc_lock_conflict},
    {LockConflict, isc_deadlock},
    {LockConflict, isc_update_conflict},
    {LockConflict, isc_lock_timeout},
};

// Ties a cause to the text shown for it.
struct TAdvice {
    TIBErrorCause Cause;
    const char* Sentence;
};

// Each cause stands here once, so the order does not matter, unlike in kRules. Cancelled has no
// entry and so gets no advice.
const TAdvice kAdvice[] = {
    {WrongLogin, "Сервер не принял имя пользователя или пароль: проверьте пароль БД."},
    {UnknownHost, "Компьютер с таким именем не найден в сети: проверьте имя компьютера."},
    {ServerUnreachable,
     "Не удалось соединиться с сервером базы данных: проверьте имя компьютера и порт, включён ли "
     "компьютер и запущен ли на нём сервер Firebird."},
    {FileNotFound,
     "На сервере нет такого файла базы данных: проверьте путь к файлу, каким его видит сервер."},
    {AccessDenied,
     "Серверу Firebird запрещён доступ к файлу базы данных: проверьте права на файл и его папку на "
     "сервере."},
    {FileLocked,
     "Файл базы данных занят другой программой на сервере: закройте её или дождитесь, пока она "
     "освободит файл."},
    {FileNotOpened,
     "Сервер не смог открыть файл базы данных: проверьте путь к файлу, каким его видит сервер, и права "
     "на файл и его папку."},
    {NotADatabase, "Этот файл не является базой данных Firebird: проверьте имя файла базы данных."},
    {WrongOds,
     "База данных создана другой версией Firebird, которую этот сервер не открывает: откройте её на "
     "сервере той версии, которой она создана."},
    {FileNameCharacters,
     "В имени файла базы данных есть буквы, которых нет в кодировке сервера: проверьте языковые "
     "настройки сервера или назовите файл и его папки латинскими буквами."},
    {LockConflict,
     "Эти записи сейчас изменяет другая транзакция: повторите попытку, когда другая программа закончит "
     "изменения."},
    {DatabaseShutdown,
     "База данных остановлена на сервере для обслуживания: повторите попытку, когда администратор снова "
     "откроет её."},
    {ConnectionLost,
     "Соединение с сервером базы данных прервалось: проверьте сеть и работает ли сервер Firebird, затем "
     "повторите."},
};

// Kind and number must both match, wherever the code stands in the vector. Code 5 from Windows is
// a denied access, but 5 from Unix is EIO and must not match it.
bool Holds(const EIBError& error, TIBStatusCode code) {
    return std::ranges::find(error.Status(), code) != error.Status().end();
}

bool HoldsError(const EIBError& error, long code) {
    return Holds(error, {TKind::Error, code});
}

// With isc_io_error and Unix ENOENT, the FileLocked rule fails on its system codes and the later
// FileNotFound rule is met.
bool Meets(const EIBError& error, const TCauseRule& rule) {
    if (!HoldsError(error, rule.Code)) return false;
    if (rule.AlsoCode != 0 && !HoldsError(error, rule.AlsoCode)) return false;
    // An empty list has to be accepted explicitly, since any_of over nothing is false and rules
    // without system codes would then never be met.
    return rule.System.empty() ||
           std::ranges::any_of(rule.System, [&](const TIBStatusCode& code) { return Holds(error, code); });
}

}  // namespace

// Order decides when several rules fit: isc_network_error together with isc_net_lookup_err gives
// UnknownHost, because that rule stands before ServerUnreachable. A new narrow rule must therefore
// go above the general ones it overlaps.
TIBErrorCause IBErrorCause(const EIBError& error) {
    for (const TCauseRule& rule : kRules)
        if (Meets(error, rule)) return rule.Cause;
    return Other;
}

// Wider than ConnectionLost alone: a cancelled call, a database shut down and a server that cannot
// be reached count too. WrongLogin and UnknownHost do not, nor does a failure that no rule
// recognises.
bool IsConnectionLost(const EIBError& error) {
    switch (IBErrorCause(error)) {
        case ConnectionLost:
        case Cancelled:
        case DatabaseShutdown:
        case ServerUnreachable:
            return true;
        default:
            return false;
    }
}

// An empty string means there is no advice for the cause; callers have to allow for it.
std::string IBErrorAdvice(TIBErrorCause cause) {
    for (const TAdvice& advice : kAdvice)
        if (advice.Cause == cause) return advice.Sentence;
    return {};
}

std::string ExplainedMessage(const std::exception& failure) {
    // The cast looks at the actual type of the exception, so an EIBError caught as std::exception
    // is still recognised. Other exceptions keep their own text unchanged.
    const auto* database = dynamic_cast<const EIBError*>(&failure);
    if (!database) return failure.what();
    const std::string advice = IBErrorAdvice(IBErrorCause(*database));
    // The advice comes first, with the original message on the next line so that its details are
    // not lost. Without advice the message stands alone, with no empty line before it.
    return advice.empty() ? database->Message() : advice + "\r\n" + database->Message();
}
