/*
 * Shows one message box as a native window that runs its own message loop. ShowModal calls Create,
 * which makes the controls, measures the text, lays everything out and only then disables the
 * owner. Messages arrive either through the loop, where HandleKey sees the box's keys before the
 * dialog manager, or through WindowProc, which finds the object by the pointer kept in the
 * window's user data. Both ways end in Answer, which sets the result and the flag the loop
 * watches. The destructor destroys the window and enables the owner again.
 */
#include "app/form/win/MessageBoxWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/sysutils/Exception.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
// After WinApi.h: the windowing layer's constants with the system's values.
#include "app/form/win/BoxClipboard.h"
#include "app/form/win/Dpi.h"
#include "platform/graphics/Canvas.h"
#include "platform/windows/Windows.h"

namespace {

constexpr const wchar_t* kBoxClass = L"RaruduzMessageBoxClass";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
// WS_EX_CONTROLPARENT lets the dialog manager move the Tab focus among the box's controls.
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr const char* kShowDetails = "Подробнее…";
constexpr const char* kHideDetails = "Скрыть подробности";
// Sizes at 96 pixels per inch.
constexpr int kMargin = 11;
constexpr int kGap = 10;
constexpr int kButtonHeight = 23;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonSpacing = 6;

// Texts break their lines with CR LF or LF; the edit control wants CR LF.
std::wstring EditText(const std::string& text) {
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. The test for i == 0 comes first
    // because a leading line feed has no character before it to look at.
    std::wstring result;
    const std::wstring wide = Utf8ToWide(text);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) result += L'\r';
        result += wide[i];
    }
    return result;
}

// Without a window the primary monitor is taken, so a box with no owner still has an area to be
// measured against and centred in.
winapi::RECT WorkAreaNear(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// DT_CALCRECT makes DrawTextW draw nothing and only resize the rectangle. The height is at least
// one line of the font, so an empty text still takes a row. The old font goes back into the device
// context before it is released, because a font that is still selected must not be deleted.
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text, int maxWidth, UINT format) {
    const HDC dc = winapi::GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    winapi::RECT rect{0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    winapi::ReleaseDC(window, dc);
    return SIZE{rect.right - rect.left, std::max<LONG>(rect.bottom - rect.top, metrics.tmHeight)};
}

// The control is made visible with no size; LayOut gives it its place later. For a child window
// the menu parameter carries the control's id, which comes back in WM_COMMAND.
HWND Child(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id,
           DWORD exStyle = 0) {
    HWND child = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (!child) throw Exception("Не удалось создать окно сообщения: " + SysErrorMessage(winapi::LastError()));
    return child;
}

}  // namespace

void TMessageBoxWindow::TFontDeleter::operator()(HFONT__* font) const {
    DeleteObject(font);
}

TMessageBoxWindow::TMessageBoxWindow(HWND owner, std::string caption, std::string text, TMsgButtons buttons,
                                     TMsgIcon icon, std::string details)
    : FOwner(owner),
      FCaption(std::move(caption)),
      FText(std::move(text)),
      FButtons(buttons),
      FIcon(icon),
      FDetails(std::move(details)) {}

// Enabling the owner here covers a box that was created without ShowModal or left by an exception.
// The user data is cleared first, so that the messages sent during DestroyWindow go to
// DefWindowProcW and not to an object being destroyed. The fonts are members and so are deleted
// after this body, when no control uses them any more.
TMessageBoxWindow::~TMessageBoxWindow() {
    if (FOwner) EnableWindow(FOwner, TRUE);
    if (FHandle && winapi::IsWindow(FHandle)) {
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        winapi::DestroyWindow(FHandle);
    }
}

