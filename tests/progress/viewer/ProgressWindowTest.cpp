// The progress window on a real display (Xvfb), driven as a person would:
// xdotool presses keys and clicks, the test's own X connection looks at the
// windows. Skipped without DISPLAY.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ViewerTestAccess.h"

namespace {

using Access = ProgressViewerTestAccess;

// Polls every 10 ms, so about 300 times by default. Just the sleeps count towards the bound, not
// the time spent in the condition. The last call catches a condition that came true during the
// final sleep.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 3000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Replies of xcb are allocated with malloc and belong to the caller, so they are released with
// free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Each test looks at the screen through its own X connection, apart from the viewer's. What it
// sees has therefore reached the server, but changes made by the window thread arrive at their own
// pace, which is why most checks wait.
class ProgressWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") != nullptr) ProgressViewerUnitInitialize();
    }
    static void TearDownTestSuite() { ProgressViewerUnitFinalize(); }

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        x = xcb_connect(nullptr, nullptr);
        // xcb_connect does not return null on failure; the error is kept in the connection object.
        ASSERT_EQ(xcb_connection_has_error(x), 0);
        // Points into data owned by the connection, so it is valid until TearDown disconnects.
        screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, and then there is no connection.
        if (x != nullptr) xcb_disconnect(x);
    }

    // Creates a viewer and waits until its window has been laid out to its text.
    std::unique_ptr<TProgressViewer> Shown(bool button = true) {
        auto viewer = TProgressViewer::Create("Обработка базы данных", true, button);
        // A window without text would be 70 pixels high, so anything above that means the lines
        // have been measured. EXPECT is used because ASSERT cannot leave a function that returns a
        // value.
        EXPECT_TRUE(WaitFor([&] { return viewer->Window() != 0 && Height(viewer->Window()) > 70; }));
        return viewer;
    }
    // Null once the window no longer exists, as the error is dropped. The tests use this to tell
    // that a window has been destroyed.
    Reply<xcb_get_geometry_reply_t> Geometry(HWND window) {
        return {xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free};
    }
    int Height(HWND window) {
        auto geometry = Geometry(window);
        return geometry ? geometry->height : 0;
    }
    bool Viewable(HWND window) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    HWND Focus() {
        Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), &std::free);
        return focus ? focus->focus : 0;
    }
    // Index of a window in the stacking order of the root's children, bottom first.
    int StackIndex(HWND window) {
        // The server lists children from the bottom up, so a higher index is nearer the top. The
        // child array lies inside the reply, which has to stay alive during the search.
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr),
                                           &std::free);
        xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (children[i] == window) return i;
        return -1;
    }
    // A plain window of another program, focused.
    xcb_window_t MakeOtherWindow(int left, int top) {
        xcb_window_t window = xcb_generate_id(x);
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, left, top, 600, 400, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(x, window);
        // Requests are buffered on the client side; without the flush the window might not be
        // mapped while the test waits.
        xcb_flush(x);
        // The server refuses the focus to a window that is not viewable yet, so the mapping is
        // awaited first.
        WaitFor([&] { return Viewable(window); });
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(x);
        WaitFor([&] { return Focus() == window; });
        return window;
    }
    static int Run(const std::string& command) { return std::system(command.c_str()); }

    xcb_connection_t* x = nullptr;
    xcb_screen_t* screen = nullptr;
};

TEST_F(ProgressWindow, AppearsCentredAboveTheWorkAreaAsHighAsItsTextAndStaysOnTop) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    auto geometry = Geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 450);
    // The height follows from the measured lines: lines that add up to 100 pixels give a window of
    // 170.
    EXPECT_EQ(geometry->height, Access::TextBlockHeight(*viewer) + 70);
    // On a screen 1280 pixels wide the left edge is at (1280 - 450) / 2 = 415.
    EXPECT_EQ(geometry->x, (screen->width_in_pixels - 450) / 2);
    EXPECT_EQ(geometry->y + geometry->height, screen->height_in_pixels - 100);
    EXPECT_TRUE(WaitFor([&] { return Focus() == window; }));

    // The new window overlaps the viewer and is stacked above it when it is created, so the viewer
    // has to raise itself again to pass.
    const xcb_window_t other = MakeOtherWindow(geometry->x - 50, geometry->y - 50);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(window) > StackIndex(other); }));
    xcb_destroy_window(x, other);
    xcb_flush(x);
}

