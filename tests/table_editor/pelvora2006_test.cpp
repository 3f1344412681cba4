// The table editor's window: layout, filling the grid, storing, closing, the context menu.

#include "pelvora2006_fixture.h"
#include "tests/support/same_bytes.h"

namespace orv::Pelvora2006main::test {
namespace {

// Pins the form's properties as created, then shows it and checks the geometry. The three buttons
// lie below the client area, so a user reaches their actions through the context menu or the
// keyboard.
TEST_F(EditorTest, WindowLayout) {
    EXPECT_EQ(form->Name(), "Pelvora2006Form");
    EXPECT_EQ(form->Caption(), cp("Настройка задания 2006 года"));
    EXPECT_EQ(form->BorderStyle(), ui::bsDialog);
    EXPECT_EQ(form->BorderIcons(), 0u);
    EXPECT_EQ(form->BorderWidth(), 10);
    EXPECT_EQ(form->Color(), ui::clBtnFace);
    EXPECT_EQ(form->Font(), (ui::TFont{"MS Sans Serif", -11}));
    form->Show();
    EXPECT_EQ(form->ClientWidth(), 693);
    EXPECT_EQ(form->ClientHeight(), 503);
    EXPECT_EQ(form->Left(), 22);
    EXPECT_EQ(form->Top(), 9);

    // Creation order is the order of the form's controls.
    std::vector<std::string> order;
    // Components also returns objects that are not controls; the cast filters them out and keeps
    // the order of the rest.
    for (const ui::Component* child : form->Components()) {
        if (dynamic_cast<const ui::Control*>(child) != nullptr)
            order.push_back(child->Name());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"SpeedButton1", "SpeedButton2", "StringGrid1", "BitBtn1"}));
    const ui::Rect client{0, 0, form->ClientWidth(), form->ClientHeight()};
    const auto intersects = [](const ui::Rect& a, const ui::Rect& b) {
        // The comparisons are strict, so rectangles that merely share an edge do not count as
        // intersecting.
        return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
    };
    // The four numbers are left, top, width and height. A top of 800 is far below the client
    // height of 503, which is what keeps this button out of view.
    EXPECT_EQ(form->SpeedButton1->BoundsRect(), (ui::Rect{88, 800, 81, 22}));
    EXPECT_EQ(form->SpeedButton2->BoundsRect(), (ui::Rect{368, 808, 73, 22}));
    EXPECT_EQ(form->BitBtn1->BoundsRect(), (ui::Rect{768, 800, 75, 25}));
    // At 700 by 600 the grid is larger than the 693 by 503 client area, so its right and bottom
    // edges are clipped.
    EXPECT_EQ(StringGrid()->BoundsRect(), (ui::Rect{0, 0, 700, 600}));
    for (ui::Control* button : {static_cast<ui::Control*>(form->SpeedButton1),
                                static_cast<ui::Control*>(form->SpeedButton2),
                                static_cast<ui::Control*>(form->BitBtn1)}) {
        EXPECT_FALSE(intersects(client, button->BoundsRect())) << button->Name();
    }
    EXPECT_EQ(form->BitBtn1->Kind(), ui::bkClose);
    EXPECT_EQ(form->BitBtn1->Caption(), cp("На выход"));
    EXPECT_EQ(form->SpeedButton1->GetAction(), form->Action1);
    EXPECT_EQ(form->SpeedButton2->GetAction(), form->Action2);
    EXPECT_EQ(form->BitBtn1->GetAction(), form->Action3);
    EXPECT_TRUE(form->SpeedButton1->ShowHint() && form->SpeedButton2->ShowHint() &&
                form->BitBtn1->ShowHint());
    EXPECT_EQ(form->SpeedButton1->NumGlyphs(), 2);
    EXPECT_EQ(form->SpeedButton2->NumGlyphs(), 2);
    EXPECT_FALSE(form->SpeedButton1->GlyphImages().empty());
    EXPECT_FALSE(form->SpeedButton2->GlyphImages().empty());
    EXPECT_EQ(driver::Focused(), StringGrid());