// The order matters: MeasureText needs the font from CreateControls, and LayOut needs the sizes
// from MeasureText. The owner is disabled only after these steps, so a failure in them leaves it
// usable.
void TMessageBoxWindow::Create() {
    WNDCLASSEXW boxClass{};
    boxClass.cbSize = sizeof boxClass;
    boxClass.lpfnWndProc = &TMessageBoxWindow::WindowProc;
    boxClass.hInstance = GetModuleHandleW(nullptr);
    boxClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    boxClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    boxClass.lpszClassName = kBoxClass;
    RegisterClassExW(&boxClass);  // fails harmlessly when an earlier box registered it
    // The last argument reaches WindowProc in WM_NCCREATE, which stores it and sets FHandle before
    // this call returns.
    FHandle = CreateWindowExW(kBoxExStyle, kBoxClass, Utf8ToWide(FCaption).c_str(), kBoxStyle, 0, 0, 0, 0,
                              FOwner, nullptr, GetModuleHandleW(nullptr), this);
    if (!FHandle)
        throw Exception("Не удалось создать окно сообщения: " + SysErrorMessage(winapi::LastError()));
    // The owner's resolution is preferred because the box is still at 0, 0 and is moved over the
    // owner only by LayOut.
    FDpi = WindowDpi(FOwner ? FOwner : FHandle);
    CreateControls();
    MeasureText();
    LayOut();
    if (FOwner) EnableWindow(FOwner, FALSE);
    winapi::ShowWindow(FHandle, SW_SHOW);
    winapi::SetForegroundWindow(FHandle);
    SetFocus(FOkButton);
}

