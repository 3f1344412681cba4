// The selection window alone: the group grid for each kind of occupancy, the cadet grid
// and the window's height, picks by mouse and keyboard, a pick that fails, the emblem,
// and the way to the print-gain window.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "batch/manifest.h"
#include "generator/R_vib.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "generator/pechnac.h"
#include "generator/reestr_.h"
#include "platform/automation/platform_automation.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"
#include "windows_fixture.h"

namespace orv::generator::test {
namespace {

// Cells of the cadet grid (no edge) are 225 + 1 by 24 + 1 pixels; the group grid's are
// 45 + 1 wide, inside its 2-pixel edge.
ui::Point cadetCell(int col, int row) {
    // The middle of the cell: column 1, row 1 gives (226 + 112, 25 + 12) = (338, 37). Columns and
    // rows count from 0.
    return {col * 226 + 112, row * 25 + 12};
}
ui::Point groupCell(int col) {
    // Counted from inside the edge: column 1 gives x = 68, the middle of the pixels 46 to 90.
    return {col * 46 + 22, 12};
}

class SelectionWindowTest : public WindowTest {
protected:
    SelectionWindowTest() { ole::installPlatformAutomation(); }
    // The word processor objects and the two environment variables outlive a window, so they are
    // dropped here; otherwise a case that sets ORVENDA_WORD to "absent" would make the picks of
    // later cases fail too.
    ~SelectionWindowTest() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        orv::test::unsetEnv("ORVENDA_WORD");
        orv::test::unsetEnv("ORVENDA_WORD_LOG");
    }

    static void freePlace(int g, int p) {
        // Groups and places count from 1 in the tests and in the numbering, but from 0 in the
        // roster's arrays.
        cursanto_::Roster[g - 1].fam[p - 1].assign(cursanto_::EmptySlotMarker());
    }
    // Places after `count` free, so the group lists `count` places.
    static void listPlaces(int g, int count) {
        // A group has 30 places: a count of 28 frees places 29 and 30, and a count of 30 frees
        // none.
        for (int p = count + 1; p <= 30; ++p) freePlace(g, p);
    }
    TR_vibForm* create() { return app.CreateForm<TR_vibForm>(); }

