#pragma once

#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace zq::online {
struct BackendAnswer;
}

namespace zq::menu {

/// The level-up page. It shows what the next player level gives the three towers, and buys that
/// level for coins once card upgrades have earned enough medals.
class UserUpgradeManager final : public Component {
public:
    static void Describe(Fields<UserUpgradeManager>& fields);

    void UpgradeUser();
    void ClosePage();

private:
    struct TowerInfo {
        static void Describe(Fields<TowerInfo>& fields);

        const Template* prefab = nullptr;
        Ref<ui::Label> hitPointText, damageText;
    };

    void OnEnable() override;
    void UpdateInfo();
    static void SetupTowerInfo(const TowerInfo& info);
    void ShowAnswer(const online::BackendAnswer& answer);
    void UpgradeUserFail(std::string_view message);

    std::vector<TowerInfo> towers;
    Ref<ui::Button> upgradeButton;
    Ref<ui::Label> coinText, progressText;
    Ref<ui::Image> progressImage;
    std::vector<Ref<ui::Label>> levelTexts;
    /// Covers the page for a moment, which also keeps a double tap from buying two levels.
    Ref<SceneObject> celebration;

    bool awaitsAnswer = false;
};

}  // namespace zq::menu
