#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

// The main window as data: its caption, size, font and each control with its text, bounds, font
// and place in the Tab order. The Qt form and the Win32 form both build themselves from it, so that
// a label or a size changes here alone. Bounds are pixels of the client area at 96 pixels per inch.

enum class TFormControlKind {
    Label,         // static text, takes no focus
    FilenameEdit,  // edit box with a browse button "…" at its right end
    Edit,          // one-line edit box
    PasswordEdit,  // one-line edit box that shows every character as "*"
    DefaultButton  // push button pressed by Enter in any box
};

struct TFormBounds {
    int Left;
    int Top;
    int Width;
    int Height;
};

struct TFormControl {
    std::string_view Name;
    TFormControlKind Kind;
    TFormBounds Bounds;
    std::string_view Text;  // a label's or the button's caption; edit boxes get theirs at creation
    int FontPixels;         // character height of the control's Tahoma font
    bool Bold;
    bool Red;
    int TabOrder;  // -1: not in the Tab order
};

namespace MainFormLayout {

inline constexpr std::string_view kCaption = "Исправление базы данных TULVO";
inline constexpr int kClientWidth = 537;
inline constexpr int kClientHeight = 199;
inline constexpr std::string_view kFontFace = "Tahoma";
inline constexpr int kFontPixels = 11;
// The browse button of the file-name box: its caption and width, taken from the box's right end.
inline constexpr std::string_view kBrowseCaption = "…";
inline constexpr int kBrowseWidth = 21;
// The open-file dialog's filter: description|pattern pairs.
inline constexpr std::string_view kDatabaseFilter = "База данных (*.gdb)|*.gdb|База данных (*.fdb)|*.fdb";

// In the order they are made, which is also the Tab order of the controls that take focus.
inline constexpr std::array<TFormControl, 10> kControls{{
    {"Label1",
     TFormControlKind::Label,
     {16, 8, 293, 16},
     "Укажите имя файла рабочей базы данных:",
     13,
     true,
     false,
     -1},
    {"FilenameEdit1", TFormControlKind::FilenameEdit, {16, 30, 497, 21}, "", 11, false, false, 0},
    {"Label2", TFormControlKind::Label, {16, 72, 81, 16}, "Компьютер:", 13, true, false, -1},
    {"Edit1", TFormControlKind::Edit, {103, 71, 97, 21}, "", 11, false, false, 1},
    {"Label3", TFormControlKind::Label, {217, 72, 38, 16}, "Порт:", 13, true, false, -1},
    {"Edit2", TFormControlKind::Edit, {261, 71, 66, 21}, "", 11, false, false, 2},
    {"Label4", TFormControlKind::Label, {349, 72, 77, 16}, "Пароль БД:", 13, true, false, -1},
    {"Edit3", TFormControlKind::PasswordEdit, {432, 71, 81, 21}, "", 11, false, false, 3},
    {"Label5",
     TFormControlKind::Label,
     {16, 106, 395, 16},
     "Будут восстановлены записи отливов по таблице событий",
     13,
     true,
     true,
     -1},
    {"Button1", TFormControlKind::DefaultButton, {144, 136, 257, 55}, "Выполнить", 16, true, false, 4},
}};

// The control of that name; a name that is not in the list does not compile where it is constant.
constexpr const TFormControl& Control(std::string_view name) {
    for (const TFormControl& control : kControls) {
        if (control.Name == name) return control;
    }
    throw std::out_of_range("no control of that name in the main window");
}

}  // namespace MainFormLayout
