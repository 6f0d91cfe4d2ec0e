#include "tests/e2e/ProgramDriver.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// A picture a window drew by itself is on the screen when nearly all its pixels are, and when
// it is more than a fill of one colour.
constexpr double kSameShare = 0.95;
constexpr std::size_t kFewestColours = 8;
// ASCII texts up to this length are typed key by key; the others are pasted.
constexpr std::size_t kLongestTyped = 200;

bool IsAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::filesystem::path GrabFolder(const TProgramUnderTest& program) {
    return program.Folder() / "grabs";
}

}  // namespace

TProgramDriver::TProgramDriver() : Program(RARUDUZ_EXECUTABLE) {
    std::filesystem::create_directory(GrabFolder(Program));
    Program.SetEnvironment("RARUDUZ_GRAB_FOLDER", GrabFolder(Program).string());
}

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
    if (text.size() <= kLongestTyped && IsAscii(text)) {
        if (!text.empty()) RunCommand({"xdotool", "type", "--delay", "5", "--", text});
        return;
    }
    // A long text is pasted, as a person would bring it in: typed key by key, every key lays
    // the whole line out anew, and 10,000 keys take many minutes. So is a text with letters the
    // display's keyboard map lacks: xdotool maps each such letter onto a spare key for a moment,
    // and the program reads some of those keys before it sees the new map.
    const auto file = Program.Folder() / "paste.txt";
    std::ofstream(file, std::ios::binary) << text;
    // Qt asks for the kinds of text first, then for the text: xclip ends after both.
    // It stays to serve the paste: its output must not hold the test's open.
    RunCommand({"xclip", "-selection", "clipboard", "-loops", "2", "-i", file.string()}, "/dev/null");
    RunCommand({"xdotool", "key", "ctrl+v"});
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
    // the keys has none. An earlier box's copy, of the same caption perhaps, is cleared first.
    const std::string rule = "---------------------------\n";
    const std::string heading = rule + title + "\n" + rule;
    X.ClearClipboard();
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
    if (!X.WaitGone(title, 30s)) return false;
    // The pictures of this box say nothing of the next box of the same title.
    FAnswered[title] = NewestGrab(title);
    return true;
}

std::filesystem::path TProgramDriver::NewestGrab(const std::string& title) const {
    const auto answered = FAnswered.find(title);
    std::filesystem::path newest = answered == FAnswered.end() ? std::filesystem::path() : answered->second;
    for (const auto& entry : std::filesystem::directory_iterator(GrabFolder(Program))) {
        const std::string name = entry.path().filename().string();
        // "<sequence>-<title>.png": the sequence numbers have one width, so names sort by age.
        if (name.size() > 4 && name.find('-') != std::string::npos &&
            name.substr(name.find('-') + 1) == title + ".png" && entry.path() > newest)
            newest = entry.path();
    }
    return answered != FAnswered.end() && newest == answered->second ? std::filesystem::path() : newest;
}

std::string TProgramDriver::DrawnText(const std::string& title) const {
    const auto grab = NewestGrab(title);
    if (grab.empty()) return {};
    std::ifstream in(grab.string() + ".txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<TShownPart> TProgramDriver::ShownParts(const std::string& title) const {
    const auto grab = NewestGrab(title);
    std::vector<TShownPart> parts;
    if (grab.empty()) return parts;
    std::ifstream in(grab.string() + ".widgets", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        TShownPart part;
        std::string x, y, width, height;
        std::getline(fields, part.Class, '\t');
        std::getline(fields, part.Name, '\t');
        std::getline(fields, x, '\t');
        std::getline(fields, y, '\t');
        std::getline(fields, width, '\t');
        std::getline(fields, height, '\t');
        std::getline(fields, part.Text);
        try {
            part.X = std::stoi(x);
            part.Y = std::stoi(y);
            part.Width = std::stoi(width);
            part.Height = std::stoi(height);
        } catch (const std::exception&) {
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

std::optional<TShownPart> TProgramDriver::WaitForPart(const std::string& title, const std::string& name,
                                                      const std::string& text,
                                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (const auto& part : ShownParts(title)) {
            if ((name.empty() || part.Name == name) && (text.empty() || part.Text == text)) return part;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void TProgramDriver::Click(std::uint32_t window, const TShownPart& part) {
    const std::string id = std::to_string(window);
    RunCommand({"xdotool", "mousemove", "--sync", "--window", id, std::to_string(part.X + part.Width / 2),
                std::to_string(part.Y + part.Height / 2), "click", "1"});
}

TRgbImage TProgramDriver::ScreenOf(std::uint32_t window, const TShownPart& part) {
    const auto place = X.Geometry(window);
    if (!place) return {};
    return CaptureScreen(Program.Folder())
        .Crop(place->X + part.X, place->Y + part.Y, part.Width, part.Height);
}

TRgbImage TProgramDriver::ScreenPart(std::uint32_t window) {
    const auto place = X.Geometry(window);
    if (!place) return {};
    return CaptureScreen(Program.Folder()).Crop(place->X, place->Y, place->Width, place->Height);
}

void TProgramDriver::SaveArtifact(const TRgbImage& picture, const std::string& name) const {
    const char* folder = std::getenv("ARTIFACTS_DIR");
    if (folder && *folder && !picture.Empty())
        WritePng(picture, std::filesystem::path(folder) / (name + ".png"));
}

std::string TProgramDriver::ShownOnScreen(std::uint32_t window, const std::string& title,
                                          const std::string& artifact) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    TRgbImage drawn, seen;
    std::filesystem::path drawnFrom;
    double same = 0;
    do {
        // Boxes of one title follow each other: the picture of this one may come a moment later.
        if (const auto grab = NewestGrab(title); !grab.empty() && grab != drawnFrom) {
            drawn = ReadPicture(grab);
            drawnFrom = grab;
        }
        seen = ScreenPart(window);
        same = Likeness(seen, drawn);
        if (same >= kSameShare && seen.DistinctColours() >= kFewestColours) {
            SaveArtifact(seen, artifact);
            return {};
        }
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < deadline);
    SaveArtifact(seen, artifact + "-not-as-drawn");
    return "the screen shows \"" + title + "\" unlike its own picture: " + std::to_string(seen.Width) + "x" +
           std::to_string(seen.Height) + " on the screen against " + std::to_string(drawn.Width) + "x" +
           std::to_string(drawn.Height) + " drawn, " + std::to_string(same * 100) + " % alike, " +
           std::to_string(seen.DistinctColours()) + " colours on the screen";
}

std::string TProgramDriver::PaintedOnScreen(std::uint32_t window, const std::string& artifact) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    TRgbImage seen;
    do {
        seen = ScreenPart(window);
        if (seen.DistinctColours() >= kFewestColours) {
            SaveArtifact(seen, artifact);
            return {};
        }
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < deadline);
    SaveArtifact(seen, artifact + "-unpainted");
    return "the screen shows " + std::to_string(seen.DistinctColours()) + " colours where the window is";
}

int TProgramDriver::Close() {
    X.RequestClose(Main);
    return Program.WaitExit(30s);
}