    ui::StringGrid* grid = StringGrid();
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 31);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->DefaultColWidth(), 170);
    EXPECT_EQ(grid->DefaultRowHeight(), 15);
    EXPECT_EQ(grid->FixedColor(), ui::clMoneyGreen);
    EXPECT_EQ(grid->Font(), (ui::TFont{"MS Sans Serif", 5}));
    EXPECT_EQ(grid->Options(), ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine |
                                   ui::goHorzLine | ui::goRangeSelect | ui::goEditing);
    // After activation every cell lies inside the visible part of the clipped grid.
    const int widths[] = {30, 170, 170, 300};
    // The widths add up to 30 + 170 + 170 + 300 = 670, which fits into the client width of 693.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->ColWidths(c), widths[c]) << c;
    const ui::Rect cell = grid->CellRect(3, 30);
    // CellRect is relative to the grid's viewport. Adding the viewport's origin and the grid's own
    // position turns it into client coordinates, so that it can be compared with client.
    const ui::Rect last{grid->Left() + grid->ViewportOrigin().x + cell.left,
                        grid->Top() + grid->ViewportOrigin().y + cell.top, cell.width, cell.height};
    // Without this check an empty rectangle for a cell out of view could pass the containment test
    // below.
    EXPECT_FALSE(last.empty());
    // Right and bottom are compared with <=, so a cell that ends flush with the client area still
    // counts as visible.
    EXPECT_TRUE(client.contains({last.left, last.top}) && last.right() <= client.right() &&
                last.bottom() <= client.bottom())
        << last.right() << "," << last.bottom();
}

TEST_F(EditorTest, ActionsAndContextMenuCarryTheirTextsByteForByte) {
    struct Expected {
        ui::MenuItem* item;
        ui::Action* action;
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The rows stand in menu order, because the loop compares items[i] with row i. The trailing
    // spaces in the hints belong to the expected texts.
    const Expected expected[] = {
        {form->N6, form->Action1, "Action1", "В память", "Ввод исправлений в память "},
        {form->N7, form->Action2, "Action2", "Печать", "печать текущего варианта "},
        {form->N8, form->Action3, "Action3", "На выход", "выход"},
    };
    EXPECT_EQ(form->GetPopupMenu(), form->PopupMenu1);
    const std::vector<ui::MenuItem*> items = form->PopupMenu1->Items();
    // Stops the case on any other count, since the loop reads items 0 to 2 without a further
    // check.
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(items[i], e.item);
        EXPECT_EQ(e.action->Name(), e.name);
        EXPECT_EQ(e.action->Owner(), form->ActionList1);
        EXPECT_EQ(e.item->GetAction(), e.action);
        EXPECT_EQ(e.action->Caption(), cp(e.caption));
        EXPECT_EQ(e.action->Hint(), cp(e.hint));
        EXPECT_EQ(e.item->Caption(), cp(e.caption));
    }
    EXPECT_EQ(form->SpeedButton1->Hint(), cp("Ввод исправлений в память "));
    EXPECT_EQ(form->SpeedButton2->Hint(), cp("печать текущего варианта "));
    EXPECT_EQ(form->BitBtn1->Hint(), cp("выход"));
}

