/*
 * Builds the print-gain window in code and connects its buttons to the setting held in reestr_. A
 * gain button stores its number through SetPrintGain and then rewrites Label1 from FormatGain;
 * activation and a click on the form itself only rewrite the label. The selection window opens
 * this form through the global pointer, so it must be created before that.
 */
#include "pechnac.h"

#include "common/cp1251.h"
#include "generator/gain_text.h"
#include "generator/reestr_.h"

namespace orv::generator {

TPechNacForm* PechNacForm = nullptr;

TPechNacForm::TPechNacForm() : ui::Form("PechNacForm") {
    SetCaption(cp1251::fromUtf8("Настройка  усиления печати"));
    SetBounds(204, 108, 332, 138);
    SetColor(ui::clBtnFace);
    SetFont(ui::TFont{.name = "MS Sans Serif", .height = -11, .color = ui::clBlack});

    Panel1 = new ui::Panel(this, "Panel1");
    Panel1->SetBounds(8, 8, 313, 81);
    Panel1->SetColor(ui::clSkyBlue);

    Label2 = new ui::Label(Panel1, "Label2");
    Label2->SetBounds(24, 8, 117, 13);
    Label2->SetCaption(cp1251::fromUtf8("Настройка   принтеров"));

    Label1 = new ui::Label(Panel1, "Label1");
    Label1->SetBounds(32, 56, 0, 0);
    Label1->SetCaption("Label1");

    Button5 = new ui::Button(Panel1, "Button5");
    Button5->SetBounds(168, 48, 75, 25);
    Button5->SetCaption(cp1251::fromUtf8("готово"));

    Button1 = new ui::Button(Panel1, "Button1");
    Button1->SetBounds(8, 24, 145, 25);
    Button1->SetCaption(cp1251::fromUtf8("Матричные ----1"));

    Button2 = new ui::Button(Panel1, "Button2");
    Button2->SetBounds(152, 24, 137, 25);
    Button2->SetCaption(cp1251::fromUtf8("Лазерные      --  3"));

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    OnActivate = [this] { FormActivate(); };
    OnClick = [this] { FormClick(); };

    // Set last, so that a non-null pointer leads to a window whose controls and handlers are in
    // place.
    PechNacForm = this;
}

TPechNacForm::~TPechNacForm() {
    // A later form may have taken the pointer over; destroying the earlier one must then leave it
    // alone.
    if (PechNacForm == this)
        PechNacForm = nullptr;
}

std::string TPechNacForm::FormatGain() const {
    // The number comes from the variable in memory; the registry is not read here.
    return reestr_::FormatGainText(reestr_::GetPrintGain());
}

void TPechNacForm::Button1Click() {
    // The gain is set before the label is written, because FormatGain reads it back.
    reestr_::SetPrintGain(1.0L);
    Label1->SetCaption(FormatGain());
}

void TPechNacForm::Button2Click() {
    reestr_::SetPrintGain(3.0L);
    Label1->SetCaption(FormatGain());
}

void TPechNacForm::Button5Click() {
    Close();
}

void TPechNacForm::FormActivate() {
    Label1->SetCaption(FormatGain());
}

void TPechNacForm::FormClick() {
    Label1->SetCaption(FormatGain());
}

}  // namespace orv::generator
