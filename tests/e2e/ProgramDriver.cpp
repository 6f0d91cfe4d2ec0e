#include "tests/e2e/ProgramDriver.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

TProgramDriver::TProgramDriver() : Program(RARUDUZ_EXECUTABLE) {}

void TProgramDriver::Start() {
    Program.Start();
    const auto window = X.WaitFor(kMainTitle, 30s);
    if (!window) throw std::runtime_error("the main window did not appear: " + Program.Output());
    Main = *window;
}

void TProgramDriver::TypeInto(int x, int y, const std::string& text) {
    const std::string id = std::to_string(Main);
    RunCommand({"xdotool", "windowfocus", "--sync", id});
    RunCommand({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y), "click", "1"});
    RunCommand({"xdotool", "key", "ctrl+a", "BackSpace"});
    if (!text.empty()) RunCommand({"xdotool", "type", "--delay", "5", text});
}

void TProgramDriver::Fill(const std::string& fileName, const std::string& host, const std::string& port,
                          const std::string& password) {
    TypeInto(100, 40, fileName);
    TypeInto(150, 81, host);
    TypeInto(290, 81, port);
    TypeInto(470, 81, password);
}

void TProgramDriver::PressKey(std::uint32_t window, const char* key) {
    RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    RunCommand({"xdotool", "key", key});
}

void TProgramDriver::PressEnterInMainWindow() {
    PressKey(Main, "Return");
}

std::string TProgramDriver::BoxText(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto box = X.WaitFor(title, timeout);
    if (!box) return {};
    // A box copies its caption between rules above its text; a copy made before the box took
    // the keys, or one of an earlier box, has none of this caption.
    const std::string rule = "---------------------------\n";
    const std::string heading = rule + title + "\n" + rule;
    do {
        PressKey(*box, "ctrl+c");
        if (std::string copied = X.ClipboardText(); copied.find(heading) != std::string::npos) return copied;
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

bool TProgramDriver::Answer(const std::string& title, const char* key) {
    const auto box = X.WaitFor(title, 60s);
    if (!box) return false;
    PressKey(*box, key);
    return X.WaitGone(title, 30s);
}

void TProgramDriver::Screenshot(std::uint32_t window, const std::string& name) {
    const char* folder = std::getenv("ARTIFACTS_DIR");
    if (!folder || !*folder) return;
    RunCommand({"import", "-window", std::to_string(window), std::string(folder) + "/" + name + ".png"});
}

int TProgramDriver::Close() {
    X.RequestClose(Main);
    return Program.WaitExit(30s);
}