TEST_F(EditorTest, ActivationFillsHeadersNumbersAndTexts) {
    form->Show();
    const ui::StringGrid* grid = StringGrid();
    EXPECT_EQ(grid->Cells(0, 0), cp("№"));
    EXPECT_EQ(grid->Cells(1, 0), cp("объект регулирования "));
    EXPECT_EQ(grid->Cells(2, 0), cp("тип регулятора"));
    EXPECT_EQ(grid->Cells(3, 0), cp("регулируемые величины "));
    for (int r = 1; r <= 30; ++r) {
        // Row 0 holds the headers, so row r shows kSample[r - 1]; rows 4 to 30 are compared with
        // empty texts. The fixture puts 0xA5 after each text, so equality also shows that none of
        // those bytes reach a cell.
        const Variant v = r <= static_cast<int>(kSample.size()) ? kSample[r - 1] : Variant{};
        EXPECT_EQ(grid->Cells(0, r), std::to_string(r));
        EXPECT_EQ(grid->Cells(1, r), v.objekt) << r;
        EXPECT_EQ(grid->Cells(2, r), v.regulator) << r;
        EXPECT_EQ(grid->Cells(3, r), v.velichiny) << r;
    }
    // With the widths set, every column and row lies in view: no scroll bars.
    EXPECT_FALSE(driver::HorizontalScrollBarShown(const_cast<ui::StringGrid*>(grid)));
    EXPECT_FALSE(driver::VerticalScrollBarShown(const_cast<ui::StringGrid*>(grid)));
}

TEST_F(EditorTest, EmptyTableShowsNumbersAndEmptyCells) {
    // With all bytes zero each length byte is 0, unlike the fixture's usual file, where 0xA5
    // follows the texts.
    start(std::string(kFileSize, '\0'));
    form->Show();
    for (int r = 1; r <= 30; ++r) {
        EXPECT_EQ(StringGrid()->Cells(0, r), std::to_string(r));
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(StringGrid()->Cells(c, r), "") << c << "," << r;
    }
    EXPECT_EQ(StringGrid()->Cells(1, 0), cp("объект регулирования "));
}

TEST_F(EditorTest, StoreKeepsTheFirstHundredCharactersWhileTheGridKeepsAll) {
    form->Show();
    // The lengths surround the limit of 100 and the range of a one-byte length: 300 does not fit
    // into one byte and would wrap to 300 - 256 = 44 if it were narrowed before being cut.
    const std::size_t lengths[] = {0, 99, 100, 101, 150, 255, 300};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        std::string text;
        for (std::size_t j = 0; j < lengths[i]; ++j)
            text += static_cast<char>(j % 2 ? '\xE0' + (j % 32) : '0' + (j % 10));  // "0а2в..."
        texts.push_back(text);
        // Text i goes to column 1 + i % 3 and row 10 + i, which spreads the lengths over all three
        // columns: i = 4 lands in column 2, row 14, and i = 6 in column 1, row 16.
        StringGrid()->SetCells(1 + static_cast<int>(i) % 3, 10 + static_cast<int>(i), text);
    }
    form->Action1->Execute();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int col = 1 + static_cast<int>(i) % 3;
        const int row = 10 + static_cast<int>(i);
        const std::string stored = col == 1   ? tapes::GetObjekt(row)
                                   : col == 2 ? tapes::GetRegulator(row)
                                              : tapes::GetVelichiny(row);
        EXPECT_EQ(stored, texts[i].substr(0, 100)) << lengths[i];
        // Storing does not write the shortened text back into the cell.
        EXPECT_EQ(StringGrid()->Cells(col, row), texts[i]) << lengths[i];
    }

    // After a restart the grid shows what the table kept.
    start(savedFile());
    form->Show();
    // Texts 4 and 6 had 150 and 300 characters; after the reload the grid holds the first hundred
    // of each.
    EXPECT_EQ(StringGrid()->Cells(2, 14), texts[4].substr(0, 100));
    EXPECT_EQ(StringGrid()->Cells(1, 16), texts[6].substr(0, 100));
}

