// The progress window on a real display (Xvfb), driven as a person would:
// xdotool presses keys and clicks, the test's own X connection looks at the
// windows. Skipped without DISPLAY.
#include <dirent.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/progress/support/ProgressViewerAccess.h"
#include "tests/progress/support/ViewerWait.h"

namespace {

using Access = ProgressViewerAccess;

// Counts the entries of a /proc folder: threads or open descriptors of this process.
int CountEntries(const char* folder) {
    // A folder that cannot be opened counts as 0. Skipping names that begin with a dot leaves out
    // "." and "..". In /proc/self/fd the descriptor that opendir holds is counted too, the same
    // way each time, so two counts can still be compared.
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// xcb hands out replies allocated with malloc, so the owner must free them. A failed request gives
// a null reply, which unique_ptr holds without calling free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Each test gets its own X connection, separate from the viewer's, and judges the window by what
// the server reports. The helpers below ask the server again on each call, so they can be used as
// conditions in WaitFor.
class ProgressWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") != nullptr) ProgressViewerUnitInitialize();
    }
    static void TearDownTestSuite() { ProgressViewerUnitFinalize(); }

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        // A null name makes xcb take the display from DISPLAY. xcb_connect does not return null on
        // failure, so the error has to be asked for separately.
        x = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(x), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test; x is still null then.
        if (x != nullptr) xcb_disconnect(x);
    }

    // Creates a viewer (with its OnCancel, when given) and waits until its window
    // has been laid out to its text.
    std::unique_ptr<TProgressViewer> Shown(bool button = true, bool percentMode = true,
                                           TCancelEvent onCancel = {}) {
        auto viewer = TProgressViewer::Create("Обработка базы данных", percentMode, button);
        if (onCancel) viewer->SetOnCancel(std::move(onCancel));
        // The window is 70 pixels higher than its text block, so a height above 70 means that at
        // least one line has been laid out. A timeout is only an EXPECT failure, and the caller
        // still gets the viewer.
        EXPECT_TRUE(WaitFor([&] { return viewer->Window() != 0 && Height(viewer->Window()) > 70; }));
        return viewer;
    }
    // Waits until a viewer in block mode has drawn `frames` more frames: its block
    // moves on each frame.
    static bool WaitFrames(const TProgressViewer& viewer, int frames) {
        // Polling can miss a frame and see two moves as one, so this waits for at least `frames`
        // frames, not exactly that many. In percent mode the position does not move by itself and
        // the wait would run out.
        double last = viewer.Position();
        return WaitFor([&] {
            if (viewer.Position() != last) {
                last = viewer.Position();
                --frames;
            }
            return frames <= 0;
        });
    }
    // Returns once the server has handled every request this connection made.
    void Sync() { std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); }
    // Sends a key press to a window, as test tools do, and waits until the server has sent it on.
    void SendKey(HWND window, xcb_keysym_t keysym) {
        // The keyboard map is read afresh to turn the keysym into a keycode, since key events
        // carry only keycodes. The first code listed is used, with no modifiers set. ASSERT leaves
        // only this helper, not the calling test.
        std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols(xcb_key_symbols_alloc(x),
                                                                                 xcb_key_symbols_free);
        Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
        ASSERT_TRUE(codes);
        xcb_key_press_event_t key{};
        key.response_type = XCB_KEY_PRESS;
        key.detail = codes.get()[0];
        key.event = window;
        key.root = screen->root;
        key.same_screen = 1;
        // The event goes to the clients that selected key presses on this window, wherever the
        // keyboard focus is. With propagation on, it climbs to the parent windows if no client
        // selected them here.
        xcb_send_event(x, 1, window, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&key));
        Sync();
    }
    // Sends what a window manager sends for its close command.
    void SendClose(HWND window) {
        xcb_client_message_event_t close{};
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = window;
        close.type = Atom("WM_PROTOCOLS");
        close.data.data32[0] = Atom("WM_DELETE_WINDOW");
        // With an empty event mask the server delivers the message to the client that created the
        // window, which is how a close command must arrive.
        xcb_send_event(x, 0, window, 0, reinterpret_cast<const char*>(&close));
        Sync();
    }
    xcb_atom_t Atom(const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet, so the result is NONE
        // only when the request fails.
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    // The cancel button: the one child of the progress window.
    HWND ButtonOf(HWND window) {
        // Gives 0 when the window is gone or has any number of children other than one, so a
        // caller must check the result before using it.
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr),
                                           &std::free);
        return tree && xcb_query_tree_children_length(tree.get()) == 1
                   ? xcb_query_tree_children(tree.get())[0]
                   : 0;
    }
    // Clicks the middle of a window's cancel button with the pointer.
    static void ClickButton(const xcb_get_geometry_reply_t& window) {
        // The button starts 120 pixels from the right edge and 30 from the bottom, and 50 and 12
        // lead to its middle. For a window 450 wide that is 380 pixels from its left edge. The
        // window's x and y serve as screen coordinates because it is a direct child of the root.
        const int buttonX = window.x + window.width - 120 + 50;
        const int buttonY = window.y + window.height - 30 + 12;
        Run("xdotool mousemove " + std::to_string(buttonX) + " " + std::to_string(buttonY) + " click 1");
    }
    Reply<xcb_get_geometry_reply_t> Geometry(HWND window) {
        // Null once the server no longer has the window; tests use this to check that it was
        // destroyed.
        return {xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free};
    }
    int Height(HWND window) {
        auto geometry = Geometry(window);
        return geometry ? geometry->height : 0;
    }
    bool Viewable(HWND window) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
        // Viewable means that the window and its ancestors are mapped. A window wholly covered by
        // others still counts.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    HWND Focus() {
        Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), &std::free);
        return focus ? focus->focus : 0;
    }
    // Index of a window in the stacking order of the root's children, bottom first.
    int StackIndex(HWND window) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr),
                                           &std::free);
        // The server lists children from bottom to top, so a higher index lies nearer the viewer.
        // A window that is not a direct child of the root gives -1.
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
        xcb_flush(x);
        // The server refuses to focus a window that is not viewable, so the mapping must be
        // complete before the focus is set. A timeout here is not reported to the caller.
        WaitFor([&] { return Viewable(window); });
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(x);
        WaitFor([&] { return Focus() == window; });
        return window;
    }
    // Blocks until the command ends and returns the status from std::system, 0 on success.
    static int Run(const std::string& command) { return std::system(command.c_str()); }

    xcb_connection_t* x = nullptr;
    // Points into the setup data owned by the connection, so it is valid only until x is
    // disconnected.
    xcb_screen_t* screen = nullptr;
};

