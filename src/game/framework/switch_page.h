#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace zq::framework {

/// A page with buttons that read "on" or "off", and have a picture and a colour for each.
class SwitchPage : public Component {
public:
    static void Describe(Fields<SwitchPage>& fields);

protected:
    void UpdateButtonState(const ui::Button& button, bool isOn) const;

private:
    const ui::Sprite* onSprite = nullptr;
    const ui::Sprite* offSprite = nullptr;
    Color onTextColor, offTextColor;
};

}  // namespace zq::framework
