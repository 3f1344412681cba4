// The print-gain window alone: layout, the gain shown, and the buttons' stored values.

#include "generator/pechnac.h"
#include "generator/reestr_.h"
#include "windows_fixture.h"

namespace orv::generator::test {
namespace {

constexpr const char* kOne = " 1.00000000000000E+0000";
constexpr const char* kThree = " 3.00000000000000E+0000";

using Bytes = std::vector<std::uint8_t>;
// The gain stored as an 8-byte little-endian double.
const Bytes kOneStored = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f};
const Bytes kThreeStored = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40};

class PrintGainWindowTest : public WindowTest {
protected:
    PrintGainWindowTest() { reestr_::PrintGain = 0; }

    static Bytes stored() { return storedBinary("pecats"); }
};

TEST_F(PrintGainWindowTest, Layout) {
    auto* window = app.CreateForm<TPechNacForm>();
    EXPECT_EQ(PechNacForm, window);
    EXPECT_EQ(window->Caption(), cp("Настройка  усиления печати"));
    EXPECT_EQ(window->BorderStyle(), ui::bsSizeable);
    // Outer size with the classic frame; once shown the window system's frame counts.
    EXPECT_EQ(window->Width(), 332);
    EXPECT_EQ(window->Height(), 138);
    EXPECT_EQ(window->ClientWidth(), 332 - 8);
    EXPECT_EQ(window->ClientHeight(), 138 - 27);
    window->Show();
    EXPECT_EQ(window->Left(), 204);
    EXPECT_EQ(window->Top(), 108);
    EXPECT_EQ(window->Panel1->BoundsRect(), (ui::Rect{8, 8, 313, 81}));
    EXPECT_EQ(window->Panel1->Color(), ui::clSkyBlue);
    EXPECT_EQ(window->Button1->BoundsRect(), (ui::Rect{8, 24, 145, 25}));
    EXPECT_EQ(window->Button2->BoundsRect(), (ui::Rect{152, 24, 137, 25}));
    EXPECT_EQ(window->Button5->BoundsRect(), (ui::Rect{168, 48, 75, 25}));
    EXPECT_EQ(window->Button1->Caption(), cp("Матричные ----1"));
    EXPECT_EQ(window->Button2->Caption(), cp("Лазерные      --  3"));
    EXPECT_EQ(window->Button5->Caption(), cp("готово"));
    EXPECT_EQ(window->Label2->Caption(), cp("Настройка   принтеров"));
    EXPECT_EQ((ui::Point{window->Label1->Left(), window->Label1->Top()}), (ui::Point{32, 56}));
    EXPECT_EQ((ui::Point{window->Label2->Left(), window->Label2->Top()}), (ui::Point{24, 8}));
    // The gain's 23 characters end where Button5 begins, not under it.
    EXPECT_EQ(window->Label1->Caption().size(), 23u);
    EXPECT_LE(window->Label1->Left() + window->Label1->Width(), window->Button5->Left());
}

TEST_F(PrintGainWindowTest, ButtonsStoreTheGainAtOnceAndShowIt) {
    reestr_::StartPrintGain();
    auto* window = app.CreateForm<TPechNacForm>();
    EXPECT_EQ(window->Label1->Caption(), "Label1");
    window->Show();
    EXPECT_EQ(window->Label1->Caption(), kOne);

    driver::Click(window->Button2);
    EXPECT_EQ(window->Label1->Caption(), kThree);
    EXPECT_EQ(reestr_::GetPrintGain(), 3.0L);
    EXPECT_EQ(stored(), kThreeStored);

    driver::Click(window->Button1);
    EXPECT_EQ(window->Label1->Caption(), kOne);
    EXPECT_EQ(stored(), kOneStored);

    // A press writes even when the value stays: the value put in by another program
    // gives way.
    storeGain(2.0);
    ASSERT_EQ(stored(), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}));
    driver::Click(window->Button1);
    EXPECT_EQ(stored(), kOneStored);
}

// Qt sets the user's locale, whose numbers have a decimal comma; the gain reads the same.
TEST_F(PrintGainWindowTest, TheGainReadsTheSameInARussianLocale) {
    const orv::test::RussianLocale russian;
    ASSERT_TRUE(russian.ok());
    reestr_::StartPrintGain();
    auto* window = app.CreateForm<TPechNacForm>();
    window->Show();
    EXPECT_EQ(window->Label1->Caption(), kOne);
    driver::Click(window->Button2);
    EXPECT_EQ(window->Label1->Caption(), kThree);
}

TEST_F(PrintGainWindowTest, ReopenedWindowShowsTheStoredGain) {
    reestr_::StartPrintGain();
    auto* window = app.CreateForm<TPechNacForm>();
    driver::Later([&] {
        driver::Click(window->Button2);
        driver::Click(window->Button5);
    });
    EXPECT_EQ(window->ShowModal(), ui::mrCancel);
    EXPECT_FALSE(window->Visible());

    // The next run reads what the buttons stored.
    reestr_::PrintGain = 0;
    reestr_::StartPrintGain();
    window->Label1->SetCaption("Label1");
    driver::Later([&] { window->Close(); });
    window->ShowModal();
    EXPECT_EQ(window->Label1->Caption(), kThree);
}

TEST_F(PrintGainWindowTest, AClickOnTheBackgroundShowsTheGainAnew) {
    auto* window = app.CreateForm<TPechNacForm>();
    window->Show();
    EXPECT_EQ(window->Label1->Caption(), " 0.00000000000000E+0000");  // never read
    reestr_::PrintGain = 0.5L;
    // The panel's own click, where no control of it lies (its middle is Button2's).
    driver::Click(window->Panel1, {300, 70});
    EXPECT_EQ(window->Label1->Caption(), " 0.00000000000000E+0000");
    driver::Click(window, {4, 100});
    EXPECT_EQ(window->Label1->Caption(), " 5.00000000000000E-0001");
}

}  // namespace
}  // namespace orv::generator::test