    void clickCadet(TR_vibForm* window, int col, int row) {
        driver::Click(window->StringGrid1, cadetCell(col, row));
    }
    void clickGroup(TR_vibForm* window, int col) {
        driver::Click(window->StringGrid2, groupCell(col));
    }
};

TEST_F(SelectionWindowTest, GroupGridOffersTheLeadingRunOfPresentGroups) {
    struct Case {
        const char* what;
        std::vector<int> absent;
        int offered;
        int width;
    };
    // Groups are offered up to the first absent one, so with group 4 absent groups 5 and 6 are
    // left out although present. The width is 50 pixels for each offered group (3 give 150, 5 give
    // 250), except that all six keep the designed 281. With group 1 absent the grid still has one
    // column, but a width of 0 hides it.
    const Case cases[] = {
        {"all present", {}, 6, 281},     {"group 4 absent, 5 and 6 present", {4}, 3, 150},
        {"group 6 absent", {6}, 5, 250}, {"groups 2 and 5 absent", {2, 5}, 1, 50},
        {"group 1 absent", {1}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the roster back, so the places freed for the previous row do not add up with this
        // row's.
        cursanto_::StartBuiltIn();
        // Freeing the first place is enough to make a group absent, even with its other 29 places
        // taken.
        for (int g : c.absent) freePlace(g, 1);
        auto* window = create();
        ui::StringGrid* groups = window->StringGrid2;
        EXPECT_EQ(groups->ColCount(), c.offered);
        EXPECT_EQ(groups->Width(), c.width);
        // One row of 45 + 1 pixel cells fits within the edge: no scroll-bar band.
        EXPECT_FALSE(driver::HorizontalScrollBarShown(groups));
        EXPECT_FALSE(driver::VerticalScrollBarShown(groups));
        for (int g = 1; g <= c.offered; ++g)
            EXPECT_EQ(groups->Cells(g - 1, 0), cursanto_::GroupName(static_cast<std::uint8_t>(g)));
        EXPECT_EQ(groups->Col(), 0);
        // Group 1 is selected and listed even when it is not offered.
        EXPECT_EQ(numbering::SelectedGroup, 1);
        EXPECT_EQ(numbering::SelectedPlace, 1);
        // Cells takes the column first: column 1 of row 0 is the second place.
        EXPECT_EQ(window->StringGrid1->Cells(1, 0), cursanto_::Surname(1, 2));
        delete window;
    }
}

TEST_F(SelectionWindowTest, CadetGridListsThePlacesThreeToARow) {
    struct Case {
        int count;
        int rows;
        int gridHeight;
        int windowHeight;
    };
    // Rows are the count divided by three, rounded up: 28, 29 and 30 all need 10, while 4 needs 2.
    // Each row adds 25 pixels to the grid, and the window is 49 pixels higher than the grid, so 2
    // rows give 50 and 99.
    for (const Case c : {Case{30, 10, 250, 299}, Case{28, 10, 250, 299}, Case{29, 10, 250, 299},
                         Case{2, 1, 25, 74}, Case{4, 2, 50, 99}}) {
        SCOPED_TRACE(c.count);
        cursanto_::StartBuiltIn();
        listPlaces(1, c.count);
        auto* window = create();
        ui::StringGrid* cadets = window->StringGrid1;
        EXPECT_EQ(numbering::GroupCount(1), c.count);
        EXPECT_EQ(cadets->RowCount(), c.rows);
        EXPECT_EQ(cadets->ColCount(), 3);
        EXPECT_EQ(cadets->Height(), c.gridHeight);
        EXPECT_FALSE(driver::HorizontalScrollBarShown(cadets));
        EXPECT_FALSE(driver::VerticalScrollBarShown(cadets));
        EXPECT_EQ(window->ClientHeight(), c.windowHeight);
        EXPECT_EQ(window->Height(), c.windowHeight);
        EXPECT_EQ(window->ClientWidth(), 707);
        // Runs over every cell and not just the listed places: with 28 listed, cells 29 and 30
        // must be empty. Place 5 lies in column 4 % 3 = 1 of row 4 / 3 = 1.
        for (int k = 1; k <= c.rows * 3; ++k) {
            const std::string expected =
                k <= c.count ? cursanto_::Surname(1, static_cast<std::uint8_t>(k)) : std::string();
            EXPECT_EQ(cadets->Cells((k - 1) % 3, (k - 1) / 3), expected) << "place " << k;
        }
        delete window;
    }
}

TEST_F(SelectionWindowTest, AClickOnAGroupListsItsCadetsAndEmptiesTheRestOfTheLastRow) {
    listPlaces(2, 28);
    // Index 27 is place 28, the last one listed, which falls in column 0 of row 9 and leaves two
    // cells of that row without a cadet.
    cursanto_::Roster[1].fam[27].assign(cp("Последний П.П."));
    auto* window = create();
    window->Show();
    ui::StringGrid* cadets = window->StringGrid1;
    // Group 1 fills the last row completely, so the empty cells checked after the click show that
    // its old names were removed and not that they were never there.
    ASSERT_EQ(cadets->Cells(2, 9), cursanto_::Surname(1, 30));

    clickGroup(window, 1);
    EXPECT_EQ(numbering::SelectedGroup, 2);
    EXPECT_EQ(window->StringGrid2->Col(), 1);
    EXPECT_EQ(cadets->RowCount(), 10);
    EXPECT_EQ(cadets->Cells(0, 9), cp("Последний П.П."));
    EXPECT_EQ(cadets->Cells(1, 9), "");
    EXPECT_EQ(cadets->Cells(2, 9), "");
    EXPECT_EQ(cadets->Cells(0, 0), cursanto_::Surname(2, 1));

    // The keyboard chooses as well: back to group 1.
    driver::PressKey(window->StringGrid2, driver::Key::Left);
    // Moving in the group grid by key has the same effect as a click, and the two cells emptied
    // for group 2 are filled again.
    EXPECT_EQ(numbering::SelectedGroup, 1);
    EXPECT_EQ(cadets->Cells(2, 9), cursanto_::Surname(1, 30));
    // Changing the group is not a pick of a cadet; the selected place is the first one.
    EXPECT_EQ(numbering::SelectedPlace, 1);
}

TEST_F(SelectionWindowTest, WindowIsCentredWhenFirstShownAndKeepsItsTopEdge) {
    listPlaces(3, 2);
    auto* window = create();
    window->Show();
    EXPECT_EQ(window->Left(), (ui::Screen::Width() - 707) / 2);
    // Centred by the height at the first showing, 299 for the 30 places of group 1. Group 3 lists
    // two cadets, which shrinks the window to 74 from below; it is not centred anew.
    EXPECT_EQ(window->Top(), (ui::Screen::Height() - 299) / 2);
    EXPECT_EQ(window->Height(), 299);
    const int top = window->Top();
    clickGroup(window, 2);
    EXPECT_EQ(window->Height(), 74);
    EXPECT_EQ(window->Top(), top);
}

TEST_F(SelectionWindowTest, LayoutAndTitle) {
    auto* window = create();
    EXPECT_EQ(window->Name(), "R_vibForm");
    EXPECT_EQ(window->BorderStyle(), ui::bsNone);
    EXPECT_EQ(window->Color(), ui::clBlue);
    EXPECT_EQ(window->Caption(), cp("ВЫВОР  ГРУППЫ  И ФАМИЛИИ ДЛЯ ЗАДАНИЯ"));
    EXPECT_EQ(window->Label1->Caption(), cp("ВЫБОР ГРУППЫ/ФАМИЛИИ ЗАДАНИЯ"));
    EXPECT_EQ(window->Label1->Color(), ui::clCaptionText);
    EXPECT_EQ(window->SpeedButton2->Hint(), cp("Настройка печати"));
    EXPECT_EQ(window->BitBtn1->Kind(), ui::bkClose);
    EXPECT_EQ(window->BitBtn1->Caption(), "&Close");
    EXPECT_TRUE(window->Image1->Proportional());
    struct Bounds {
        ui::Control* control;
        ui::Rect rect;
    };
    // Each rectangle is left, top, width and height. The cadet grid starts at 48 and is 250 high,
    // so the full window of 299 ends one pixel below it.
    for (const Bounds& b :
         {Bounds{window->SpeedButton2, {200, 16, 23, 22}},
          Bounds{window->BitBtn1, {232, 16, 65, 25}},
          Bounds{window->StringGrid2, {304, 8, 281, 33}}, Bounds{window->Image1, {592, 8, 33, 33}},
          Bounds{window->StringGrid1, {8, 48, 705, 250}}}) {
        EXPECT_EQ(b.control->BoundsRect(), b.rect) << b.control->Name();
    }
    EXPECT_EQ(window->Label1->Left(), 8);
    EXPECT_EQ(window->Label1->Top(), 8);
    EXPECT_EQ(window->Label1->Width(), 168);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(window->StringGrid1->ColWidths(col), 225);
    for (int col = 0; col < 6; ++col) EXPECT_EQ(window->StringGrid2->ColWidths(col), 45);
    EXPECT_EQ(window->StringGrid1->RowHeights(0), 24);
    // Neither count can be negative, so a sum of 0 means that both are 0. The cell positions used
    // by the clicks count on this, as a fixed row or column would take the place of a cadet or
    // group.
    EXPECT_EQ(window->StringGrid1->FixedRows() + window->StringGrid1->FixedCols(), 0);
    EXPECT_EQ(window->StringGrid2->FixedRows() + window->StringGrid2->FixedCols(), 0);
    EXPECT_FALSE(window->StringGrid1->Options() & ui::goEditing);

    window->Show();
    // The cadet grid has the focus from the start, so an arrow key acts on the cadets without a
    // click first.
    EXPECT_EQ(driver::Focused(), window->StringGrid1);
}

// The log's lines that call `member`.
std::vector<std::string> callsOf(const std::string& log, const std::string& member) {
    std::vector<std::string> calls;
    // The quotes are part of the search text, so the whole member name has to match, in the log's
    // own letter case: "saveas" but "Visible".
    const std::string key = "\"member\":\"" + member + "\"";
    for (std::size_t start = 0; start < log.size();) {
        const std::size_t end = log.find('\n', start);
        const std::string line = log.substr(start, end - start);
        if (line.find(key) != std::string::npos)
            calls.push_back(line);
        // A last line without a line end gives npos; moving to log.size() then ends the loop,
        // where npos + 1 would wrap to 0 and start over.
        start = end == std::string::npos ? log.size() : end + 1;
    }
    return calls;
}

TEST_F(SelectionWindowTest, APickMakesBothDocumentsAndShowsTheWindowAgain) {
    orv::test::loadTable(orv::test::numberedVariants());
    const fs::path log = workspace.root() / "word.log";
    orv::test::setEnv("ORVENDA_WORD_LOG", log.string());
    // Group 2 gets a name of its own, which becomes the folder of its documents, and its places 5
    // and 6 get known surnames for the two picks below.
    cursanto_::Roster[1].nazv.assign(cp("ВИ-52"));
    cursanto_::Roster[1].fam[4].assign(cp("Петров П.П."));
    cursanto_::Roster[1].fam[5].assign(cp("Сидоров С.С."));

    auto* window = create();
    window->Show();
    int activations = 0;
    // Set after the first Show, so that showing is not counted and the counter tells only how
    // often a pick brought the window back.
    window->OnActivate = [&] { ++activations; };
    clickGroup(window, 1);
    const Boxes boxes = boxesOf([&] { clickCadet(window, 1, 1); });
    EXPECT_EQ(boxes, Boxes{});
    // Cell (1, 1) is place 1 * 3 + 1 + 1 = 5, and in group 2 that is cadet 30 + 5 = 35, numbered
    // through all groups.
    EXPECT_EQ(numbering::GetCadetNumber(), 35);
    EXPECT_EQ(activations, 1);  // hidden for the documents, then shown again
    EXPECT_TRUE(window->Visible());

    const fs::path folder = workspace.machine() / "drive_c" / u8"Орвенда5-2006" / u8"ВИ-52";
    const auto sheet = orv::test::paragraphs(folder / u8"Петров П.П..doc");
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "Курсант: Петров П.П."), sheet.end())
        << ::testing::PrintToString(sheet);
    // The numbered table lets the text tell which variant was used: place 5 gets object 5.
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "1. Объект регулирования: объект 5"),
              sheet.end())
        << ::testing::PrintToString(sheet);
    EXPECT_TRUE(fs::is_regular_file(folder / u8"Общее Задание.doc"));
    auto saves = callsOf(orv::test::readFile(log), "saveas");
    ASSERT_EQ(saves.size(), 2u);
    // The log doubles each backslash of a path, and the literal doubles them once more, hence
    // four. The order matters too: the cadet's own document is saved before the common one.
    EXPECT_NE(saves[0].find("ВИ-52\\\\Петров П.П..doc"), std::string::npos) << saves[0];
    EXPECT_NE(saves[1].find("ВИ-52\\\\Общее Задание.doc"), std::string::npos) << saves[1];

    // Moving to the next cadet with the keyboard makes his documents at once; the
    // group's common document stays as first saved.
    driver::PressKey(window->StringGrid1, driver::Key::Right);
    EXPECT_EQ(numbering::GetCadetNumber(), 36);
    EXPECT_TRUE(fs::is_regular_file(folder / u8"Сидоров С.С..doc"));
    saves = callsOf(orv::test::readFile(log), "saveas");
    // One save more and not two, because the common document already exists in the group's folder.
    // The Visible calls below are counted over both picks.
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(callsOf(orv::test::readFile(log), "Visible").size(), 4u);
    EXPECT_EQ(activations, 2);
    EXPECT_TRUE(window->Visible());
}

