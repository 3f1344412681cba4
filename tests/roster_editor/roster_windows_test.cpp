// The roster editor's windows, one at a time, on the offscreen platform: the splash,
// the group names window and the group composition window, with the working file and
// the export checked byte for byte.

#include <gtest/gtest.h>

#include <regex>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "platform/runtime/message_box.h"
#include "platform/ui/application.h"
#include "resources/splash/splash_texts.h"
#include "roster_editor/ETICFAM_.h"
#include "roster_editor/cursanto_.h"
#include "roster_editor/grup_.h"
#include "roster_editor/grup_nazv.h"
#include "roster_editor/instal_.h"
#include "roster_editor/text_fam.h"
#include "tests/support/boxes.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_test.h"

namespace orv {
namespace {

using ETICFAM_::ETICFAM_Form;
using grup_::cursantForm;
using grup_nazv::grupForm;
using test::readFile;
using test::writeFile;

// One record is a 6-byte group name followed by 30 surname places of 41 bytes: 6 + 30 * 41 = 1236.
// Both kinds of field are a length byte with the text behind it, which leaves 5 characters for a
// name and 40 for a surname.
constexpr std::size_t kRecordSize = 1236;
// Six groups of 1236 bytes make 7416, so the damaged files below, cut by one byte, hold 7415.
constexpr std::size_t kFileSize = 6 * kRecordSize;

using ::orv::test::cp;
namespace driver = ::orv::test::driver;

// The working file as the built-in roster gives it: each record the RIO5 entry followed
// by the group's RIO4 entries, zero tails included.
std::string builtInFile() {
    std::string bytes;
    for (int g = 0; g < 6; ++g) {
        // Raw memory is copied here, not the text, so the bytes after a short string's end go into
        // the expected file as well and the comparisons cover them.
        bytes.append(reinterpret_cast<const char*>(&text_fam::RIO5[g]), 6);
        bytes.append(reinterpret_cast<const char*>(&text_fam::RIO4[g][0]), 30 * 41);
    }
    return bytes;
}

// Groups and places both count from 1, and the 6 skipped bytes are the group's name. Place 22 of
// group 3 lies at 2 * 1236 + 6 + 21 * 41 = 3339.
std::size_t placeOffset(int g, int p) {
    return (g - 1) * kRecordSize + 6 + (p - 1) * 41;
}

// The text of place p of group g, or of the name when p is 0, as a reader sees it.
std::string textIn(const std::string& file, int g, int p) {
    const std::size_t at = p == 0 ? (g - 1) * kRecordSize : placeOffset(g, p);
    // The length byte goes through unsigned char because plain char may be signed, and a negative
    // length would turn into a huge count in substr.
    return file.substr(at + 1, static_cast<unsigned char>(file[at]));
}

// The whole 1236 bytes of group g, counted from 1, name field included. Comparing two records
// therefore shows that neither the name nor a surname of that group changed.
std::string record(const std::string& file, int g) {
    return file.substr((g - 1) * kRecordSize, kRecordSize);
}

// The built-in roster with every place of group g holding `text`.
std::string fileWithGroup(int g, const std::string& text) {
    std::string file = builtInFile();
    for (int p = 1; p <= 30; ++p) {
        // The field starts as 41 zero bytes, so whatever the text does not reach stays zero. The
        // text must be at most 40 bytes: a longer one would make the field grow and push all later
        // places out of position.
        std::string field(41, '\0');
        field[0] = static_cast<char>(text.size());
        field.replace(1, text.size(), text);
        file.replace(placeOffset(g, p), 41, field);
    }
    return file;
}

// The texts of one grid column without row 0, which holds the headings. Element i of the result is
// therefore grid row i + 1, and callers index it with row - 1.
std::vector<std::string> column(const ui::StringGrid* grid, int col) {
    std::vector<std::string> texts;
    for (int r = 1; r < grid->RowCount(); ++r) texts.push_back(grid->Cells(col, r));
    return texts;
}

// Takes the group number from 1, as the windows show it, while RIO4 is indexed from 0. The result
// lines up with column() on the composition grid, 30 entries with the empty ones included.
std::vector<std::string> builtInGroup(int g) {
    std::vector<std::string> texts;
    for (int p = 0; p < 30; ++p) texts.push_back(text_fam::RIO4[g - 1][p].str());
    return texts;
}

// The names of the built-in roster ("251".."256" in the department's unit).
std::vector<std::string> builtInNames() {
    std::vector<std::string> texts;
    for (const auto& name : text_fam::RIO5) texts.push_back(name.str());
    return texts;
}

// The boxes raised while `body` runs.
template <typename Body>
std::vector<runtime::ShownBox> boxesShown(Body&& body) {
    // The recorder has to exist before the body runs, and the boxes are taken out of it before it
    // goes out of scope.
    runtime::BoxRecorder recorder;
    body();
    return recorder.take();
}

// The box of an exception that escaped an event handler.
runtime::ShownBox errorBox(const char* text) {
    return {"roster_editor_tests", text, runtime::BoxIcon::Stop};
}

// Gives each test its own workspace, program folder and application. A test that needs a working
// file from the beginning writes it before startProgram(), because the roster is opened there;
// writing it afterwards changes what the windows meet when they are shown.
class RosterWindowsTest : public test::UiTestBase {
protected:
    void SetUp() override {
        // The splash texts have to be in the program folder before startProgram() creates the
        // splash.
        program.put("splash.ini", ORVENDA_SPLASH_TEXTS);
        // The roster is a global, so names and surnames stored by an earlier test in the same
        // process would otherwise still be in it.
        cursanto_::Roster = {};
    }

