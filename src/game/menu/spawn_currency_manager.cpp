/*
 * Flies currency icons to their targets and credits the amounts as they arrive. Each spawn call
 * first records its amount in `owed`, then starts a routine that shows the total and releases the
 * icons one after another. An icon sinks a little, heads for its target and reports its share on
 * arrival, which `Collect` takes off `owed` and credits. A press cuts the show short, and `Land`
 * credits whatever is still owed at once.
 */
#include "game/menu/spawn_currency_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "game/framework/sound_manager.h"
#include "game/menu/user_info_manager.h"

namespace zq::menu {
namespace {

// Icons keep their position in flight units. `SetPosition` multiplies by this to place them and
// `GetUIWordPosition` divides by it, so speeds and distances are all in flight units; the arrival
// distance of 0.1 is 17 canvas units.
constexpr float kCanvasUnitsPerFlightUnit = 170;
constexpr float kArrivalDistance = 0.1f;
constexpr float kSecondsSinking = 0.5f;
constexpr float kSecondsBeforeIcons = 0.5f;
constexpr float kSecondsOfAmountText = 2;
// Longer than the two seconds of the amount text, so one kind's text is hidden before the next
// kind sets its own.
constexpr float kSecondsBetweenKinds = 3;

float Scatter() { return GetDevice<Random>().Range(-0.5f, 0.5f); }

}  // namespace

REGISTER_COMPONENT(CurrencyItem)
REGISTER_COMPONENT(SpawnCurrencyManager)

void CurrencyItem::Describe(Fields<CurrencyItem>& fields) {
    fields.Add("moveUpSpeed", &CurrencyItem::moveUpSpeed);
    fields.Add("moveDownSpeed", &CurrencyItem::moveDownSpeed);
}

void CurrencyItem::SetPosition(Vector3 newPosition) {
    position = newPosition;
    Object().SetLocalPosition(position * kCanvasUnitsPerFlightUnit);
}

void CurrencyItem::Start() {
    Invoke(kSecondsSinking, &CurrencyItem::StartMoving);
    // Taken from the position at this moment, so the spawner has to place the icon before `Start`
    // runs.
    moveDownPosition = position + Vector3{Scatter(), -1, 0};
}

void CurrencyItem::Update(float seconds) {
    SetPosition(startMoveUp ? MoveTowards(position, targetPosition, moveUpSpeed * seconds)
                            : MoveTowards(position, moveDownPosition, moveDownSpeed * seconds));
    // Tested while sinking as well as while rising.
    if (Distance(position, targetPosition) < kArrivalDistance) ReachDestination();
}

void CurrencyItem::ReachDestination() {
    // Lets the share be raised only once, even if `Update` runs again before the destroyed icon is
    // gone.
    if (std::exchange(isReachingDestination, true)) return;
    reachDestinationDelegate.Raise(increaseAmount);
    Destroy(Object());
}

void SpawnCurrencyManager::Describe(Fields<SpawnCurrencyManager>& fields) {
    fields.Add("icons", &SpawnCurrencyManager::icons).Required();
    fields.Add("targets", &SpawnCurrencyManager::targets).Required();
    fields.Add("increaseAmountText", &SpawnCurrencyManager::increaseAmountText).Required();
    fields.Add("veil", &SpawnCurrencyManager::veil);
    fields.Add("rays", &SpawnCurrencyManager::rays);
    fields.Add("maxObjNumber", &SpawnCurrencyManager::maxObjNumber);
    fields.Add("waitForSecond", &SpawnCurrencyManager::waitForSecond);
}

void SpawnCurrencyManager::OnCreate() {
    ui::Input::Get().pressed.Subscribe(*this, [this](const ui::Pointer&) { Land(); });
}

void SpawnCurrencyManager::SpawnCurrency(int coins, int gems, int upgradeMedals) {
    const std::array<int, kKinds> amounts{coins, gems, upgradeMedals};
    // All kinds are owed before the first one is shown, so a press during the coins also credits
    // the gems and medals still to come.
    for (int kind = Coin; kind < kKinds; ++kind) Owe(Kind(kind), amounts[kind]);
    StartRoutine(SpawnInTurn(amounts));
}

void SpawnCurrencyManager::SpawnCoin(int amount) {
    Owe(Coin, amount);
    StartRoutine(SpawnKind(Coin, amount));
}

void SpawnCurrencyManager::SpawnGem(int amount) {
    Owe(Gem, amount);
    StartRoutine(SpawnKind(Gem, amount));
}

void SpawnCurrencyManager::SpawnUserUpgradeMedal(int amount) {
    Owe(UpgradeMedal, amount);
    StartRoutine(SpawnKind(UpgradeMedal, amount));
}

void SpawnCurrencyManager::Owe(Kind kind, int amount) {
    if (amount <= 0) return;
    owed[kind] += amount;
    if (veil) veil->Open();
}

// The order matters. Stopping the routines prevents further icons, and icons destroyed here do not
// raise their share, so `owed` alone says what is left. If 30 of 100 coins have arrived, the
// remaining 70 are credited in one step.
void SpawnCurrencyManager::Land() {
    if (owed == std::array<int, kKinds>{}) return;
    StopRoutines();
    HideIncreaseAmountText();
    for (CurrencyItem* item : Object().GetComponentsInChildren<CurrencyItem>(true)) {
        Destroy(item->Object());
    }
    // Emptied before crediting, so the same amount cannot be landed twice.
    const std::array<int, kKinds> due = std::exchange(owed, {});
    for (int kind = Coin; kind < kKinds; ++kind) {
        if (due[kind] > 0) Credit(Kind(kind), due[kind]);
    }
    if (veil) veil->Close();
}

Routine SpawnCurrencyManager::SpawnInTurn(std::array<int, kKinds> amounts) {
    for (int kind = Coin; kind < kKinds; ++kind) {
        // A kind with nothing to show is skipped without its three-second wait.
        if (amounts[kind] <= 0) continue;
        StartRoutine(SpawnKind(Kind(kind), amounts[kind]));
        co_await Seconds(kSecondsBetweenKinds);
    }
}

Routine SpawnCurrencyManager::SpawnKind(Kind kind, int amount) {
    increaseAmountText->SetText(fmt::format("+{}", amount));
    increaseAmountText->Object().SetActive(true);
    if (rays) rays->SetActive(true);
    Invoke(kSecondsOfAmountText, &SpawnCurrencyManager::HideIncreaseAmountText);
    co_await Seconds(kSecondsBeforeIcons);

    const int count = std::min(amount, maxObjNumber);
    for (int i = 0; i < count; ++i) {
        auto& item = *Instantiate(*icons[kind], &Object()).GetComponent<CurrencyItem>();
        item.SetPosition({Scatter(), Scatter(), 0});
        item.SetTargetPosition(GetUIWordPosition(*targets[kind]));
        // Icons carry 1 each and the last one carries the rest. For 100 coins and a limit of 10
        // icons, nine bring 1 and the last brings 91; for 3 coins, each of the three brings 1. The
        // shares always add up to the amount.
        item.SetIncreaseCoins(i == count - 1 ? amount - i : 1);
        item.reachDestinationDelegate.Subscribe(*this,
                                                [this, kind](int share) { Collect(kind, share); });
        co_await Seconds(waitForSecond);
    }
}

void SpawnCurrencyManager::HideIncreaseAmountText() {
    increaseAmountText->Object().SetActive(false);
    if (rays) rays->SetActive(false);
}

// Goes from the target's centre on the screen to this object's own units and then to flight units,
// since the icons are this object's children while the target may sit elsewhere in the scene.
Vector3 SpawnCurrencyManager::GetUIWordPosition(const SceneObject& object) const {
    const Vector2 pixels = ui::Locate(object).ScreenBox().Centre();
    const Vector2 point = ui::Locate(Object()).toScreen.ToInner(pixels) / kCanvasUnitsPerFlightUnit;
    return {point.x, point.y, 0};
}

void SpawnCurrencyManager::Collect(Kind kind, int amount) {
    owed[kind] = std::max(0, owed[kind] - amount);
    Credit(kind, amount);
    if (!IsLanding() && veil) veil->Close();
}

void SpawnCurrencyManager::Credit(Kind kind, int amount) {
    // Indexed by `Kind`, so the order must stay coins, gems, medals, as in the amounts of
    // `SpawnCurrency`.
    static constexpr std::array kIncreases{&UserInfoManager::IncreaseCoin,
                                           &UserInfoManager::IncreaseGem,
                                           &UserInfoManager::IncreaseUserUpgradeMedal};
    framework::SoundManager::PlayCollectCoinSound();
    (UserInfoManager::instance()->*kIncreases[kind])(amount);
}

}  // namespace zq::menu