TEST_F(EditorTest, StoreTwiceLeavesTheSameTable) {
    form->Show();
    StringGrid()->SetCells(1, 1, "abcdef");
    StringGrid()->SetCells(1, 2, "xy");
    form->Action1->Execute();
    std::string once;
    // Collects the raw records, including the bytes behind the texts, which the text getters would
    // not show. Laid end to end they have the form of the table file and can be compared with it.
    for (int k = 1; k <= 30; ++k) {
        const tapes::variant_ v = tapes::GetVariant(static_cast<std::uint8_t>(k));
        once.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    form->Action1->Execute();
    const std::string twice = savedFile();
    EXPECT_TRUE(orv::test::SameBytes(twice, once));

    // One record serves every row: a shorter text leaves the tail of the row before it.
    EXPECT_EQ(twice.substr(kRecord, 7), std::string("\x02xycdef", 7));
    // Row 1 leaves 06 "abcdef" in the record, row 2 turns it into 02 "xycdef", and the empty rows
    // after it change just the length to 0. The explicit size of 7 is needed because the literal
    // begins with a zero byte.
    EXPECT_EQ(twice.substr(29 * kRecord, 7), std::string("\0xycdef", 7));
}

TEST_F(EditorTest, CloseWithoutStoreLeavesTheTableFileAsItWas) {
    form->Show();
    typeInto(1, 1, "changed");
    // Makes sure that the typing reached the grid; otherwise an unchanged file would prove
    // nothing.
    ASSERT_EQ(StringGrid()->Cells(1, 1), "changed");
    form->Action3->Execute();
    EXPECT_TRUE(app->Terminated());
    // savedFile writes the table as the program's exit does, so the file is the same because the
    // table was not touched, not because nothing was written.
    EXPECT_TRUE(orv::test::SameBytes(savedFile(), tableFile(kSample)));
}

TEST_F(EditorTest, StoreFromContextMenuTakesTheTextTypedSoFar) {
    form->Show();
    typeInto(2, 3, cp("ПИД-"));
    ASSERT_TRUE(StringGrid()->EditorMode());
    // Over the editor, which lies on the cell.
    const ui::Rect cell = StringGrid()->CellRect(2, 3);
    // The point lies 5 pixels inside the cell, so the click falls on the open editor and the menu
    // has to appear from there too.
    choose(openContextMenu(StringGrid(), {cell.left + 5, cell.top + 5}), form->N6);
    EXPECT_EQ(tapes::GetRegulator(3), cp("ПИД-"));
    // The store goes over the whole grid, so a row that was not edited must come out as it was
    // loaded.
    EXPECT_EQ(tapes::GetObjekt(1), kSample[0].objekt);
    EXPECT_TRUE(StringGrid()->EditorMode());  // the user goes on typing
}

TEST_F(EditorTest, ContextMenuOpensOverTheGridAndLeaves) {
    form->Show();
    ui::PopupMenu* menu = openContextMenu(StringGrid(), StringGrid()->CellRect(2, 5).center());
    ASSERT_TRUE(menu->Showing());
    choose(menu, form->N8);
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(form->Visible());
}

TEST_F(EditorTest, TabLeavesTheGridForTheHiddenCloseButtonWhichClosesOnEnterOrSpace) {
    // Each key gets a fresh run, since the first one ends the application.
    for (const driver::Key key : {driver::Key::Enter, driver::Key::Space}) {
        SCOPED_TRACE(key == driver::Key::Enter ? "Enter" : "Space");
        start(tableFile(kSample));
        bool tabbed = false;
        // Run does not return until the application ends, so the key presses are queued beforehand
        // and carried out from inside its loop.
        driver::Later([&] {
            driver::PressKey(StringGrid(), driver::Key::Tab);
            // The focus is noted before the next key closes the window, and checked after Run has
            // returned.
            tabbed = driver::Focused() == form->BitBtn1;
            driver::PressKey(key);
        });
        // Makes Run return even when the keys close nothing, so the case fails instead of hanging.
        driver::Later([&] { app->Terminate(); }, 5000);  // should the keys miss
        app->Run();
        EXPECT_TRUE(tabbed);
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(orv::test::SameBytes(savedFile(), tableFile(kSample)));
    }
}

}  // namespace
}  // namespace orv::Pelvora2006main::test
