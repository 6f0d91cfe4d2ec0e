// The windowing layer against a real X server (Xvfb); tests that need one skip
// without DISPLAY. The test talks to the server through a connection of its own,
// as another program would.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/Windows.h"

namespace {

// It outlives the fixture, so SetUp empties it before a test with a display.
std::vector<MSG> received;  // what TestProc saw, in the test's thread

// Records the message first and then leaves it to the default handling, so a test sees what
// arrived and still gets effects such as WM_CLOSE destroying the window.
LRESULT TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(MSG{window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

// The result is ignored on purpose of reuse: several tests call this in one process, and a name
// already registered is refused while the first registration stays in force.
void RegisterTestClass() {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = TestProc;
    windowClass.hbrBackground = COLOR_WINDOW + 1;
    windowClass.lpszClassName = "WindowsTestClass";
    RegisterClass(windowClass);
}

// Dispatches the thread's messages until `done` holds; the bound of twenty
// seconds only keeps a broken build from hanging on a loaded machine.
bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        // The queue is emptied before the condition is tried, so `done` sees the effects of what
        // has already arrived. 2000 rounds of 10 ms make the twenty seconds.
        MSG msg;
        while (PeekMessage(msg, 0, PM_REMOVE)) DispatchMessage(msg);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool Received(UINT message, HWND window) {
    for (const MSG& msg : received)
        if (msg.message == message && msg.hwnd == window) return true;
    return false;
}

// Lets unique_ptr close the connection. xcb_connect returns an object even when it fails, and that
// one has to be given back through xcb_disconnect too.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Holds the test's own connection and the top-level windows to destroy afterwards. TearDown also
// runs after a skip, when both are still empty.
class WithDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        server.reset(xcb_connect(nullptr, nullptr));
        ASSERT_EQ(xcb_connection_has_error(server.get()), 0);
        RegisterTestClass();
        // Destroying the previous test's windows can itself have sent messages to TestProc.
        received.clear();
    }
    void TearDown() override {
        for (HWND window : windows) DestroyWindow(window);
    }
    HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = 0,
              const char* cls = "WindowsTestClass", const char* title = "WindowsTest") {
        // The last argument is the id of a child control; a click on a button made here brings
        // this 7 back in WM_COMMAND.
        HWND window = CreateWindowEx(WS_EX_TOPMOST, cls, title, style, x, y, width, height, parent, 7);
        // Only windows without a parent are listed for TearDown; children go with their parents.
        if (parent == 0 && window != 0) windows.push_back(window);
        return window;
    }
    // Sends an event to a window as test tools do (the server marks it as sent).
    void SendEvent(HWND window, std::uint32_t mask, const void* event) {
        // An X event is 32 bytes on the wire and xcb_send_event reads that many, so `event` must
        // point to a structure of at least this size.
        char raw[32] = {};
        std::memcpy(raw, event, 32);
        xcb_send_event(server.get(), 1, window, mask, raw);
        // Requests wait in xcb's buffer until flushed, and the test may go on to pump messages
        // without using this connection again.
        xcb_flush(server.get());
    }
    // Asks the server instead of the windowing layer, so the answer is independent of what the
    // layer believes. The reply is allocated by xcb and must be freed; a failed request gives 0.
    HWND Focus() {
        auto* reply = xcb_get_input_focus_reply(server.get(), xcb_get_input_focus(server.get()), nullptr);
        HWND focus = reply != nullptr ? reply->focus : 0;
        std::free(reply);
        return focus;
    }

    std::unique_ptr<xcb_connection_t, Disconnect> server;
    std::vector<HWND> windows;
};

