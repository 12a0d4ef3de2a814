/*
 * Gathers timing lines into one growing text and compares both phones' tower healths once a battle
 * is over. A line raised here is shown and then sent to the opponent, while a line from there is
 * cut, stripped of tags and coloured before it joins the same text. The tower panel needs the
 * opponent's report as well as this phone's own game over, and these may come in either order. A
 * second component writes the match clock to a label in every fixed step.
 */
#include "game/debug/debug_info_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/latency_manager.h"
#include "game/net/photon_manager.h"

namespace zq::debug {
namespace {

constexpr std::size_t kLongestForeignLine = 200;
/// From this length of the text on, the other phone adds nothing to it.
constexpr std::size_t kFullText = 20'000;

Decimal MatchClock() { return match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad(); }

}  // namespace

REGISTER_COMPONENT(DebugInfoManager)
REGISTER_COMPONENT(DebugTimeSinceLoad)

void DebugInfoManager::Describe(Fields<DebugInfoManager>& fields) {
    fields.Add("debugInfoPanel", &DebugInfoManager::debugInfoPanel).Required();
    fields.Add("debugInfoText", &DebugInfoManager::debugInfoText).Required();
    fields.Add("gameResultDebugInfoPanel", &DebugInfoManager::gameResultDebugInfoPanel).Required();
    fields.Add("gameResultDebugInfoText", &DebugInfoManager::gameResultDebugInfoText).Required();
}

void DebugInfoManager::OnRegister() { Provide<net::TesterDisplay>(*this); }

// The tester flag is read just once, here. Changing it later leaves both panels as they are until
// Start runs again.
void DebugInfoManager::Start() {
    debugInfoPanel->SetActive(data::UserInfoData::isTester());
    gameResultDebugInfoPanel->SetActive(data::UserInfoData::isTester());
    match::GameManager::instance()->OnLateEntry.Subscribe(*this, &DebugInfoManager::SetDebugInfo);
    // The report of a phone that is ahead comes before this one has played its last steps.
    match::GameOverManager::instance()->gameOverDelegate.Subscribe(*this,
                                                                   &DebugInfoManager::ShowTowers);
}

void DebugInfoManager::SetDebugInfo(const std::string& info) {
    AddDebugInfoToDebugPanel(info);
    net::PhotonManager::instance()->SendDataToOpponent(net::OpponentOpCode::DebugTimeDiffMessage,
                                                       online::Payload().Set(1, info));
}

// The label gets the whole text each time. The length limit is checked by the callers that handle
// the opponent's messages, so this phone's own lines are added even beyond it.
void DebugInfoManager::AddDebugInfoToDebugPanel(std::string_view info) {
    debugText.append(" ").append(info);
    debugInfoText->SetText(debugText);
}

// The limit is tested before the line is added, so the text can end a little above it: at 19,999
// characters a full line still adds a space, 200 characters and 21 of tags, which makes 20,221.
void DebugInfoManager::ReceiveDebugInfoFromOpponent(std::string_view info) {
    if (debugText.size() >= kFullText) return;
    // With a tag of its own the line could pass for one of this phone's.
    std::string line(info.substr(0, kLongestForeignLine));
    std::ranges::replace(line, '<', '[');
    AddDebugInfoToDebugPanel("<color=green>" + line + "</color>");
}

void DebugInfoManager::ReceiveTimeSinceLevelLoadFromOpponent(Decimal opponentClock) {
    if (debugText.size() >= kFullText) return;
    const Decimal trip = Decimal(net::LatencyManager::instance()->GetCurrentLatency()) / 2 / 1000;
    Log::Info("ReceiveTimeSinceLevelLoadFromOpponent tripTime:{}", trip.ToString());
    // Positive when this phone is ahead. With an own clock of 12.5, a received 12.3 and a latency
    // of 80, the trip is 0.04 and the difference 0.16.
    const Decimal diff = MatchClock() - (opponentClock + trip);
    AddDebugInfoToDebugPanel(" executeTimeDiff:" + diff.ToString());
}

void DebugInfoManager::ReceiveOpponentGameResult(const match::TowerHealths& healths) {
    opponentView = healths;
    ShowTowers();
}

// Runs for the report and again at game over. Without a report it does nothing; a report that came
// early is kept, so the second call replaces healths that were read too soon.
void DebugInfoManager::ShowTowers() {
    if (!opponentView) return;
    std::vector<float> ownView;
    for (const auto side : {units::PlayerSide::player2, units::PlayerSide::player1}) {
        for (int index = 0; index < 3; ++index) {
            ownView.push_back(match::GameOverManager::instance()->GetMainTowerHP(side, index));
        }
    }
    // The upper row is the opponent's, in the order received; the lower is this phone's, with
    // player2's three towers before player1's.
    gameResultDebugInfoText->SetText(
        fmt::format("O:{}\nO:{}", fmt::join(*opponentView, ", "), fmt::join(ownView, ", ")));
}

void DebugTimeSinceLoad::Describe(Fields<DebugTimeSinceLoad>& fields) { fields.Needs<ui::Label>(); }

void DebugTimeSinceLoad::Start() { text = GetComponent<ui::Label>(); }

void DebugTimeSinceLoad::FixedUpdate() { text->SetText(MatchClock().ToString()); }

}  // namespace zq::debug
