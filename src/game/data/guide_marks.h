#pragma once

#include <string_view>

/// The steps of the tutorial that must not come back, as `GamePreferences::SetGuideState` names
/// them.
namespace zq::data::guide_marks {

inline constexpr std::string_view kClickAttack = "ClickAttack";
inline constexpr std::string_view kClickTreasureBox = "ClickTreasureBox";
inline constexpr std::string_view kChooseCard = "ChooseCard";
inline constexpr std::string_view kDestroyTower = "DestroyTower";
inline constexpr std::string_view kGameOverOk = "GameOverOk";
/// Without it the battle button leads to the trainer.
inline constexpr std::string_view kFirstTimeTraining = "FirstTimeTraining";
/// Without it the built-in opponent goes easy on the player.
inline constexpr std::string_view kFirstTimeBattle = "FirstTimeBattle";

}  // namespace zq::data::guide_marks
