/*
 * Spawns one gallery of UI pieces and photographs it three times: as it stands, with a popup over
 * it, and with a grid of icons. Two pixel checks are the only assertions, both on the same corner.
 * The shots share one scene object, so each builds on what the step before switched on.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/screen_app.h"

namespace zq::test {
namespace {

// Swatch is a plain red square in the bottom left corner, so the test knows the colour to expect
// there. It stands after Backdrop and Pieces and before Popup, and both checks rely on that: red
// has to show over the first two and be darkened by the last.
constexpr const char* kGallery = R"(
KitGallery:
  Canvas: {}
  children:
    Backdrop: {base: Backdrop}
    Pieces:
      Column: {spacing: 24, padding: 36}
      children:
        Gold: {base: GoldHeading, with: {text: "Victory 勝利"}, Rect: [fill, 110]}
        Ribbon: {base: Ribbon, with: {text: "Cartes du jour"}}
        Buttons:
          Rect: [fill, 124]
          Row: {spacing: 24}
          children:
            A: {base: TextButton, with: {text: Battle, skin: buttonYellow}, Rect: [fill, 124]}
            B: {base: PriceButton, with: {text: "1200"}, Rect: [fill, 124]}
            C: {base: IconButton, with: {icon: settings}, children: {New: {base: Badge}}}
            D: {base: TextButton, with: {key: cancel}, Button: {interactable: false}, Rect: [fill, 124]}
        Section: {base: SectionTitle, with: {text: Collection}}
        Tabs:
          Rect: [fill, 108]
          Row: {spacing: 12}
          children:
            A: {base: TabChip, with: {text: Deck}, Gradient: {top: "#ffe066", bottom: "#ffc233"}}
            B: {base: TabChip, with: {text: Army}}
            C: {base: Toggle, children: {Off: {active: false}}}
            D: {base: Toggle, children: {On: {active: false}}}
        Bar: {base: ProgressBar, with: {text: 12/20, color: confirm}}
        Slider: {base: SliderBar, Slider: {value: 0.3}}
        Field: {base: TextField, with: {hint: level}}
        Panel:
          Image: bluePanel
          children:
            Scripts:
              base: Paragraph
              with: {color: white, text: "Prêt ? 玩家 プレイヤー 플레이어 игроки ผู้เล่น 🇫🇷 <color=red>red</color>"}
              Label: {rich: true}
              Rect: {anchor: top, size: [fill, 200], margin: 24}
            Well: {Image: well, Rect: {anchor: bottom, size: [fill, 200], margin: 34}}
    Swatch: {Rect: {anchor: bottomLeft, size: 24}, Image: {color: "#ff0000"}}
    Popup:
      base: PopupPage
      with: {title: trainer}
      children: {Toast: {base: Toast, active: true, children: {Message: {Label: "Not enough gems"}}}}
    Icons: {active: false, Canvas: 30, Image: {color: panel}, Grid: {columns: 8, cell: 124, spacing: 8}}
KitIcon: {Image: {}}
)";

TEST(ScreenKit, ShowsEveryPieceAndIcon) {
    ScreenApp phone(GameContentWith(kGallery));
    SceneObject& gallery = phone.Spawn("KitGallery");
    EXPECT_EQ(phone.Screenshot("kit").At(5, 5), Color::Rgb(0xff0000));

    gallery.FindChild("Popup")->SetActive(true);
    phone.RunFor(1);
    // Red was at full strength in the first shot, so less than half of it means that the popup
    // covers or dims the corner.
    EXPECT_LT(phone.Screenshot("kit-popup").At(5, 5).r, 0.5f);

    SceneObject& icons = *gallery.FindChild("Icons");
    icons.SetActive(true);
    for (const ui::Sprite* sprite : GetContent().All<ui::Sprite>()) {
        if (!std::holds_alternative<ui::Drawing>(sprite->picture)) continue;
        // KitIcon declares an Image without a sprite, which is filled in here. Spawning under
        // Icons lets its Grid place them: eight cells of 124 and seven gaps of 8 make a row 1048
        // wide.
        phone.Spawn("KitIcon", &icons).GetComponent<ui::Image>()->SetSprite(sprite);
    }
    phone.Screenshot("kit-icons");
}

}  // namespace
}  // namespace zq::test