void TMessageBoxWindow::CreateControls() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    FFont.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    // The fixed-pitch font starts as a copy of the message font, so both have the same height.
    LOGFONTW fixed = metrics.lfMessageFont;
    fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    fixed.lfWeight = FW_NORMAL;
    wcscpy_s(fixed.lfFaceName, L"Courier New");
    FFixedFont.reset(CreateFontIndirectW(&fixed));

    FIconControl = Child(FHandle, L"STATIC", L"", SS_ICON, -1);
    const auto icon = FIcon == TMsgIcon::Error ? IDI_ERROR : IDI_INFORMATION;
    SendMessageW(FIconControl, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
    // The dialog manager follows the order of creation, so Tab goes from "ОК" to "Отмена",
    // "Подробнее…" and the details.
    FOkButton = Child(FHandle, L"BUTTON", L"ОК", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    if (FButtons == TMsgButtons::OkCancel) {
        FCancelButton = Child(FHandle, L"BUTTON", L"Отмена", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    }
    // Without details both handles stay null, and the code that uses them later relies on that.
    if (!FDetails.empty()) {
        FDetailsButton =
            Child(FHandle, L"BUTTON", Utf8ToWide(kShowDetails), WS_TABSTOP | BS_PUSHBUTTON, kDetailsButtonId);
        FDetailsEdit = Child(FHandle, L"EDIT", EditText(FDetails),
                             ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL |
                                 WS_VSCROLL | WS_TABSTOP,
                             -1, WS_EX_CLIENTEDGE);
        winapi::ShowWindow(FDetailsEdit, SW_HIDE);
        SendMessageW(FDetailsEdit, WM_SETFONT, reinterpret_cast<WPARAM>(FFixedFont.get()), FALSE);
    }
    for (HWND control : {FOkButton, FCancelButton, FDetailsButton}) {
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
    }
}

// The text control is made here and not in CreateControls, because its style depends on whether
// the measured text needs a scroll bar. On a work area of 1920 by 1040 at 96 pixels per inch the
// text may take min(500, 960) = 500 by 520 pixels.
void TMessageBoxWindow::MeasureText() {
    const winapi::RECT work = WorkAreaNear(FOwner);
    const int maxWidth =
        std::min(ScaledToDpi(kTextMaxWidth, FDpi), static_cast<int>(work.right - work.left) / 2);
    const int maxHeight = static_cast<int>(work.bottom - work.top) / 2;
    const SIZE extent = TextExtent(FHandle, FFont.get(), EditText(FText), maxWidth,
                                   DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS);
    // A few pixels spare, so that the edit breaks its lines where the measure did.
    FTextWidth = static_cast<int>(extent.cx) + ScaledToDpi(4, FDpi);
    FTextHeight = static_cast<int>(extent.cy);
    // With a limit of 520, a text 600 high is cut to 520 and scrolls; one of exactly 520 gets no
    // bar. The bar's width is added so that the lines keep the width they were measured with.
    FTextScrolls = FTextHeight > maxHeight;
    if (FTextScrolls) {
        FTextHeight = maxHeight;
        FTextWidth += GetSystemMetrics(SM_CXVSCROLL);
    }
    // A read-only edit shows the text: it breaks lines as the box must, and scrolls a long text,
    // with the scroll bar only then (the bar takes room that the lines would lose).
    FTextEdit = Child(FHandle, L"EDIT", EditText(FText),
                      ES_MULTILINE | ES_READONLY | (FTextScrolls ? WS_VSCROLL : 0), kTextId);
    SendMessageW(FTextEdit, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
    // Both margins are set to zero, since the measured width has no room for them.
    SendMessageW(FTextEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

// Works out every position afresh, so it can run again after each fold or unfold. Sizes are those
// of the client area until the frame is added at the end.
void TMessageBoxWindow::LayOut() {
    const int margin = ScaledToDpi(kMargin, FDpi);
    const int gap = ScaledToDpi(kGap, FDpi);
    const int buttonHeight = ScaledToDpi(kButtonHeight, FDpi);
    const int spacing = ScaledToDpi(kButtonSpacing, FDpi);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const winapi::RECT work = WorkAreaNear(FOwner);
    const int workWidth = static_cast<int>(work.right - work.left);
    const int workHeight = static_cast<int>(work.bottom - work.top);

    std::vector<std::pair<HWND, int>> buttons;
    int buttonsWidth = 0;
    for (HWND button : {FOkButton, FCancelButton, FDetailsButton}) {
        if (!button) continue;
        // One character more than the length, for the terminating null that GetWindowTextW writes;
        // the resize then drops it.
        std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
        caption.resize(static_cast<std::size_t>(
            GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()))));
        // The width follows the caption of the moment: 40 pixels of text give max(75, 40 + 16) =
        // 75, and 110 give 126.
        const int width =
            std::max(ScaledToDpi(kButtonMinWidth, FDpi),
                     static_cast<int>(TextExtent(FHandle, FFont.get(), caption, 10000, DT_SINGLELINE).cx) +
                         ScaledToDpi(16, FDpi));
        buttons.emplace_back(button, width);
        // Spacing is counted only between buttons: widths of 75, 75 and 100 give 75 + 81 + 106 =
        // 262.
        buttonsWidth += width + (buttons.size() > 1 ? spacing : 0);
    }

    // The details' natural size: the widest line in the fixed-pitch font, up to kDetailsRows rows.
    const std::wstring details = EditText(FDetails);
    // No DT_WORDBREAK here, so lines are not wrapped and the width is that of the longest one.
    const SIZE detailsExtent = TextExtent(FHandle, FFixedFont.get(), details, 100000, DT_EXPANDTABS);
    const SIZE rowExtent = TextExtent(FHandle, FFixedFont.get(), L"0", 100, DT_SINGLELINE);
    const int rows =
        std::max<int>(1, static_cast<int>(std::count(FDetails.begin(), FDetails.end(), '\n')) + 1);
    // Room for a scroll bar, both edges and a little spare; it serves for the width and for the
    // height, as the edit has a bar on each side.
    const int chrome =
        GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + ScaledToDpi(8, FDpi);
    // Two characters more, for the edit's own margins and caret.
    int detailsWidth = static_cast<int>(detailsExtent.cx + 2 * rowExtent.cx) + chrome;
    int detailsHeight = std::min(rows, kDetailsRows) * static_cast<int>(rowExtent.cy) + chrome;

    // An empty client rectangle grows to just the frame, so its width and height are what the
    // border and caption add.
    winapi::RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExStyle);
    const int frameWidth = static_cast<int>(frame.right - frame.left);
    const int frameHeight = static_cast<int>(frame.bottom - frame.top);
    const int maxClientWidth = workWidth - frameWidth;
    detailsWidth = std::min(detailsWidth, maxClientWidth - 2 * margin);

    // The wider of the two rows wins. With a 32-pixel icon and a text of 304 the upper row needs
    // 11 + 32 + 10 + 304 + 11 = 368, against 262 + 22 = 284 for the buttons.
    int clientWidth = std::max(margin + iconSize + gap + FTextWidth + margin, buttonsWidth + 2 * margin);
    if (FDetailsShown) clientWidth = std::max(clientWidth, detailsWidth + 2 * margin);
    clientWidth = std::min(clientWidth, maxClientWidth);
    const int textTop = margin;
    // A text lower than the icon leaves the icon to set the row: 11 + 32 + 10 = 53, and the folded
    // box is then 53 + 23 + 11 = 87 high.
    const int buttonsTop = textTop + std::max(iconSize, FTextHeight) + gap;
    int clientHeight = buttonsTop + buttonHeight + margin;
    if (FDetailsShown) {
        // The details get at most the height the rest of the box leaves in the work area; further
        // rows are reached by scrolling.
        detailsHeight = std::min(detailsHeight, workHeight - frameHeight - clientHeight - margin);
        clientHeight += detailsHeight + margin;
    }

    winapi::SetWindowPos(FIconControl, nullptr, margin, textTop, iconSize, iconSize, SWP_NOZORDER);
    winapi::SetWindowPos(FTextEdit, nullptr, margin + iconSize + gap, textTop,
                         std::min(FTextWidth, clientWidth - 2 * margin - iconSize - gap), FTextHeight,
                         SWP_NOZORDER);
    // Buttons are placed from the right edge in reverse order, which keeps "ОК" leftmost. In a
    // client width of 368, widths of 75, 75 and 100 start at 95, 176 and 257.
    int right = clientWidth - margin;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        right -= it->second;
        winapi::SetWindowPos(it->first, nullptr, right, buttonsTop, it->second, buttonHeight, SWP_NOZORDER);
        right -= spacing;
    }
    if (FDetailsEdit)
        winapi::SetWindowPos(FDetailsEdit, nullptr, margin, buttonsTop + buttonHeight + margin,
                             clientWidth - 2 * margin, detailsHeight, SWP_NOZORDER);

    // Centred over the owner, then moved wholly into the work area.
    const int width = clientWidth + frameWidth;
    const int height = clientHeight + frameHeight;
    winapi::RECT over = work;
    if (FOwner) winapi::GetWindowRect(FOwner, &over);
    int left = static_cast<int>(over.left + over.right) / 2 - width / 2;
    int top = static_cast<int>(over.top + over.bottom) / 2 - height / 2;
    // std::clamp needs a lower bound not above the upper one. The inner max keeps that true for a
    // box larger than the work area, which then starts at the area's left or top edge.
    left = std::clamp(left, static_cast<int>(work.left), std::max<int>(work.left, work.right - width));
    top = std::clamp(top, static_cast<int>(work.top), std::max<int>(work.top, work.bottom - height));
    winapi::SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMessageBoxWindow::ToggleDetails() {
    if (FDetails.empty()) return;
    FDetailsShown = !FDetailsShown;
    // The caption changes before LayOut runs, because the button's width is measured from it.
    SetWindowTextW(FDetailsButton, Utf8ToWide(FDetailsShown ? kHideDetails : kShowDetails).c_str());
    winapi::ShowWindow(FDetailsEdit, FDetailsShown ? SW_SHOW : SW_HIDE);
    LayOut();
}

// FResult starts as Cancel, so a loop that ends without an answer returns Cancel.
TModalResult TMessageBoxWindow::ShowModal() {
    Create();
    winapi::MSG message{};
    while (!FDone) {
        // The null window takes the messages of all the thread's windows, so the disabled owner
        // still repaints.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the loop above gets its quit message back.
            if (got == 0) winapi::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        const bool ours = message.hwnd == FHandle || IsChild(FHandle, message.hwnd);
        // A key handled here is neither translated nor dispatched, so the dialog manager can't act
        // on it a second time.
        if (ours && message.message == WM_KEYDOWN && HandleKey(message.wParam)) continue;
        // IsDialogMessageW dispatches what it accepts itself; only the messages it refuses are
        // left to translate and dispatch.
        if (!IsDialogMessageW(FHandle, &message)) {
            winapi::TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner takes the activation back before the box goes.
    if (FOwner) EnableWindow(FOwner, TRUE);
    // The window is only hidden here; the destructor destroys it.
    winapi::ShowWindow(FHandle, SW_HIDE);
    return FResult;
}

bool TMessageBoxWindow::HandleKey(WPARAM key) {
    if (key == 'C' && GetKeyState(VK_CONTROL) < 0) {
        // A selection in the details or the text copies itself, as in any edit box.
        DWORD start = 0;
        DWORD end = 0;
        const HWND focus = GetFocus();
        // The comma expression asks the edit for its selection before comparing the ends. A
        // selection from 3 to 7 leaves the key to the edit; a bare caret, 3 to 3, copies the whole
        // box.
        if ((focus == FDetailsEdit || focus == FTextEdit) &&
            (SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
             start != end)) {
            return false;
        }
        CopyToClipboard();
        return true;
    }
    if (key == VK_ESCAPE) {
        Answer(TModalResult::Cancel);
        return true;
    }
    if (key == VK_RETURN) {
        const HWND focus = GetFocus();
        // The test for a null focus is needed because FCancelButton is null in a box with "ОК"
        // alone: two nulls would compare equal and answer Cancel.
        if (focus && focus == FCancelButton)
            Answer(TModalResult::Cancel);
        else if (focus && focus == FDetailsButton)
            ToggleDetails();
        else
            Answer(TModalResult::Ok);
        return true;
    }
    return false;
}

// Closes nothing by itself: ShowModal sees the flag once the current message is done.
void TMessageBoxWindow::Answer(TModalResult result) {
    FResult = result;
    FDone = true;
}

std::string TMessageBoxWindow::CopiedText() const {
    return CopiedBoxText(FCaption, FText, FDetails);
}

void TMessageBoxWindow::CopyToClipboard() const {
    PutTextOnClipboard(FHandle, CopiedText());
}

LRESULT __stdcall TMessageBoxWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<TMessageBoxWindow*>(create->lpCreateParams)->FHandle = window;
    }
    // The pointer is null for messages that come before WM_NCCREATE and after the destructor has
    // cleared it.
    auto* self = reinterpret_cast<TMessageBoxWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT TMessageBoxWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Tells the dialog manager which button is the default one.
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) Answer(TModalResult::Ok);
            if (LOWORD(wParam) == IDCANCEL) Answer(TModalResult::Cancel);
            if (LOWORD(wParam) == kDetailsButtonId && HIWORD(wParam) == BN_CLICKED) ToggleDetails();
            return 0;
        // Read-only edits send this message and not WM_CTLCOLOREDIT. The brush is the system's own
        // and must not be deleted.
        case WM_CTLCOLORSTATIC: {
            // The read-only text lies on the box's face; the details on the window colour of a list.
            const int background =
                reinterpret_cast<HWND>(lParam) == FDetailsEdit ? COLOR_WINDOW : COLOR_BTNFACE;
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(background));
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
        }
        // Returning without DefWindowProcW keeps the window from being destroyed while ShowModal
        // still uses it.
        case WM_CLOSE:
            Answer(TModalResult::Cancel);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(FHandle, message, wParam, lParam);
}
