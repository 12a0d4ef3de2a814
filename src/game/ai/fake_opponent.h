#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/ai/deploy_fake_army.h"

namespace zq::ai {

/// Plays the opponent's side on this phone when no human does, or when one leaves at the very
/// start. It makes a move every few seconds, sooner the more medals the player has, and now and
/// then sends an emoji as a person would.
class FakeOpponent final : public Component, public Single<FakeOpponent> {
public:
    using EmojiCodes = std::vector<std::string_view>;

    static void Describe(Fields<FakeOpponent>& fields);

    /// Builds a deck and starts to play it, once in a battle.
    void StartGame();
    /// Takes over from a human who has left.
    void StartFakeOpponentWhenGameAlreadyStart();
    void ReceiveOpponentEmoji(const std::string& emojiCode);

private:
    void Start() override;
    void SetupDeployArmyIntervalBaseOnPlayerMedal();
    Routine Play();
    void GameOver();

    void ShowGameStartEmoji();
    void ShowGameOverEmoji();
    void OnMainTowerDestroyed();
    Routine ShowRandomEmojiAfter(float seconds, EmojiCodes emojiCodes);
    void ShowRandomEmoji(const EmojiCodes& emojiCodes) const;

    float deployArmyInterval = 1;
    float firstDeployArmyInterval = 0;

    std::unique_ptr<DeployFakeArmyBase> deployFakeArmyBase;
    bool isGameOver = false;
    bool hasStarted = false;
    bool isFakeOpponent = true;  ///< Not in a battle that a human began: a stand-in keeps quiet.
    int playerMedal = 1000;
};

}  // namespace zq::ai
