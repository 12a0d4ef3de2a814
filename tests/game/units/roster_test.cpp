/*
 * Checks the whole roster against the game's content: that cards have their templates, pictures
 * and texts, that component types are in use, and that armies behave alike from both ends of the
 * field. The lists of cards, types and armies are read from the content, so a new one is covered
 * without a change here; only the duels are written out by hand. Fight is the core of the symmetry
 * test: it plays one card and returns a trace that two runs can compare.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/portrait.h"
#include "engine/scene/register.h"
#include "game/data/card_table.h"
#include "game/framework/localization_manager.h"
#include "game/units/army/army_manager.h"
#include "game/units/projectiles/bullet_base.h"
#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;

/// The names of all templates that have a `T`.
template <class T>
std::vector<std::string> TemplatesOf() {
    // This phone lives only while the templates are inspected. The names are copied out as
    // strings, so they outlast it.
    const TestApp phone(Field::ContentWithDummy());
    std::vector<std::string> names;
    for (const Template* source : GetContent().All<Template>()) {
        if (source->file.starts_with("units/") && Inspect(*source).GetComponent<T>()) {
            names.push_back(source->name);
        }
    }
    return names;
}

struct ArmyState {
    std::string name;
    Vector3 real, shown;
    float health, shield, damage;
    bool isStop;

    // Compares floats exactly, so even a rounding difference between two runs counts as a
    // mismatch.
    bool operator==(const ArmyState&) const = default;
};

/// Every army after every step of a fight in which `owner` plays the card, as `owner` sees it.
std::vector<ArmyState> Fight(const std::string& card, PlayerSide owner, Micros framePeriod) {
    Field field;
    field.match.masterSide = owner;
    // Set for both owners, so that a run for player1 does not inherit the mirroring of an earlier
    // run for player2.
    navigation::SetMirrored(owner == player2);
    field.BuildTowers();

    const PlayerSide enemy = Opposite(owner);
    // Places are written in the owner's view and turned by ForSide, so both owners face the same
    // layout. Keep the order of these calls the same for both, since the trace lists armies in
    // container order.
    field.Place("Sergeant", owner, ForSide(owner, {0.3f, 0, 2.1f}));
    field.Place("Soldiers", enemy, ForSide(owner, {4.1f, 0, 2.9f}));
    field.Place("LightTank", enemy, ForSide(owner, {3.7f, 0, 1.3f}));
    field.Place("RobotOrb", enemy, ForSide(owner, {4.3f, 0, 4.2f}));
    field.Place(card, owner, ForSide(owner, {1.37f, 0, 3.21f}), 3);

    std::vector<ArmyState> states;
    constexpr Micros kBetweenLooks = 200'000;
    for (int look = 0; look < 80; ++look) {
        // A frame period must divide 200,000 evenly, or two runs would be looked at after
        // different times. Periods of 100,000 and 25,000 give 2 and 8 frames a look, and 80 looks
        // make 16 s.
        for (Micros passed = 0; passed < kBetweenLooks; passed += framePeriod) {
            field.phone.RunFrame(framePeriod);
        }
        for (const PlayerSide side : {owner, enemy}) {
            for (const ArmyBase* army : ArmyContainer::Of(side).Armies()) {
                states.push_back({army->Name(), ForSide(owner, army->realPosition),
                                  ForSide(owner, army->Position()), army->currentHealth,
                                  army->shieldHealth, army->damage, army->isStop});
            }
        }
    }
    return states;
}

TEST(Roster, EveryCardHasATemplateAPictureAndItsTexts) {
    const TestApp phone;
    const auto expectText = [](const std::string& key) {
        EXPECT_TRUE(framework::LocalizationManager::HasKey(key)) << key;
    };
    for (const data::Card& card : data::CardsOfTable()) {
        EXPECT_TRUE(GetContent().Find<render::Portrait>(card.name)) << card.name;
        expectText(card.name);
        const Template* source = GetContent().Find<Template>(card.name);
        ASSERT_TRUE(source) << card.name;

        // A general's template is not asked for an ArmyBase; its own three texts are checked
        // instead.
        if (const auto* general = Inspect(*source).GetComponent<GeneralBase>()) {
            for (const auto& key : {general->trigger, general->effect, general->spawnedTroop}) {
                expectText(key);
            }
            continue;
        }
        const auto* army = Inspect(*source).GetComponent<ArmyBase>();
        ASSERT_TRUE(army) << card.name;
        expectText(std::string(NameOf(army->targetType)));
        if (army->GetSpawnCount() > 0) expectText(army->GetSpawnTroop());
    }
}

TEST(Roster, EveryKindOfArmyProjectileAndGeneralHasATemplate) {
    const TestApp phone;
    std::set<const ComponentType*> used;
    for (const Template* source : GetContent().All<Template>()) {
        for (const Template::Part& part : source->objects.front().components) {
            // Walking up the base types marks those too, so a base such as ArmyBase counts as used
            // when a template has only a type derived from it.
            for (const ComponentType* type = part.type; type; type = type->base) used.insert(type);
        }
    }
    for (const ComponentType* type : ComponentType::All()) {
        if (type->Is(typeid(ArmyBase)) || type->Is(typeid(BulletBase)) ||
            type->Is(typeid(GeneralBase))) {
            EXPECT_TRUE(used.contains(type)) << type->name;
        }
    }
}

TEST(Roster, EveryArmyFightsAlikeFromBothEndsAndAtAnyFrameRate) {
    const std::vector<std::string> armies = TemplatesOf<ArmyBase>();
    // Guards the loop below, which would pass without a single fight if the list came back empty.
    ASSERT_GT(armies.size(), 63u);
    for (const std::string& name : armies) {
        // One comparison covers both claims, since the two runs differ in owner and in frame rate.
        // When it fails, running both at the same period tells which of the two is broken.
        EXPECT_TRUE(Fight(name, player1, 100'000) == Fight(name, player2, 25'000)) << name;
    }
}

TEST(Roster, CountersBeatCardsThatCostAsMuchOrMore) {
    const std::pair<const char*, const char*> duels[] = {
        {"KnifeMenSquad", "HeavyTank"},    {"CreepSquad", "Tank"},
        {"CreepSquad", "Sniper"},          {"OrbSquad", "RobotCannon"},
        {"Sledgehammer", "KnifeMenSquad"}, {"FlameTrooper", "KnifeMenSquad"},
        {"RobotLightningGun", "OrbSquad"}, {"RobotOrbs", "Sledgehammer"},
        {"Apache", "HeavyTank"},           {"MissileTurret", "Apache"},
        {"Sniper", "LighteningTurret"},    {"KnifeMen", "IronGiant"}};
    // The first of each pair has 45 s to clear the other side completely; whether it survives is
    // not checked.
    for (const auto& [counter, victim] : duels) {
        Field field;
        field.Place(counter, player1, {-3.5f, 0, 0});
        field.Place(victim, player2, {3.5f, 0, 0});
        // Holds back a victim that would walk past a counter that it cannot attack.
        field.Dummy(player1, {-5, 0, 0}, ArmyBase::Transport::Building);
        field.RunFor(45);
        EXPECT_TRUE(ArmyContainer::Of(player2).Armies().empty()) << counter << " v " << victim;
    }
}

TEST(Roster, APreviewDoesNothing) {
    // The names are gathered before the Field is made, so the two phones do not overlap.
    const std::vector<std::string> armies = TemplatesOf<ArmyBase>();
    Field field;
    const auto bystander = field.Dummy(player2, {0, 0, 0});
    SceneObject& hand = CreateObject("Hand");
    for (const std::string& name : armies) {
        ArmyManager::instance()->InstantiatePreviewArmy(name, hand);
    }
    field.RunFor(6);

    // The previews do exist as children of the hand, which gives the checks after this one their
    // meaning: none of them joined player1's armies or hurt the bystander.
    EXPECT_EQ(hand.ChildCount(), int(armies.size()));
    EXPECT_TRUE(ArmyContainer::Of(player1).Armies().empty());
    EXPECT_EQ(Lost(bystander), 0);
    // Only the bystander was placed before this tank, so the number 2 shows that the previews used
    // up none.
    EXPECT_EQ(field.Place("Tank", player1, {})->Name(), "Tank#2");
}

}  // namespace
}  // namespace zq::test
