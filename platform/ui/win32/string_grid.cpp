// The Win32 grid: a window of the layer's own class that draws what StringGrid::Paint
// describes, turns mouse, key, scroll and focus messages into GridRules calls, and holds
// the in-place EDIT. The dialog manager of the message loop is told which keys the grid
// and its editor want (WM_GETDLGCODE), so arrows, Enter and, with goTabs, Tab reach them.

#include <windows.h>

#include "gdi.h"
#include "native_part.h"
#include "platform/ui/string_grid.h"

namespace orv::ui {
namespace win32 {
namespace {

// Shift changes only Tab into Backtab here; for the other keys the rules see it in the
// KeyModifiers passed alongside. A key not listed becomes Other and still goes to the rules.
GridKey gridKeyOf(WPARAM key, bool shift) {
    switch (key) {
        case VK_UP:
            return GridKey::Up;
        case VK_DOWN:
            return GridKey::Down;
        case VK_LEFT:
            return GridKey::Left;
        case VK_RIGHT:
            return GridKey::Right;
        case VK_PRIOR:
            return GridKey::PageUp;
        case VK_NEXT:
            return GridKey::PageDown;
        case VK_HOME:
            return GridKey::Home;
        case VK_END:
            return GridKey::End;
        case VK_TAB:
            return shift ? GridKey::Backtab : GridKey::Tab;
        case VK_RETURN:
            return GridKey::Enter;
        case VK_ESCAPE:
            return GridKey::Escape;
        case VK_F2:
            return GridKey::F2;
        default:
            return GridKey::Other;
    }
}

KeyModifiers modifiersNow() {
    // GetKeyState gives the state that belongs to the message being handled, not the keyboard's
    // state right now. The high bit says that the key is down.
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return {.shift = down(VK_SHIFT), .control = down(VK_CONTROL), .alt = down(VK_MENU)};
}

Point pointOf(LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a drag can go left of or above the
    // window. A low word of 0xFFFB is then -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT rectOf(const Rect& rect) {
    return {rect.left, rect.top, rect.right(), rect.bottom()};
}

// The focus went to `next`, another control of the same window (not a menu, not another
// window, not the window system taking it away).
bool WithinWindow(HWND grid, HWND next) {
    // WM_KILLFOCUS carries null when the focus goes to no window of this thread, hence the first
    // test.
    return next != nullptr && GetAncestor(next, GA_ROOT) == GetAncestor(grid, GA_ROOT);
}

// Declared ahead because EditorTarget keeps a reference to the part, while the part holds an
// EditorTarget by value.
class GridPart;

// The in-place editor's own messages: the keys the rules act on, and its focus.
class EditorTarget : public MessageTarget {
public:
    explicit EditorTarget(GridPart& grid) : grid_(grid) {}
    bool OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;

private:
    GridPart& grid_;
};

class GridPart : public ControlPart, public GridView {
public:
    explicit GridPart(StringGrid* grid);
    ~GridPart() override;
    void Start();
    HWND MakeWindow(HWND container) override;
    void Realized() override;
    void ResizedWithoutWindow() override { ClientResized(); }
    void SetBorder(TBorderStyle style);
    int Edge() const { return border_ ? GetSystemMetrics(SM_CXEDGE) : 0; }

    bool OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;
    void AppearanceChanged() override;
    bool OnEditorMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    // GridView
    void Invalidate() override;
    void ShowEditor(const Rect& cell, const std::string& text, bool selectAll) override;
    void MoveEditor(const Rect& cell) override;
    void SetEditorText(const std::string& text) override;
    void HideEditor() override;
    void FocusGrid() override;
    void FocusNextControl(bool forward) override;
    void ScrollBarsChanged() override;
    void Clicked() override;

    GridRules& rules() const { return grid_->Rules(); }
    bool HasFocusWithin() const;
    void ClientResized();
    void PaintCells(HDC dc);
    void Scrolled(int bar, WPARAM request);
    void FocusLeft(HWND next);
    LRESULT DialogCode(const MSG* message) const;