TEST_F(ProgressWindow, AppearsCentredAboveTheWorkAreaAsHighAsItsTextAndStaysOnTop) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    auto geometry = Geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 450);
    EXPECT_EQ(geometry->height, Access::TextBlockHeight(*viewer) + 70);
    EXPECT_EQ(geometry->x, (screen->width_in_pixels - 450) / 2);
    // The lower edge stays 100 pixels above the bottom of the screen, whatever the text's height.
    EXPECT_EQ(geometry->y + geometry->height, screen->height_in_pixels - 100);
    EXPECT_TRUE(WaitFor([&] { return Focus() == window; }));

    // The other window is created later, overlaps the progress window and takes the focus, so it
    // starts out above. The check passes only if the viewer raises its window again.
    const xcb_window_t other = MakeOtherWindow(geometry->x - 50, geometry->y - 50);
    EXPECT_TRUE(WaitFor([&] { return StackIndex(window) > StackIndex(other); }));
    xcb_destroy_window(x, other);
    xcb_flush(x);
}

TEST_F(ProgressWindow, EscapeAndTheButtonCancelOtherKeysAndTheCloseCommandDoNot) {
    struct Case {
        std::string action;
        bool cancels;
    };
    // "%w" stands for the window's id. Without --window xdotool types into whatever has the focus;
    // with it, the key is sent straight to that window.
    const std::vector<Case> cases{
        {"key a", false},
        {"close", false},
        {"key Escape", true},  // through the keyboard focus
        {"key --window %w Escape", true},
        {"click", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The handler runs on the window thread, hence the atomic. It is declared before the
        // viewer so that it outlives the viewer whose handler refers to it.
        std::atomic<int> calls{0};
        // A handler that raises must not stop the window thread.
        auto viewer = Shown(true, false, [&](TProgressViewer&) {
            ++calls;
            throw Exception("handler failed");
        });
        const HWND window = viewer->Window();
        // The plain "key Escape" case reaches the viewer only if its window already has the focus.
        ASSERT_TRUE(WaitFor([&] { return Focus() == window; }));
        if (c.action == "click") {
            ClickButton(*Geometry(window));
        } else if (c.action == "close") {
            SendClose(window);
        } else if (c.action == "key a") {
            SendKey(window, 'a');
        } else {
            std::string action = c.action;
            if (auto at = action.find("%w"); at != std::string::npos)
                action.replace(at, 2, std::to_string(window));
            Run("xdotool " + action);
        }
        if (c.cancels) {
            EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled() && calls == 1; }));
        } else {
            // The event has reached the window's connection; two frames later it has been handled.
            ASSERT_TRUE(WaitFrames(*viewer, 2));
            EXPECT_FALSE(viewer->Cancelled());
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(Viewable(window));
        }
        // Every later Esc calls the handler again.
        SendKey(window, 0xFF1B);
        // A cancelling action has made one call, so this Esc makes the second; after the others it
        // is the first. The second call also shows that the exception from the first left the
        // window thread running.
        EXPECT_TRUE(WaitFor([&] { return calls == (c.cancels ? 2 : 1); }));
        EXPECT_TRUE(viewer->Cancelled());
    }
}

