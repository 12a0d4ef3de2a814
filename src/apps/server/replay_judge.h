#pragma once

#include <memory>
#include <mutex>

#include "game/data/records.h"
#include "server/rooms/battle_judge.h"
#include "server/settings.h"

namespace zq {
class Content;
}

namespace zq::server {

/// The balance rows of the settings, as a phone reads them from the back-end's answer.
data::PrefabPropertyData BalanceOf(const Settings& settings);

/// Judges a battle by playing it again with the game itself, on a headless phone that plays neither
/// side, far faster than the battle took.
class ReplayJudge final : public BattleJudge {
public:
    /// Its balance rows are those that the phones play with. Without `content` the game's own is
    /// read at the first judgement.
    explicit ReplayJudge(const Settings& settings,
                         std::shared_ptr<const Content> content = nullptr);
    ~ReplayJudge() override;

    JudgedOutcome Judge(const RelayedBattle& battle) override;

private:
    data::PrefabPropertyData balance;
    std::once_flag isRead;
    std::shared_ptr<const Content> content;
};

}  // namespace zq::server
