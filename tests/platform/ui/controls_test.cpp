/*
 * Checks colours and the single controls: labels, images, speed buttons, actions and the ownership
 * of components. The control tests share one form, made anew for each test, and create their
 * controls on it with plain new, because an owner deletes what it owns. Sizes are checked straight
 * after a setter, without showing the form. Only the tests that click or press keys show it first.
 */
#include "common/cp1251.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/picture.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

TEST(Colors, NamedColoursAreExact) {
    const struct {
        TColor color;
        std::uint32_t rgb;
    } named[] = {{clBlue, 0x0000FF},       {clNavy, 0x000080},  {clMaroon, 0x800000},
                 {clPurple, 0x800080},     {clBlack, 0x000000}, {clSkyBlue, 0xA6CAF0},
                 {clMoneyGreen, 0xC0DCC0}, {clSilver, 0xC0C0C0}};
    for (const auto& c : named) {
        EXPECT_EQ(RgbOf(c.color), c.rgb);
        // A named colour carries its own value, while a system colour such as clBtnFace carries a
        // role.
        EXPECT_FALSE(c.color.isSystem());
    }
    EXPECT_TRUE(clBtnFace.isSystem());
    EXPECT_EQ(clBtnFace.role(), SystemColor::BtnFace);
}

class ControlsTest : public UiTest {
protected:
    // The test framework builds a new fixture for each test, and the base class with its
    // application is ready before this initialiser runs.
    Form* form = app.CreateForm<Form>("Form1");
};

TEST_F(ControlsTest, TheStandInFaceIsAsWideAsTheOriginalAtEightPoints) {
    // Labels the windows were designed with, sized to their texts in MS Sans Serif.
    const struct {
        const char* text;
        int width;
    } designed[] = {{",без сохранения  редактирования", 172},
                    {"Наименование группы", 115},
                    {"Настройка   принтеров", 117},
                    {"СОСТАВ   ГРУПП", 89},
                    {"ФАКТИЧЕСКИЕ  НАЗВАНИЯ ГРУПП", 190}};
    for (const auto& label : designed) {
        auto* shown = new Label(form, "Label");
        shown->SetCaption(cp1251::fromUtf8(label.text));
        // The label sizes itself to its caption, so its width and the measured text width are held
        // to the same designed width, with 4 pixels of tolerance either way.
        EXPECT_NEAR(shown->Width(), label.width, 4) << label.text;
        EXPECT_NEAR(TextWidth(TFont{}, cp1251::fromUtf8(label.text)), label.width, 4) << label.text;
        EXPECT_LE(shown->Height(), 13);
    }
}

TEST_F(ControlsTest, LabelSizesToItsTextAndWrapsWithinItsWidth) {
    auto* label = new Label(form, "Label1");
    label->SetBounds(8, 8, 168, 13);
    label->SetCaption("Label1");
    const TFont font = label->Font();
    // The caption overrides the 168 given by SetBounds: without word wrap a label is as wide as
    // its text.
    EXPECT_EQ(label->Width(), TextWidth(font, "Label1"));
    EXPECT_EQ(label->Height(), TextHeight(font));

    // The continue label: designed 33 wide, word-wrapped, height following the text.
    auto* wrapped = new Label(form, "Label3");
    wrapped->SetBounds(16, 248, 33, 13);
    // With word wrap the width stays fixed and the height follows instead. At 33 pixels the seven
    // words need five lines or more, and at 460 they fit on one.
    wrapped->SetWordWrap(true);
    wrapped->SetCaption("one two three four five six seven");
    EXPECT_EQ(wrapped->Width(), 33);
    EXPECT_GE(wrapped->Height(), 5 * TextHeight(font));
    wrapped->SetWidth(460);
    EXPECT_EQ(wrapped->Height(), TextHeight(font));
    TFont large = wrapped->Font();
    // This changes a copy. The label measures itself anew only when the font is handed back
    // through SetFont.
    large.height = 40;
    wrapped->SetFont(large);
    wrapped->SetCaption("next");
    EXPECT_EQ(wrapped->Width(), 460);
    EXPECT_EQ(wrapped->Height(), TextHeight(large));
}

TEST_F(ControlsTest, LabelShowsAccessKeyMarksAsTheyAreDrawn) {
    const struct {
        const char* caption;
        // A pair of marks shows as one, and a single mark is dropped: in &&&x the first two give
        // &, and the third marks the x. A mark at the very end has nothing to mark and vanishes.
        const char* shown;
    } cases[] = {{"&Close", "Close"}, {"a && b", "a & b"}, {"&&&x", "&x"}, {"end&", "end"}};
    auto* label = new Label(form, "Label1");
    for (const auto& c : cases) {
        label->SetCaption(c.caption);
        EXPECT_EQ(label->ShownText(), c.shown) << c.caption;
    }
    label->SetCaption("&Close");
    // The width is that of the text as drawn, without the mark.
    EXPECT_EQ(label->Width(), TextWidth(label->Font(), "Close"));
}

