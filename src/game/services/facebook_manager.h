#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::services {

/// Starts the social network's client, and reports what the player does to it and to the analytics
/// service: one operation for each app event. Reports cannot fail, and need no instance.
class FacebookManager final : public Component, public Persistent<FacebookManager> {
public:
    static void LogBuyCoin(int coinNum);
    static void LogBuyCard(int coinNum, const data::Card& card);
    static void LogBuyGem(int gemNum);
    static void LogBuyTreasureBox(int gemNum, const std::string& typeName);

    static void LogWinGame() { LogCounted("win_game"); }
    static void LogLoseGame() { LogCounted("lose_game"); }
    static void LogSurrenderGame() { LogCounted("surrender_game"); }
    static void LogFinishGame();
    static void LogUserWarZone(int warZone);

    static void LogWatchAd() { LogCounted("watch_ad"); }
    static void LogFinishWatchAd();
    static void LogFinishRewardCardAd();

    static void LogUpgradeArmy(int giveMedal, const data::Card& card);
    static void LogUpgradeCardRarity(const data::Card& card);
    static void LogUserLevelUp(int level);

    static void LogCompletetedTutorial() { LogPlain("tutorial_finish"); }
    static void LogTutorialAttack() { LogPlain("tutorial_attack"); }
    static void LogTutorialCompletedWar() { LogPlain("tutorial_completed_war"); }
    static void LogTutorialOpenTreasureBox() { LogPlain("tutorial_open_treasure_box"); }
    static void LogTutorialUpradeArmy() { LogPlain("tutorial_upgrade_army"); }
    static void LogTutorialUpgradeUserLevel();

    static void LogFirstTimeLogin() { LogPlain("first_time_login"); }
    static void LogChangePlayerName() { LogPlain("change_player_name"); }
    static void LogChangeDeckCard() { LogPlain("change_deck_card"); }

    void OnCreate() override;

private:
    static void LogPlain(const std::string& name);
    /// With a value of 1 for the social network to add up.
    static void LogCounted(const std::string& name);

    void Activate();
};

/// Tells the back-end of a new player's first milestones, each at most once for an installation.
class RecordCompletStage {
public:
    static void RecordFirstTimeTrainingClick() { CompletStage("1_FirstTimeTraining"); }
    static void RecordGameResultOKButtonClick() { CompletStage("2_FinishWar"); }
    static void RecordOpenTresureBox() { CompletStage("3_OpenTresureBox"); }
    static void RecordUpgradeToLevelTwo() { CompletStage("4_UpgradeToLevelTwo"); }
    static void RecordAttackButtonClick() { CompletStage("5_AttackButtonClick"); }
    static void RecordUpgradeToLevelThree() { CompletStage("6_UpgradeToLevelThree"); }
    static void RecordLoginTwice() { CompletStage("7_LoginTwice"); }

private:
    static void CompletStage(std::string_view stage);
};

}  // namespace zq::services
