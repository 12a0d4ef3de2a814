#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"
#include "game/framework/backend_request.h"

namespace zq::framework {
class MainCard;
}
namespace zq::ui {
class Label;
}

/// What the shop's blocks, tiles and popups have in common.
namespace zq::menu {

inline constexpr int kPurchaseTimeoutMs = 2000;

/// A block of cards that the back-end chooses anew from time to time. It asks for them whenever the
/// player's data has been loaded, hides when that fails, and counts down to the next change.
class OfferBlock : public Component {
public:
    static void Describe(Fields<OfferBlock>& fields);

    void GetEveyDayCardInfo();

    void OnCreate() override;
    void Start() override;

protected:
    virtual std::string RequestKey() const = 0;
    virtual void ShowOffer(const Json& scriptData) = 0;
    virtual int MinutesLeft() const = 0;
    virtual void OnCountdown() {}

private:
    void UpdateNextNewCardText();

    Ref<ui::Label> newCardsTimeLeftText;
};

/// A tile of an `OfferBlock`. It is hidden until it has a card, and then follows the player's own.
class OfferTile : public Component {
public:
    static void Describe(Fields<OfferTile>& fields);

    const data::Card& GetCard() const;

protected:
    /// A card that the player model does not know leaves the tile hidden.
    void ShowCard(const std::string& cardName);

private:
    Ref<framework::MainCard> mainCard;
    Ref<ui::Label> nameText;
};

/// Says so when the player has fewer.
bool CanPayGems(int gems);

/// The texts with which a popup logs that a purchase has failed.
struct FailureTexts {
    const char* name;
    const char* network;
    const char* server;
};

/// Sends a purchase for gems. When it succeeds they are taken and `deliver` runs, even if the menu
/// has gone by then. When it fails, the server-error page takes the popup's place. `settled` runs
/// last, if the popup still exists.
void BuyWithGems(framework::BackendRequest request, int gems, Component& popup, FailureTexts texts,
                 std::function<void()> deliver, std::function<void()> settled);

}  // namespace zq::menu
