/*
 * Answers a run that needs no window. Arguments are compared whole, and an empty result sends the
 * caller on to open its window, while a number is the exit status. Help works out its paths from
 * the given environment, so they are the ones that hold for this copy and user.
 */
#include "app/install/CommandLine.h"

#include "app/install/LogLocation.h"
#include "app/settings/InstallSettings.h"

namespace {

constexpr const char* kUsage = "Использование: RaruduzUZ [--help | --version]\n";

// Folder and file name are joined as they are, so each folder must end in its delimiter. The
// search list is printed even when a file was found, to show which folders come before it.
void PrintSettingsPlaces(const TInstallEnvironment& environment, std::ostream& out) {
    const auto found = FindSettingsFolder(environment);
    if (found) {
        out << "Настройки: " << *found << kInstallSettingsFileName << "\n";
    } else {
        out << "Настройки: файл не найден, действуют встроенные значения.\n";
    }
    out << "  Читается первый " << kInstallSettingsFileName << ", найденный в этих папках:\n";
    for (const std::string& folder : SettingsFolders(environment)) out << "    " << folder << "\n";
}

// Takes the log's path from LogFilePath, not PrepareLogFile, so that asking for help creates no
// folder.
void PrintHelp(const TInstallEnvironment& environment, std::ostream& out) {
    out << kUsage
        << "\n"
           "Восстанавливает записи отливов, которых не хватает в базе данных АЗС.\n"
           "Окно спрашивает файл базы данных, компьютер сервера, его порт и пароль\n"
           "базы данных; восстановленные записи сохраняются только после подтверждения.\n"
           "\n"
           "  --help     показать эту справку и выйти\n"
           "  --version  показать версию и выйти\n"
           "\n"
        << "Лог:       " << LogFilePath(environment) << "\n";
    PrintSettingsPlaces(environment, out);
    out << "\n"
           "Коды выхода: 0 - окно закрыто; 1 - программа не смогла запуститься\n"
           "(например, нет дисплея); 2 - ошибка в командной строке.\n";
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     const TInstallEnvironment& environment, std::ostream& out,
                                     std::ostream& err) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1 && arguments.front() == "--version") {
        out << "RaruduzUZ " << RARUDUZ_VERSION << "\n";
        return 0;
    }
    if (arguments.size() == 1 && arguments.front() == "--help") {
        PrintHelp(environment, out);
        return 0;
    }
    // Two known options together, as in "--help --version", match neither test above and end as
    // too many arguments.
    if (arguments.size() == 1) {
        err << "RaruduzUZ: неизвестный аргумент \"" << arguments.front() << "\"\n";
    } else {
        err << "RaruduzUZ: слишком много аргументов\n";
    }
    err << kUsage << "Подробнее: \"RaruduzUZ --help\".\n";
    return kUsageExitCode;
}
