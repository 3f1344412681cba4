#include "ETICvsp.h"

#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "resources/pictures/assets.h"
#include "resources/splash/splash_texts.h"

namespace orv::ETICvsp {
namespace {

ui::TFont withHeight(ui::TFont font, int height, ui::TColor color, bool bold = false) {
    font.height = height;
    font.color = color;
    font.bold = bold;
    return font;
}

// The roster editor's own section of the splash texts, named after its program file.
constexpr std::string_view kSplashSection = "Kestrune";

// The font goes in before the caption: the text is measured once, in its own font.
ui::Label* makeLabel(ui::Component* form, const char* name, ui::Rect bounds, const ui::TFont& font,
                     const std::string& caption) {
    auto* label = new ui::Label(form, name);
    label->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    label->SetFont(font);
    label->SetCaption(caption);
    return label;
}

}  // namespace

TETICvspForm::TETICvspForm(const char* name) : TcentrForm(name) {
    SetBorderStyle(ui::bsNone);
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetColor(ui::clInfoBk);
    ui::TFont font;
    font.color = ui::clBlue;
    SetFont(font);
    SetClientSize(494, 442);
    SetIcon(assets::picture(assets::RosterEditorIcon));
    // Nothing is scaled by the system's text size, as the design asks.

    Image1 = new ui::Image(this, "Image1");
    Image1->SetBounds(176, 0, 81, 81);
    Image1->SetPicture(assets::picture(assets::SplashEmblem));

    // The texts are the installation's: splash.ini beside the program.
    const splash::SplashTexts texts = splash::InstalledSplashTexts(kSplashSection);
    const ui::TFont base = Font();
    Label7 = makeLabel(this, "Label7", {8, 80, 476, 20}, withHeight(base, 20, ui::clWindowText),
                       texts.ministry);
    Label8 = makeLabel(this, "Label8", {160, 104, 127, 20}, withHeight(base, 20, ui::clNavy, true),
                       texts.agency);
    Label1 = makeLabel(this, "Label1", {34, 128, 435, 16},
                       withHeight(base, 18, ui::clMenuHighlight), texts.institution);
    Label2 = makeLabel(this, "Label2", {16, 152, 452, 20}, withHeight(base, -16, ui::clWindowText),
                       texts.department);

    // The link keeps the window's font until SetupLabel enlarges it.
    Label3 = new ui::Label(this, "Label3");
    Label3->SetBounds(16, 192, 33, 13);
    Label3->SetWordWrap(true);
    Label3->SetCaption(cp1251::fromUtf8("Далее"));
    Label3->OnClick = [this] { Label3Click(); };

    Label4 = new ui::Label(this, "Label4");
    Label4->SetBounds(48, 288, 400, 80);
    Label4->SetWordWrap(true);
    Label4->SetFont(withHeight(base, 20, ui::clBlue));
    Label4->SetCaption(texts.credits);

    OnActivate = [this] { FormActivate(); };
}

void TETICvspForm::FormActivate() {
    TcentrForm::FormActivate();
    Label3->SetCaption(cp1251::fromUtf8("ДАЛЕЕ"));
    SetupLabel();
}

void TETICvspForm::Label3Click() {
    Hide();
    ShowNext();
    Close();
}

}  // namespace orv::ETICvsp