    // Undoes startProgram() in reverse: the roster file is finished before the installation
    // module. This runs before the fixture's members are destroyed, so the global window pointers
    // are already null when app goes away and the next test cannot pick up a stale one.
    void TearDown() override {
        cursanto_::FinishFile();
        instal_::Finish();
        ETICFAM_Form = nullptr;
        grupForm = nullptr;
        cursantForm = nullptr;
    }

    // Module start and window creation, as the program does them.
    void startProgram() {
        // The roster is opened before a window exists, so a working file that cannot be read stops
        // the start at that point. The three globals are set here because the tests reach the
        // windows through them.
        instal_::Start();
        cursanto_::OpenRoster();
        ETICFAM_Form = app.CreateForm<ETICFAM_::TETICFAM_Form>();
        grupForm = app.CreateForm<grup_nazv::TgrupForm>();
        cursantForm = app.CreateForm<grup_::TcursantForm>();
    }

    std::filesystem::path workDirectory() const {
        return ws.machine() / "drive_c" / "Program Files" / "Microsoft Office" / "kelvo4";
    }
    std::filesystem::path workFile() const { return workDirectory() / "curso.ASM"; }
    // Creates the directory first, since most tests call this before startProgram(), when nothing
    // has made it yet. An existing directory is no error, so the file can also be replaced later
    // in a test.
    void writeWorkFile(const std::string& bytes) const {
        std::filesystem::create_directories(workDirectory());
        writeFile(workFile(), bytes);
    }

    // Runs `inside` once `form` is shown modally; returns the modal result.
    static ui::TModalResult whileModal(ui::Form* form, const std::function<void()>& inside) {
        // ShowModal() does not return until the window closes, so the actions are queued
        // beforehand and run from within its loop. They must end by closing the form, or the test
        // hangs.
        driver::Later(inside);
        return form->ShowModal();
    }

