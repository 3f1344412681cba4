#include "ETIC.h"

#include <algorithm>
#include <string_view>

#include "common/cp1251.h"
#include "generator/installed_files.h"

namespace orv::generator {
namespace {

ui::Label* infoLabel(ui::Form* form, const char* name, int left, int top, int width, int height,
                     const ui::TFont& font, const std::string& text) {
    auto* label = new ui::Label(form, name);
    // The texts come from the installation: the label keeps its designed bounds.
    label->SetAutoSize(false);
    label->SetBounds(left, top, width, height);
    label->SetFont(font);
    label->SetCaption(text);
    return label;
}

// The generator's own section of the splash texts, named after its program file.
constexpr std::string_view kSplashSection = "Orvenda_5a";

ui::TFont labelFont(int height, ui::TColor color, bool bold = false) {
    return ui::TFont{.name = "MS Sans Serif", .height = height, .color = color, .bold = bold};
}

// The continue label's designed width, 33 pixels, held "ДАЛЕЕ" in the original's face;
// a wider stand-in face gets the room that text needs.
int continueLabelWidth(const ui::Label* label) {
    return std::max(33, ui::TextWidth(label->Font(), cp1251::fromUtf8("ДАЛЕЕ")));
}

}  // namespace

TETICForm::TETICForm(const char* name)
    : ui::Form(name), texts_(splash::InstalledSplashTexts(kSplashSection)) {
    SetBorderStyle(ui::bsNone);
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetColor(ui::clInfoBk);
    SetFont(labelFont(-11, ui::clBlue));
    SetClientSize(481, 409);
    SetPosition(ui::poScreenCenter);

    Image1 = new ui::Image(this, "Image1");
    Image1->SetBounds(176, 0, 129, 129);

    Label7 =
        infoLabel(this, "Label7", 8, 120, 476, 20, labelFont(20, ui::clBlack), texts_.ministry);
    Label8 = infoLabel(this, "Label8", 160, 144, 127, 20, labelFont(20, ui::clNavy, true),
                       texts_.agency);
    Label1 = infoLabel(this, "Label1", 74, 176, 312, 16, labelFont(18, ui::clMenuHighlight),
                       texts_.institution);
    Label2 =
        infoLabel(this, "Label2", 16, 208, 464, 20, labelFont(-16, ui::clBlack), texts_.department);

    Label3 = new ui::Label(this, "Label3");
    Label3->SetWordWrap(true);
    Label3->SetCaption(cp1251::fromUtf8("Далее"));
    Label3->SetBounds(16, 248, continueLabelWidth(Label3), 13);

    Label5 = infoLabel(this, "Label5", 16, 280, 464, 48, labelFont(-13, ui::clMaroon),
                       texts_.assignment);
    Label5->SetWordWrap(true);
    Label6 =
        infoLabel(this, "Label6", 128, 336, 217, 64, labelFont(-13, ui::clPurple), texts_.credits);
    Label6->SetWordWrap(true);

    OnActivate = [this] { FormActivate(); };
    Label3->OnClick = [this] { Label3Click(); };
}

void TETICForm::FormActivate() {
    Label3->SetCaption(cp1251::fromUtf8("ДАЛЕЕ"));
    // The folder ends in a separator: the doubled one is accepted as it stands.
    Image1->LoadFromFile(EmblemPath());
    SetupLabel();
}

void TETICForm::Label3Click() {
    Hide();
    ShowNext();
    Close();
}

}  // namespace orv::generator
