// The yardstick for the Windows programs' start-up: a plain Win32 program, without the
// form layer, that shows one window with the controls a layout file lists (see
// bench/first_windows/) and the picture given, and nothing else:
//
//   yardstick_window.exe LAYOUT [PICTURE]
//
// Layout lines, UTF-8, "#" starts a comment; texts run to the end of the line:
//   window popup|dialog CLIENT_WIDTH CLIENT_HEIGHT [CAPTION]
//   image LEFT TOP WIDTH HEIGHT                      (the picture, decoded through WIC)
//   label LEFT TOP WIDTH HEIGHT FONT_HEIGHT BOLD TEXT (a STATIC)
//   button LEFT TOP WIDTH HEIGHT TEXT                (a BUTTON)
//   grid LEFT TOP WIDTH HEIGHT COLUMNS ROWS COLUMN_WIDTH ROW_HEIGHT (drawn by hand)
// and after a grid's line, what that grid shows first:
//   columns WIDTH...                                 (the column widths it sets)
//   fixed COLUMNS ROWS RRGGBB                        (the fixed cells and their colour)
//   cellfont FONT_HEIGHT                             (the cells' face, MS Sans Serif)
//   cell COLUMN ROW TEXT                             (a cell's text)

#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first call only measures: given an explicit length, it counts no terminating zero, so `size`
// is exactly the characters of the result. For empty text both calls return 0 and the result is
// empty.
std::wstring wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

// Takes what is left after the fields already read with `>>`, so it has to be called last on a
// line. Leading blanks are dropped, inner ones kept; with nothing left the text is empty.
std::string restOf(std::istringstream& line) {
    std::string text;
    std::getline(line >> std::ws, text);
    return text;
}

// Column and row count from 0 at the grid's top left corner, the fixed cells included.
struct Cell {
    int column = 0;
    int row = 0;
    std::wstring text;
};

// Plain data, not a child window: `paintGrid` draws it straight into the main window, so `bounds`
// is in that window's client coordinates. `widths` has one entry per column and so also holds the
// column count.
struct Grid {
    RECT bounds{};
    int rows = 0;
    int rowHeight = 0;
    std::vector<int> widths;
    int fixedColumns = 0;
    int fixedRows = 0;
    COLORREF fixedColor = 0;
    // Null until a `cellfont` line sets it; `paintGrid` then takes the 11-pixel face.
    HFONT font = nullptr;
    std::vector<Cell> cells;
};

// A negative height asks for the height of the characters in pixels, a positive one for that of
// the whole line cell, as CreateFontW defines it.
HFONT fontOf(int height, bool bold) {
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

struct Picture {
    RECT bounds{};
    // Stays 0 until a picture is completely decoded; `paint` tests it to know whether there is one
    // to draw.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Filled by `wmain` while it reads the layout and read by `paint`, on the same thread, so they
// need no lock.
Picture picture;
std::vector<Grid> grids;

// The picture file as top-down 32-bit pixels; nothing when it does not decode.
void decode(const std::wstring& file) {
    // All four start as null so that the release loop can tell which were obtained, wherever the
    // chain below stops.
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0;
    UINT height = 0;
    // Each step needs the one before, and `&&` stops at the first failure. The conversion to
    // 32-bit BGRA gives one layout whatever the file's own format, the one `paint` hands to GDI.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA,
                                        WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height))) {
        // One 32-bit element per pixel, rows without padding: 200 x 100 gives 20,000 elements, a
        // stride of 800 bytes and a buffer of 80,000.
        picture.pixels.resize(std::size_t(width) * height);
        if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4,
                                            static_cast<UINT>(picture.pixels.size() * 4),
                                            reinterpret_cast<BYTE*>(picture.pixels.data())))) {
            // Set only after the copy succeeded, so a failure there leaves the width as it was,
            // although `pixels` has already been resized.
            picture.width = static_cast<int>(width);
            picture.height = static_cast<int>(height);
        }
    }
    for (IUnknown* object : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                             static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(factory)}) {
        if (object != nullptr)
            object->Release();
    }
}

