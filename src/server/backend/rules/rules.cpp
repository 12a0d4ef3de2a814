/*
 * Holds what the rules share: looking up a card named in a request, paying, wrapping an answer,
 * starting a new day and writing a card's record. Lookups and payments report failure by throwing,
 * so a rule can go on as if they had succeeded.
 */
#include "server/backend/rules/rules.h"

#include <fmt/compile.h>

namespace zq::server {

const CardKind& Call::Card(const char* attribute) const {
    const CardKind* card = economy.FindCard(Text(attribute));
    if (!card) throw Invalid(attribute);
    return *card;
}

void Call::SpendCoins(int price) {
    // A price equal to the purse is allowed and leaves 0.
    if (player.coins < price) throw Refusal{"not enough coins"};
    player.coins -= price;
}

void Call::SpendGems(int price) {
    if (player.gems < price) throw Refusal{"not enough gems"};
    player.gems -= price;
}

Response ScriptData(const Json& data) {
    return {status::kOk, R"({"scriptData":)" + ToText(data) + "}"};
}

void StartDay(Call& call) {
    const int64_t today = call.now / kDayMs;
    // Days are counted from the Unix epoch. A clock that steps back does not reset the counts a
    // second time.
    if (today <= call.player.day) return;
    call.player.day = today;
    call.player.gemVideosWatched = 0;
    call.player.dailyCardsBought = {};
}

void AppendCardRecord(std::string& text, const Economy& economy, const CardKind& card,
                      OwnedCard owned) {
    const LevelStep step = economy.CardStep(card.rarity, owned.level);
    // The card table allows no name that would need escaping.
    fmt::memory_buffer record;
    fmt::format_to(
        fmt::appender(record),
        FMT_COMPILE(
            R"({{"n":"{}","t":"{}","r":"{}","ec":{},"dz":{},"l":{},"a":{},"ua":{},"uc":{},"um":{}}})"),
        card.name, card.isArmy ? 'A' : 'G', kRarityNames[card.rarity][0], card.cost,
        card.deployZone, owned.level, owned.copies, step.copies, step.coins, step.progress);
    text.append(record.data(), record.size());
}

Json CardRecord(const Economy& economy, const CardKind& card, OwnedCard owned) {
    std::string text;
    AppendCardRecord(text, economy, card, owned);
    // Parsing the finished text keeps both forms of the record alike. The result is dereferenced
    // unchecked, so the template above must remain a valid object.
    return *ParseObject(text);
}

}  // namespace zq::server