    // The order of these members matters: program is built from ws.root(), so ws must come first.
    // Destruction runs the other way, with app going first while the folders still exist.
    test::TempWorkspace ws;
    test::ProgramFolder program{ws.root() / "program"};  // stands in for Kestrune's
    ui::Application app;
};

// --- the splash ---

TEST_F(RosterWindowsTest, SplashShowsTheInstallationsTexts) {
    startProgram();
    const splash::SplashTexts texts = splash::InstalledSplashTexts("Kestrune");
    const struct {
        const ui::Label* label;
        const std::string& text;
    } shown[] = {{ETICFAM_Form->Label7, texts.ministry},
                 {ETICFAM_Form->Label8, texts.agency},
                 {ETICFAM_Form->Label1, texts.institution},
                 {ETICFAM_Form->Label2, texts.department},
                 {ETICFAM_Form->Label4, texts.credits}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.label->Name());
        // Without this check a label and a text that were both empty would count as a match.
        EXPECT_FALSE(s.text.empty());
        EXPECT_EQ(s.label->Caption(), s.text);
    }
}

// Runs the whole path from the splash through its link to the names window and out again. Values
// are collected while the windows are open and checked after Run() has returned.
TEST_F(RosterWindowsTest, SplashIsCentredWithTheLinkAndClosingTheNamesWindowEndsTheProgram) {
    startProgram();
    auto* splash = ETICFAM_Form;
    ui::Point splashAt;
    std::string link;
    int linkHeight = 0;
    int linkWidth = 0;
    // The flags start at the failing value, so the test also fails if the queued steps never run.
    bool strayClicksLedOn = true;
    bool namesWindowModal = false;
    driver::Later([&] {
        splashAt = ui::Point{splash->Left(), splash->Top()};
        link = splash->Label3->Caption();
        linkHeight = splash->Label3->Font().height;
        linkWidth = splash->Label3->Width();
        // Clicks on the credits, the picture and the bare form must leave the splash up and the
        // names window hidden; Label3 is the one that leads on.
        driver::Click(splash->Label4);
        driver::Click(splash->Image1);
        driver::Click(splash, {400, 420});
        strayClicksLedOn = !splash->Visible() || grupForm->Visible();
        // Queued before the click on the link, because that click opens the names window modally
        // and the steps for that window have to be waiting already.
        driver::Later([&] {
            namesWindowModal = grupForm->Modal() && !splash->Visible();
            driver::Click(grupForm->BitBtn1);
        });
        driver::Click(splash->Label3);
    });
    app.Run();

    // Centred from the window's size of 494 by 442; on a screen of 1366 by 768 that would be 436,
    // 163.
    EXPECT_EQ(splashAt,
              (ui::Point{(ui::Screen::Width() - 494) / 2, (ui::Screen::Height() - 442) / 2}));
    EXPECT_EQ(link, cp(" Настройка ФАМИЛИЙ"));
    EXPECT_EQ(splash->Image1->GetPicture().Width(), 81);
    EXPECT_EQ(splash->Image1->GetPicture().Height(), 81);
    EXPECT_FALSE(splash->Icon().Empty());
    // An assertion rather than an expectation, because the next two lines read element 0.
    ASSERT_FALSE(grupForm->SpeedButton1->GlyphImages().empty());
    EXPECT_EQ(grupForm->SpeedButton1->GlyphImages()[0].Width(), 240);
    EXPECT_EQ(grupForm->SpeedButton1->GlyphImages()[0].Height(), 180);
    EXPECT_EQ(linkHeight, 40);
    EXPECT_EQ(linkWidth, 460);
    EXPECT_FALSE(strayClicksLedOn);
    EXPECT_TRUE(namesWindowModal);
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(splash->Visible());
    // Nothing written but the working directory.
    EXPECT_TRUE(std::filesystem::is_directory(workDirectory()));
    EXPECT_TRUE(std::filesystem::is_empty(workDirectory()));
    EXPECT_TRUE(std::filesystem::is_empty(ws.cwd()));
}

// The real program is started as a separate process here, since the thing checked is its exit code
// and what it writes to the error stream. The file is one byte short, 7415 instead of 7416.
TEST_F(RosterWindowsTest, ProgramEndsBeforeAnyWindowWhenTheWorkingFileIsShort) {
    writeWorkFile(builtInFile().substr(0, kFileSize - 1));
    EXPECT_EQ(test::runProgram(KESTRUNE_PATH, ws.root() / "stderr.txt"), 217);
    const std::string errors = readFile(ws.root() / "stderr.txt");
    EXPECT_TRUE(runtime::ReportsRuntimeError217(errors));
    // The report names no file: the line beside it does.
    EXPECT_TRUE(std::regex_search(
        errors,
        std::regex("(^|\n)Kestrune(\\.exe)?: [^\n]*curso\\.ASM: Read beyond end of file\r?\n")))
        << errors;
}

// --- the group names window ---

TEST_F(RosterWindowsTest, FirstStartShowsTheDefaultNamesAndThePictureButtonCreatesTheFile) {
    // No working file is written beforehand, so the names shown have to come from the built-in
    // roster. The file must be missing until the picture button is pressed and complete by the
    // time the composition window is open.
    startProgram();
    std::vector<std::string> numbers, names;
    std::string headers;
    ui::Point namesAt;
    bool fileBeforeButton = true;
    std::string fileInside;
    std::vector<std::string> surnamesInside;
    std::string groupInside;
    int spinInside = 0;
    const ui::TModalResult result = whileModal(grupForm, [&] {
        namesAt = ui::Point{grupForm->Left(), grupForm->Top()};
        headers = grupForm->StringGrid1->Cells(0, 0) + "|" + grupForm->StringGrid1->Cells(1, 0);
        numbers = column(grupForm->StringGrid1, 0);
        names = column(grupForm->StringGrid1, 1);
        fileBeforeButton = std::filesystem::exists(workFile());
        // Queued before the picture button is clicked. The lambda reads the global cursantForm
        // when it runs, so it sees the window that the click has just opened and not the one from
        // startProgram().
        driver::Later([&] {
            fileInside = readFile(workFile());
            surnamesInside = column(cursantForm->StringGrid1, 1);
            groupInside = cursantForm->Label1->Caption();
            spinInside = cursantForm->SpinEdit1->Value();
            cursantForm->Close();
        });
        driver::Click(grupForm->SpeedButton1);
        driver::Click(grupForm->BitBtn1);
    });

    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(namesAt, (ui::Point{0, 0}));
    EXPECT_EQ(headers, cp("номер |название "));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(names, builtInNames());
    EXPECT_FALSE(fileBeforeButton);
    EXPECT_TRUE(test::SameBytes(fileInside, builtInFile()));
    EXPECT_EQ(surnamesInside, builtInGroup(1));
    EXPECT_EQ(groupInside, text_fam::RIO5[0].str());
    EXPECT_EQ(spinInside, 1);
    // Read once more after both windows have closed: leaving them must not have changed the file.
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), builtInFile()));
}

