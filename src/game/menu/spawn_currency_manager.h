#pragma once

#include <array>

#include "engine/ui/label.h"
#include "engine/ui/tweens.h"

namespace zq::menu {

/// One icon of a gain. It sinks for half a second, and then flies to the player bar. Its distances
/// are in flight units, of which the canvas is about eleven high.
class CurrencyItem final : public Component {
public:
    static void Describe(Fields<CurrencyItem>& fields);

    void SetPosition(Vector3 newPosition);
    void SetTargetPosition(Vector3 target) { targetPosition = target; }
    void SetIncreaseCoins(int amount) { increaseAmount = amount; }
    void StartMoving() { startMoveUp = true; }
    void ReachDestination();

    Event<int> reachDestinationDelegate;

private:
    void Start() override;
    void Update(float seconds) override;

    float moveUpSpeed = 8;
    float moveDownSpeed = 0.5f;
    Vector3 position, targetPosition, moveDownPosition;
    bool startMoveUp = false;
    bool isReachingDestination = false;
    int increaseAmount = 1;
};

/// Shows a gain as a "+" amount and a swarm of icons, each of which adds its share to the player
/// bar as it arrives. Coins go first, then gems, then level progress. The page below is veiled
/// until all has landed, so that the amount and the icons never seem to belong to a price or a
/// card that they pass. The player's next touch lands the whole gain at once, so that none of it
/// flies over the page that the touch opens.
class SpawnCurrencyManager final : public Component, public Single<SpawnCurrencyManager> {
    enum Kind { Coin, Gem, UpgradeMedal, kKinds };

public:
    static void Describe(Fields<SpawnCurrencyManager>& fields);

    /// An amount of 0 or less is skipped.
    void SpawnCurrency(int coins, int gems, int upgradeMedals);
    void SpawnCoin(int amount);
    void SpawnGem(int amount);
    void SpawnUserUpgradeMedal(int amount);
    void HideIncreaseAmountText();
    /// Adds to the bar at once all that is still to come, and ends the show.
    void Land();
    /// Whether some of a gain is still to reach the bar.
    bool IsLanding() const { return owed != std::array<int, kKinds>{}; }
    /// Where an object of the interface lies, in flight units from the middle of this one.
    Vector3 GetUIWordPosition(const SceneObject& object) const;

private:
    void OnCreate() override;
    void Owe(Kind kind, int amount);
    Routine SpawnInTurn(std::array<int, kKinds> amounts);
    Routine SpawnKind(Kind kind, int amount);
    void Collect(Kind kind, int amount);
    void Credit(Kind kind, int amount);

    std::array<const Template*, kKinds> icons{};
    std::array<Ref<SceneObject>, kKinds> targets;
    Ref<ui::Label> increaseAmountText;
    Ref<ui::Popup> veil;
    Ref<SceneObject> rays;  ///< Behind the amount, and shown with it.
    int maxObjNumber = 20;
    float waitForSecond = 0.02f;
    std::array<int, kKinds> owed{};  ///< Shown as coming, and not yet on the bar.
};

}  // namespace zq::menu
