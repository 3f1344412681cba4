// Pictures decoded by the Windows Imaging Component: whatever codec the bytes show
// (JPEG, PNG, BMP), converted to 32-bit BGRA, which read as little-endian words are the
// layer's 0xAARRGGBB.
#include "platform/ui/picture.h"

#include <wincodec.h>
#include <windows.h>

namespace orv::ui {
namespace {

// COM for the calling thread while a decode runs (the application object has it
// already; tests and tools may not).
class ComScope {
public:
    // CoInitializeEx answers S_FALSE when the thread already has COM in this mode; that is a
    // success and needs its own CoUninitialize. It fails when the thread was set up in another
    // mode, and then there is nothing to undo, which is why the result is kept for the destructor.
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// Owns one reference to a COM interface and releases it at the end of the scope, so each early
// return in DecodePicture cleans up. Copying is off because two holders would release the same
// reference twice.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_ != nullptr)
            p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that hand back an interface through a pointer. What the holder had before is not
    // released, so use it on an empty holder only.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// Whether the decoded frame's own format carries transparency.
bool formatHasAlpha(IWICImagingFactory* factory, const WICPixelFormatGUID& format) {
    // A failed query counts as no transparency, and DecodePicture then makes the picture opaque.
    Com<IWICComponentInfo> info;
    if (FAILED(factory->CreateComponentInfo(format, info.out())))
        return false;
    Com<IWICPixelFormatInfo2> pixelInfo;
    if (FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2,
                                    reinterpret_cast<void**>(pixelInfo.out())))) {
        return false;
    }
    BOOL transparency = FALSE;
    return SUCCEEDED(pixelInfo->SupportsTransparency(&transparency)) && transparency;
}

}  // namespace

Picture DecodePicture(std::string_view bytes) {
    // The stream takes its length as a DWORD, so a longer input would be cut by the cast below.
    if (bytes.empty() || bytes.size() > MAXDWORD)
        return {};
    // Declared before the Com holders and so destroyed after them: the interfaces are released
    // while COM is still up.
    ComScope com;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())))) {
        return {};
    }
    Com<IWICStream> stream;
    // The stream reads the caller's bytes in place, so they have to stay valid until CopyPixels
    // has run.
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(
            stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                         static_cast<DWORD>(bytes.size())))) {
        return {};
    }
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out()))) {
        return {};
    }
    UINT width = 0;
    UINT height = 0;
    // Asked of the frame, not of the converter, whose output has an alpha channel whatever the
    // source had.
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format)) ||
        width == 0 || height == 0 || width > 32768 || height > 32768) {
        return {};
    }
    Com<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The stride is width * 4 bytes without padding: a row of 100 pixels takes 400 bytes, matching
    // the tightly packed vector.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data())))) {
        return {};
    }
    const bool alpha = formatHasAlpha(factory.get(), format);
    if (!alpha) {
        // Without source alpha the top byte is forced to opaque: 0x00123456 becomes 0xFF123456.
        for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    }
    return Picture(static_cast<int>(width), static_cast<int>(height), std::move(pixels), alpha);
}

}  // namespace orv::ui