TEST_F(ControlsTest, ImageScalesProportionallyOnlyALargerPicture) {
    auto* image = new Image(form, "Image1");
    image->SetBounds(592, 8, 33, 33);
    EXPECT_TRUE(image->PictureRect().empty());
    image->SetPicture(Picture::Filled(100, 50, 0xFF0000));
    EXPECT_EQ(image->PictureRect(), (Rect{0, 0, 100, 50}));  // unscaled, clipped
    image->SetProportional(true);
    // The longer side is fitted to 33 and the other follows in proportion: 50 * 33 / 100 is 16.5,
    // cut to 16. The upright picture below gives the same numbers the other way round.
    EXPECT_EQ(image->PictureRect(), (Rect{0, 0, 33, 16}));
    image->SetPicture(Picture::Filled(50, 100, 0xFF0000));
    EXPECT_EQ(image->PictureRect(), (Rect{0, 0, 16, 33}));
    image->SetPicture(Picture::Filled(20, 10, 0xFF0000));
    EXPECT_EQ(image->PictureRect(), (Rect{0, 0, 20, 10}));  // smaller ones stay as they are
}

TEST_F(ControlsTest, SpeedButtonGlyphSplitsIntoImagesWithTheCornerColourTransparent) {
    // Two 20 × 20 images: red with a white bottom line, then blue; bottom left green.
    std::vector<std::uint32_t> pixels(40 * 20, 0xFFFF0000u);
    for (int y = 0; y < 20; ++y) {
        // Pixels lie row by row, 40 to a row, so columns 20 to 39 belong to the second image.
        for (int x = 20; x < 40; ++x) pixels[y * 40 + x] = 0xFF0000FFu;
    }
    for (int x = 0; x < 20; ++x) pixels[19 * 40 + x] = 0xFFFFFFFFu;
    // This comes after the white line, which would otherwise paint over it. Row 19, column 0 is
    // the bottom left corner, whose colour is the transparent one.
    pixels[19 * 40] = 0xFF00FF00u;
    auto* button = new SpeedButton(form, "SpeedButton2");
    button->SetBounds(200, 16, 23, 22);
    // The count divides the width: 40 pixels in two glyphs give images 20 wide.
    button->SetNumGlyphs(2);
    button->SetGlyph(Picture(40, 20, pixels, false));
    const std::vector<Picture> images = button->GlyphImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].Width(), 20);
    EXPECT_EQ(images[0].Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(images[1].Pixel(5, 5), 0xFF0000FFu);
    // The top byte of a pixel is its opacity. Only the green corner is cleared, and its white
    // neighbour stays fully opaque.
    EXPECT_EQ(images[0].Pixel(0, 19) >> 24, 0u);  // transparent
    EXPECT_EQ(images[0].Pixel(1, 19), 0xFFFFFFFFu);

    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    form->Show();
    driver::Click(button, {11, 11});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ControlsBoundToAnActionShowItAndRunIt) {
    auto* list = new ActionList(form, "ActionList1");
    auto* action = new Action(list, "Action2");
    action->SetCaption(cp1251::fromUtf8("Печать"));
    action->SetHint(cp1251::fromUtf8("печать текущего варианта "));
    int executed = 0;
    action->OnExecute = [&] { ++executed; };
    auto* speed = new SpeedButton(form, "SpeedButton2");
    speed->SetBounds(200, 16, 23, 22);
    // Binding copies the action's caption and hint to the control, and its click then runs
    // OnExecute.
    speed->SetAction(action);
    speed->SetShowHint(true);
    auto* button = new Button(form, "Button1");
    button->SetBounds(8, 8, 75, 25);
    button->SetAction(action);
    EXPECT_EQ(speed->Caption(), cp1251::fromUtf8("Печать"));
    EXPECT_EQ(speed->Hint(), cp1251::fromUtf8("печать текущего варианта "));
    EXPECT_EQ(button->Caption(), cp1251::fromUtf8("Печать"));
    form->Show();
    driver::Click(speed, {11, 11});
    // A key press needs the focus, a mouse click does not. Together they make the two executions
    // counted below.
    button->SetFocus();
    driver::PressKey(button, driver::Key::Space);
    EXPECT_EQ(executed, 2);
    action->SetCaption("Print");  // linked controls follow
    EXPECT_EQ(button->Caption(), "Print");
    // The button must unlink itself from the action as it goes, or the next SetCaption would reach
    // a deleted control.
    delete button;  // a control that goes stops following
    action->SetCaption("Again");
    EXPECT_EQ(speed->Caption(), "Again");
}

TEST_F(ControlsTest, OwnedComponentsAreFoundByNameAndGoWithTheirOwner) {
    auto* panel = new Panel(form, "Panel1");
    auto* label = new Label(panel, "Label2");
    // The search goes down through the panel, although the label is not owned by the form
    // directly. Find wants both the name and the type to match.
    EXPECT_EQ(form->Find<Label>("Label2"), label);
    EXPECT_EQ(form->Find<Panel>("Panel1"), panel);
    EXPECT_EQ(form->Find<Label>("Panel1"), nullptr);  // not a label
    EXPECT_EQ(label->ParentForm(), form);
    // The list holds only the form's direct components, so the label inside the panel is missing
    // from it.
    EXPECT_EQ(form->Components(), std::vector<Component*>{panel});
    // The panel takes its label with it, so neither pointer may be used after this.
    delete panel;
    EXPECT_EQ(form->FindComponent("Label2"), nullptr);
    EXPECT_TRUE(form->Components().empty());
}

}  // namespace
}  // namespace orv::ui::test
