/*
 * Switches one button between its two looks: the caption's text and colour, and the picture.
 */
#include "game/framework/switch_page.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/localization_manager.h"

namespace zq::framework {

REGISTER_COMPONENT(SwitchPage)

void SwitchPage::Describe(Fields<SwitchPage>& fields) {
    fields.Add("onSprite", &SwitchPage::onSprite).Required();
    fields.Add("offSprite", &SwitchPage::offSprite).Required();
    fields.Add("onTextColor", &SwitchPage::onTextColor);
    fields.Add("offTextColor", &SwitchPage::offTextColor);
}

void SwitchPage::UpdateButtonState(const ui::Button& button, bool isOn) const {
    // The button needs a label on or below it and an image on its own object, as both are used
    // without a check.
    auto& caption = *button.Object().GetComponentInChildren<ui::Label>();
    LocalizationManager::SetText(caption, isOn ? "on" : "off");
    caption.color = isOn ? onTextColor : offTextColor;
    button.GetComponent<ui::Image>()->SetSprite(isOn ? onSprite : offSprite);
}

}  // namespace zq::framework