    StringGrid* grid_;
    // Only stores the reference while the part is still being built. It precedes the editor's
    // creation in the constructor, which needs it as receiver.
    EditorTarget editorTarget_{*this};
    HWND editor_ = nullptr;
    bool border_ = true;
    bool settingText_ = false;  // the program, not the user, changes the editor's text
    bool started_ = false;      // the rules are there: messages before that are the system's
};

GridPart::GridPart(StringGrid* grid) : ControlPart(grid), grid_(grid) {}

HWND GridPart::MakeWindow(HWND container) {
    return CreateOwnWindow(this, border_ ? WS_EX_CLIENTEDGE : 0,
                           WS_CHILD | Shown() | WS_TABSTOP | WS_CLIPCHILDREN, container, L"",
                           bounds);
}

void GridPart::Realized() {
    editor_ = CreateStandardWindow(&editorTarget_, L"EDIT", 0, WS_CHILD | ES_LEFT | ES_AUTOHSCROLL,
                                   window);
    ClientResized();
    ScrollBarsChanged();
}

GridPart::~GridPart() {
    // The editor goes first, being a child that would be destroyed along with its parent. Both go
    // in the destructor's body, while editorTarget_ still exists to receive the editor's last
    // messages.
    DestroyTied(editor_);
    DestroyTied(window);
    window = nullptr;
}

void GridPart::Start() {
    // Size messages from the time of creation were left to the system, so font and size are
    // brought up to date here by hand.
    started_ = true;
    AppearanceChanged();
    ClientResized();
}

void GridPart::SetBorder(TBorderStyle style) {
    border_ = style != bsNone;
    if (window == nullptr) {
        ClientResized();
        return;
    }
    LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    exStyle = border_ ? (exStyle | WS_EX_CLIENTEDGE) : (exStyle & ~WS_EX_CLIENTEDGE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ClientResized();
}

void GridPart::AppearanceChanged() {
    if (editor_ == nullptr)
        return;
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(grid_->Font())), FALSE);
    SendMessageW(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(GridPaint::kTextMargin, 0));
    Invalidate();
}

bool GridPart::HasFocusWithin() const {
    const HWND focused = GetFocus();
    return focused != nullptr && (focused == window || focused == editor_);
}

void GridPart::ClientResized() {
    // The room inside the border, scroll bars included: the rules decide on those.
    const Rect bounds = grid_->BoundsRect();
    const int edge = Edge();
    rules().SetClientSize(bounds.width - 2 * edge, bounds.height - 2 * edge,
                          GetSystemMetrics(SM_CXVSCROLL));
}

// ---- what the rules ask ----------------------------------------------------------------

void GridPart::Invalidate() {
    if (window != nullptr)
        InvalidateRect(window, nullptr, FALSE);
}

void GridPart::ShowEditor(const Rect& cell, const std::string& text, bool selectAll) {
    if (editor_ == nullptr)
        return;
    SetEditorText(text);
    MoveEditor(cell);
    ShowWindow(editor_, SW_SHOW);
    SetFocus(editor_);
    if (selectAll)
        SendMessageW(editor_, EM_SETSEL, 0, -1);
}

void GridPart::MoveEditor(const Rect& cell) {
    if (editor_ != nullptr)
        MoveWindow(editor_, cell.left, cell.top, cell.width, cell.height, TRUE);
}

void GridPart::SetEditorText(const std::string& text) {
    if (editor_ == nullptr)
        return;
    settingText_ = true;
    SetWindowTextW(editor_, Wide(text).c_str());
    settingText_ = false;
    const LPARAM end = GetWindowTextLengthW(editor_);
    SendMessageW(editor_, EM_SETSEL, end, end);
}

void GridPart::HideEditor() {
    if (editor_ == nullptr)
        return;
    // The grid takes the focus first, so hiding the editor does not pass it on.
    if (GetFocus() == editor_)
        SetFocus(window);
    ShowWindow(editor_, SW_HIDE);
}

void GridPart::FocusGrid() {
    if (window != nullptr && GetFocus() != window)
        SetFocus(window);
}

void GridPart::FocusNextControl(bool forward) {
    if (window == nullptr)
        return;
    const HWND root = GetAncestor(window, GA_ROOT);
    if (HWND next = GetNextDlgTabItem(root, window, forward ? FALSE : TRUE))
        SetFocus(next);
}

void GridPart::ScrollBarsChanged() {
    if (window == nullptr)
        return;
    const auto apply = [this](int bar, const GridScrollBar& state) {
        ShowScrollBar(window, bar, state.shown);
        if (!state.shown)
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = state.maximum + state.page - 1;
        info.nPage = static_cast<UINT>(state.page);
        info.nPos = state.value;
        SetScrollInfo(window, bar, &info, TRUE);
    };
    apply(SB_VERT, rules().VerticalBar());
    apply(SB_HORZ, rules().HorizontalBar());
}

void GridPart::Clicked() {
    CallEvent(grid_->OnClick);
}

// ---- messages ------------------------------------------------------------------------

void GridPart::PaintCells(HDC dc) {
    // The focus is asked for at paint time, which is why focus changes call Invalidate.
    const GridPaint paint = grid_->Paint(HasFocusWithin());
    RECT client;
    GetClientRect(window, &client);
    // Later steps draw over earlier ones: background, fills, texts and last the focus frame.
    FillColor(dc, client, paint.background);
    for (const GridPaint::Fill& fill : paint.fills) FillColor(dc, rectOf(fill.rect), fill.color);
    const HGDIOBJ oldFont = SelectObject(dc, FontHandle(grid_->Font()));
    // Lets the fills show through behind the letters. Each text is clipped to its cell, so a long
    // one does not run into its neighbour.
    SetBkMode(dc, TRANSPARENT);
    for (const GridPaint::Text& text : paint.texts) {
        const RECT cell = rectOf(text.cell);
        const std::wstring wide = Wide(text.text);
        SetTextColor(dc, ColorRef(text.color));
        ExtTextOutW(dc, cell.left + GridPaint::kTextMargin, cell.top + GridPaint::kTextMargin,
                    ETO_CLIPPED, &cell, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    }
    SelectObject(dc, oldFont);
    if (paint.focusFrame) {
        // DrawFocusRect inverts what lies beneath, so it is called once per painting, on freshly
        // filled cells.
        const RECT frame = rectOf(*paint.focusFrame);
        SetTextColor(dc, ColorRef(paint.focusColor));
        SetBkColor(dc, ColorRef(paint.background));
        DrawFocusRect(dc, &frame);
    }
}

// Turns a scroll request into a new first row or column. The new position is not limited here: a
// line up at 0 gives -1, so SetTopRow and SetLeftCol have to cope with numbers out of range.
void GridPart::Scrolled(int bar, WPARAM request) {
    const bool vertical = bar == SB_VERT;
    const GridScrollBar& state = vertical ? rules().VerticalBar() : rules().HorizontalBar();
    int value = state.value;
    switch (LOWORD(request)) {
        case SB_LINEUP:
            --value;
            break;
        case SB_LINEDOWN:
            ++value;
            break;
        case SB_PAGEUP:
            value -= state.page;
            break;
        case SB_PAGEDOWN:
            value += state.page;
            break;
        case SB_TOP:
            value = 0;
            break;
        case SB_BOTTOM:
            value = state.maximum;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message itself carries only 16 bits of the thumb's position; SIF_TRACKPOS gives
            // all 32.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(window, bar, &info);
            value = info.nTrackPos;
            break;
        }
        default:
            // Requests such as SB_ENDSCROLL move nothing.
            return;
    }
    // Bar positions count from the first row that scrolls: with one fixed row, position 4 makes
    // row 5 the top one.
    if (vertical) {
        rules().SetTopRow(rules().FixedRows() + value);
    } else {
        rules().SetLeftCol(rules().FixedCols() + value);
    }
}

void GridPart::FocusLeft(HWND next) {
    // Another control of the window took the focus; a menu or another window taking it
    // leaves the editor open.
    if (next != window && next != editor_ && WithinWindow(window, next))
        rules().FocusMovedAway();
    // Done wherever the focus went, because the cells are drawn differently with and without it.
    // The painting follows later, when GetFocus already reports the new state.
    Invalidate();
}

LRESULT GridPart::DialogCode(const MSG* message) const {
    // The dialog manager passes the message it is about to translate, or null when it asks in
    // general. Enter is claimed only for its own WM_KEYDOWN and only with goEditing; otherwise it
    // still reaches the default button.
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (rules().Options() & goTabs)
        code |= DLGC_WANTTAB;
    // Enter and F2 open the editor rather than pressing the default button.
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN &&
        (rules().Options() & goEditing)) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}

bool GridPart::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!started_)
        return false;
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;  // WM_PAINT fills it all
            return true;
        case WM_PAINT:
            win32::PaintWindow(window, [this](HDC dc) { PaintCells(dc); });
            result = 0;
            return true;
        case WM_SIZE:
            ClientResized();
            return false;
        case WM_GETDLGCODE:
            result = DialogCode(reinterpret_cast<const MSG*>(lParam));
            return true;
        case WM_LBUTTONDOWN: {
            const bool hadFocus = HasFocusWithin();
            SetCapture(window);
            rules().MousePress(pointOf(lParam), hadFocus);
            result = 0;
            return true;
        }
        case WM_MOUSEMOVE:
            if (wParam & MK_LBUTTON)
                rules().MouseMove(pointOf(lParam));
            return false;
        case WM_LBUTTONUP:
            if (GetCapture() == window)
                ReleaseCapture();
            rules().MouseRelease();
            result = 0;
            return true;
        case WM_LBUTTONDBLCLK:
            rules().DoubleClick(pointOf(lParam));
            result = 0;
            return true;
        case WM_MOUSEWHEEL: {
            const int lines = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
            rules().SetTopRow(rules().TopRow() - lines);
            result = 0;
            return true;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (lParam != 0)
                return false;  // a scroll bar control's, not the grid's own
            Scrolled(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
            result = 0;
            return true;
        case WM_KEYDOWN: {
            const KeyModifiers modifiers = modifiersNow();
            if (rules().EditorMode()) {
                // A key for the open editor that reached the grid goes on to the editor.
                SetFocus(editor_);
                result = SendMessageW(editor_, message, wParam, lParam);
                return true;
            }
            if (!rules().KeyDown(gridKeyOf(wParam, modifiers.shift), modifiers))
                return false;
            result = 0;
            return true;
        }
        case WM_CHAR: {
            const auto character = static_cast<wchar_t>(wParam);
            if (character < L' ' || character == 0x7F)
                return false;
            const wchar_t text[] = {character, 0};
            if (rules().EditorMode()) {
                result = SendMessageW(editor_, message, wParam, lParam);
                return true;
            }
            if (!rules().CharTyped(Narrow(text)))
                return false;
            result = 0;
            return true;
        }
        case WM_SETFOCUS:
            // An open editor keeps the keys: the focus passes on to it.
            if (rules().EditorMode())
                SetFocus(editor_);
            Invalidate();
            return false;
        case WM_KILLFOCUS:
            FocusLeft(reinterpret_cast<HWND>(wParam));
            return false;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == editor_ && HIWORD(wParam) == EN_CHANGE &&
                !settingText_) {
                rules().EditorEdited(WindowText(editor_));
                result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Looks at the editor's messages before the EDIT does. True keeps a message from it; false lets it
// act as usual.
bool GridPart::OnEditorMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (!started_)
        return false;
    switch (message) {
        case WM_GETDLGCODE:
            // Every key, Tab, Enter and Escape included: the rules decide.
            result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
            return true;
        case WM_KEYDOWN: {
            const KeyModifiers modifiers = modifiersNow();
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            // The end of the selection serves as the caret. With "bc" selected in "abcd", start is
            // 1 and end 3, which gives position 3, length 4 and selected 2.
            const EditorCaret caret{.position = static_cast<int>(end),
                                    .length = GetWindowTextLengthW(editor_),
                                    .selected = static_cast<int>(end - start)};
            // What the rules leave, such as an arrow inside the text, the EDIT handles itself.
            if (!rules().EditorKey(gridKeyOf(wParam, modifiers.shift), modifiers, caret))
                return false;
            result = 0;
            return true;
        }
        case WM_CHAR:
            // The characters of Enter, Escape and Tab, which the rules took as keys.
            if (wParam == L'\r' || wParam == 0x1B || wParam == L'\t') {
                // These arrive separately after WM_KEYDOWN, so taking the key alone does not stop
                // them. A single-line EDIT would answer Enter with a beep.
                result = 0;
                return true;
            }
            return false;
        case WM_KILLFOCUS:
            FocusLeft(reinterpret_cast<HWND>(wParam));
            return false;
        default:
            return false;
    }
}

// Defined down here because it needs the complete GridPart.
bool EditorTarget::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return grid_.OnEditorMessage(message, wParam, lParam, result);
}

}  // namespace
}  // namespace win32

// ---- the grid's backend part ---------------------------------------------------------

StringGrid::StringGrid(Component* parent, const char* name) : Control(parent, name) {
    auto* part = new win32::GridPart(this);
    SetNative(part);
    Attach(*part);
    part->Start();
    part->RealizeIfParentHasWindow();
}

void StringGrid::SetBorderStyle(TBorderStyle style) {
    static_cast<win32::GridPart*>(NativePart())->SetBorder(style);
}

Point StringGrid::ViewportOrigin() const {
    // The client area begins inside the border, so with an edge of 2 its origin is 2, 2 from the
    // window's corner, and 0, 0 without a border.
    const int edge = static_cast<const win32::GridPart*>(NativePart())->Edge();
    return {edge, edge};
}

}  // namespace orv::ui
