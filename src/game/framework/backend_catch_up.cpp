#include "game/framework/backend_catch_up.h"

#include "engine/online/backend_service.h"
#include "game/data/application_model.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/loading_manager.h"

namespace zq::framework {
namespace {

using data::ApplicationModel;

constexpr float kSecondsBeforeTryingAgain = 1;

void Fetch(ApplicationModel& model);

void Apply(ApplicationModel& model, const data::PlayerScriptData& fetched) {
    // Emptied lists are filled by the start-up that follows.
    if (model.GetArmyCards().empty()) return;
    for (const data::Card& card : fetched.cards) {
        if (model.GetCardByName(card.name)) {
            model.UpdateCard(card);
        } else if (card.type == data::Card::Type::Army) {
            model.AddArmyCard(card);
        } else {
            model.AddGeneralCard(card);
        }
    }
    data::TreasureBoxManager::instance()->SetTreasureBoxs(fetched.treasureBoxs);
    data::UserInfoData::SetUserInfo(fetched.userInfo);
    // The back-end's wealth already holds what a battle won and the menu has yet to credit.
    model.rewardCoin = model.rewardGem = 0;
    if (MainMenu* menu = FindInstance<MainMenu>()) menu->Redraw();
    Log::Info("The player's data is the back-end's again");
}

void OnFetched(ApplicationModel& model, const online::BackendAnswer& answer) {
    // A fetch sent later knows all that this one does, and more.
    const bool isOutOfDate = std::exchange(model.isCatchingUpAgain, false);
    if (answer.HasErrors()) {
        Log::Info("The player's data could not be fetched again: {}", answer.errors.ToString());
        model.Invoke(kSecondsBeforeTryingAgain, [&model] { Fetch(model); });
        return;
    }
    // Applying what is out of date would take back what the phone has rightly shown since, such as
    // gems bought meanwhile.
    if (isOutOfDate) return Fetch(model);
    // What an order still to be answered did may be in what came, or not, and its answer will pay
    // for it either way; the fetch goes again once the answer has come.
    if (model.awaitedAnswers > 0) {
        model.Invoke(kSecondsBeforeTryingAgain, [&model] { Fetch(model); });
        return;
    }
    Apply(model, answer.scriptData.As<data::PlayerScriptData>());
    model.isCatchingUp = false;
}

// Sent past `BackendRequest`, whose own time-outs would start a catch-up of their own.
void Fetch(ApplicationModel& model) {
    online::BackendCall call{.eventKey = "GetUserData"};
    model.fetchSentAs = ++model.requestsSent;
    GetDevice<online::BackendService>().Send(
        std::move(call), WhileAlive(model, [&model](const online::BackendAnswer& answer) {
            OnFetched(model, answer);
        }));
}

}  // namespace

void BackendCatchUp::Start(std::optional<std::uint64_t> sentAs) {
    ApplicationModel* model = ApplicationModel::instance();
    if (!model) return;
    if (model->isCatchingUp) {
        // Requests reach the back-end in order, so the answer on its way already holds what the
        // request did; throwing it away would only wait for another.
        if (!sentAs || *sentAs > model->fetchSentAs) model->isCatchingUpAgain = true;
        return;
    }
    Log::Info("The player's data may differ from the back-end's, so it is fetched again");
    model->isCatchingUp = true;
    Fetch(*model);
}

bool BackendCatchUp::IsUnderWay() {
    const ApplicationModel* model = ApplicationModel::instance();
    return model && model->isCatchingUp;
}

}  // namespace zq::framework
