#pragma once

#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "tests/support/test_app.h"

namespace zq::test {

/// The phone applies each change to its model by itself. This fails the test unless its cards,
/// currencies and level are those of a fresh "GetUserData".
inline void ExpectModelMatchesBackend(TestApp& phone) {
    const App::Scope running(phone.app);
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    std::optional<data::PlayerScriptData> fresh;
    framework::BackendRequest::Event("GetUserData").Send(model, [&](const auto& answer) {
        fresh = answer.scriptData.template As<data::PlayerScriptData>();
    });
    ASSERT_TRUE(phone.RunUntil([&] { return fresh.has_value(); }));

    EXPECT_EQ(model.userInfo.gem, fresh->userInfo.gem);
    EXPECT_EQ(model.userInfo.coin, fresh->userInfo.coin);
    EXPECT_EQ(model.userInfo.level, fresh->userInfo.level);
    EXPECT_EQ(model.userInfo.amount, fresh->userInfo.amount);
    ASSERT_EQ(model.GetArmyCards().size() + model.GetGeneralCards().size(), fresh->cards.size());
    for (const data::Card& card : fresh->cards) {
        EXPECT_TRUE(*model.GetCardByName(card.name) == card) << card.name << " differs";
    }
}

}  // namespace zq::test
