/*
 * Builds cards from the content's card table. Each row is loaded as an asset that remembers the
 * line it stood on, and CardsOfTable sorts by that line before it copies the rows into cards at
 * the requested level.
 */
#include "game/data/card_table.h"

#include <algorithm>

#include "engine/scene/register.h"

namespace zq::data {
namespace {

struct CardRow : Asset {
    static void Describe(Fields<CardRow>& fields) {
        fields.Add("type", &CardRow::type).Required();
        fields.Add("rarity", &CardRow::rarity).Required();
        fields.Add("cost", &CardRow::cost).Required();
        fields.Add("deployZone", &CardRow::deployZone).Required();
    }

    void Load(const DataNode& node, ContentReader& reader) {
        reader.Read(node, *this);
        // Taken from the node's position, not from a field of the row; the sort in CardsOfTable
        // depends on it.
        line = node.Where().line;
    }

    Card::Type type{};
    Card::Rarity rarity{};
    int cost = 0;
    int deployZone = 0;
    int line = 0;
};

REGISTER_ASSET(CardRow, "economy/cards.yaml")

}  // namespace

std::vector<Card> CardsOfTable(int level) {
    std::vector<const CardRow*> rows = GetContent().All<CardRow>();
    std::ranges::sort(rows, {}, &CardRow::line);
    std::vector<Card> cards;
    for (const CardRow* row : rows) {
        // Fields not named here, such as amount and the upgrade costs, stay at 0.
        cards.push_back({.name = row->name,
                         .level = level,
                         .rarity = row->rarity,
                         .type = row->type,
                         .energyCosts = row->cost,
                         .deployZone = row->deployZone});
    }
    return cards;
}

}  // namespace zq::data