// In the actions, %w stands for the viewer's window id. A key with --window is sent to that window
// directly; one without goes to whichever window has the focus.
TEST_F(ProgressWindow, EscapeAndTheButtonCancelOtherKeysAndTheCloseCommandDoNot) {
    struct Case {
        std::string action;
        bool cancels;
    };
    const std::vector<Case> cases{
        {"key --window %w a", false},
        {"close", false},
        {"key Escape", true},  // through the keyboard focus
        {"key --window %w Escape", true},
        {"click", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new viewer for each action, because a cancel stays in force once it has happened.
        auto viewer = Shown();
        const HWND window = viewer->Window();
        // Without this wait the plain Escape could go to another window.
        ASSERT_TRUE(WaitFor([&] { return Focus() == window; }));
        auto geometry = Geometry(window);
        if (c.action == "click") {
            // Aims at the button by its distance from the bottom right corner: 70 pixels in from
            // the right and 18 up. In a window 450 wide that is 380 from its left edge.
            const int buttonX = geometry->x + geometry->width - 120 + 50;
            const int buttonY = geometry->y + geometry->height - 30 + 12;
            Run("xdotool mousemove " + std::to_string(buttonX) + " " + std::to_string(buttonY) + " click 1");
        } else if (c.action == "close") {
            // What a window manager sends for its close command.
            auto atom = [&](const char* name) {
                Reply<xcb_intern_atom_reply_t> reply(
                    xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr),
                    &std::free);
                return reply->atom;
            };
            xcb_client_message_event_t close{};
            close.response_type = XCB_CLIENT_MESSAGE;
            close.format = 32;
            close.window = window;
            close.type = atom("WM_PROTOCOLS");
            close.data.data32[0] = atom("WM_DELETE_WINDOW");
            // With an empty event mask the server delivers the event to the client that created
            // the window, which is the viewer's connection.
            xcb_send_event(x, 0, window, 0, reinterpret_cast<const char*>(&close));
            xcb_flush(x);
        } else {
            std::string action = c.action;
            if (auto at = action.find("%w"); at != std::string::npos)
                action.replace(at, 2, std::to_string(window));
            Run("xdotool " + action);
        }
        if (c.cancels) {
            EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled(); }));
        } else {
            // That nothing happens cannot be polled for, so the action gets a fixed time to take
            // effect before the viewer is checked.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_FALSE(viewer->Cancelled());
            EXPECT_TRUE(Viewable(window));
        }
    }
}

TEST_F(ProgressWindow, RequestedWidthAndButtonVisibilityApplyWithinAFrame) {
    auto viewer = Shown(false);
    const HWND window = viewer->Window();
    const HWND button = Access::Button(*viewer);
    ASSERT_NE(button, 0u);
    EXPECT_FALSE(Viewable(button));  // the button exists but stays hidden
    viewer->SetRequestedButtonVisible(true);
    EXPECT_TRUE(WaitFor([&] { return Viewable(button); }));
    // A request this small is not taken literally: the window stops at 225 pixels, half of its
    // usual 450.
    viewer->SetRequestedWidth(100);
    EXPECT_TRUE(WaitFor([&] { return Geometry(window)->width == 225; }));
    // The position is read without another wait, so the window must already be centred again when
    // its new width shows: (1280 - 225) / 2 = 527 on a screen 1280 wide.
    EXPECT_EQ(Geometry(window)->x, (screen->width_in_pixels - 225) / 2);
    viewer->SetRequestedButtonVisible(false);
    EXPECT_TRUE(WaitFor([&] { return !Viewable(button); }));
    // Escape must work while the button is hidden.
    Run("xdotool key --window " + std::to_string(window) + " Escape");
    EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled(); }));
}

TEST_F(ProgressWindow, ADirectStopRequestRemovesTheWindowAndTheOwnerStillReleasesTheViewer) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    viewer->Terminate();
    // Waits for both signs, the viewer forgetting its window and the server no longer knowing it.
    EXPECT_TRUE(WaitFor([&] { return viewer->Window() == 0 && !Geometry(window); }));
    // The window thread was told to stop without Finish; releasing the viewer after that must
    // still come to an end.
    viewer.reset();
}

