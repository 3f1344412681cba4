// The splash alone: its layout and the installation's texts, the continue label with
// and without the emblem, and the hand-over to the selection window and back.

#include <algorithm>

#include "generator/R_vib.h"
#include "generator/_ETIC.h"
#include "windows_fixture.h"

namespace orv::generator::test {
namespace {

// Follows the splash from its creation, through its activation, to the end of the program.
// Creation sets the layout and the installation's texts; activation loads the emblem and,
// depending on the outcome, gives the continue label the long title or a short word. A click on
// that label hides the splash and runs the selection window modally, so the cases queue the
// closing click beforehand. When the selection window closes, the splash is activated once more
// and then closes, which ends the program.
class SplashTest : public WindowTest {};

TEST_F(SplashTest, LayoutAndTheInstallationsTexts) {
    auto* splash = app.CreateForm<T_ETICForm>();
    // The first form created becomes the main form, so the splash comes before the selection
    // window in every case that makes both.
    EXPECT_EQ(app.MainForm(), splash);
    EXPECT_EQ(splash->Name(), "_ETICForm");
    EXPECT_EQ(splash->ClientWidth(), 493);
    EXPECT_EQ(splash->ClientHeight(), 442);
    EXPECT_EQ(splash->BorderStyle(), ui::bsNone);
    EXPECT_EQ(splash->FormStyle(), ui::fsStayOnTop);
    EXPECT_EQ(splash->Color(), ui::clInfoBk);
    EXPECT_EQ(splash->Font().color, ui::clBlue);

    const orv::splash::SplashTexts texts = orv::splash::InstalledSplashTexts("Orvenda_5a");
    struct Text {
        ui::Label* label;
        ui::Rect bounds;
        // Refers to a string in texts, which therefore has to outlive the table.
        const std::string& text;
        ui::TColor color;
    };
    for (const Text& t :
         {Text{splash->Label7, {8, 120, 476, 20}, texts.ministry, ui::clBlack},
          Text{splash->Label8, {160, 144, 127, 20}, texts.agency, ui::clNavy},
          Text{splash->Label1, {74, 176, 312, 16}, texts.institution, ui::clMenuHighlight},
          Text{splash->Label2, {16, 208, 464, 20}, texts.department, ui::clBlack},
          Text{splash->Label5, {16, 280, 464, 48}, texts.assignment, ui::clMaroon},
          Text{splash->Label6, {128, 336, 217, 64}, texts.credits, ui::clPurple}}) {
        SCOPED_TRACE(t.label->Name());
        // Without this, a missing text and an empty label would agree and pass.
        EXPECT_FALSE(t.text.empty());  // the installation gives every text
        EXPECT_EQ(t.label->Caption(), t.text);
        EXPECT_EQ(t.label->BoundsRect(), t.bounds);
        EXPECT_EQ(t.label->Font().color, t.color);
    }
    EXPECT_TRUE(splash->Label8->Font().bold);
    EXPECT_EQ(splash->Label2->Font().height, -16);
    EXPECT_EQ(splash->Label7->Font().height, 20);
    EXPECT_EQ(splash->Image1->BoundsRect(), (ui::Rect{176, 0, 129, 129}));
    // Still the caption from creation; the title replaces it only on activation.
    EXPECT_EQ(splash->Label3->Caption(), cp("Далее"));
}

TEST_F(SplashTest, ActivationTitlesTheContinueLabel) {
    auto* splash = app.CreateForm<T_ETICForm>();
    const Boxes boxes = boxesOf([&] { splash->Show(); });
    EXPECT_EQ(boxes, Boxes{});
    EXPECT_EQ(splash->Label3->Caption(), orv::splash::InstalledSplashTexts("Orvenda_5a").title);
    EXPECT_EQ(splash->Label3->Width(), 460);
    EXPECT_EQ(splash->Label3->Left(), 16);
    EXPECT_EQ(splash->Label3->Top(), 248);
    // Word-wrapped: the long title takes two lines.
    EXPECT_EQ(splash->Label3->Height(), 2 * ui::TextHeight(splash->Label3->Font()));
    EXPECT_EQ(splash->Image1->GetPicture().Width(), 129);
    EXPECT_EQ(splash->Image1->GetPicture().Height(), 129);
    EXPECT_EQ(splash->Image1->PictureRect(), (ui::Rect{0, 0, 129, 129}));
    EXPECT_EQ(splash->Left(), (ui::Screen::Width() - 493) / 2);
    EXPECT_EQ(splash->Top(), (ui::Screen::Height() - 442) / 2);
}

TEST_F(SplashTest, WithoutTheEmblemTheLabelReadsDaleeAndStillLeadsOn) {
    // Removed before either form exists, so both find it missing.
    program.RemoveEmblem();
    auto* splash = app.CreateForm<T_ETICForm>();
    auto* selection = app.CreateForm<TR_vibForm>();  // its own emblem box goes unseen here
    const Boxes missing{errorBox("Cannot open file \"" +
                                 cp1251::fromUtf8(program.emblem().string()) +
                                 "\". The system cannot find the file specified")};

    Boxes boxes = boxesOf([&] { splash->Show(); });
    EXPECT_EQ(boxes, missing);
    EXPECT_EQ(splash->Label3->Caption(), cp("ДАЛЕЕ"));
    // Wide enough for its text, one line high.
    const ui::TFont font = splash->Label3->Font();
    // The label is never narrower than 33 pixels, however small the text comes out.
    EXPECT_EQ(splash->Label3->Width(), std::max(33, ui::TextWidth(font, cp("ДАЛЕЕ"))));
    EXPECT_EQ(splash->Label3->Height(), ui::TextHeight(font));

    bool selectionModal = false;
    bool splashHidden = false;
    // Queued before the click on the label, which returns only after the selection window has
    // closed. The click on BitBtn1 in here is what closes it.
    driver::Later([&] {
        selectionModal = selection->Visible() && selection->Modal();
        splashHidden = !splash->Visible();
        driver::Click(selection->BitBtn1);
    });
    // Shown again on the way out, the splash tries the emblem again, then closes.
    boxes = boxesOf([&] { driver::Click(splash->Label3, {5, 5}); });
    EXPECT_TRUE(selectionModal);
    EXPECT_TRUE(splashHidden);
    // Exactly one box again, from the splash's second activation; the selection window adds none
    // when it is shown.
    EXPECT_EQ(boxes, missing);
    EXPECT_FALSE(splash->Visible());
    // Closing the main form ends the application.
    EXPECT_TRUE(app.Terminated());
}

TEST_F(SplashTest, ClosingTheSelectionWindowEndsTheProgram) {
    auto* splash = app.CreateForm<T_ETICForm>();
    auto* selection = app.CreateForm<TR_vibForm>();
    splash->Show();
    int splashActivations = 0;
    // Set after the first Show, so the count covers only the return from the selection window.
    splash->OnActivate = [&] { ++splashActivations; };
    driver::Later([&] { driver::Click(selection->BitBtn1); });
    driver::Click(splash->Label3, {5, 5});
    EXPECT_EQ(splashActivations, 1);  // shown again for an instant
    EXPECT_FALSE(splash->Visible());
    EXPECT_FALSE(selection->Visible());
    EXPECT_TRUE(app.Terminated());
}

}  // namespace
}  // namespace orv::generator::test
