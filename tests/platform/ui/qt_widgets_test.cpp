// What the Qt backend shows Qt itself: palettes, font matching, window flags, icons,
// tooltips, the spin box's entry and the pictures Qt reads.

#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "common/cp1251.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/qt/native.h"
#include "platform/ui/spin_edit.h"
#include "platform/ui/string_grid.h"
#include "tests/support/test_support.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

using qt::ToQColor;
using qt::ToQFont;
using qt::WidgetOf;

// rgb() puts a full alpha of 0xFF in the top byte, so the mask leaves the 24 bits of red, green
// and blue. Navy then reads 0x000080, its 0x80 in the lowest, blue byte.
TEST(QtColors, NamedColoursAreExact) {
    EXPECT_EQ(ToQColor(clNavy).rgb() & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(ToQColor(clMoneyGreen).rgb() & 0xFFFFFF, 0xC0DCC0u);
}

class QtWidgetsTest : public UiTest {
protected:
    // Built after the base class, so app already exists when this initializer runs.
    Form* form = app.CreateForm<Form>("Form1");
};

TEST_F(QtWidgetsTest, SystemColoursComeFromTheDesktopPalette) {
    const QPalette palette = QApplication::palette();
    // The colours are read from the Active group, so the expected values do not depend on whether
    // a window happens to have the focus.
    EXPECT_EQ(ToQColor(clInfoBk), palette.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(ToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ToQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ToQColor(clMenuHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    // The right side is masked and RgbOf's result is not, so RgbOf must return a system colour
    // with nothing above its 24 bits.
    EXPECT_EQ(RgbOf(clBtnFace), palette.color(QPalette::Active, QPalette::Button).rgb() & 0xFFFFFF);
}

TEST_F(QtWidgetsTest, FontHeightsFollowTheOriginalConvention) {
    // A negative height is the character height, so -11 asks for 11 pixels directly.
    const QFont character = ToQFont(TFont{"MS Sans Serif", -11});
    EXPECT_EQ(character.pixelSize(), 11);
    EXPECT_EQ(QFontInfo(character).family(), "Liberation Sans");

    // The bitmap face comes in six sizes: a character height (negative) or a cell height
    // is drawn in the largest it does not exceed, and never below 8 points.
    const struct {
        int height;
        // A cell of 18 gives 13 pixels and a cell of 20 gives 16, so 18 is still short of the cell
        // the 16-pixel size needs. Both -6 and 5 lie below the smallest size and are raised to 11,
        // while 40 and -40 both end at 32.
        int pixels;
    } sansSerif[] = {{-11, 11}, {-6, 11},  {5, 11},  {13, 11}, {-13, 13},
                     {18, 13},  {-16, 16}, {20, 16}, {40, 32}, {-40, 32}};
    for (const auto& size : sansSerif) {
        EXPECT_EQ(ToQFont(TFont{"MS Sans Serif", size.height}).pixelSize(), size.pixels)
            << size.height;
    }
    // Other faces scale: a positive height is the whole cell, the largest size whose
    // line still fits.
    for (int cell : {13, 16, 20, 40}) {
        // The limit is tested from both sides: the chosen size must fit the cell, and one pixel
        // more must not. Together they prove it is the largest that fits, where the first check
        // alone would accept a font that is far too small.
        QFont font = ToQFont(TFont{"Arial", cell});
        EXPECT_LE(QFontMetrics(font).height(), cell) << cell;
        font.setPixelSize(font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(font).height(), cell) << cell;
    }
    // A scaling face has no lower limit such as the bitmap face has: a cell of 5 gives fewer than
    // 5 pixels instead of being raised to 11.
    EXPECT_LT(ToQFont(TFont{"Arial", 5}).pixelSize(), 5);
    EXPECT_EQ(QFontInfo(ToQFont(TFont{"Times New Roman", -13})).family(), "Liberation Serif");
    EXPECT_TRUE(ToQFont(TFont{"MS Sans Serif", 20, clNavy, true}).bold());
    // The layer's measures are Qt's.
    EXPECT_EQ(TextWidth(TFont{}, "Label1"),
              QFontMetrics(ToQFont(TFont{})).horizontalAdvance("Label1"));
    EXPECT_EQ(TextHeight(TFont{}), QFontMetrics(ToQFont(TFont{})).height());
}

TEST_F(QtWidgetsTest, ActivateDoesNotFireWhenTheWindowSystemRefocusesTheForm) {
    auto* main = app.CreateForm<Form>("MainForm");
    int activations = 0;
    // The handler is set before Show, so an activation that comes with showing the form is counted
    // too.
    main->OnActivate = [&] { ++activations; };
    main->Show();

    // Another program's window takes the focus, then the user comes back.
    QWidget otherProgram;
    // A second top-level widget of this process plays the other program, which gives the focus
    // somewhere to go.
    otherProgram.show();
    otherProgram.activateWindow();
    QApplication::processEvents();
    QWidget* window = WidgetOf(main);
    window->activateWindow();
    window->raise();
    // The activation is also sent by hand, because activateWindow() is just a request that the
    // window system may ignore. sendEvent() delivers it before returning.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    QApplication::processEvents();
    // One activation in all: the return to the form must not add a second to the count.
    EXPECT_EQ(activations, 1);
}

TEST_F(QtWidgetsTest, WindowFlagsFollowBorderStyleIconsAndStayOnTop) {
    auto* splash = app.CreateForm<Form>("_ETICForm");
    splash->SetBorderStyle(bsNone);
    splash->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(WidgetOf(splash)->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(WidgetOf(splash)->windowFlags() & Qt::WindowStaysOnTopHint);

    auto* editor = app.CreateForm<Form>("Pelvora2006Form");
    editor->SetBorderStyle(bsDialog);
    editor->SetBorderIcons(0);
    // The border width moves the origin for the children: the grid placed at (0, 0) must appear at
    // (10, 10) of the window.
    editor->SetBorderWidth(10);
    editor->SetClientSize(693, 503);
    auto* grid = new StringGrid(editor, "StringGrid1");
    grid->SetBounds(0, 0, 700, 600);
    editor->Show();
    QWidget* window = WidgetOf(editor);
    EXPECT_EQ(WidgetOf(grid)->mapTo(window, QPoint(0, 0)), QPoint(10, 10));
    // The widget carries the component's name as its Qt object name, so findChild() can look it
    // up.
    EXPECT_EQ(window->findChild<QWidget*>("StringGrid1"), WidgetOf(grid));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // The mask joins four flags, so the check fails if even one of them is set. With no border
    // icons the title stays but has no buttons.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(QtWidgetsTest, ColourAndFontReachTheWidgets) {
    form->SetColor(clBlue);
    form->SetFont(TFont{"MS Sans Serif", -11, clBlue});
    // The label is created after the form's font is set and gets none of its own, so the size and
    // colour checked on it come from the form.
    auto* label = new Label(form, "Label3");
    EXPECT_EQ(WidgetOf(form)->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(WidgetOf(label)->font().pixelSize(), 11);
    EXPECT_EQ(WidgetOf(label)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(QtWidgetsTest, CloseKindBitBtnHasTheCloseGlyph) {
    auto* close = new BitBtn(form, "BitBtn1");
    // The cast gives null for a widget that is not a QPushButton, so the test also depends on that
    // widget type. Before a kind is chosen the icon must be null, otherwise the check after
    // SetKind would prove nothing.
    EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(close))->icon().isNull());
    close->SetKind(bkClose);
    EXPECT_FALSE(qobject_cast<QPushButton*>(WidgetOf(close))->icon().isNull());
}

TEST_F(QtWidgetsTest, SpinEditBringsEntriesIntoRangeWhenLeft) {
    auto* spin = new SpinEdit(form, "SpinEdit1");
    spin->SetMinValue(1);
    spin->SetMaxValue(6);
    spin->SetValue(1);
    // Typing goes to the line edit inside the spin box, as a user's keys would.
    QLineEdit* entry = WidgetOf(spin)->findChild<QLineEdit*>();
    const struct {
        const char* typed;
        // Value() is already brought into 1 to 6 while the text is still raw: "9" reads as 6 and
        // "-5" as 1. An entry with no number in it, "-" or "", reads as 1 here.
        int value;
        const char* shownAfterLeaving;
    } cases[] = {{"3", 3, "3"}, {"9", 6, "6"}, {"0", 1, "1"}, {"-5", 1, "1"},
                 {"-", 1, "1"}, {"", 1, "1"},  {"6", 6, "6"}};
    for (const auto& c : cases) {
        // Each case starts from an empty entry. For the "" case keyClicks() sends nothing, so the
        // cleared entry itself is what gets tested.
        entry->clear();
        QTest::keyClicks(entry, c.typed);
        EXPECT_EQ(spin->Text(), c.typed);  // the entry stays as typed meanwhile
        EXPECT_EQ(spin->Value(), c.value) << c.typed;
        // The focus event is sent by hand to the spin box itself, so leaving works without an
        // active window. This is the step that replaces the typed text with the value in range.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(WidgetOf(spin), &leave);
        EXPECT_EQ(spin->Text(), c.shownAfterLeaving) << c.typed;
    }
    entry->clear();
    QTest::keyClicks(entry, "4x");  // letters are not taken
    EXPECT_EQ(spin->Text(), "4");
    spin->SetValue(6);
    // At the maximum the Up key changes nothing, so the Down key after it gives 5.
    QTest::keyClick(WidgetOf(spin), Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 6);
    QTest::keyClick(WidgetOf(spin), Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 5);
}

class ImageTest : public QtWidgetsTest {
protected:
    orv::test::TempWorkspace workspace;

    // Writes a one-colour picture into the workspace and returns its path in Windows-1251, the
    // encoding these tests pass to the loader. The format is given apart from the name, so a file
    // can hold a format that its extension does not announce.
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
    // With IMAGE present just the file is missing, which gives the "file" message. The directory
    // "none" is not created, which gives the "path" message instead.
    std::filesystem::create_directory(workspace.cwd() / "IMAGE");
    orv::test::writeFile(workspace.cwd() / "broken.jpg", "not a picture");
    // The text starts with the two letters of a bitmap signature, so a loader that looked no
    // further would accept it.
    orv::test::writeFile(workspace.cwd() / "broken.bmp", "BM not a picture");
    // No emblem.gif is written, so its message shows that the extension is refused before the file
    // is looked for. The two broken files are named without a directory and must be found in the
    // workspace.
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
        {"broken.bmp", "Bitmap image is not valid"},
    };
    auto* image = new Image(form, "Image1");
    const std::string good = writePicture("good.png", Qt::red, {10, 10}, "PNG");
    // A good picture is loaded first, so that each failure below has something it could wrongly
    // replace.
    image->LoadFromFile(good);
    for (const auto& c : cases) {
        try {
            image->LoadFromFile(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const PictureError& error) {
            // The message is a std::string, so what() is compared by its characters and not by its
            // address.
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(image->GetPicture().Width(), 10);  // the old picture stays
        EXPECT_EQ(image->GetPicture().Height(), 10);
    }
}

TEST_F(ImageTest, ADosPathWithDoubledSeparatorsLoads) {
    writePicture("VRKA.jpg", Qt::blue, {40, 30}, "JPEG");
    auto* image = new Image(form, "Image1");
    // The name is joined with a slash and a backslash in a row. The pair has to count as one
    // separator, also on a system where a backslash is an ordinary character in a file name.
    image->LoadFromFile(cp1251::fromUtf8(workspace.cwd().string()) + "/\\VRKA.jpg");
    EXPECT_EQ(image->GetPicture().Width(), 40);
    EXPECT_EQ(image->GetPicture().Height(), 30);
}

TEST_F(ImageTest, APictureIsDecodedOnceWhileItsFileStaysTheSame) {
    const std::string path = writePicture("VRKA.jpg", Qt::blue, {40, 30}, "JPEG");
    const Picture first = LoadPicture(path);
    // Loading the unchanged file again must give the same Bits() as the first load.
    EXPECT_EQ(LoadPicture(path).Bits(), first.Bits());
    // Rewritten, misnamed as well: read again, and the content decides the format.
    writePicture("VRKA.jpg", Qt::red, {20, 10}, "PNG");
    const Picture second = LoadPicture(path);
    EXPECT_EQ(second.Width(), 20);
    EXPECT_EQ(second.Height(), 10);
    // PNG loses nothing, so the pixel can be compared exactly: alpha 0xFF, red 0xFF, no green or
    // blue. A JPEG could come back slightly off.
    EXPECT_EQ(second.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_FALSE(second.HasAlpha());
}

TEST_F(ImageTest, ProportionalDrawsALargerPictureScaledDownFromTheTopLeft) {
    auto* image = new Image(form, "Image1");
    // The picture of 100 x 50 must shrink to the width of 33, which makes it about 16 pixels high.
    // The point (5, 5) therefore lies in the picture and (5, 25) below it.
    image->SetBounds(592, 8, 33, 33);
    image->LoadFromFile(writePicture("wide.png", Qt::red, {100, 50}, "PNG"));
    image->SetProportional(true);
    const QImage shown = WidgetOf(image)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(5, 25), QColor(Qt::red));
}

TEST_F(QtWidgetsTest, SpeedButtonShowsItsGlyphAsNormalAndDisabledIcon) {
    // Two glyphs of 20 x 20 side by side: the left one red for the normal state, the right one
    // blue for the disabled state.
    QImage glyph(40, 20, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) glyph.setPixelColor(x, y, Qt::blue);
    }
    for (int x = 0; x < 20; ++x) glyph.setPixelColor(x, 19, Qt::white);  // bottom line
    // Set after the white line, which would otherwise paint over this corner.
    glyph.setPixelColor(0, 19, Qt::green);  // bottom left: the transparent colour
    auto* button = new SpeedButton(form, "SpeedButton2");
    button->SetBounds(200, 16, 23, 22);
    // Two glyphs divide the 40 pixels into icons 20 wide, the size checked below.
    button->SetNumGlyphs(2);
    button->SetGlyph(qt::FromQImage(glyph));
    button->SetHint(cp1251::fromUtf8("Настройка печати"));
    button->SetShowHint(true);
    auto* widget = qobject_cast<QToolButton*>(WidgetOf(button));
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8("Настройка печати"));
    EXPECT_EQ(widget->iconSize(), QSize(20, 20));
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    const QImage normal = widget->icon().pixmap(QSize(20, 20), QIcon::Normal).toImage();
    const QImage disabled = widget->icon().pixmap(QSize(20, 20), QIcon::Disabled).toImage();
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(Qt::red));
    // Blue proves that the second glyph is used. Without a disabled picture of its own, QIcon
    // would derive one from the red glyph.
    EXPECT_EQ(disabled.pixelColor(5, 5), QColor(Qt::blue));
    // The corner's colour becomes transparent, while its white neighbour on the same line keeps
    // its colour.
    EXPECT_EQ(normal.pixelColor(0, 19).alpha(), 0);
    EXPECT_EQ(normal.pixelColor(1, 19), QColor(Qt::white));
}

TEST_F(QtWidgetsTest, IconsReachTheWindows) {
    app.SetIcon(Picture::Filled(48, 48, 0x2040A0));
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
    EXPECT_EQ(QApplication::windowIcon().pixmap(48, 48).toImage().pixelColor(3, 3),
              QColor(0x20, 0x40, 0xA0));
    form->SetIcon(Picture::Filled(16, 16, 0xFF0000));
    // A window without an icon of its own reports the application's, so the size 16 and not 48
    // shows that the form's icon was set.
    EXPECT_EQ(WidgetOf(form)->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    // The icon belongs to QApplication, which outlives this test, so it is cleared for the tests
    // that follow.
    QApplication::setWindowIcon(QIcon());
}

TEST_F(QtWidgetsTest, AHintShowsAsTooltipOnlyWithShowHint) {
    auto* list = new ActionList(form, "ActionList1");
    auto* action = new Action(list, "Action2");
    action->SetHint(cp1251::fromUtf8("печать текущего варианта "));
    auto* speed = new SpeedButton(form, "SpeedButton2");
    speed->SetAction(action);
    // The action brings its hint to the button, but no tooltip appears until ShowHint is set. The
    // hint's trailing space is kept.
    EXPECT_EQ(WidgetOf(speed)->toolTip(), QString());
    speed->SetShowHint(true);
    EXPECT_EQ(WidgetOf(speed)->toolTip(), QString::fromUtf8("печать текущего варианта "));
}

}  // namespace
}  // namespace orv::ui::test