// As a grid draws itself: white cells, the fixed ones in their colour, each text clipped
// to its cell, one-pixel lines between the cells.
void paintGrid(HDC dc, const Grid& grid) {
    // Each column takes its width plus one pixel for the line after it: a left edge of 10 and
    // widths 40 and 60 give 10, 51, 112. There is one entry more than columns, so `lefts[n]` is
    // also where the first n columns end.
    std::vector<int> lefts{grid.bounds.left};
    for (int width : grid.widths) lefts.push_back(lefts.back() + width + 1);
    const auto top = [&grid](int row) { return grid.bounds.top + row * (grid.rowHeight + 1); };
    // The order matters: white first, the fixed cells over it, then the texts, and the lines last,
    // because the fills also cover the pixels the lines lie on.
    FillRect(dc, &grid.bounds, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH fixed = CreateSolidBrush(grid.fixedColor);
    if (grid.fixedColumns > 0) {
        const RECT columns{grid.bounds.left, grid.bounds.top, lefts[grid.fixedColumns],
                           grid.bounds.bottom};
        FillRect(dc, &columns, fixed);
    }
    if (grid.fixedRows > 0) {
        const RECT rows{grid.bounds.left, grid.bounds.top, grid.bounds.right, top(grid.fixedRows)};
        FillRect(dc, &rows, fixed);
    }
    DeleteObject(fixed);
    HGDIOBJ oldFont = SelectObject(dc, grid.font != nullptr ? grid.font : fontOf(-11, false));
    // Otherwise each text would bring a box in the background colour and cover the fixed cells'
    // fill.
    SetBkMode(dc, TRANSPARENT);
    // A cell in a column the grid does not have is skipped, as it has no entry in `widths` to take
    // its bounds from.
    for (const Cell& cell : grid.cells) {
        if (cell.column >= static_cast<int>(grid.widths.size()))
            continue;
        const RECT bounds{lefts[cell.column], top(cell.row),
                          lefts[cell.column] + grid.widths[cell.column],
                          top(cell.row) + grid.rowHeight};
        ExtTextOutW(dc, bounds.left + 2, bounds.top + 2, ETO_CLIPPED, &bounds, cell.text.c_str(),
                    static_cast<UINT>(cell.text.size()), nullptr);
    }
    SelectObject(dc, oldFont);
    for (int left : lefts) {
        MoveToEx(dc, left - 1, grid.bounds.top, nullptr);
        LineTo(dc, left - 1, grid.bounds.bottom);
    }
    // Row r starts at `top(r)`, so the pixel above it is the gap left below row r - 1. With a top
    // of 20 and a row height of 17, row 2 starts at 56 and its line is at 55.
    for (int r = 1; r <= grid.rows; ++r) {
        MoveToEx(dc, grid.bounds.left, top(r) - 1, nullptr);
        LineTo(dc, grid.bounds.right, top(r) - 1);
    }
}

void paint(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as drawn; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    if (picture.width > 0) {
        BITMAPINFO info{};
        // The negative height tells GDI that the rows run from the top down, as WIC delivers them;
        // a positive one would show the picture upside down.
        info.bmiHeader = {sizeof info.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB};
        // Drawn at its own size: of the layout's bounds only the left and top count.
        StretchDIBits(dc, picture.bounds.left, picture.bounds.top, picture.width, picture.height, 0,
                      0, picture.width, picture.height, picture.pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    for (const Grid& grid : grids) paintGrid(dc, grid);
    EndPaint(window, &paint);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window);
            return 0;
        // The null brush and transparent text leave a label's background alone, so what the main
        // window painted there shows through.
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        // The posted quit message makes GetMessageW return 0, which ends the loop in `wmain`.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: yardstick_window LAYOUT [PICTURE]\n");
        return 2;
    }
    // `decode` creates its WIC factory through COM, which has to be initialised on this thread
    // first.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    // A system colour given in place of a brush has to be its index plus 1, so that index 0 is not
    // taken for no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    windowClass.lpszClassName = L"Yardstick";
    RegisterClassExW(&windowClass);

    std::ifstream layout(argv[1]);
    HWND window = nullptr;
    for (std::string text; std::getline(layout, text);) {
        std::istringstream line(text);
        std::string kind;
        line >> kind;
        if (kind.empty() || kind[0] == '#')
            continue;
        // This line has to precede the labels and buttons, which are created as children of
        // `window`.
        if (kind == "window") {
            std::string frame;
            int width = 0;
            int height = 0;
            line >> frame >> width >> height;
            const DWORD style = frame == "popup" ? WS_POPUP : WS_POPUP | WS_CAPTION | WS_BORDER;
            const DWORD exStyle = frame == "popup" ? WS_EX_TOPMOST : WS_EX_DLGMODALFRAME;
            // The layout gives the client size, so the frame is added around it. With a caption
            // the left and top become negative, hence the differences below for the outer size.
            RECT outer{0, 0, width, height};
            AdjustWindowRectEx(&outer, style, FALSE, exStyle);
            window = CreateWindowExW(exStyle, L"Yardstick", wide(restOf(line)).c_str(), style, 100,
                                     100, outer.right - outer.left, outer.bottom - outer.top,
                                     nullptr, nullptr, instance, nullptr);
            continue;
        }
        // What follows a grid's line describes that grid.
        if (!grids.empty() && kind == "columns") {
            // The list replaces the grid's even widths and sets the column count anew: two numbers
            // leave two columns.
            grids.back().widths.clear();
            for (int width = 0; line >> width;) grids.back().widths.push_back(width);
            continue;
        }
        if (!grids.empty() && kind == "fixed") {
            std::string color;
            line >> grids.back().fixedColumns >> grids.back().fixedRows >> color;
            // RRGGBB has red in the high byte, a COLORREF in the low one, so the parts are taken
            // out singly: FF8000 gives red 255, green 128, blue 0.
            const unsigned long rgb = std::stoul(color, nullptr, 16);
            grids.back().fixedColor = RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
            continue;
        }
        if (!grids.empty() && kind == "cellfont") {
            int height = -11;
            line >> height;
            grids.back().font = fontOf(height, false);
            continue;
        }
        if (!grids.empty() && kind == "cell") {
            Cell cell;
            line >> cell.column >> cell.row;
            cell.text = wide(restOf(line));
            grids.back().cells.push_back(std::move(cell));
            continue;
        }
        // Unknown kinds, and grid details before any grid, also get here; they match no branch
        // below and have no effect.
        RECT bounds{};
        int width = 0;
        int height = 0;
        line >> bounds.left >> bounds.top >> width >> height;
        bounds.right = bounds.left + width;
        bounds.bottom = bounds.top + height;
        if (kind == "image" && argc > 2) {
            decode(argv[2]);
            picture.bounds = bounds;
        } else if (kind == "label" || kind == "button") {
            // A button's line has no font fields, so it keeps these values and its text follows
            // the bounds directly.
            int fontHeight = -11;
            int bold = 0;
            if (kind == "label")
                line >> fontHeight >> bold;
            HWND control = CreateWindowExW(
                0, kind == "label" ? L"STATIC" : L"BUTTON", wide(restOf(line)).c_str(),
                WS_CHILD | WS_VISIBLE | (kind == "label" ? SS_LEFT : BS_PUSHBUTTON), bounds.left,
                bounds.top, width, height, window, nullptr, instance, nullptr);
            // The control uses the font without owning it, so the handle has to stay valid as long
            // as the control does.
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(fontHeight, bold)),
                         FALSE);
        } else if (kind == "grid") {
            Grid grid;
            grid.bounds = bounds;
            int columns = 0;
            int columnWidth = 0;
            line >> columns >> grid.rows >> columnWidth >> grid.rowHeight;
            grid.widths.assign(static_cast<std::size_t>(columns), columnWidth);
            grids.push_back(std::move(grid));
        }
    }
    // Also reached when the layout could not be opened, since the loop then reads no line.
    if (window == nullptr)
        return 1;
    // Shown only now, with the controls, picture and grids in place, so the first paint already
    // has them all.
    ShowWindow(window, SW_SHOW);
    MSG message;
    // The result is 0 for the quit message and -1 for an error; `> 0` ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
