// What the Win32 backend shows Windows itself: window classes and styles, the frame of
// each border style, the standard controls' texts, tooltips, and pictures through WIC.

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/buttons.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/spin_edit.h"
#include "platform/ui/win32/native.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

using win32::HandleOf;

// The buffer starts zeroed, so a failed call gives an empty name. A name of more than 63
// characters would be cut short.
std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

DWORD styleOf(const Component* component) {
    // The call returns a signed LONG; the cast makes it a DWORD, the type of the masks it is
    // compared with.
    return static_cast<DWORD>(GetWindowLongW(HandleOf(component), GWL_STYLE));
}

DWORD exStyleOf(const Component* component) {
    return static_cast<DWORD>(GetWindowLongW(HandleOf(component), GWL_EXSTYLE));
}

class Win32WidgetsTest : public UiTest {
protected:
    // Built after the base class, so app already exists.
    Form* form = app.CreateForm<Form>("Form1");
};

TEST_F(Win32WidgetsTest, BorderStylesTakeTheSystemsFrames) {
    const int fixed = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int sizing = GetSystemMetrics(SM_CXSIZEFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const struct {
        TBorderStyle style;
        int width;  // what the frame adds
        int height;
        // Bits that must be set and bits that must be clear. One form goes through all the rows,
        // so the second set also catches bits left from the style before: bsDialog has to drop the
        // WS_THICKFRAME of bsSizeable.
        DWORD has;
        DWORD hasNot;
    } cases[] = {
        {bsNone, 0, 0, WS_POPUP, WS_CAPTION | WS_THICKFRAME},
        {bsSingle, 2 * fixed, 2 * fixed + caption, WS_CAPTION, WS_THICKFRAME},
        {bsSizeable, 2 * sizing, 2 * sizing + caption, WS_CAPTION | WS_THICKFRAME, WS_POPUP},
        {bsDialog, 2 * fixed, 2 * fixed + caption, WS_POPUP | WS_CAPTION, WS_THICKFRAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        form->SetBorderStyle(c.style);
        // The client size is what is asked for, and the frame is added around it. With a fixed
        // frame of 3 and a caption of 23, bsSingle would give a form of 206 x 129.
        form->SetClientSize(200, 100);
        EXPECT_EQ(form->ClientWidth(), 200);
        EXPECT_EQ(form->ClientHeight(), 100);
        EXPECT_EQ(form->Width(), 200 + c.width);
        EXPECT_EQ(form->Height(), 100 + c.height);
        // WS_CAPTION is made of two bits, so the result is compared with the whole mask; a test
        // for nonzero would pass with one of them.
        EXPECT_EQ(styleOf(form) & c.has, c.has);
        EXPECT_EQ(styleOf(form) & c.hasNot, 0u);
        RECT outer;
        // Windows' own rectangle must agree with the size the form reports.
        GetWindowRect(HandleOf(form), &outer);
        EXPECT_EQ(outer.right - outer.left, form->Width());
        EXPECT_EQ(outer.bottom - outer.top, form->Height());
    }
}

TEST_F(Win32WidgetsTest, StayOnTopAndTheTitleBarIcons) {
    form->SetFormStyle(fsStayOnTop);
    EXPECT_NE(exStyleOf(form) & WS_EX_TOPMOST, 0u);
    // Going back to the normal style must take the topmost bit off the existing window.
    form->SetFormStyle(fsNormal);
    EXPECT_EQ(exStyleOf(form) & WS_EX_TOPMOST, 0u);

    form->SetBorderIcons(biSystemMenu | biMinimize);
    EXPECT_NE(styleOf(form) & WS_SYSMENU, 0u);
    EXPECT_NE(styleOf(form) & WS_MINIMIZEBOX, 0u);
    EXPECT_EQ(styleOf(form) & WS_MAXIMIZEBOX, 0u);
    form->SetBorderIcons(0);
    EXPECT_EQ(styleOf(form) & WS_SYSMENU, 0u);
}

TEST_F(Win32WidgetsTest, CaptionsAreTheWindowsTextsInUtf16) {
    // The caption goes in as Windows-1251 bytes and Windows must hold it as UTF-16. For these
    // letters the code point is the byte plus 0x350: 0xCD becomes U+041D.
    form->SetCaption("\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0");  // "Настройка"
    wchar_t text[32] = {};
    GetWindowTextW(HandleOf(form), text, 32);
    EXPECT_EQ(std::wstring(text), L"\x041d\x0430\x0441\x0442\x0440\x043e\x0439\x043a\x0430");
    EXPECT_EQ(form->Caption(), "\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0");
}

TEST_F(Win32WidgetsTest, ControlsAreTheStandardOnesWhereWindowsHasThem) {
    auto* label = new Label(form, "Label1");
    auto* button = new Button(form, "Button1");
    auto* close = new BitBtn(form, "BitBtn1");
    auto* spin = new SpinEdit(form, "SpinEdit1");
    EXPECT_EQ(classOf(HandleOf(label)), L"Static");
    EXPECT_EQ(classOf(HandleOf(button)), L"Button");
    // The low bits of a button's style are a number and not separate flags, so they are cut out
    // with the mask and compared whole.
    EXPECT_EQ(styleOf(button) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
    EXPECT_EQ(styleOf(close) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(GetParent(HandleOf(label)), win32::ClientHandleOf(form));

    label->SetWordWrap(true);
    // SS_LEFT is zero, so it cannot be tested as a bit; the masked type has to equal it.
    EXPECT_EQ(styleOf(label) & SS_TYPEMASK, DWORD(SS_LEFT));
    label->SetWordWrap(false);
    EXPECT_EQ(styleOf(label) & SS_TYPEMASK, DWORD(SS_LEFTNOWORDWRAP));

    // The spin edit: an entry and arrows beside it.
    HWND edit = FindWindowExW(HandleOf(spin), nullptr, L"Edit", nullptr);
    HWND arrows = FindWindowExW(HandleOf(spin), nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(arrows, nullptr);
    spin->SetMinValue(1);
    spin->SetMaxValue(6);
    spin->SetValue(5);
    // The notification an up-down control sends its parent when an arrow is pressed, built by
    // hand. A delta of 1 raises the value by one.
    NMUPDOWN up{};
    up.hdr = NMHDR{arrows, static_cast<UINT_PTR>(GetDlgCtrlID(arrows)), UDN_DELTAPOS};
    up.iDelta = 1;
    // Three steps from 5: the first reaches 6 and the other two must stay at the maximum.
    for (int i = 0; i < 3; ++i)
        SendMessageW(HandleOf(spin), WM_NOTIFY, up.hdr.idFrom, reinterpret_cast<LPARAM>(&up));
    EXPECT_EQ(spin->Value(), 6);
    EXPECT_EQ(spin->Text(), "6");
}

// The tools of this thread's tooltip window; 0 without one.
LRESULT tools() {
    HWND tooltip = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (classOf(window) == TOOLTIPS_CLASSW)
                *reinterpret_cast<HWND*>(found) = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tooltip));
    return tooltip == nullptr ? 0 : SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
}

TEST_F(Win32WidgetsTest, AHintIsATooltipOnlyWithShowHint) {
    auto* button = new SpeedButton(form, "SpeedButton2");
    button->SetHint("\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0");
    EXPECT_EQ(tools(), 0);
    button->SetShowHint(true);
    EXPECT_EQ(tools(), 0);  // the form has no windows yet
    HandleOf(form);
    EXPECT_EQ(tools(), 1);
    button->SetShowHint(false);
    EXPECT_EQ(tools(), 0);
    button->SetShowHint(true);
    EXPECT_EQ(tools(), 1);
}

TEST_F(Win32WidgetsTest, AFormShownTheFirstTimeGetsItsTooltipOncePainted) {
    auto* button = new SpeedButton(form, "SpeedButton2");
    button->SetBounds(8, 8, 75, 25);
    button->SetHint("\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0");
    button->SetShowHint(true);
    auto* other = new Button(form, "Button1");
    other->SetBounds(8, 40, 75, 25);
    other->SetHint("OK");
    form->Show();
    EXPECT_EQ(tools(), 0);  // nothing before the first picture
    other->SetShowHint(true);
    EXPECT_EQ(tools(), 0);
    for (int i = 0; i < 200 && tools() == 0; ++i) {
        driver::ProcessEvents();
        Sleep(5);
    }
    EXPECT_EQ(tools(), 2);  // both, the one given meanwhile too
    RECT unpainted;
    EXPECT_FALSE(GetUpdateRect(HandleOf(button), &unpainted, FALSE));
    button->SetShowHint(false);
    EXPECT_EQ(tools(), 1);
}

TEST_F(Win32WidgetsTest, OneFontHandlePerFaceSizeAndStyle) {
    auto fontOf = [&](const TFont& font) {
        auto* label = new Label(form, "Label");
        label->SetFont(font);
        return reinterpret_cast<HFONT>(SendMessageW(HandleOf(label), WM_GETFONT, 0, 0));
    };
    const HFONT eightPoints = fontOf(TFont{"MS Sans Serif", -11});
    EXPECT_NE(eightPoints, nullptr);
    // Below the bitmap face's smallest size it is drawn in that size: the same handle.
    EXPECT_EQ(fontOf(TFont{"ms sans serif", 5}), eightPoints);
    EXPECT_EQ(fontOf(TFont{"MS Sans Serif", -11, clRed}), eightPoints);  // colour is no font's
    EXPECT_NE(fontOf(TFont{"MS Sans Serif", -11, clWindowText, true}), eightPoints);
    EXPECT_NE(fontOf(TFont{"Arial", -11}), eightPoints);
}

// Top-level windows of this thread.
int topLevelWindows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM found) -> BOOL {
            ++*reinterpret_cast<int*>(found);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(Win32WidgetsTest, AFormsWindowsAreMadeWhenFirstNeededWithWhatWasSetMeanwhile) {
    const int before = topLevelWindows();
    auto* hidden = app.CreateForm<Form>("Form2");
    hidden->SetBorderStyle(bsDialog);
    hidden->SetClientSize(300, 200);
    hidden->SetCaption("Form2");
    hidden->SetLeft(40);
    auto* label = new Label(hidden, "Label1");
    label->SetCaption("Label1");
    label->SetLeft(8);
    auto* button = new Button(hidden, "Button1");
    button->SetBounds(10, 20, 75, 25);
    button->SetCaption("OK");
    button->SetEnabled(false);
    auto* spin = new SpinEdit(hidden, "SpinEdit1");
    spin->SetBounds(10, 60, 50, 21);
    spin->SetVisible(false);
    spin->SetValue(4);
    EXPECT_EQ(topLevelWindows(), before);  // nothing made yet
    EXPECT_EQ(button->BoundsRect(), (Rect{10, 20, 75, 25}));
    EXPECT_GT(label->Width(), 0);  // measured all the same
    const Rect measured = label->BoundsRect();
    EXPECT_EQ(hidden->Caption(), "Form2");
    EXPECT_EQ(spin->Text(), "4");
    const int outerWidth = hidden->Width();
    const int outerHeight = hidden->Height();

    HWND window = HandleOf(hidden);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(topLevelWindows(), before + 1);
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.right - outer.left, outerWidth);
    EXPECT_EQ(outer.bottom - outer.top, outerHeight);
    EXPECT_EQ(hidden->ClientWidth(), 300);
    EXPECT_EQ(hidden->ClientHeight(), 200);
    EXPECT_EQ(label->BoundsRect(), measured);
    wchar_t text[16] = {};
    GetWindowTextW(HandleOf(button), text, 16);
    EXPECT_EQ(std::wstring(text), L"OK");
    EXPECT_FALSE(IsWindowEnabled(HandleOf(button)));
    EXPECT_EQ(button->BoundsRect(), (Rect{10, 20, 75, 25}));
    EXPECT_EQ(styleOf(spin) & WS_VISIBLE, 0u);
    EXPECT_EQ(spin->Text(), "4");
    HWND edit = FindWindowExW(HandleOf(spin), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::wstring(text), L"4");
    // Controls made on a form that has its windows get theirs at once.
    auto* later = new Button(hidden, "Button2");
    EXPECT_EQ(GetParent(HandleOf(later)), win32::ClientHandleOf(hidden));
}

TEST_F(Win32WidgetsTest, TheEndOfTheSessionEndsTheMessageLoopAndTheModalRuns) {
    auto* dialog = app.CreateForm<Form>("Form2");
    TModalResult result = mrNone;
    // The inner call is queued before ShowModal blocks, so it runs inside the dialog's own message
    // loop. Queued after it, it would have to wait for the dialog to close.
    driver::Later([&] {
        driver::Later([] {
            // As Windows ends the session: every top-level window is asked, then told.
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) -> BOOL {
                    // A window is told that the session ends if it agreed to the question, which a
                    // nonzero answer means.
                    if (SendMessageW(window, WM_QUERYENDSESSION, 0, 0) != FALSE)
                        SendMessageW(window, WM_ENDSESSION, TRUE, 0);
                    // TRUE goes on to the next window; FALSE would stop the enumeration here.
                    return TRUE;
                },
                0);
        });
        result = dialog->ShowModal();
    });
    // Returns when both loops have ended: the modal run first, which stores its result, then the
    // application's own.
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

// A 2 x 1 bitmap file of 24 bits: blue, then white.
std::string bitmapFile() {
    const unsigned char bytes[] = {
        'B',  'M', 62,   0,    0,    0,    0,    0,    0, 0, 54, 0, 0, 0,  // file header
        40,   0,   0,    0,    2,    0,    0,    0,    1, 0, 0,  0, 1, 0, 24, 0, 0, 0,
        0,    0,   8,    0,  // info header
        0,    0,   0x13, 0x0B, 0,    0,    0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0,  //
        0xFF, 0,   0,    0xFF, 0xFF, 0xFF, 0,    0};  // pixels, padded
    // The length is passed explicitly because the data contains zero bytes, at the first of which
    // a plain C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(Win32Pictures, WicDecodesToTopDownArgb) {
    const Picture picture = DecodePicture(bitmapFile());
    // The size is asserted, so the test stops before it reads pixels a wrong picture might not
    // have.
    ASSERT_EQ(picture.Width(), 2);
    ASSERT_EQ(picture.Height(), 1);
    EXPECT_FALSE(picture.HasAlpha());
    // The file has no alpha channel, yet each pixel comes out with a full 0xFF in its top byte,
    // followed by red, green and blue.
    EXPECT_EQ(picture.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(picture.Pixel(1, 0), 0xFFFFFFFFu);

    // Data that cannot be decoded gives an empty picture and not an exception, both for plain text
    // and for a bitmap cut off inside its headers.
    EXPECT_TRUE(DecodePicture("not a picture").Empty());
    EXPECT_TRUE(DecodePicture(bitmapFile().substr(0, 30)).Empty());
}

}  // namespace
}  // namespace orv::ui::test
