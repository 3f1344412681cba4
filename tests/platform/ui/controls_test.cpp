#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "common/cp1251.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/spin_edit.h"
#include "tests/support/test_support.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

TEST(Colors, NamedColoursAreExactAndSystemColoursFollowThePalette) {
    const struct {
        TColor color;
        QRgb rgb;
    } named[] = {{clBlue, 0x0000FF},       {clNavy, 0x000080},  {clMaroon, 0x800000},
                 {clPurple, 0x800080},     {clBlack, 0x000000}, {clSkyBlue, 0xA6CAF0},
                 {clMoneyGreen, 0xC0DCC0}, {clSilver, 0xC0C0C0}};
    for (const auto& c : named) {
        EXPECT_EQ(c.color.toQColor().rgb() & 0xFFFFFF, c.rgb);
    }
}

class ControlsTest : public UiTest {
protected:
    Form* form = app.CreateForm<Form>("Form1");
};

TEST_F(ControlsTest, SystemColoursComeFromTheDesktopPalette) {
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(clInfoBk.toQColor(), palette.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(clBtnFace.toQColor(), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(clHighlight.toQColor(), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(clMenuHighlight.toQColor(), palette.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(ControlsTest, FontHeightsFollowTheOriginalConvention) {
    const QFont character = toQFont(TFont{"MS Sans Serif", -11});
    EXPECT_EQ(character.pixelSize(), 11);
    EXPECT_EQ(QFontInfo(character).family(), "Liberation Sans");

    // The bitmap face comes in six sizes: a character height (negative) or a cell height
    // is drawn in the largest it does not exceed, and never below 8 points.
    const struct {
        int height;
        int pixels;
    } sansSerif[] = {{-11, 11}, {-6, 11},  {5, 11},  {13, 11}, {-13, 13},
                     {18, 13},  {-16, 16}, {20, 16}, {40, 32}, {-40, 32}};
    for (const auto& size : sansSerif) {
        EXPECT_EQ(toQFont(TFont{"MS Sans Serif", size.height}).pixelSize(), size.pixels)
            << size.height;
    }
    // Other faces scale: a positive height is the whole cell, the largest size whose
    // line still fits.
    for (int cell : {13, 16, 20, 40}) {
        QFont font = toQFont(TFont{"Arial", cell});
        EXPECT_LE(QFontMetrics(font).height(), cell) << cell;
        font.setPixelSize(font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(font).height(), cell) << cell;
    }
    EXPECT_LT(toQFont(TFont{"Arial", 5}).pixelSize(), 5);
    EXPECT_EQ(QFontInfo(toQFont(TFont{"Times New Roman", -13})).family(), "Liberation Serif");
    EXPECT_TRUE(toQFont(TFont{"MS Sans Serif", 20, clNavy, true}).bold());
}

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
        EXPECT_NEAR(shown->Width(), label.width, 4) << label.text;
        EXPECT_LE(shown->Height(), 13);
    }
}

TEST_F(ControlsTest, LabelSizesToItsTextAndWrapsWithinItsWidth) {
    auto* label = new Label(form, "Label1");
    label->SetBounds(8, 8, 168, 13);
    label->SetCaption("Label1");
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("Label1"));
    EXPECT_EQ(label->Height(), metrics.height());

    // The continue label: designed 33 wide, word-wrapped, height following the text.
    auto* wrapped = new Label(form, "Label3");
    wrapped->SetBounds(16, 248, 33, 13);
    wrapped->SetWordWrap(true);
    wrapped->SetCaption("one two three four five six seven");
    EXPECT_EQ(wrapped->Width(), 33);
    EXPECT_GE(wrapped->Height(), 5 * metrics.lineSpacing() - metrics.leading());
    wrapped->SetWidth(460);
    EXPECT_EQ(wrapped->Height(), metrics.height());
    TFont large = wrapped->Font();
    large.height = 40;
    wrapped->SetFont(large);
    wrapped->SetCaption("next");
    EXPECT_EQ(wrapped->Width(), 460);
    EXPECT_EQ(wrapped->Height(), QFontMetrics(wrapped->font()).height());
}

TEST_F(ControlsTest, SpinEditBringsEntriesIntoRangeWhenLeft) {
    auto* spin = new SpinEdit(form, "SpinEdit1");
    spin->SetMinValue(1);
    spin->SetMaxValue(6);
    spin->SetValue(1);
    QLineEdit* entry = spin->findChild<QLineEdit*>();
    const struct {
        const char* typed;
        int value;
        const char* shownAfterLeaving;
    } cases[] = {{"3", 3, "3"}, {"9", 6, "6"}, {"0", 1, "1"}, {"-5", 1, "1"},
                 {"-", 1, "1"}, {"", 1, "1"},  {"6", 6, "6"}};
    for (const auto& c : cases) {
        entry->clear();
        QTest::keyClicks(entry, c.typed);
        EXPECT_EQ(spin->Text(), c.typed);  // the entry stays as typed meanwhile
        EXPECT_EQ(spin->Value(), c.value) << c.typed;
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &leave);
        EXPECT_EQ(spin->Text(), c.shownAfterLeaving) << c.typed;
    }
    entry->clear();
    QTest::keyClicks(entry, "4x");  // letters are not taken
    EXPECT_EQ(spin->Text(), "4");
    spin->SetValue(6);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 6);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 5);
}