// A name field has room for 5 bytes, so the 7 letters in row 2 lose two and "123456" becomes
// "12345". Five characters fit exactly, and an empty name is accepted as it is. The cut must show
// in the grid, the file and the roster alike.
TEST_F(RosterWindowsTest, NamesAreCutToFiveAndShownCutWhenTheWindowComesBack) {
    startProgram();
    const struct {
        int row;
        std::string typed;
        std::string stored;
    } cases[] = {
        {1, "ABCDE", "ABCDE"},
        {2, cp("Абвгдеж"), cp("Абвгд")},
        {3, "123456", "12345"},
        {6, "", ""},
    };
    std::vector<std::string> shownAfter;
    whileModal(grupForm, [&] {
        for (const auto& c : cases) grupForm->StringGrid1->SetCells(1, c.row, c.typed);
        driver::Later([&] { cursantForm->Close(); });
        driver::Click(grupForm->SpeedButton1);
        // The grid is read after the composition window has closed, when the names window has come
        // back with the stored texts in place of the typed ones.
        shownAfter = column(grupForm->StringGrid1, 1);
        driver::Click(grupForm->BitBtn1);
    });
    const std::string file = readFile(workFile());
    for (const auto& c : cases) {
        EXPECT_EQ(shownAfter[c.row - 1], c.stored) << c.row;
        EXPECT_EQ(textIn(file, c.row, 0), c.stored) << c.row;
        EXPECT_EQ(cursanto_::GroupName(static_cast<std::uint8_t>(c.row)), c.stored) << c.row;
    }
    // Surnames went to the file with the names.
    EXPECT_EQ(record(file, 4), record(builtInFile(), 4));
}

// The counterpart of the picture button: leaving with BitBtn1 neither creates the file nor passes
// the typed name on to the roster.
TEST_F(RosterWindowsTest, EditedNamesLeftWithFinishSaveNothing) {
    startProgram();
    whileModal(grupForm, [&] {
        grupForm->StringGrid1->SetCells(1, 2, "X");
        driver::Click(grupForm->BitBtn1);
    });
    EXPECT_FALSE(std::filesystem::exists(workFile()));
    EXPECT_EQ(cursanto_::GroupName(2), text_fam::RIO5[1].str());
}

// The file holds N1 to N6, so a default can be told from a stored name. Only row 4 may change to
// "254"; the roster and the file must keep "N4".
TEST_F(RosterWindowsTest, ClearingTheNameInRowFourRestoresItsDefaultInTheGridOnly) {
    std::string file = builtInFile();
    // Writes length 2, the letter N and the group's digit over the first three bytes of the name
    // field. For group 1, "251" becomes "N1" with the old "1" left behind the text, where the
    // length byte hides it.
    for (int g = 1; g <= 6; ++g)
        file.replace((g - 1) * kRecordSize, 3, std::string("\x02N") + char('0' + g));
    writeWorkFile(file);
    startProgram();
    grupForm->Show();
    grupForm->StringGrid1->SetCells(1, 4, "typed");
    grupForm->StringGrid1->SetRow(4);
    driver::Click(grupForm->Button1);
    EXPECT_EQ(column(grupForm->StringGrid1, 1),
              (std::vector<std::string>{"N1", "N2", "N3", "254", "N5", "N6"}));
    EXPECT_EQ(cursanto_::GroupName(4), "N4");
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), file));
}

TEST_F(RosterWindowsTest, EachOpeningGetsAFreshCompositionWindowAndFreesTheOneBefore) {
    startProgram();
    // Whether each window was destroyed, by its OnDestroy.
    bool createdGone = false;
    // Three windows are followed: the one from startProgram(), which the first opening frees, the
    // first opened one, which the second opening frees, and the second, which must still be alive
    // at the end.
    bool firstGone = false;
    bool secondGone = false;
    cursantForm->OnDestroy = [&] { createdGone = true; };
    grup_::TcursantForm* second = nullptr;
    int secondSpin = 0;
    int secondGroup = 0;
    whileModal(grupForm, [&] {
        driver::Later([&] {
            cursantForm->OnDestroy = [&] { firstGone = true; };
            // Leaves the first window on group 3, so finding 1 in the next one proves that its
            // state was not carried over.
            cursantForm->SpinEdit1->SetValue(3);
            driver::Click(cursantForm->Button2);
            cursantForm->Close();
        });
        driver::Click(grupForm->SpeedButton1);
        driver::Later([&] {
            second = cursantForm;
            cursantForm->OnDestroy = [&] { secondGone = true; };
            secondSpin = cursantForm->SpinEdit1->Value();
            secondGroup = cursantForm->CurrentGroup;
            cursantForm->Close();
        });
        driver::Click(grupForm->SpeedButton1);
        driver::Click(grupForm->BitBtn1);
    });
    EXPECT_TRUE(createdGone);
    EXPECT_TRUE(firstGone);
    ASSERT_FALSE(secondGone);
    EXPECT_EQ(cursantForm, second);
    // The handler refers to a local variable of this test, and the window outlives the test body.
    // It has to be removed before that variable is gone.
    cursantForm->OnDestroy = nullptr;
    EXPECT_EQ(secondSpin, 1);
    EXPECT_EQ(secondGroup, 1);
}

