/*
 * Turns finger movements into a deployed army. Choosing a card builds its preview model; each
 * press or drag over the field projects the finger onto the ground, fits the place into the deploy
 * area and asks the zone rules before the preview moves there. Releasing checks the energy, hands
 * the preview over to wait for the real army, and sends the deployment. Whether the preview holder
 * is active is the shared state: it tells if there is a place to drop on.
 */
#include "game/match/card_control.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/localization_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_message_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/not_deploy_zone_manager.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "game/units/army/army_manager.h"

namespace zq::match {
namespace {

using framework::LocalizationManager;
using units::ArmyBase;
using units::PlayerSide;

constexpr float kDebugDeployWait = 0.5f;
// 12 with one decimal place, so 1.2 seconds.
constexpr Decimal kDebugMirrorDelay{12, 1};
constexpr float kWaitingAlpha = 0.5f;

/// A squad flies as high as its members.
float HeightOf(const SceneObject& preview) {
    // Starting from 0 means that a preview without armies, or with ground units alone, counts as
    // standing on the ground.
    float height = 0;
    for (const ArmyBase* army : preview.GetComponentsInChildren<ArmyBase>(true)) {
        height = std::max(height, army->height);
    }
    return height;
}

/// So that nobody takes a preview that waits on the field for an army that will not move.
void Fade(const SceneObject& preview) {
    for (auto* renderer : preview.GetComponentsInChildren<render::ModelRenderer>(true)) {
        // Multiplying keeps differences between parts: an alpha of 1 becomes 0.5, and one of 0.6
        // becomes 0.3.
        renderer->tint.a *= kWaitingAlpha;
    }
}

}  // namespace

REGISTER_COMPONENT(CardControl)

void CardControl::Describe(Fields<CardControl>& fields) {
    fields.Add("characterPreview", &CardControl::characterPreview).Required();
    fields.Add("previewLabels", &CardControl::previewLabels).Required();
    fields.Add("previewArmyNameText", &CardControl::previewArmyNameText).Required();
    fields.Add("previewArmyLevelText", &CardControl::previewArmyLevelText).Required();
    fields.Add("notDeployZoneManager", &CardControl::notDeployZoneManager).Required();
    fields.Add("leftBoundary", &CardControl::leftBoundary).Required();
    fields.Add("rightBoundary", &CardControl::rightBoundary).Required();
    fields.Add("topBoundary", &CardControl::topBoundary).Required();
    fields.Add("downBoundary", &CardControl::downBoundary).Required();
}

void CardControl::Start() {
    // A drag that began on a hand card belongs to that card, so listen to the whole screen.
    ui::Input& input = ui::Input::Get();
    input.pressed.Subscribe(*this, &CardControl::FollowFinger);
    input.dragged.Subscribe(*this, &CardControl::FollowFinger);
    input.released.Subscribe(*this, &CardControl::OnRelease);
    GameOverManager::instance()->gameOverDelegate.Subscribe(*this, [this] {
        CancelChooseCard();
        DestroyChildren(*GameManager::instance()->previewToInit);
    });
}

void CardControl::Update(float) {
    if (const auto place = DropPlace()) {
        // A drop place implies a preview army: only an accepted drag shows the holder, and both
        // `Drop` and `CancelChooseCard` hide it when they give up the army.
        const Vector3 top = place->WithY(HeightOf(previewArmyBase->Object()));
        const Vector3 point = render::Camera::Main()->WorldToScreenPoint(top);
        previewLabels->MoveToScreenPoint({point.x, point.y});
    }
}

bool CardControl::SetChooseCard(GameCard& slot) {
    // Another slot gives up the old choice first. Choosing the same slot again keeps its preview
    // and any drag in progress.
    if (choosedGameCard != &slot) CancelChooseCard();
    if (choosedGameCard) return true;

    SceneObject* preview = units::ArmyManager::instance()->InstantiatePreviewArmy(
        slot.GetCard().name, *characterPreview);
    // Nothing has been stored yet, so a failure leaves no card chosen.
    if (!preview) return false;

    previewArmyBase = preview->GetComponent<ArmyBase>();
    choosedGameCard = slot;
    choosedCard = slot.GetCard();
    // A card of level 0 is shown and deployed as level 1.
    choosedCard.level = std::max(choosedCard.level, 1);
    notDeployZoneManager->ShowNotDeplyZone(choosedCard);
    previewArmyNameText->SetText(LocalizationManager::GetLocalizedValue(choosedCard.name));
    previewArmyLevelText->SetText(LocalizationManager::GetLevelText(choosedCard.level));
    return true;
}

void CardControl::CancelChooseCard() {
    if (!choosedGameCard) return;
    // This must run while the slot is still set, because it tells the slot that the drag has
    // ended.
    CancelDrag();
    // The member is emptied before the slot is told, so a call that comes back here from the slot
    // ends at the check above.
    std::exchange(choosedGameCard, {})->CancelChoose();
    if (previewArmyBase) Destroy(std::exchange(previewArmyBase, {})->Object());
    notDeployZoneManager->HideNotDeplyZone();
}

std::optional<Vector3> CardControl::DropPlace() const {
    if (!characterPreview->ActiveSelf()) return {};
    return characterPreview->Position();
}

void CardControl::FollowFinger(const ui::Pointer& pointer) {
    if (!choosedGameCard) return;
    // A finger over another control, such as the hand, hides the preview but keeps the card
    // chosen. Coming back to the field shows it again.
    if (ui::ControlAt(pointer.position) == &Object()) {
        TouchDrag(pointer.position);
    } else {
        CancelDrag();
    }
}

void CardControl::OnRelease(const ui::Pointer& pointer) {
    // The last position counts as a drag first. If the finger left the field, that empties the
    // drop place and the release plays nothing.
    FollowFinger(pointer);
    TouchUp(pointer.position);
}

void CardControl::TouchDrag(Vector2 point) {
    if (!choosedGameCard) return;
    const std::optional<Vector3> ground = GroundAt(point);
    if (!ground) return CancelDrag();

    // The rules are asked about the place that the army would take, wherever the finger is.
    const Vector3 place = KeepInDeployArea(*ground);
    const bool isBuilding = previewArmyBase->type == ArmyBase::Type::Building;
    // A refused place leaves the preview at the last accepted one, and a release then plays the
    // card there. Before the first accepted place no preview is shown, so nothing is played.
    if (isBuilding && IsCloseToBuilding(place, previewArmyBase->deploySize)) return;
    if (!notDeployZoneManager->Allows(choosedCard, place)) return;

    characterPreview->SetPosition(place);
    ShowPreview(true);
    choosedGameCard->CardDrag();
}

void CardControl::TouchUp(Vector2 point) {
    if (!choosedGameCard || !DropPlace() || !GroundAt(point)) return;

    if (EnergyCostManager::instance()->GetCurrentEnergyPoint() < choosedCard.energyCosts) {
        // The card stays chosen, so the player can drag it again once there is enough energy. A
        // card that costs 4 needs 4 whole points; 3 and a part will not do.
        CancelDrag();
        GameMessageManager::instance()->ShowEnergyCostNotEnoughMessage();
    } else {
        Drop();
    }
}

void CardControl::Drop() {
    GameManager& game = *GameManager::instance();
    // Read before the preview is hidden, since there is no drop place afterwards.
    const Vector3 place = *DropPlace();
    // Taking the army out of the member keeps a later cancel from destroying this model, which now
    // waits under `previewToInit`. Its id goes along with the deployment.
    SceneObject& preview = std::exchange(previewArmyBase, {})->Object();
    preview.SetParent(game.previewToInit.Get());
    Fade(preview);
    ShowPreview(false);
    notDeployZoneManager->HideNotDeplyZone();
    // Only the slot is given up here. `choosedCard` is a copy of its own and still serves for the
    // deployment and the cost below.
    GameCardManager::instance()->RemoveCardFromPanel(*std::exchange(choosedGameCard, {}));

    if (data::ApplicationModel::instance()->isDebug) {
        StartRoutine(DeployForBothSides(choosedCard, place, preview.Id()));
    } else {
        game.SendDeployArmyToOpponent(choosedCard.name, choosedCard.level, place, preview.Id());
    }
    EnergyCostManager::instance()->ReduceConsumptionPoint(choosedCard.energyCosts);
}

// The arguments are taken by value because the routine goes on after a wait, when another card may
// already be chosen.
Routine CardControl::DeployForBothSides(data::Card card, Vector3 place, int previewId) {
    co_await Seconds(kDebugDeployWait);
    GameManager& game = *GameManager::instance();
    game.SendDeployArmyToOpponent(card.name, card.level, place, previewId);
    // The opponent's copy is timed ahead of the match clock: sent at 30 s, it is due at 31.2 s.
    const float time = (game.TimeAfterStart() + kDebugMirrorDelay).ToFloat();
    game.DelopyOpponentArmyFromServer({card.name, card.level, place, time});
}

std::optional<Vector3> CardControl::GroundAt(Vector2 point) const {
    const Ray ray = render::Camera::Main()->ScreenPointToRay(point);
    // A ray that runs level or upwards never meets the ground ahead of the camera; this also rules
    // out a division by zero.
    if (ray.direction.y >= 0) return {};

    // Follows the ray down to y = 0. From a height of 10 with a direction y of -0.5 the quotient
    // is -20, so the point lies 20 directions ahead.
    const Vector3 ground = ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
    if (ground.x < downBoundary) return {};
    return ground.WithY(0);
}

Vector3 CardControl::KeepInDeployArea(Vector3 place) const {
    const float size = previewArmyBase->deploySize;
    // Only the top needs a limit in x, as `GroundAt` has refused places below the area. In z, with
    // boundaries of -8 and 8 and a size of 1, the centre stays within -7 and 7. The area has to be
    // at least twice the size wide, or the clamp has no valid range.
    return {std::min(place.x, topBoundary - size), 0,
            std::clamp(place.z, rightBoundary + size, leftBoundary - size)};
}

bool CardControl::IsCloseToBuilding(Vector3 place, float deploySize) {
    for (const PlayerSide side : {PlayerSide::player1, PlayerSide::player2}) {
        for (const ArmyBase* army : units::ArmyContainer::Of(side).Armies()) {
            if (army->type != ArmyBase::Type::Building) continue;
            // Sizes act as radii, and touching counts: sizes 1 and 2 at a distance of exactly 3
            // are too close.
            if (Distance(place, army->Position()) <= army->deploySize + deploySize) return true;
        }
    }
    return false;
}

void CardControl::ShowPreview(bool show) {
    characterPreview->SetActive(show);
    previewLabels->Object().SetActive(show);
}

void CardControl::CancelDrag() {
    ShowPreview(false);
    // Needs a chosen slot; every caller checks for one before it gets here.
    choosedGameCard->CardCancelDrag();
}

}  // namespace zq::match