TEST_F(ProgressWindow, RequestedWidthAndButtonVisibilityApplyWithinAFrame) {
    auto viewer = Shown(false);
    const HWND window = viewer->Window();
    const HWND button = ButtonOf(window);
    ASSERT_NE(button, 0u);
    EXPECT_FALSE(Viewable(button));  // the button exists but stays hidden
    viewer->SetRequestedButtonVisible(true);
    EXPECT_TRUE(WaitFor([&] { return Viewable(button); }));
    viewer->SetRequestedWidth(100);
    // A request for 100 is not taken as it stands: the window comes out 225 wide. Its x is read
    // right after with no further wait, so the move and the resize must reach the server together.
    EXPECT_TRUE(WaitFor([&] { return Geometry(window)->width == 225; }));
    EXPECT_EQ(Geometry(window)->x, (screen->width_in_pixels - 225) / 2);
    viewer->SetRequestedButtonVisible(false);
    EXPECT_TRUE(WaitFor([&] { return !Viewable(button); }));
    // Esc must cancel even while the button is hidden.
    Run("xdotool key --window " + std::to_string(window) + " Escape");
    EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled(); }));
}

TEST_F(ProgressWindow, ADirectStopRequestRemovesTheWindowAndTheOwnerStillReleasesTheViewer) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    viewer->Terminate();
    EXPECT_TRUE(WaitFor([&] { return viewer->Window() == 0 && !Geometry(window); }));
    viewer.reset();
}

TEST_F(ProgressWindow, TwoViewersEachReceiveTheirOwnEscapeAndButtonPresses) {
    auto first = Shown();
    auto second = Shown();
    ASSERT_NE(first->Window(), second->Window());
    // A narrower second window leaves the first one's button uncovered.
    second->SetRequestedWidth(225);
    ASSERT_TRUE(WaitFor([&] { return Geometry(second->Window())->width == 225; }));
    // Both windows are centred, so the narrow second one covers about 112 to 337 pixels from the
    // first one's left edge. The click lands at 380, clear of it.
    ClickButton(*Geometry(first->Window()));
    EXPECT_TRUE(WaitFor([&] { return first->Cancelled(); }));
    EXPECT_FALSE(second->Cancelled());
    Run("xdotool key --window " + std::to_string(second->Window()) + " Escape");
    EXPECT_TRUE(WaitFor([&] { return second->Cancelled(); }));
}