// The start needs a whole file, so the damage is done after startProgram(). Showing either window
// then reads the file again and fails: one box each, the grids still blank without headings, the
// label still at its design caption, and both windows visible.
TEST_F(RosterWindowsTest, DamagedWorkingFileIsReportedAtActivationAndNoGridIsFilled) {
    writeWorkFile(builtInFile());
    startProgram();
    writeWorkFile(builtInFile().substr(0, kFileSize - 1));
    const std::vector<runtime::ShownBox> report = {errorBox("Read beyond end of file.")};
    EXPECT_EQ(boxesShown([] { grupForm->Show(); }), report);
    EXPECT_EQ(boxesShown([] { cursantForm->Show(); }), report);
    EXPECT_EQ(grupForm->StringGrid1->Cells(0, 0), "");
    EXPECT_EQ(column(grupForm->StringGrid1, 1), std::vector<std::string>(6));
    EXPECT_EQ(cursantForm->StringGrid1->Cells(1, 0), "");
    EXPECT_EQ(column(cursantForm->StringGrid1, 1), std::vector<std::string>(30));
    EXPECT_EQ(cursantForm->Label1->Caption(), "'           '");
    EXPECT_TRUE(grupForm->Visible());
    EXPECT_TRUE(cursantForm->Visible());
}

// --- the group composition window ---

TEST_F(RosterWindowsTest, CompositionWindowStartsInsideASmallScreenAndStaysCentredOnALargeOne) {
    writeWorkFile(builtInFile());
    startProgram();
    struct Case {
        ui::Rect screen, workArea, placed;
    } cases[] = {
        // A laptop with a panel at the top: centred it would start at -63.
        {{0, 0, 1366, 768}, {0, 27, 1366, 741}, {415, 27, 536, 895}},
        // A full HD screen with a task bar at the bottom: where the window puts itself.
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {692, 92, 536, 895}},
    };
    for (const Case& c : cases) {
        // The override lasts for one pass of the loop, so each case sees its own screen size and
        // work area.
        const ui::ScreenOverride screen(c.screen, c.workArea);
        cursantForm->Show();
        // Left and Top keep the centred numbers even when the window is really elsewhere. On the
        // small screen Top is (768 - 895) / 2 = -63 while the window sits at 27, the top of the
        // work area. On the large one 92 + 895 = 987 fits within 1040, and both agree.
        EXPECT_EQ(cursantForm->Left(), (c.screen.width - 536) / 2);
        EXPECT_EQ(cursantForm->Top(), (c.screen.height - 895) / 2);
        EXPECT_EQ(cursantForm->ScreenBounds(), c.placed) << c.screen.width;
        // The group's name and the headings are on the screen.
        EXPECT_GE(cursantForm->ScreenBounds().top + cursantForm->Label1->Top(), c.workArea.top);
        // Hidden so that the next case's Show() places the window afresh.
        cursantForm->Hide();
    }
}

TEST_F(RosterWindowsTest, CompositionWindowShowsGroupOneCentredWhateverTheSpinBoxSays) {
    writeWorkFile(builtInFile());
    startProgram();
    // Set before the window is shown, to prove that opening loads group 1 and does not look at the
    // spin box.
    cursantForm->SpinEdit1->SetValue(5);
    cursantForm->Show();
    EXPECT_EQ(cursantForm->Left(), (ui::Screen::Width() - 536) / 2);
    EXPECT_EQ(cursantForm->Top(), (ui::Screen::Height() - 895) / 2);
    EXPECT_EQ(cursantForm->StringGrid1->Cells(0, 0), cp("Н") + "o" + cp("мер по порядку"));
    EXPECT_EQ(cursantForm->StringGrid1->Cells(1, 0), cp("Фамилия И.О. курсанта"));
    EXPECT_EQ(cursantForm->StringGrid1->Cells(0, 30), "30");
    EXPECT_EQ(cursantForm->CurrentGroup, 1);
    EXPECT_EQ(cursantForm->Label1->Caption(), text_fam::RIO5[0].str());
    EXPECT_EQ(column(cursantForm->StringGrid1, 1), builtInGroup(1));
}