TEST(WindowClasses, ANameRegisteredTwiceOrTheSystemButtonIsTaken) {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = TestProc;
    windowClass.lpszClassName = "TwiceRegistered";
    EXPECT_NE(RegisterClass(windowClass), 0);
    // Class names are compared without regard to case, so this is the same name again.
    windowClass.lpszClassName = "twiceregistered";
    EXPECT_EQ(RegisterClass(windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    windowClass.lpszClassName = "Button";
    EXPECT_EQ(RegisterClass(windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_TRUE(UnregisterClass("TwiceRegistered"));
}

TEST(NoDisplay, WindowsFailAndQueriesFallBack) {
    const char* saved = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer hold once setenv or unsetenv has
    // changed the variable.
    const std::string display = saved != nullptr ? saved : "";
    RegisterTestClass();
    // No display named, and one named where no server listens.
    for (const char* unreachable : {static_cast<const char*>(nullptr), ":65000"}) {
        SCOPED_TRACE(unreachable != nullptr ? unreachable : "unset");
        if (unreachable != nullptr)
            setenv("DISPLAY", unreachable, 1);
        else
            unsetenv("DISPLAY");
        EXPECT_EQ(CreateWindowEx(0, "WindowsTestClass", "x", WS_POPUP, 0, 0, 10, 10, 0, 0), 0u);
        EXPECT_EQ(GetLastError(), ERROR_NO_DISPLAY);
        // The class is looked up before the display is needed, so an unknown name gets its own
        // error here as well.
        EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, 0, 0), 0u);
        EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
        RECT area;
        EXPECT_FALSE(GetWorkArea(area));
        // The call reports failure but still fills in a usable area, which callers may rely on
        // without checking the result.
        EXPECT_EQ(area.right, 1024);
        EXPECT_EQ(GetForegroundWindow(), 0u);
        MSG msg;
        EXPECT_FALSE(PeekMessage(msg, 0, PM_REMOVE));
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(WithDisplay, PopupIsNamedTakesTheFocusOnceMappedAndTheWorkAreaIsTheScreen) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 80, 0, "WindowsTestClass", "ProgressWnd");
    ASSERT_NE(window, 0u);
    // Mapping is asynchronous and the focus follows it, so the test has to poll.
    EXPECT_TRUE(PumpUntil([&] { return Focus() == window; }));
    // The length counts units of four bytes, so 64 asks for up to 256 bytes of the title.
    auto cookie = xcb_get_property(server.get(), 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64);
    auto* name = xcb_get_property_reply(server.get(), cookie, nullptr);
    ASSERT_NE(name, nullptr);
    // A property value has no terminating zero, hence the explicit length.
    EXPECT_EQ(
        std::string(static_cast<char*>(xcb_get_property_value(name)), xcb_get_property_value_length(name)),
        "ProgressWnd");
    std::free(name);
    RECT area;
    ASSERT_TRUE(GetWorkArea(area));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(server.get())).data;
    EXPECT_EQ(area.right - area.left, screen->width_in_pixels);
    EXPECT_EQ(area.bottom - area.top, screen->height_in_pixels);
}

TEST_F(WithDisplay, SentKeyAndCloseEventsBecomeMessages) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 50, 50, 120, 60);
    ASSERT_NE(window, 0u);
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols(
        xcb_key_symbols_alloc(server.get()), xcb_key_symbols_free);
    // Keycodes depend on the server's keyboard map, so the code is looked up from the key symbol,
    // the one expected back as VK_ESCAPE. The list is allocated and is freed once its first entry
    // has been copied.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols.get(), 0xFF1B);
    ASSERT_NE(codes, nullptr);
    xcb_key_press_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    key.detail = codes[0];
    key.event = window;
    key.same_screen = 1;
    std::free(codes);
    SendEvent(window, XCB_EVENT_MASK_KEY_PRESS, &key);

    // Atoms are numbers the server hands out at run time. The 0 lets it create a name that does
    // not exist yet; 12 and 16 are the lengths of the two names.
    xcb_intern_atom_reply_t* protocols =
        xcb_intern_atom_reply(server.get(), xcb_intern_atom(server.get(), 0, 12, "WM_PROTOCOLS"), nullptr);
    xcb_intern_atom_reply_t* deleteWindow = xcb_intern_atom_reply(
        server.get(), xcb_intern_atom(server.get(), 0, 16, "WM_DELETE_WINDOW"), nullptr);
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    // The data is read as 32-bit items, the first of which names the protocol.
    close.format = 32;
    close.window = window;
    close.type = protocols->atom;
    close.data.data32[0] = deleteWindow->atom;
    std::free(protocols);
    std::free(deleteWindow);
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever events that client has selected.
    SendEvent(window, 0, &close);

    // Both events come from one connection and keep their order, so once WM_CLOSE is here the key
    // has been seen too and needs no wait of its own.
    EXPECT_TRUE(PumpUntil([&] { return Received(WM_CLOSE, window); }));
    bool escape = false;
    for (const MSG& msg : received) escape |= msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    EXPECT_TRUE(escape);
    // The default handling of WM_CLOSE destroys the window.
    EXPECT_FALSE(IsWindow(window));
    // The window is already gone, so TearDown must not destroy it a second time.
    windows.clear();
}

TEST_F(WithDisplay, ButtonClickReachesTheParentAsACommandWithTheButtonsHandle) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 300, 300, 240, 90);
    HWND button = Make(WS_CHILD | WS_VISIBLE, 120, 60, 100, 25, parent, BUTTON_CLASS, "Отмена (Esc)");
    ASSERT_NE(button, 0u);
    EXPECT_EQ(GetParent(button), parent);
    xcb_button_press_event_t press{};
    press.response_type = XCB_BUTTON_PRESS;
    press.detail = 1;
    press.event = button;
    // Coordinates count from the button's own corner; (10, 10) lies inside its 100 by 25 pixels.
    press.event_x = 10;
    press.event_y = 10;
    press.same_screen = 1;
    SendEvent(button, XCB_EVENT_MASK_BUTTON_PRESS, &press);
    // Press and release share one structure in xcb, so changing the type is enough.
    press.response_type = XCB_BUTTON_RELEASE;
    SendEvent(button, XCB_EVENT_MASK_BUTTON_RELEASE, &press);
    ASSERT_TRUE(PumpUntil([&] { return Received(WM_COMMAND, parent); }));
    for (const MSG& msg : received)
        if (msg.message == WM_COMMAND) {
            EXPECT_EQ(static_cast<HWND>(msg.lParam), button);
            // The notification code sits in the high word and the id given by Make in the low one.
            EXPECT_EQ(msg.wParam, (BN_CLICKED << 16) | 7u);
        }
}

