#pragma once

#include "game/framework/loading_manager.h"

namespace zq::data {
struct TreasureBox;
}

namespace zq::menu {

/// The view of one of the home tab's chest slots.
class BoxSlot {
public:
    /// The name of the box that belongs here, such as "treasureBox3".
    virtual const std::string& BoxName() const = 0;
    virtual void SetBoxEmpty() = 0;
    virtual void UpdateTreasureBox(const data::TreasureBox& box) = 0;

protected:
    ~BoxSlot() = default;
};

/// The main scene's own manager: what start-up and the pages ask of the menu as a whole.
class MainManager final : public Component, public Single<MainManager>, public framework::MainMenu {
public:
    static void Describe(Fields<MainManager>& fields);

    void UpdateTreasureBoxs();
    void UpdateDeckDataToServer() override;
    void OpenSettingPage();
    void OpenRankingPage();
    /// For a test button: leaves the game for the first of the test scenes.
    void ClickOpenPlayTestScene();

private:
    void OnRegister() override { Provide<framework::MainMenu>(*this); }
    void OnCreate() override;
    void Start() override;
    void Redraw() override;
    void ShowGains() override;
    void ShowNotice(std::string_view key) override;

    Ref<SceneObject> treasureBoxsTransform;
};

}  // namespace zq::menu