// Both windows live in one process, so a key must reach the viewer whose window it was sent to.
// The second is cancelled first, which would show a key that always goes to the first viewer.
TEST_F(ProgressWindow, TwoViewersEachReceiveTheirOwnEscape) {
    auto first = Shown();
    auto second = Shown();
    ASSERT_NE(first->Window(), second->Window());
    Run("xdotool key --window " + std::to_string(second->Window()) + " Escape");
    EXPECT_TRUE(WaitFor([&] { return second->Cancelled(); }));
    EXPECT_FALSE(first->Cancelled());
    Run("xdotool key --window " + std::to_string(first->Window()) + " Escape");
    EXPECT_TRUE(WaitFor([&] { return first->Cancelled(); }));
}

TEST_F(ProgressWindow, FinishRemovesTheWindowAndGivesTheForegroundBack) {
    // Made and focused before the viewer, so this is the window the viewer has to remember and
    // give the focus back to.
    const xcb_window_t other = MakeOtherWindow(100, 100);
    const int threads = CountEntries("/proc/self/task");
    auto viewer = Shown();
    const HWND window = viewer->Window();
    EXPECT_EQ(Access::PrevForeground(*viewer), other);
    ASSERT_TRUE(WaitFor([&] { return Focus() == window; }));
    const auto start = std::chrono::steady_clock::now();
    viewer->Finish();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2));  // a hang guard, not a speed check
    // Checked without a wait: the window has to be gone, and the focus returned, by the time
    // Finish comes back.
    EXPECT_FALSE(Geometry(window));
    EXPECT_EQ(Focus(), other);
    EXPECT_TRUE(WaitFor([&] { return CountEntries("/proc/self/task") == threads; }, 1000));
    xcb_destroy_window(x, other);
    xcb_flush(x);
}

TEST_F(ProgressWindow, ScreenshotWithTheLinesOfARestorationRun) {
    const char* artifacts = std::getenv("ARTIFACTS_DIR");
    if (artifacts == nullptr) GTEST_SKIP() << "ARTIFACTS_DIR not set";
    auto viewer = Shown();
    const std::uint32_t green = 0x8000, red = 0xFF;
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, green, 1, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, green, 1, 12, "");
    viewer->SetString(30, "3) Проверено записей 1234 из 5678", 1, true, green, 1, 12, "");
    viewer->SetString(40, "   Вставлено записей: 17", 1, true, red, 1, 12, "");
    const int before = Height(viewer->Window());
    ASSERT_TRUE(WaitFor([&] { return Height(viewer->Window()) > before; }));
    // The new height shows that the lines were laid out; the pause leaves time for the frame to be
    // drawn before the picture is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string file = std::string(artifacts) + "/progress-viewer.png";
    EXPECT_EQ(Run("import -window root " + file), 0);
}

TEST_F(ProgressWindow, ManyCreateFinishCyclesLeaveNothingBehind) {
    // The pointer that Create returns is a temporary, so the viewer is finished and also destroyed
    // before the lambda returns.
    auto cycle = [] { TProgressViewer::Create("cycle", false, true)->Finish(); };
    cycle();  // first use loads what stays loaded (fonts, the keyboard map)
    std::this_thread::sleep_for(
        std::chrono::milliseconds(100));  // a joined thread leaves /proc a moment later
    const int threads = CountEntries("/proc/self/task");
    const int descriptors = CountEntries("/proc/self/fd");
    // Enough rounds to make a small leak plain: one descriptor kept per cycle would leave 500 more
    // than before.
    for (int i = 0; i < 500; ++i) cycle();
    EXPECT_TRUE(WaitFor([&] { return CountEntries("/proc/self/task") == threads; }, 1000));
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr),
                                       &std::free);
    xcb_window_t* children = xcb_query_tree_children(tree.get());
    int progressWindows = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // The length is counted in units of four bytes, so up to 64 bytes are read, more than the
        // 11 of the name sought.
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16), nullptr),
            &std::free);
        // The value has no terminating zero, so the string is built with its length. The reply is
        // null if the window vanished after the list was taken.
        if (name && std::string(static_cast<char*>(xcb_get_property_value(name.get())),
                                xcb_get_property_value_length(name.get())) == "ProgressWnd")
            ++progressWindows;
    }
    EXPECT_EQ(progressWindows, 0);
}

}  // namespace
