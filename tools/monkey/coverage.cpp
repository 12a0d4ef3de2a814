/*
 * Names controls by their path, so that all tiles of a list share one count, and enters whatever
 * the running scenes hold at 0.
 */
#include "tools/monkey/coverage.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "game/data/card_table.h"

namespace zq::monkey {
namespace {

bool IsCardName(const std::string& name) {
    // Static, so the card table is read just once.
    static const std::vector<data::Card> cards = data::CardsOfTable();
    return std::ranges::count(cards, name, &data::Card::name) > 0;
}

}  // namespace

std::string Coverage::NameOf(const SceneObject& control) {
    std::string name = IsCardName(control.Name()) ? "Card" : control.Name();
    if (name.ends_with(kCopyMark)) name.resize(name.size() - kCopyMark.size());
    return control.Parent() ? NameOf(*control.Parent()) + "/" + name : name;
}

void Coverage::Survey() {
    for (const auto* page : SceneRoot().GetComponentsInChildren<ui::Canvas>(true)) {
        // A name already known keeps its count, so surveying a scene again loses nothing.
        pages.try_emplace(NameOf(page->Object()));
    }
    for (const auto* button : SceneRoot().GetComponentsInChildren<ui::Button>(true)) {
        controls.try_emplace(NameOf(button->Object()));
    }
}

}  // namespace zq::monkey
