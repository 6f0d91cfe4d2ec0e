#include "logger/detail/LogMutex.h"

#include "logger/QLXLogger.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/SystemError.h"

// Named mutexes are open to every user by construction (TNamedMutex::Create gives the Windows object
// an access list that lets everybody in), so there is no access list to set up here.
std::unique_ptr<TNamedMutex> CreateLogMutex(const std::string& Name) {
    int errorCode = 0;
    std::unique_ptr<TNamedMutex> mutex = CreateMutexA("Global\\" + Name, errorCode);
    if (!mutex) mutex = CreateMutexA(Name, errorCode);
    if (!mutex && LogMutexRequired) {
        throw Exception(Format("Ошибка при создании объекта \"мьютекс\": %s", {SysErrorMessage(errorCode)}));
    }
    return mutex;
}