TEST_F(RosterWindowsTest, CompositionWindowHasItsDesignAndTabOrder) {
    startProgram();
    const struct {
        ui::Button* button;
        ui::Rect bounds;
        std::string caption;
    } buttons[] = {
        {cursantForm->Button2, {368, 96, 121, 25}, "C" + cp("мена групп принята")},  // Latin C
        {cursantForm->Button3, {368, 152, 153, 25}, cp("Редактирование  закончено")},
        {cursantForm->Button4, {368, 184, 153, 25}, cp("Очистка состава группы")},
        {cursantForm->Button5, {368, 216, 145, 25}, cp("Состав группы програмный")},
        {cursantForm->Button6, {368, 264, 145, 25}, cp("Обработка ст.фамилии")},
        {cursantForm->Button1, {376, 320, 129, 25}, "C" + cp("остав группы готов")},  // Latin C
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->BoundsRect(), b.bounds) << b.button->Name();
        EXPECT_EQ(b.button->Caption(), b.caption) << b.button->Name();
        // The caption fits within the button's edges.
        EXPECT_LE(ui::TextWidth(b.button->Font(), b.button->Caption()), b.bounds.width - 4)
            << b.button->Name();
    }
    EXPECT_EQ(cursantForm->Label1->Caption(), "'           '");
    EXPECT_EQ(cursantForm->Label3->Caption(), cp(",без сохранения  редактирования"));
    EXPECT_LE(cursantForm->Label3->BoundsRect().right(), 536);  // inside the window
    EXPECT_EQ(cursantForm->ClientWidth(), 536);
    EXPECT_EQ(cursantForm->ClientHeight(), 895);
    const ui::StringGrid* grid = cursantForm->StringGrid1;
    EXPECT_EQ(grid->BoundsRect(), (ui::Rect{24, 56, 337, 825}));
    EXPECT_EQ(grid->RowHeights(3), 24);
    EXPECT_EQ(grid->RowHeights(4), 22);
    EXPECT_EQ(grid->ColWidths(1), 150);
    // All 31 rows fit: no scroll bars, in this grid or the group names one.
    for (const ui::StringGrid* shown :
         {grid, static_cast<const ui::StringGrid*>(grupForm->StringGrid1)}) {
        // The casts are there because the driver takes a non-const grid.
        EXPECT_FALSE(driver::VerticalScrollBarShown(const_cast<ui::StringGrid*>(shown)));
        EXPECT_FALSE(driver::HorizontalScrollBarShown(const_cast<ui::StringGrid*>(shown)));
    }

    writeWorkFile(builtInFile());
    cursantForm->Show();
    // Tab moves between cells, then on through the buttons in the window's order.
    driver::PressKey(cursantForm->StringGrid1, driver::Key::Tab);
    EXPECT_EQ(driver::Focused(), grid);
    // The grid keeps the focus and the current cell moves from row 1 to row 2.
    EXPECT_EQ(grid->Row(), 2);
    std::vector<ui::Component*> order;
    cursantForm->Button1->SetFocus();
    for (int i = 0; i < 7; ++i) {
        // The focus is noted before each Tab, so the list starts with Button1 itself and the place
        // reached by the seventh press is not recorded.
        order.push_back(driver::Focused());
        driver::PressKey(driver::Key::Tab);
    }
    EXPECT_EQ(order, (std::vector<ui::Component*>{cursantForm->Button1, cursantForm->Button2,
                                                  cursantForm->SpinEdit1, cursantForm->Button3,
                                                  cursantForm->Button4, cursantForm->Button5,
                                                  cursantForm->Button6}));
}

// Numbers outside 1 to 6 go to the nearer end, so 9 gives 6 and -3 gives 1, while text that is no
// number, or none, gives 1 here. The cases run one after another in the same window, and the
// closing "6" shows that a valid entry still works after the bad ones.
TEST_F(RosterWindowsTest, TheSpinBoxKeepsItsValueWithinTheGroups) {
    startProgram();
    cursantForm->Show();
    ui::SpinEdit* spin = cursantForm->SpinEdit1;
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"4", 4}, {"9", 6}, {"0", 1}, {"-3", 1}, {"x", 1}, {"", 1}, {"6", 6}};
    for (const auto& c : cases) {
        spin->SetFocus();
        driver::PressKey(spin, driver::Key::A, driver::Control);
        driver::PressKey(spin, driver::Key::Backspace);
        driver::Type(spin, c.typed);
        // Moving the focus away ends the typing; the value is checked after that, and then Button2
        // must take over the same number as the current group.
        cursantForm->Button2->SetFocus();
        EXPECT_EQ(spin->Value(), c.value) << c.typed;
        driver::Click(cursantForm->Button2);
        EXPECT_EQ(cursantForm->CurrentGroup, c.value) << c.typed;
    }
}

// A surname typed over the one shown: a click on place 1 (the current cell when the
// window opens), the new text typed, Enter, then "Cостав группы готов".
TEST_F(RosterWindowsTest, ASurnameTypedIntoItsCellReplacesTheOneShown) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    // The keys below are sent without naming a control, so they go wherever the focus is. The
    // window must be active and the grid focused, or the text would land somewhere else.
    ASSERT_TRUE(driver::ActivateWindow(cursantForm));
    ui::StringGrid* grid = cursantForm->StringGrid1;
    ASSERT_EQ(driver::Focused(), grid);
    ASSERT_FALSE(grid->Cells(1, 1).empty());
    driver::Click(grid, grid->CellRect(1, 1).center());
    driver::Type("Ivanov E2E");
    driver::PressKey(driver::Key::Enter);
    EXPECT_EQ(grid->Cells(1, 1), "Ivanov E2E");
    driver::Click(cursantForm->Button1);
    // Enter puts the text into the grid; Button1 is what carries it on into the roster and the
    // file.
    EXPECT_EQ(cursanto_::Surname(1, 1), "Ivanov E2E");
    EXPECT_EQ(textIn(readFile(workFile()), 1, 1), "Ivanov E2E");
}