TEST_F(WithDisplay, AThreadThatEndsWithAPaintedButtonTakesItsWindowsAlong) {
    HWND parent = 0;
    HWND button = 0;
    // The handles are written by the other thread and read here only after join, which makes the
    // access ordered.
    std::thread owner([&] {
        parent = CreateWindowEx(0, "WindowsTestClass", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, 0, 0);
        button = CreateWindowEx(0, BUTTON_CLASS, "Отмена (Esc)", WS_CHILD | WS_VISIBLE, 90, 30, 100, 25,
                                parent, 0);
        UpdateWindow(button);  // draws the face the button keeps
    });                        // ends without destroying its windows
    owner.join();
    ASSERT_NE(button, 0u);
    auto cookie = xcb_get_window_attributes(server.get(), parent);
    // Asking about a window that no longer exists is an X error, for which the reply is null.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(server.get(), cookie, nullptr), &std::free);
    EXPECT_FALSE(attributes);  // gone with its thread's connection
}

TEST_F(WithDisplay, PeekFiltersByWindowWithItsChildrenAndPostsCrossThreads) {
    HWND first = Make(WS_POPUP, 0, 0, 50, 50);
    HWND second = Make(WS_POPUP, 60, 0, 50, 50);
    HWND child = Make(WS_CHILD, 0, 0, 10, 10, first);
    std::thread poster([&] {
        // The message for `second` is posted first, so the filtered peek below has to pass over an
        // older message to find the child's.
        PostMessage(second, WM_USER + 2, 2, 0);
        PostMessage(child, WM_USER + 3, 3, 0);
    });
    poster.join();
    MSG msg;
    ASSERT_TRUE(PeekMessage(msg, first, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_EQ(msg.message, WM_USER + 3);
    // The message for `second` is still queued, but the filter must not let it through.
    EXPECT_FALSE(PeekMessage(msg, first, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(msg, second, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_FALSE(PostMessage(0xDEAD, WM_USER, 0, 0));
}

TEST_F(WithDisplay, LargeImagesArriveWholeInStripsAndTheConnectionSurvives) {
    constexpr int width = 700, height = 600;  // about 1.7 MB, far above one request
    HWND window = Make(WS_POPUP | WS_VISIBLE, 0, 0, width, height);
    // The server drops what is drawn into a window that is not mapped yet, so the image has to
    // wait for the focus.
    ASSERT_TRUE(PumpUntil([&] { return Focus() == window; }));
    std::vector<std::uint8_t> pixels(width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(y * width + x) * 4];
            // The casts keep the low byte. At (699, 599) the three are 187, 87 and 187 ^ 87 = 236.
            // The fourth byte stays 0 and is not compared.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    HDC dc = GetDC(window);
    ASSERT_TRUE(SetDIBitsToDevice(dc, 0, 0, width, height, pixels.data(), width * 4));
    ReleaseDC(window, dc);
    auto pixelAt = [&](int x, int y) {
        auto cookie = xcb_get_image(server.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(server.get(), cookie, nullptr), &std::free);
        const std::uint8_t* got = image ? xcb_get_image_data(image.get()) : nullptr;
        // A failed read gives an empty vector, which equals no wanted pixel, so polling just
        // continues.
        return got != nullptr ? std::vector<int>(got, got + 3) : std::vector<int>{};
    };
    auto wanted = [&](int x, int y) {
        const std::uint8_t* want = &pixels[(y * width + x) * 4];
        return std::vector<int>(want, want + 3);
    };
    // The last strip arrives last.
    EXPECT_TRUE(PumpUntil([&] { return pixelAt(699, 599) == wanted(699, 599); }));
    // Corners and centre lie in different parts of the image, so a misplaced or missing strip is
    // likely to show.
    for (auto [x, y] : {std::pair{0, 0}, {699, 0}, {350, 300}, {0, 599}})
        EXPECT_EQ(pixelAt(x, y), wanted(x, y)) << x << "," << y;
    // xcb shuts down a connection on a request above the size limit, so the window calls are
    // repeated after the large image.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(SetWindowPos(window, HWND_TOPMOST, 10, 10, 100, 100, 0));
}

}  // namespace
