// The open-file dialog of the "…" button on the screen: the window draws it in Russian, with Qt's
// Russian words for its buttons, labels and headings, the kinds of its entries in Russian, and the
// program's own filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/ProgramDriver.h"

namespace {

// Qt's title of an open-file dialog, in Russian.
constexpr const char* kDialogTitle = "Открыть";

// A text as shown: without the "&" that marks a key.
std::string Shown(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

bool Shows(const std::vector<TShownPart>& parts, const std::string& kind, const std::string& text) {
    return std::any_of(parts.begin(), parts.end(), [&](const TShownPart& part) {
        return part.Class.find(kind) != std::string::npos && Shown(part.Text) == text;
    });
}

bool HasLatinWord(const std::string& text) {
    int run = 0;
    for (const char c : text) {
        run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

}  // namespace

TEST(FileDialogTest, TheBrowseButtonOpensTheFileDialogInRussian) {
    TProgramDriver P;
    // A station's folder with its database and a folder of old copies; the dialog starts where
    // the file box points. (The path is typed, and xdotool types Latin letters only reliably.)
    const auto station = P.Program.Folder() / "station";
    std::filesystem::create_directories(station / "архив");
    std::ofstream(station / "base.gdb") << "x";
    P.Start();
    P.Fill((station / "base.gdb").string(), "LOCALHOST", "3050", "");
    // The browse button is the right end of the file-name box (16, 30, 497, 21).
    P.Click(P.Main, TShownPart{"", "", 16 + 497 - 21, 30, 21, 21, ""});
    const auto dialog = P.X.WaitFor(kDialogTitle, 30s);
    ASSERT_TRUE(dialog) << "no window titled " << kDialogTitle;
    EXPECT_EQ(P.ShownOnScreen(*dialog, kDialogTitle, "file-dialog"), "");

    const auto parts = P.ShownParts(kDialogTitle);
    ASSERT_FALSE(parts.empty());
    EXPECT_TRUE(Shows(parts, "Button", "Открыть"));
    EXPECT_TRUE(Shows(parts, "Button", "Отмена"));
    EXPECT_TRUE(Shows(parts, "Label", "Перейти к:"));
    EXPECT_TRUE(Shows(parts, "Label", "Имя файла:"));
    EXPECT_TRUE(Shows(parts, "Label", "Типы файлов:"));
    EXPECT_TRUE(Shows(parts, "ComboBox", "База данных (*.gdb)"));
    for (const char* heading : {"Имя", "Размер", "Тип", "Дата изменения"})
        EXPECT_TRUE(Shows(parts, "heading", heading));
    EXPECT_TRUE(Shows(parts, "cell", "архив"));
    EXPECT_TRUE(Shows(parts, "cell", "base.gdb"));
    // No button, label or heading is left in English, nor a cell of the list but those of the
    // names (the places beside the list are names too: the home folder's, for one).
    const auto name = std::find_if(parts.begin(), parts.end(), [](const TShownPart& part) {
        return part.Class == "cell" && part.Text == "base.gdb";
    });
    ASSERT_NE(name, parts.end());
    EXPECT_TRUE(Shows(parts, "cell", "Папка"));
    for (const auto& part : parts) {
        const bool words = part.Class.find("Button") != std::string::npos ||
                           part.Class.find("Label") != std::string::npos || part.Class == "heading" ||
                           (part.Class == "cell" && part.Name == name->Name && part.X != name->X);
        if (words) {
            EXPECT_FALSE(HasLatinWord(part.Text)) << part.Class << " " << part.Name << ": " << part.Text;
        }
    }

    ASSERT_TRUE(P.Answer(kDialogTitle, "Escape"));
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
}