TEST_F(RosterWindowsTest, SurnamesAreCutToFortyAndShownCutAfterStoring) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    const std::string longName = cp("Длиннофамильный-Двойнофамильный Иван Ива");  // 40
    // The limit counts bytes, and the text has one byte per letter in this code page. Place 5 gets
    // 45 bytes and must lose the last five; place 6 gets exactly 40 and must stay whole.
    ASSERT_EQ(longName.size(), 40u);
    cursantForm->StringGrid1->SetCells(1, 5, longName + cp("новна"));
    cursantForm->StringGrid1->SetCells(1, 6, longName);
    driver::Click(cursantForm->Button1);
    EXPECT_EQ(cursantForm->StringGrid1->Cells(1, 5), longName);
    EXPECT_EQ(cursantForm->StringGrid1->Cells(1, 6), longName);
    const std::string file = readFile(workFile());
    EXPECT_EQ(textIn(file, 1, 5), longName);
    EXPECT_EQ(textIn(file, 1, 6), longName);
    EXPECT_EQ(record(file, 2), record(builtInFile(), 2));
}

// Taking over another group reloads the grid without storing, so the typed surname must be missing
// from the roster and from the file.
TEST_F(RosterWindowsTest, ChangingTheGroupDropsUnstoredEdits) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    cursantForm->StringGrid1->SetCells(1, 1, cp("Иванов"));
    cursantForm->SpinEdit1->SetValue(3);
    driver::Click(cursantForm->Button2);
    EXPECT_EQ(cursantForm->CurrentGroup, 3);
    EXPECT_EQ(cursantForm->Label1->Caption(), text_fam::RIO5[2].str());
    EXPECT_EQ(column(cursantForm->StringGrid1, 1), builtInGroup(3));
    EXPECT_EQ(cursanto_::Surname(1, 1), text_fam::RIO4[0][0].str());
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), builtInFile()));
}

TEST_F(RosterWindowsTest, StoringGoesIntoTheGroupShownNotTheSpinBoxs) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    // The spin box is changed but Button2 is not pressed, so the current group is still 1. The
    // surname must land in group 1, and the record of group 3 must stay as it was.
    cursantForm->SpinEdit1->SetValue(3);
    cursantForm->StringGrid1->SetCells(1, 2, cp("Петров П.П."));
    driver::Click(cursantForm->Button1);
    const std::string file = readFile(workFile());
    EXPECT_EQ(textIn(file, 1, 2), cp("Петров П.П."));
    EXPECT_EQ(record(file, 3), record(builtInFile(), 3));
    EXPECT_EQ(cursantForm->Label1->Caption(), text_fam::RIO5[0].str());
}

TEST_F(RosterWindowsTest, ClearingThenFinishingLeavesFileAndExportUnchanged) {
    writeWorkFile(builtInFile());
    startProgram();
    // The steps are queued before ShowModal(), which returns when Button3 closes the window.
    // Clearing touches the grid alone, so without Button1 the export still contains the full
    // roster.
    driver::Later([] {
        driver::Click(cursantForm->Button4);
        EXPECT_EQ(column(cursantForm->StringGrid1, 1),
                  std::vector<std::string>(30, cursanto_::EmptySlotMarker()));
        driver::Click(cursantForm->Button3);
    });
    EXPECT_EQ(cursantForm->ShowModal(), ui::mrCancel);
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), builtInFile()));
    // The built-in roster exported unchanged is the unit it was built from.
    EXPECT_TRUE(test::SameBytes(readFile("text_fam.pas"), readFile(ORVENDA_ROSTER_UNIT)));
}

TEST_F(RosterWindowsTest, ClearingThenStoringExportsThirtyMarkers) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    cursantForm->SpinEdit1->SetValue(2);
    driver::Click(cursantForm->Button2);
    driver::Click(cursantForm->Button4);
    driver::Click(cursantForm->Button1);
    driver::Click(cursantForm->Button3);
    EXPECT_FALSE(cursantForm->Visible());
    const std::string marker = "'" + cursanto_::EmptySlotMarker() + "'";
    // The first marker carries the opening bracket, 28 follow for places 2 to 29, and the last one
    // closes the group: 30 in all.
    std::string group2 = "(" + marker + ",\r\n";
    for (int p = 2; p <= 29; ++p) group2 += marker + ",\r\n";
    group2 += marker + "),\r\n";
    const std::string unit = readFile("text_fam.pas");
    // The search text also takes in the end of the group before and the start of the one after, so
    // a group with more or fewer than 30 entries would not match.
    EXPECT_NE(unit.find("'),\r\n" + group2 + "('"), std::string::npos);
    EXPECT_TRUE(
        test::SameBytes(readFile(workFile()), fileWithGroup(2, cursanto_::EmptySlotMarker())));
}

