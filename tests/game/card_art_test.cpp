/*
 * Renders the portrait of each card in the table, compares every picture with all earlier ones and
 * saves them on one sheet. A second test runs a soldier's animation and reads the pose of his
 * legs.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/model_renderer.h"
#include "engine/render/portrait.h"
#include "engine/render/view.h"
#include "game/data/card_table.h"
#include "platform/desktop/gl_display.h"
#include "tests/support/screen_app.h"

namespace zq {
namespace {

constexpr render::PixelSize kPicture{160, 200};

/// The mean difference of the colour channels, from 0 to 1.
float Difference(const desktop::Snapshot& a, const desktop::Snapshot& b) {
    // Four bytes make a pixel, so every 37th one is sampled: 865 of the 32000 in a 160 by 200
    // picture. Both pictures need the same size, since the length of a also bounds the reads of b.
    constexpr std::size_t kStride = 4 * 37;
    int sum = 0;
    int samples = 0;
    for (std::size_t pixel = 0; pixel < a.bytes.size(); pixel += kStride) {
        for (std::size_t i = pixel; i < pixel + 3; ++i, ++samples) {
            sum += std::abs(a.bytes[i] - b.bytes[i]);
        }
    }
    return float(sum) / float(samples) / 255;
}

TEST(ScreenCardArt, EveryCardHasAPictureUnlikeAnyOther) {
    constexpr int kColumns = 11;
    test::ScreenApp phone(test::GameContent(), {}, kPicture);
    const std::vector<data::Card> cards = data::CardsOfTable();
    // Rounds up: 23 cards take (23 + 10) / 11 = 3 rows.
    const int rows = (int(cards.size()) + kColumns - 1) / kColumns;
    desktop::Snapshot sheet({kColumns * kPicture.width, rows * kPicture.height});

    std::vector<desktop::Snapshot> pictures;
    render::View view;
    for (int i = 0; i < int(cards.size()); ++i) {
        const auto* portrait = GetContent().Find<render::Portrait>(cards[i].name);
        // Ends the test on a missing portrait, which keeps pictures[i] in step with cards[i].
        ASSERT_TRUE(portrait) << cards[i].name;
        portrait->Compose(kPicture.Aspect(), view);
        pictures.push_back(GetDevice<desktop::GlDisplay>().Capture(view));
        // The first row gets the highest y: with 3 rows, index 12 lands at x 160, y 200.
        sheet.Paste(pictures[i], i % kColumns * kPicture.width,
                    (rows - 1 - i / kColumns) * kPicture.height);
        for (int other = 0; other < i; ++other) {
            EXPECT_GT(Difference(pictures[i], pictures[other]), 0.1f)
                << cards[i].name << " looks like " << cards[other].name;
        }
    }
    test::SaveScreen(sheet, "card_pictures");
}

TEST(CardArt, ASoldierWalksByTheGroupsOfHisModel) {
    test::TestApp phone;
    SceneObject& soldier = phone.Spawn("SoldierLook");
    const auto swing = [&](std::string_view leg) {
        return soldier.GetComponent<render::ModelRenderer>()->Group(leg)->rotation.forward.y;
    };
    soldier.GetComponent<animation::Animator>()->SetBool("Run", true);
    phone.RunFor(1.12f);
    animation::ShowPoses();

    // Rules out legs at rest, whose zeros would pass the mirror check below.
    EXPECT_GT(std::abs(swing("legL")), 0.3f);
    EXPECT_FLOAT_EQ(swing("legL"), -swing("legR"));
}

}  // namespace
}  // namespace zq
