#include "engine/scene/register.h"
#include "engine/ui/scroll_view.h"
#include "game/menu/tab_manager.h"

namespace zq::menu {
namespace {

/// Brings a player who wants coins or gems to the packs at the bottom of the shop.
class ShopManager final : public Component, public Single<ShopManager> {
public:
    static void Describe(Fields<ShopManager>& fields) {
        fields.Add("scrollRect", &ShopManager::scrollRect).Required();
        fields.Action("MoveToBuyCoinPosition", &ShopManager::MoveToPacks);
        fields.Action("MoveToBuyGemPosition", &ShopManager::MoveToPacks);
    }

private:
    void MoveToPacks() {
        TabButtonManager::instance()->LerpToPage(TabManager::SHOP_TAB_INDEX);
        scrollRect->JumpTo(scrollRect->MaxOffset());
    }

    Ref<ui::ScrollView> scrollRect;
};

REGISTER_COMPONENT(ShopManager)

}  // namespace
}  // namespace zq::menu
