#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/net/tester_display.h"

namespace zq::ui {
class Label;
}

namespace zq::debug {

/// The two panels on which testers see how far the phones are apart: a running list of timing
/// lines, the other phone's in green, and both phones' view of the six towers at game over.
class DebugInfoManager final : public Component,
                               public Single<DebugInfoManager>,
                               public net::TesterDisplay {
public:
    static void Describe(Fields<DebugInfoManager>& fields);

    /// Shows a line on both phones.
    void SetDebugInfo(const std::string& info);

    void AddDebugInfoToDebugPanel(std::string_view info) override;
    void ReceiveDebugInfoFromOpponent(std::string_view info) override;
    void ReceiveTimeSinceLevelLoadFromOpponent(Decimal opponentClock) override;
    void ReceiveOpponentGameResult(const match::TowerHealths& healths) override;

    const std::string& DebugText() const { return debugText; }

private:
    void OnRegister() override;
    void Start() override;
    void ShowTowers();

    Ref<SceneObject> debugInfoPanel;
    Ref<ui::Label> debugInfoText;
    Ref<SceneObject> gameResultDebugInfoPanel;
    Ref<ui::Label> gameResultDebugInfoText;

    std::string debugText;
    std::optional<match::TowerHealths> opponentView;
};

/// Shows the match clock on the label of its object.
class DebugTimeSinceLoad final : public Component {
public:
    static void Describe(Fields<DebugTimeSinceLoad>& fields);

private:
    void Start() override;
    void FixedUpdate() override;

    Ref<ui::Label> text;
};

}  // namespace zq::debug
