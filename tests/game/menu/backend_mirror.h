/*
 * Asks the back-end for the player's data again and holds the phone's model against it, field by
 * field, so that a test can end with one call after any change that both sides worked out for
 * themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/backend_request.h"
#include "tests/support/test_app.h"

namespace zq::test {

/// The phone applies each change to its model by itself. This fails the test unless its name,
/// cards, currencies, level and boxes are those of a fresh "GetUserData".
inline void ExpectModelMatchesBackend(TestApp& phone) {
    // Makes this the running app, whose model and box manager the instance() calls below are meant
    // to find.
    const App::Scope running(phone.app);
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    std::optional<data::PlayerScriptData> fresh;
    framework::BackendRequest::Event("GetUserData").Send(model, [&](const auto& answer) {
        fresh = answer.scriptData.template As<data::PlayerScriptData>();
    });
    ASSERT_TRUE(phone.RunUntil([&] { return fresh.has_value(); }));

    EXPECT_EQ(model.userInfo.name, fresh->userInfo.name);
    EXPECT_EQ(model.userInfo.gem, fresh->userInfo.gem);
    EXPECT_EQ(model.userInfo.coin, fresh->userInfo.coin);
    EXPECT_EQ(model.userInfo.level, fresh->userInfo.level);
    EXPECT_EQ(model.userInfo.amount, fresh->userInfo.amount);
    // The model keeps in two lists what the answer has in one. The loop goes over the answer's
    // cards alone, so the count is what catches a surplus card in the model.
    ASSERT_EQ(model.GetArmyCards().size() + model.GetGeneralCards().size(), fresh->cards.size());
    for (const data::Card& card : fresh->cards) {
        EXPECT_TRUE(*model.GetCardByName(card.name) == card) << card.name << " differs";
    }

    EXPECT_EQ(model.userInfo.nextFreeBoxTime, fresh->userInfo.nextFreeBoxTime);
    // A missing slot and one with a nameless box both mean empty, so both are left out before
    // comparing. It works on a copy.
    const auto filled = [](data::TreasureBoxSlots slots) {
        std::erase_if(slots, [](const auto& slot) { return !slot || slot->name.empty(); });
        return slots;
    };
    EXPECT_TRUE(filled(data::TreasureBoxManager::instance()->GetTreasureBoxs()) ==
                filled(fresh->treasureBoxs))
        << "the slots differ";
}

}  // namespace zq::test
