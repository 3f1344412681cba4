#pragma once
// The table editor's window over a table file of its own: each case gets a private
// folder holding "zadan3.txt", the table loaded from it, and the window created as the
// program's main window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "platform/ui/application.h"
#include "table_editor/Pelvora2006main.h"
#include "table_editor/tapes.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_test.h"

namespace orv::Pelvora2006main::test {

using orv::test::readFile;
using orv::test::writeFile;

inline constexpr std::size_t kRecord = 303;
inline constexpr std::size_t kFileSize = 30 * kRecord;

inline std::string cp(const char* utf8) {
    return cp1251::fromUtf8(utf8);
}

struct Variant {
    std::string objekt, regulator, velichiny;
};

// A table file of the given variants (the rest empty). Every byte after a text holds
// 0xA5, so a test sees whether such bytes were kept or overwritten.
inline std::string tableFile(const std::vector<Variant>& variants) {
    std::string bytes(kFileSize, '\xA5');
    for (std::size_t k = 0; k < 30; ++k) {
        const Variant v = k < variants.size() ? variants[k] : Variant{};
        const std::string* texts[] = {&v.objekt, &v.regulator, &v.velichiny};
        for (std::size_t f = 0; f < 3; ++f) {
            const std::size_t at = k * kRecord + f * 101;
            bytes[at] = static_cast<char>(texts[f]->size());
            bytes.replace(at + 1, texts[f]->size(), *texts[f]);
        }
    }
    return bytes;
}

inline const std::vector<Variant> kSample = {
    {cp("Сушильный барабан"), cp("ПИД"), cp("температура, влажность")},
    {cp("Паровой котёл"), cp("ПИ"), cp("давление пара")},
    {"", cp("П"), ""},
};

namespace driver = orv::test::driver;

// Each case: its own folder with a table file, the table loaded from it, and the window
// created as the program's main window.
class EditorTest : public orv::test::UiTestBase {
protected:
    void SetUp() override { start(tableFile(kSample)); }

    // A fresh run over a table file holding `file`.
    void start(const std::string& file) {
        app.reset();
        writeFile("zadan3.txt", file);
        tapes::LoadTable();
        app = std::make_unique<ui::Application>();
        form = app->CreateForm<TPelvora2006Form>();
    }

    // Makes the cell current and types into it, which opens its editor.
    void typeInto(int col, int row, const std::string& text) {
        StringGrid()->SetCol(col);
        StringGrid()->SetRow(row);
        StringGrid()->SetFocus();
        driver::Type(StringGrid(), text);
    }

    // Exit: the window gone, the table written.
    std::string savedFile() {
        app.reset();
        tapes::SaveTable();
        return readFile("zadan3.txt");
    }

    // Right-clicks a point of `over`; returns the window's context menu.
    ui::PopupMenu* openContextMenu(ui::Component* over, ui::Point at) {
        driver::RightClick(over, at);
        return form->PopupMenu1;
    }

    void choose(ui::PopupMenu* menu, ui::MenuItem* item) {
        ASSERT_TRUE(menu->Showing());
        ASSERT_TRUE(driver::ChooseMenuItem(menu, item));
    }

    ui::StringGrid* StringGrid() const { return form->StringGrid1; }

    orv::test::TempWorkspace ws;
    std::unique_ptr<ui::Application> app;
    TPelvora2006Form* form = nullptr;
};

}  // namespace orv::Pelvora2006main::test