class ImageTest : public ControlsTest {
protected:
    orv::test::TempWorkspace workspace;

    std::string writePicture(const char* name, QColor color, QSize size, const char* format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        const auto path = workspace.cwd() / name;
        EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), format));
        return cp1251::fromUtf8(path.string());
    }
};

TEST_F(ImageTest, LoadFailuresCarryTheOriginalTexts) {
    const std::string missing = cp1251::fromUtf8((workspace.cwd() / "IMAGE" / "VRKA.jpg").string());
    std::filesystem::create_directory(workspace.cwd() / "IMAGE");
    orv::test::writeFile(workspace.cwd() / "broken.jpg", "not a picture");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing,
         "Cannot open file \"" + missing + "\". The system cannot find the file specified"},
        {cp1251::fromUtf8((workspace.cwd() / "none" / "a.jpg").string()),
         "Cannot open file \"" + cp1251::fromUtf8((workspace.cwd() / "none" / "a.jpg").string()) +
             "\". The system cannot find the path specified"},
        {"emblem.gif", "Unknown picture file extension (.gif)"},
        {"broken.jpg", "JPEG error #53"},
    };
    auto* image = new Image(form, "Image1");
    const std::string good = writePicture("good.png", Qt::red, {10, 10}, "PNG");
    image->LoadFromFile(good);
    for (const auto& c : cases) {
        try {
            image->LoadFromFile(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const PictureError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(image->Picture().size(), QSize(10, 10));  // the old picture stays
    }
}

TEST_F(ImageTest, ADosPathWithDoubledSeparatorsLoads) {
    writePicture("VRKA.jpg", Qt::blue, {40, 30}, "JPEG");
    auto* image = new Image(form, "Image1");
    image->LoadFromFile(cp1251::fromUtf8(workspace.cwd().string()) + "/\\VRKA.jpg");
    EXPECT_EQ(image->Picture().size(), QSize(40, 30));
}

TEST_F(ImageTest, APictureIsDecodedOnceWhileItsFileStaysTheSame) {
    const std::string path = writePicture("VRKA.jpg", Qt::blue, {40, 30}, "JPEG");
    const QImage first = LoadPicture(path);
    EXPECT_EQ(LoadPicture(path).cacheKey(), first.cacheKey());
    // Rewritten, misnamed as well: read again, and the content decides the format.
    writePicture("VRKA.jpg", Qt::red, {20, 10}, "PNG");
    const QImage second = LoadPicture(path);
    EXPECT_EQ(second.size(), QSize(20, 10));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ImageTest, ProportionalScalesALargerPictureDownFromTheTopLeft) {
    auto* image = new Image(form, "Image1");
    image->SetBounds(592, 8, 33, 33);
    image->LoadFromFile(writePicture("wide.png", Qt::red, {100, 50}, "PNG"));
    EXPECT_EQ(image->PictureRect(), QRect(0, 0, 100, 50));  // unscaled, clipped
    image->SetProportional(true);
    EXPECT_EQ(image->PictureRect(), QRect(0, 0, 33, 16));
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(5, 25), QColor(Qt::red));

    image->LoadFromFile(writePicture("small.png", Qt::red, {20, 10}, "PNG"));
    EXPECT_EQ(image->PictureRect(), QRect(0, 0, 20, 10));  // smaller ones stay as they are
}

TEST_F(ControlsTest, SpeedButtonGlyphHasNormalAndDisabledImages) {
    QImage glyph(40, 20, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) glyph.setPixelColor(x, y, Qt::blue);
    }
    for (int x = 0; x < 20; ++x) glyph.setPixelColor(x, 19, Qt::white);  // bottom line
    glyph.setPixelColor(0, 19, Qt::green);  // bottom left: the transparent colour
    auto* button = new SpeedButton(form, "SpeedButton2");
    button->SetBounds(200, 16, 23, 22);
    button->SetNumGlyphs(2);
    button->SetGlyph(glyph);
    button->SetHint(cp1251::fromUtf8("Настройка печати"));
    button->SetShowHint(true);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("Настройка печати"));
    EXPECT_EQ(button->iconSize(), QSize(20, 20));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    const QImage normal = button->icon().pixmap(QSize(20, 20), QIcon::Normal).toImage();
    const QImage disabled = button->icon().pixmap(QSize(20, 20), QIcon::Disabled).toImage();
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(disabled.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(normal.pixelColor(0, 19).alpha(), 0);
    EXPECT_EQ(normal.pixelColor(1, 19), QColor(Qt::white));

    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    form->Show();
    QTest::mouseClick(button, Qt::LeftButton);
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
    speed->SetAction(action);
    speed->SetShowHint(true);
    auto* button = new Button(form, "Button1");
    button->SetAction(action);
    EXPECT_EQ(speed->Caption(), cp1251::fromUtf8("Печать"));
    EXPECT_EQ(speed->toolTip(), QString::fromUtf8("печать текущего варианта "));
    EXPECT_EQ(button->Caption(), cp1251::fromUtf8("Печать"));
    form->Show();
    QTest::mouseClick(speed, Qt::LeftButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(executed, 2);
    action->SetCaption("Print");  // linked controls follow
    EXPECT_EQ(button->Caption(), "Print");
}

}  // namespace
}  // namespace orv::ui::test