// The roster the roster editor exported into the working folder, read at start: its
// names and occupancy in the grids, and a pick in its renamed group's own folder,
// recorded in the manifest.
TEST_F(SelectionWindowTest, ShowsTheRosterExportedIntoTheWorkingFolder) {
    orv::test::loadTable(orv::test::numberedVariants());
    std::string unit = orv::test::readFile(ORVENDA_DEFAULT_ROSTER_UNIT);
    // Lines count from 1. The loop passes number - 1 line ends to reach the line, and the
    // replacement stops before its own line end, so the numbering stays valid for the next call.
    // The number must lie within the unit, as the search has no check for a line that is not
    // there.
    const auto replaceLine = [&](int number, const std::string& text) {
        std::size_t at = 0;
        for (int k = 1; k < number; ++k) at = unit.find("\r\n", at) + 2;
        unit.replace(at, unit.find("\r\n", at) - at, text);
    };
    replaceLine(189, cp("'ВИ-52',"));                             // name of group 2
    replaceLine(37, cp("('Д''Артаньян Ш.',"));                    // group 2, place 1
    replaceLine(97, "('" + cursanto_::EmptySlotMarker() + "',");  // group 4 absent
    orv::test::writeFile("text_fam.pas", unit);
    // Has to come before StartBuiltIn, which then sets up the roster that was read; the grids
    // below show its names.
    ASSERT_TRUE(cursanto_::ReadExportedRoster());
    cursanto_::StartBuiltIn();

    auto* window = create();
    window->Show();
    ui::StringGrid* groups = window->StringGrid2;
    // Freeing the first place of group 4 ends the run after three groups, although groups 5 and 6
    // still have their cadets.
    EXPECT_EQ(groups->ColCount(), 3);
    EXPECT_EQ(groups->Cells(0, 0), "251");
    EXPECT_EQ(groups->Cells(1, 0), cp("ВИ-52"));
    EXPECT_EQ(groups->Cells(2, 0), "253");
    clickGroup(window, 1);
    // The doubled apostrophe is how a Pascal string writes a single one, so the name is listed
    // with just one.
    EXPECT_EQ(window->StringGrid1->Cells(0, 0), cp("Д'Артаньян Ш."));
    EXPECT_EQ(window->StringGrid1->RowCount(), 10);  // places 29 and 30 empty, listed

    // The record the batch keeps: a row another run wrote stays, the pick's is added.
    const fs::path root = workspace.machine() / "drive_c" / u8"Орвенда5-2006";
    fs::create_directories(root);
    // Written before the pick, so that the pick finds a manifest to extend and not an empty
    // folder.
    batch::WriteManifest(root / "manifest.csv",
                         {{"251", 3, cp("Жуков"), "", "", "", "50", cp("251\\Жуков.doc"),
                           "2026-12-16T07:05:03+03:00", ""}});
    EXPECT_EQ(boxesOf([&] { clickCadet(window, 0, 0); }), Boxes{});
    EXPECT_TRUE(fs::is_regular_file(root / u8"ВИ-52" / u8"Д'Артаньян Ш..doc"));
    std::string manifest = orv::test::readFile(root / "manifest.csv");
    // One search text spans both rows, so it shows that the old row kept its fields and that the
    // new one follows it directly. Fields are parted by semicolons and rows by CR LF.
    EXPECT_NE(manifest.find("\r\n251;3;Жуков;;;;50;251\\Жуков.doc;2026-12-16T07:05:03+03:00;\r\n"
                            "ВИ-52;1;Д'Артаньян Ш.;объект 1;"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find(";ВИ-52\\Д'Артаньян Ш..doc;"), std::string::npos) << manifest;

    // A record that cannot be updated never stops a pick, and is left as it was.
    orv::test::writeFile(root / "manifest.csv", "not a manifest");
    EXPECT_EQ(boxesOf([&] { clickCadet(window, 1, 0); }), Boxes{});
    EXPECT_TRUE(fs::is_regular_file(runtime::hostPath(assignment_files::IndividualFile(2, 2))));
    // The unreadable text must still be there byte for byte: the pick neither replaces it with a
    // new manifest nor adds a row to it.
    EXPECT_EQ(orv::test::readFile(root / "manifest.csv"), "not a manifest");
    // The roster is shared by the whole process. The file goes first, so that the second reading
    // no longer finds it and later cases do not begin with this roster.
    std::filesystem::remove("text_fam.pas");
    cursanto_::ReadExportedRoster();
}

TEST_F(SelectionWindowTest, AFailedPickIsReportedWithTheWindowShownAgain) {
    // Makes the start of the word processor fail, so every pick in this case ends in the same
    // error box. The fixture's destructor removes the setting.
    orv::test::setEnv("ORVENDA_WORD", "absent");
    auto* window = create();
    window->Show();
    clickGroup(window, 2);

    Boxes boxes = boxesOf([&] { clickCadet(window, 2, 4); });
    // The choice is made before the documents are tried and is not taken back when they fail:
    // column 2 of row 4 is place 4 * 3 + 2 + 1 = 15, and in group 3 that is cadet 60 + 15 = 75.
    EXPECT_EQ(numbering::SelectedPlace, 15);
    EXPECT_EQ(numbering::GetCadetNumber(), 75);
    EXPECT_EQ(numbering::SelectedGroup, 3);
    EXPECT_EQ(boxes, Boxes{errorBox("Invalid class string")});
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(app.ActiveForm(), window);

    // Still usable: an arrow key picks the cadet below at once.
    boxes = boxesOf([&] { driver::PressKey(window->StringGrid1, driver::Key::Down); });
    // One row down is three places on, from 15 to 18, which shows that the move started from the
    // cell of the failed pick.
    EXPECT_EQ(numbering::SelectedPlace, 18);
    EXPECT_EQ(numbering::GetCadetNumber(), 78);
    EXPECT_EQ(boxes, Boxes{errorBox("Invalid class string")});
    EXPECT_TRUE(window->Visible());
}

// The built-in word processor's error reaches the user in his language; the box is the
// platform's as ever: the program's name as caption, the stop icon.
TEST_F(SelectionWindowTest, AMissingTemplateIsReportedInTheUsersLanguage) {
    const orv::test::UserLanguage language("ru_RU.UTF-8");
    orv::test::loadTable(orv::test::numberedVariants());
    const fs::path file = runtime::hostPath(assignment_files::TemplatePath(1));
    // Removed only after the path is kept, since the expected message has to name this very file
    // as the host sees it.
    fs::remove(file);
    auto* window = create();
    window->Show();
    clickGroup(window, 1);

    const Boxes boxes = boxesOf([&] { clickCadet(window, 1, 1); });
    EXPECT_EQ(boxes,
              Boxes{errorBox(cp("Не удаётся открыть шаблон «") + cp1251::fromUtf8(file.string()) +
                             cp("»: файл не существует."))});
    EXPECT_TRUE(window->Visible());
}

TEST_F(SelectionWindowTest, EmblemIsShownWithoutABox) {
    ui::Image* image = nullptr;
    // The window is created inside boxesOf, because the emblem is loaded during creation and a box
    // would appear just then.
    const Boxes boxes = boxesOf([&] { image = create()->Image1; });
    EXPECT_EQ(boxes, Boxes{});
    EXPECT_EQ(image->GetPicture().Width(), 129);
    EXPECT_EQ(image->GetPicture().Height(), 129);
    // A picture of 129 by 129 is scaled down to the control's 33 by 33. Both are square, so
    // keeping the proportions leaves no empty strip at either side.
    EXPECT_EQ(image->PictureRect(), (ui::Rect{0, 0, 33, 33}));
}

TEST_F(SelectionWindowTest, MissingEmblemIsReportedAndTheWindowIsSetUpAllTheSame) {
    // Must come before the window is created; once the picture is loaded, a missing file would go
    // unnoticed.
    program.RemoveEmblem();
    listPlaces(2, 5);
    TR_vibForm* window = nullptr;
    const Boxes boxes = boxesOf([&] { window = create(); });
    EXPECT_EQ(boxes,
              Boxes{errorBox("Cannot open file \"" + cp1251::fromUtf8(program.emblem().string()) +
                             "\". The system cannot find the file specified")});
    EXPECT_TRUE(window->Image1->GetPicture().Empty());
    // From here on the checks cover the setup that has to go on after the failed emblem: title,
    // group grid, selection and cadet list.
    EXPECT_EQ(window->Label1->Caption(), cp("ВЫБОР ГРУППЫ/ФАМИЛИИ ЗАДАНИЯ"));
    EXPECT_EQ(window->StringGrid2->ColCount(), 6);
    EXPECT_EQ(numbering::SelectedGroup, 1);
    EXPECT_EQ(window->StringGrid1->RowCount(), 10);
    EXPECT_EQ(window->StringGrid1->Cells(0, 0), cursanto_::Surname(1, 1));

    window->Show();
    clickGroup(window, 1);
    EXPECT_EQ(numbering::SelectedGroup, 2);
    // Five cadets need two rows, and 49 + 2 * 25 = 99 is the window's height.
    EXPECT_EQ(window->StringGrid1->RowCount(), 2);
    EXPECT_EQ(window->Height(), 99);
}

TEST_F(SelectionWindowTest, PrintGainButtonRunsThePrintGainWindowWithThisOneHidden) {
    reestr_::StartPrintGain();
    auto* printGain = app.CreateForm<TPechNacForm>();
    auto* window = create();
    window->Show();
    bool selectionHidden = false;
    bool printGainShown = false;
    // The click on SpeedButton2 returns only when the print-gain window has closed, so the look at
    // both windows and the closing click have to be queued beforehand. The results are kept in
    // flags and checked after the return.
    driver::Later([&] {
        selectionHidden = !window->Visible();
        printGainShown = printGain->Visible() && printGain->Modal();
        driver::Click(printGain->Button5);
    });
    driver::Click(window->SpeedButton2);
    EXPECT_TRUE(selectionHidden);
    EXPECT_TRUE(printGainShown);
    EXPECT_FALSE(printGain->Visible());
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(app.ActiveForm(), window);
}

TEST_F(SelectionWindowTest, CloseButtonEndsTheModalRunWithCancel) {
    auto* window = create();
    // Queued before ShowModal for the same reason: the modal run does not return until something
    // closes the window.
    driver::Later([&] { driver::Click(window->BitBtn1); });
    EXPECT_EQ(window->ShowModal(), ui::mrCancel);
    EXPECT_FALSE(window->Visible());
}

}  // namespace
}  // namespace orv::generator::test
