#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "game/ai/deploy_fake_army.h"

namespace zq::ai {

/// Plays the opponent's side on this phone when no human does, or when one leaves at the very
/// start. It makes a move every few seconds, sooner the more medals the player has, and now and
/// then sends an emoji as a person would.
///
/// Its moves follow from the seed that the back-end hands out with the stake and from the field,
/// and it makes them after simulation steps, by the match clock: so the same seed and the same
/// cards of the player give the same battle on any phone and in the back-end's judge. It begins
/// after the first step once play has started and the seed is known.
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
    bool CanBegin() const;
    /// Builds a deck and sets its pace, from the seed.
    void Begin();
    void OnStep();
    void GameOver();

    void ShowGameStartEmoji();
    void ShowGameOverEmoji();
    void OnMainTowerDestroyed();
    Routine ShowRandomEmojiAfter(float seconds, EmojiCodes emojiCodes);
    void ShowRandomEmoji(const EmojiCodes& emojiCodes) const;

    float deployArmyInterval = 1;
    float firstDeployArmyInterval = 0;

    std::unique_ptr<DeployFakeArmyBase> deployFakeArmyBase;
    /// Of all its choices; none before it begins.
    std::optional<Random> chance;
    /// Of the match clock, counted from the start.
    Decimal nextDecisionAt;
    bool isGameOver = false;
    bool hasStarted = false;
    bool isFakeOpponent = true;  ///< Not in a battle that a human began: a stand-in keeps quiet.
    int playerMedal = 1000;      ///< Before the stake, which the opponent may begin after.
};

}  // namespace zq::ai
