#pragma once
// Colours as the windows name them: fixed RGB colours (clBlue, clNavy, ...) and the
// system's colours (clBtnFace, clInfoBk, ...), which follow the desktop's palette.

#include <cstdint>

namespace orv::ui {

enum class SystemColor {
    BtnFace,
    BtnText,
    BtnHighlight,
    BtnShadow,
    Window,
    WindowText,
    Highlight,
    HighlightText,
    MenuHighlight,
    InfoBk,
    InfoText,
    CaptionText,
    GrayText,
};

class TColor {
public:
    // 0xRRGGBB
    static constexpr TColor Rgb(std::uint32_t rrggbb) { return TColor(rrggbb, false); }
    static constexpr TColor System(SystemColor role) {
        return TColor(static_cast<std::uint32_t>(role), true);
    }

    constexpr bool isSystem() const { return system_; }
    // The system colour's role; only for a system colour.
    constexpr SystemColor role() const { return static_cast<SystemColor>(value_); }
    // 0xRRGGBB; only for a fixed colour (see RgbOf for either kind).
    constexpr std::uint32_t rgb() const { return value_; }

    friend constexpr bool operator==(TColor a, TColor b) {
        return a.value_ == b.value_ && a.system_ == b.system_;
    }

private:
    constexpr TColor(std::uint32_t value, bool system) : value_(value), system_(system) {}
    std::uint32_t value_;
    bool system_;
};

// 0xRRGGBB of a colour as drawn now: system colours are looked up in the desktop's
// palette at each call (the backend's).
std::uint32_t RgbOf(TColor color);

inline constexpr TColor clBlack = TColor::Rgb(0x000000);
inline constexpr TColor clMaroon = TColor::Rgb(0x800000);
inline constexpr TColor clGreen = TColor::Rgb(0x008000);
inline constexpr TColor clNavy = TColor::Rgb(0x000080);
inline constexpr TColor clPurple = TColor::Rgb(0x800080);
inline constexpr TColor clGray = TColor::Rgb(0x808080);
inline constexpr TColor clSilver = TColor::Rgb(0xC0C0C0);
inline constexpr TColor clRed = TColor::Rgb(0xFF0000);
inline constexpr TColor clBlue = TColor::Rgb(0x0000FF);
inline constexpr TColor clWhite = TColor::Rgb(0xFFFFFF);
inline constexpr TColor clMoneyGreen = TColor::Rgb(0xC0DCC0);
inline constexpr TColor clSkyBlue = TColor::Rgb(0xA6CAF0);

inline constexpr TColor clBtnFace = TColor::System(SystemColor::BtnFace);
inline constexpr TColor clBtnText = TColor::System(SystemColor::BtnText);
inline constexpr TColor clBtnHighlight = TColor::System(SystemColor::BtnHighlight);
inline constexpr TColor clBtnShadow = TColor::System(SystemColor::BtnShadow);
inline constexpr TColor clWindow = TColor::System(SystemColor::Window);
inline constexpr TColor clWindowText = TColor::System(SystemColor::WindowText);
inline constexpr TColor clHighlight = TColor::System(SystemColor::Highlight);
inline constexpr TColor clHighlightText = TColor::System(SystemColor::HighlightText);
inline constexpr TColor clMenuHighlight = TColor::System(SystemColor::MenuHighlight);
inline constexpr TColor clInfoBk = TColor::System(SystemColor::InfoBk);
inline constexpr TColor clInfoText = TColor::System(SystemColor::InfoText);
inline constexpr TColor clCaptionText = TColor::System(SystemColor::CaptionText);
inline constexpr TColor clGrayText = TColor::System(SystemColor::GrayText);

}  // namespace orv::ui