// Group 3 starts out full of markers, so the built-in surnames and the empty places must both come
// from Button5. The empty ones have to overwrite their markers too and must not be skipped.
TEST_F(RosterWindowsTest, BuiltInCompositionOfGroupThreeStoresEmptyTailPlaces) {
    const std::string marker = cursanto_::EmptySlotMarker();
    writeWorkFile(fileWithGroup(3, marker));
    startProgram();
    cursantForm->Show();
    cursantForm->SpinEdit1->SetValue(3);
    driver::Click(cursantForm->Button2);
    EXPECT_EQ(column(cursantForm->StringGrid1, 1), std::vector<std::string>(30, marker));
    driver::Click(cursantForm->Button5);
    driver::Click(cursantForm->Button1);
    const std::string file = readFile(workFile());
    for (int p = 1; p <= 30; ++p) {
        EXPECT_EQ(textIn(file, 3, p), text_fam::RIO4[2][p - 1].str()) << p;
    }
    // A zero length byte means a truly empty place. Place 21 is the last one with a surname, which
    // the check after this loop confirms.
    for (int p = 22; p <= 30; ++p) EXPECT_EQ(file[placeOffset(3, p)], '\0') << p;
    EXPECT_NE(textIn(file, 3, 21), "");
}

// The match is exact: a space before or after, different case or a missing part leaves the cell
// alone, and an empty cell does not become a marker. The cases fill places 1 to 8 in order, and
// the second loop reads them back in the same order.
TEST_F(RosterWindowsTest, OldSurnameCleanupTurnsExactlyTheLegacyPlaceholdersIntoTheMarker) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    const std::string marker = cursanto_::EmptySlotMarker();
    const struct {
        std::string cell;
        std::string after;
    } cases[] = {
        {cp("Болванкину Б.Б."), marker},
        {cp("Болванкин Б.Б."), marker},
        {cp(" Болванкин Б.Б."), cp(" Болванкин Б.Б.")},
        {cp("Болванкин Б.Б. "), cp("Болванкин Б.Б. ")},
        {cp("болванкин Б.Б."), cp("болванкин Б.Б.")},
        {cp("БОЛВАНКИНУ Б.Б."), cp("БОЛВАНКИНУ Б.Б.")},
        {cp("Болванкин"), cp("Болванкин")},
        {"", ""},
    };
    int row = 1;
    for (const auto& c : cases) cursantForm->StringGrid1->SetCells(1, row++, c.cell);
    driver::Click(cursantForm->Button6);
    row = 1;
    for (const auto& c : cases) {
        // The cell text is turned into UTF-8 for the failure message, because its own code page
        // would not be readable there.
        EXPECT_EQ(cursantForm->StringGrid1->Cells(1, row++), c.after) << cp1251::toUtf8(c.cell);
    }
    // Only the grid changed.
    EXPECT_EQ(cursanto_::Surname(1, 1), text_fam::RIO4[0][0].str());
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), builtInFile()));
}

TEST_F(RosterWindowsTest, ExportRefusedByTheFolderIsReportedAndTheWindowStaysOpen) {
    writeWorkFile(builtInFile());
    startProgram();
    cursantForm->Show();
    cursantForm->StringGrid1->SetCells(1, 1, cp("Сохранён"));
    driver::Click(cursantForm->Button1);
    // Goes straight into the roster and not through the grid, so it is not yet in the file.
    // Finding it there at the end proves that Button3 saves the file before it tries the export.
    cursanto_::SetSurname(1, 2, cp("Несохранённый"));  // for the save before the export
    // The working folder and file stay open to the unprivileged user; the current
    // folder does not.
    std::filesystem::permissions(workDirectory(), std::filesystem::perms::all);
    std::filesystem::permissions(workFile(), std::filesystem::perms::all);
    test::makeReadOnly(ws.cwd());
    // Checks that the folder really refuses new files; if it did not, the export would succeed and
    // the rest would test nothing.
    ASSERT_TRUE(test::refusesNewFiles(ws.cwd()));
    // The outcome comes back as a number: 1 means the boxes were not the single expected one, 2
    // that the window had closed, 0 that both were right.
    const int code = test::runUnprivileged([] {
        const auto shown = boxesShown([] { driver::Click(cursantForm->Button3); });
        if (shown != std::vector<runtime::ShownBox>{errorBox("File access denied.")})
            return 1;
        if (!cursantForm->Visible())
            return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // The folder is made writable again once the refused export is over.
    test::makeWritable(ws.cwd());
    EXPECT_FALSE(std::filesystem::exists("text_fam.pas"));
    const std::string file = readFile(workFile());
    EXPECT_EQ(textIn(file, 1, 1), cp("Сохранён"));
    EXPECT_EQ(textIn(file, 1, 2), cp("Несохранённый"));
}

}  // namespace
}  // namespace orv
