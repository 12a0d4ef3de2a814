// Daily cards, advertisement rewards, coin packs and store receipts.

#include <algorithm>

#include "server/backend/model/receipts.h"
#include "server/backend/rules/rules.h"

namespace zq::server {
namespace {

/// "commont" is how phones spell it.
constexpr ByRarity<const char*> kDailyCardKeys = {"commont", "rare", "epic"};
// Follows the length of the stored array, so the slots offered, the counts kept and the range that
// the route accepts stay equal.
constexpr int kAdSlots = std::tuple_size_v<decltype(Player::adCopiesTaken)>;
// Stands in for the default limit of 64 bytes, which a signed order would exceed.
constexpr int kLongestReceipt = 2048;

// The values take part in the seed in OfferedCards, so reordering them would change the cards now
// on offer.
enum class Offer { kDaily, kAdvertisement };

/// The cards of a rarity in an order of their own for this player, offer and period. An offer is
/// the head of that list, so it need not be stored.
std::vector<const CardKind*> OfferedCards(const Call& call, Offer offer, int64_t period,
                                          Rarity rarity) {
    // The same player, offer, period and rarity always give the same seed and so the same order,
    // which lets a purchase be checked against the offer shown earlier. Doubling the period keeps
    // the offers apart: period 5 gives 10 for daily cards and 11 for advertisements. A change to
    // the formula, or to the order of the card table, replaces the offers under way.
    Dice dice(Dice(call.player.key).Next() +
              Dice(2 * period + static_cast<int>(offer)).Next() * (rarity + 2));
    std::vector<const CardKind*> cards = call.economy.CardsOf(rarity);
    // Shuffles from the end, swapping each place with one at or before it.
    for (int last = static_cast<int>(cards.size()) - 1; last > 0; --last) {
        std::swap(cards[last], cards[dice.Between(0, last)]);
    }
    return cards;
}

const CardKind& DailyCard(const Call& call, Rarity rarity) {
    // The period is the player's stored day, so StartDay must have run for the offer to move on.
    // Each rarity needs at least one card.
    return *OfferedCards(call, Offer::kDaily, call.player.day, rarity).front();
}

Response GetEveryDayCards(Call& call) {
    Json offer;
    for (const Rarity rarity : kRarities)
        offer[kDailyCardKeys[rarity]]["cardName"] = DailyCard(call, rarity).name;
    return ScriptData({{"everyDayCard", std::move(offer)}});
}

Response BuyEveryDayCardWithGem(Call& call) {
    const CardKind& card = call.Card("cardName");
    if (call.Text("rarity") != kRarityNames[card.rarity]) throw Invalid("rarity");
    // Compares addresses, not names: both sides refer to entries of the same card table.
    if (&card != &DailyCard(call, card.rarity)) throw Refusal{"not on offer today"};
    const Economy::DailyCard& terms = call.economy.dailyCards[card.rarity];
    // Counts the purchase before checking it. With two a day, the third raises the count to 3 and
    // is refused, and the throw discards that count along with the rest.
    if (++call.player.dailyCardsBought[card.rarity] > terms.perDay)
        throw Refusal{"sold out for today"};
    call.SpendGems(terms.price);
    call.player.AddCopies(card.name, 1);
    return ScriptData({{"isSuccess", true}});
}

struct AdSlot {
    const CardKind& card;
    int remaining;
    int perVideo;
};

// The slots run through the rarities in turn, and each full round moves one card down the shuffled
// lists. With three rarities, slot 4 is the second card of the second rarity. The shuffled list
// ends with this function, but its pointers lead to the cards themselves, so the reference
// returned stays good.
AdSlot AdSlotAt(const Call& call, int slot) {
    const Rarity rarity = kRarities[slot % kRarities.size()];
    const auto cards = OfferedCards(call, Offer::kAdvertisement, call.player.adSet, rarity);
    const Economy::AdCard& terms = call.economy.adCards[rarity];
    return {*cards[slot / kRarities.size()],
            std::max(0, terms.stock - call.player.adCopiesTaken[slot]), terms.perVideo};
}

int64_t AdSetMs(const Call& call) { return call.economy.adCardHours * kHourMs; }

/// A set is named by the instant at which it appeared.
void RenewAdSet(Call& call) {
    // Rounds down to a whole period since the epoch, so sets change at the same instants for all
    // players. With periods of 8 hours, 20:00 UTC gives 16:00.
    const int64_t current = call.now - call.now % AdSetMs(call);
    if (current <= call.player.adSet) return;
    call.player.adSet = current;
    // The counts belong to slots and not to cards, so they must be cleared together with the
    // change of set.
    call.player.adCopiesTaken = {};
}

Response GetWatchAdCards(Call& call) {
    RenewAdSet(call);
    Json offer = {{"nextAppearTime", call.player.adSet + AdSetMs(call)}};
    for (int index = 0; index < kAdSlots; ++index) {
        const AdSlot slot = AdSlotAt(call, index);
        offer["card" + std::to_string(index + 1)] = {{"cardName", slot.card.name},
                                                     {"remaining", slot.remaining},
                                                     {"rewardCardAmount", slot.perVideo}};
    }
    return ScriptData({{"watchAdCard", std::move(offer)}});
}

/// Pays from the set that the phone last saw, even if a new one is due: the phone has already
/// credited that card.
Response RewardWatchAdCard(Call& call) {
    // Zero means that the player has never been given a set, so there is none to pay from yet.
    if (call.player.adSet == 0) RenewAdSet(call);
    // Phones count the cards from 1. The route has already held the number between 1 and
    // `kAdSlots`, so the index fits the array.
    const int index = call.Int("cardIndex") - 1;
    const AdSlot slot = AdSlotAt(call, index);
    // A video pays in full or not at all: with a stock of 10 and 4 a video, the third finds 2 left
    // and is turned down.
    if (slot.remaining < slot.perVideo)
        throw Rejection{status::kConflict, "cardIndex", "no cards left"};
    call.player.adCopiesTaken[index] += slot.perVideo;
    call.player.AddCopies(slot.card.name, slot.perVideo);
    return ScriptData({{"isSuccess", true}});
}

Response AdRewardGem(Call& call) {
    if (++call.player.gemVideosWatched > call.economy.gemVideosPerDay) {
        throw Rejection{status::kConflict, "video", "none left today"};
    }
    call.player.AddGems(call.economy.gemsPerVideo);
    return ScriptData({{"isSuccess", true}});
}

Response BuyCoinUseGem(Call& call) {
    // The table is keyed by price, so the phone names only the gems, and the coins come from the
    // server's own terms.
    const auto pack = call.economy.coinsForGems.find(call.Int("gem"));
    if (pack == call.economy.coinsForGems.end()) throw Invalid("gem");
    call.SpendGems(pack->first);
    call.player.AddCoins(pack->second);
    return ScriptData({{"isSuccess", true}});
}

Response ValidatePurchase(Call& call) {
    const Receipt receipt{call.Text("signedData"), call.Text("signature")};
    const auto signedIt = [&](const std::string& key) { return IsSignedBy(receipt, key); };
    // One matching key is enough. The signature is checked against the text as received, before
    // anything in it is read.
    if (std::ranges::none_of(call.settings.storeKeys, signedIt)) {
        throw Rejection{status::kForbidden, "signature", "not from a trusted store"};
    }
    Json order = ParseObject(receipt.signedData).value_or(Json::object());
    // A text that is no object has become an empty one, and looking up a missing key yields null,
    // so both end here as invalid.
    if (!order["orderId"].is_string() || !order["productId"].is_string())
        throw Invalid("signedData");
    const auto product = call.economy.gemsOfProduct.find(order["productId"]);
    if (product == call.economy.gemsOfProduct.end()) throw Invalid("signedData");

    // The product is looked up first, so an unknown one does not use up its order. An order
    // already recorded is answered normally with `isNew` false and 0 gems, so a phone may send a
    // receipt again without being paid twice.
    const bool isNew = call.store.AddOrder(order["orderId"], call.player.key);
    const int gems = isNew ? product->second : 0;
    call.player.AddGems(gems);
    return ScriptData({{"isNew", isNew}, {"productId", product->first}, {"gems", gems}});
}

}  // namespace

std::span<const Route> ShopRoutes() {
    static const Route routes[] = {
        {EventPath("GetEveryDayCards"), GetEveryDayCards},
        {EventPath("BuyEveryDayCardWithGem"), BuyEveryDayCardWithGem, {{"cardName"}, {"rarity"}}},
        {EventPath("GetWatchAdCards"), GetWatchAdCards},
        {EventPath("RewardWatchAdCard"),
         RewardWatchAdCard,
         {{"cardIndex", Attribute::kInt, 1, kAdSlots}}},
        {EventPath("AdRewardGem"), AdRewardGem},
        {EventPath("BuyCoinUseGem"), BuyCoinUseGem, {{"gem", Attribute::kInt, 1, INT32_MAX}}},
        {std::string(path::kPurchase),
         ValidatePurchase,
         {{.name = "signature", .most = kLongestReceipt},
          {.name = "signedData", .most = kLongestReceipt}}},
    };
    return routes;
}

}  // namespace zq::server