TEST_F(ProgressWindow, FinishRemovesTheWindowAndGivesTheForegroundBack) {
    // Must exist and hold the focus before the viewer is created, since the viewer remembers the
    // window that was in front.
    const xcb_window_t other = MakeOtherWindow(100, 100);
    const int threads = CountEntries("/proc/self/task");
    auto viewer = Shown();
    const HWND window = viewer->Window();
    EXPECT_EQ(Access::PrevForeground(*viewer), other);
    // Without this wait the later check for the focus returning to `other` could pass although the
    // viewer had never taken it.
    ASSERT_TRUE(WaitFor([&] { return Focus() == window; }));
    viewer->Finish();
    // Checked without waiting: by the time Finish returns, the server must already have dropped
    // the window.
    EXPECT_FALSE(Geometry(window));
    EXPECT_TRUE(WaitFor([&] { return Focus() == other; }));
    EXPECT_TRUE(WaitFor([&] { return CountEntries("/proc/self/task") <= threads; }));
    xcb_destroy_window(x, other);
    xcb_flush(x);
}

TEST_F(ProgressWindow, FinishEndsTheWindowThreadWithinTwoFrames) {
    auto viewer = Shown(true, false);
    ASSERT_TRUE(WaitFrames(*viewer, 1));
    double requestedAt = 0;
    // With the line lock held the thread cannot begin a new frame unseen.
    Access::WithLinesLocked(*viewer, [&] {
        // The stop request and the position are taken under one lock, so no frame can slip in
        // between and the count of later frames starts from a known place.
        viewer->Terminate();
        requestedAt = viewer->Position();
    });
    viewer->Finish();
    // The block moves 10 pixels a frame and comes in again from -40 past the bar's end.
    const double barWidth = 450 - 40;
    // From 400 the block goes to 410, which is not past the end, and from there to -40. So if the
    // stop was requested at 400, the last position may be 400, 410 or -40: no frame, one or two
    // after the request.
    auto next = [&](double position) { return position + 10 > barWidth ? -40 : position + 10; };
    const double last = viewer->Position();
    EXPECT_TRUE(last == requestedAt || last == next(requestedAt) || last == next(next(requestedAt)))
        << "from " << requestedAt << " to " << last;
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
    // The new height shows only that the window was resized; the pause gives it time to draw the
    // lines before the screen is captured.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string file = std::string(artifacts) + "/progress-viewer.png";
    EXPECT_EQ(Run("import -window root " + file), 0);
}

TEST_F(ProgressWindow, ManyCreateFinishCyclesLeaveNothingBehind) {
    // Finish is called at once, without waiting for the window to appear, so the cycles also cover
    // a stop during start-up. The viewer is destroyed at the end of the statement.
    auto cycle = [] { TProgressViewer::Create("cycle", false, true)->Finish(); };
    cycle();  // first use loads what stays loaded (fonts, the keyboard map)
    const int threads = CountEntries("/proc/self/task");
    const int descriptors = CountEntries("/proc/self/fd");
    for (int i = 0; i < 500; ++i) cycle();
    // A joined thread leaves /proc a moment later.
    EXPECT_TRUE(WaitFor([&] { return CountEntries("/proc/self/task") <= threads; }));
    // The test's own connection is open in both counts, so the numbers must match exactly.
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr),
                                       &std::free);
    xcb_window_t* children = xcb_query_tree_children(tree.get());
    int progressWindows = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // The length is in units of four bytes, so up to 64 bytes of the name are read, more than
        // the 11 compared. The value has no terminating zero, so the string is built with its
        // length. A window that vanished meanwhile gives a null reply and is passed over.
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16), nullptr),
            &std::free);
        if (name && std::string(static_cast<char*>(xcb_get_property_value(name.get())),
                                xcb_get_property_value_length(name.get())) == "ProgressWnd")
            ++progressWindows;
    }
    EXPECT_EQ(progressWindows, 0);
}

}  // namespace
