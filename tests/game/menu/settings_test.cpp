/*
 * Drives the settings, name, ranking and rating pages through the player's own taps and keys, then
 * checks the outcome in up to three places: the labels on screen, the stored preferences or model,
 * and the simulated server. Helpers read the simulated devices for opened links and playing music,
 * type a name, and fill the server with rivals. Rivals and start counts are set before the start
 * that is to see them, while health and delays are changed once the menu is up. The last test
 * takes pictures of the pages in each language and size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "platform/headless/headless_devices.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/page_shots.h"

namespace zq::menu {
namespace {

using data::GamePreferences;
using data::UserInfoData;
using testing::ElementsAre;
using Health = headless::SimulatedServer::Health;

const std::vector<std::string>& OpenedUrls() {
    return static_cast<headless::SimulatedAppPlatform&>(GetDevice<AppPlatform>()).openedUrls;
}

std::string Music() {
    return static_cast<headless::SilentAudio&>(GetDevice<audio::AudioOutput>()).Music();
}

/// Opens the name page, and types over the present name.
void TypeName(test::Driver& player, const std::string& name) {
    // Starts from the menu with no page open, and leaves the name typed but not sent, so that the
    // caller chooses Enter or Ok.
    player.Tap("SettingsButton");
    player.Tap("SettingsPage/Rename");
    player.Tap("NamePage/Field");
    while (!player.TextOf("NamePage/Typed").empty()) player.PressKey(ui::Key::Backspace);
    player.Type(name);
}

/// Rivals of the player, who has 1000 medals. Every second one lives abroad.
void AddRivals(headless::SimulatedServer& server, const std::vector<std::string>& names) {
    // Puts the player in the country of the rivals with even indices, so those make up the local
    // list together with the player.
    server.EditPlayer(1, [](server::Player& player) { player.country = "FR"; });
    for (int i = 0; i < std::ssize(names); ++i) {
        server.EditPlayer(100 + i, [&](server::Player& rival) {
            rival.name = names[i];
            // Rivals come in falling order: 1450, 1350, 1250 and so on. The first five stand above
            // the player's 1000 medals, the sixth with 950 below.
            rival.medals = 1450 - 100 * i;
            rival.level = std::max(1, 12 - i);
            rival.country = i % 2 == 0 ? "FR" : "TW";
        });
    }
}

std::vector<std::string> RankedNames(test::Driver& player) {
    // Rows are read after the waiting sign has gone, or they could be those of an earlier answer
    // or none.
    player.WaitUntilGone("RankingPage/Waiting");
    std::vector<std::string> names;
    for (const SceneObject* name : player.FindAll("RankingRow/Name")) {
        names.push_back(name->GetComponent<ui::Label>()->Text());
    }
    return names;
}

TEST(Settings, TheSwitchesAreKeptAndTheMusicObeys) {
    test::MenuApp game;
    game.Start();
    const std::string menuMusic = Music();
    ASSERT_NE(menuMusic, "");

    game.player.Tap("SettingsButton");
    game.player.Tap("Music/Switch");
    EXPECT_EQ(Music(), "");
    EXPECT_EQ(game.player.TextOf("Music/Switch"), "Off");
    EXPECT_EQ(game.player.TextOf("Sound/Switch"), "On");

    game.player.Tap("Music/Switch");
    game.player.Tap("Sound/Switch");
    EXPECT_EQ(Music(), menuMusic);
    EXPECT_TRUE(GamePreferences::GetIsMusicOn());
    EXPECT_FALSE(GamePreferences::GetIsSoundOn());
}

TEST(Settings, ThePlayerIdCannotChangeTheSupportMail) {
    test::MenuApp game;
    game.Start();
    GetDevice<AppPlatform>().settings.supportAddress = "desk@example.net";
    // An id with a space, an ampersand and an equals sign: unescaped, "&cc=x" would end the
    // subject and add a recipient to the mail. Escaped, the ampersand becomes %26 and stays part
    // of the subject.
    UserInfoData::GetUserInfo().playerId = "a b&cc=x";

    game.player.Tap("SettingsButton");
    game.player.Tap("SettingsPage/Contact");

    EXPECT_THAT(OpenedUrls(), ElementsAre("mailto:desk@example.net?subject=Zentor%20Quell"
                                          "%28playerId%3Aa%20b%26cc%3Dx%29&body="));
}

TEST(Settings, AnotherLanguageRestartsTheGameInIt) {
    test::MenuApp game;
    game.Start();
    game.player.Tap("SettingsButton");
    game.player.Tap("Language/Switch");
    game.player.Tap("LanguagePage/French");
    game.player.WaitUntilGone("SettingsPage");
    test::WaitForMenu(game.phone);

    EXPECT_EQ(GamePreferences::GetInt("languageCode"), 2);
    EXPECT_EQ(game.player.TextOf("BattleButton"), "COMBAT");
    test::ExpectModelMatchesBackend(game.phone);
}

TEST(PlayerName, IsTrimmedCutToLengthAndKeptAsTyped) {
    // Names lose blanks at both ends, the wide U+3000 included, and the invisible marks of writing
    // direction, but keep markup as plain text and emoji. The last one has 20 characters and is
    // cut to 16, counted in characters, not bytes: Cyrillic letters take two bytes each.
    const std::pair<std::string, std::string> kTypedAndKept[] = {
        {"  Ada ", "Ada"},
        {"\u3000指揮官\u3000", "指揮官"},
        {"<color=red>x", "<color=red>x"},
        {"\u202e\u2066Ada\u2069 \U0001F600\u200f", "Ada \U0001F600"},
        {"Екатерина Великая II", "Екатерина Велика"},
    };
    test::MenuApp game;
    game.Start();
    for (const auto& [typed, kept] : kTypedAndKept) {
        TypeName(game.player, typed);
        game.player.PressKey(ui::Key::Enter);
        game.player.WaitUntilGone("NamePage");

        EXPECT_EQ(game.server->PlayerOf(1).name, kept);
        EXPECT_EQ(game.player.TextOf("HomeTab/PlayerName"), kept);
    }
    test::ExpectModelMatchesBackend(game.phone);
}

TEST(PlayerName, OfTwoCharactersOrOfNoneThatShowsIsNotSentAndLightsUpTheRuleUntilTypedOn) {
    test::MenuApp game;
    game.Start();
    for (const char* typed : {" 將軍 ",
                              "\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b"
                              "\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b",
                              "\u3164 \u2800\u00ad", "\ufff9\ufffa\ufffb"}) {
        TypeName(game.player, typed);
        // Kept as a pointer, because its color is read again after the tap and after further
        // typing, while the page stays open.
        const auto* rule = game.player.WaitFor("NamePage/Rule").GetComponent<ui::Label>();
        const Color calm = rule->color;
        const int sent = game.server->CountOf("ChangeUserName");
        game.player.Tap("NamePage/Ok");
        game.phone.RunFor(1);

        EXPECT_EQ(game.server->CountOf("ChangeUserName"), sent) << typed;
        EXPECT_TRUE(game.player.Sees("NamePage"));
        EXPECT_NE(rule->color, calm) << typed;
        // Sixteen characters fill the field, so only a shorter name can be typed on.
        if (std::string_view(typed).size() < 16) {
            // size() counts bytes: 8, 48, 9 and 9 for the four names, so only the sixteen
            // invisible characters skip this step.
            game.player.Type("x");
            EXPECT_EQ(rule->color, calm) << typed;
        }
        game.player.PressKey(ui::Key::Escape);
    }
}

TEST(PlayerName, ReachesTheModelWhenTheMenuHasGoneMeanwhile) {
    test::MenuApp game;
    game.Start();
    TypeName(game.player, "Ada");
    game.server->extraDelay[1] = ToMicros(1);
    game.player.Tap("NamePage/Ok");
    // Loads the menu anew while the answer is still held up, so the page that sent the name is
    // gone when it arrives.
    game.phone.LoadScene("Main");
    game.phone.RunFor(2);

    EXPECT_EQ(game.player.TextOf("HomeTab/PlayerName"), "Ada");
}

TEST(NameAndRanking, EndOnTheErrorPageWhenTheBackendFailsOrStalls) {
    for (const Health health : {Health::Failing, Health::Stalling}) {
        test::MenuApp game;
        game.Start();
        TypeName(game.player, "Ada");
        const std::string oldName = UserInfoData::name();
        game.server->SetHealth(health);

        game.player.Tap("NamePage/Ok");
        game.player.Tap("ServerErrorPage/Ok");
        EXPECT_FALSE(game.player.Sees("NamePage"));
        EXPECT_EQ(UserInfoData::name(), oldName);

        game.player.Tap("RankingButton");
        game.player.Tap("ServerErrorPage/Ok");
        EXPECT_FALSE(game.player.Sees("RankingPage"));
        EXPECT_THAT(game.phone.TakeErrors(), ElementsAre("ChangeNameFail:network error",
                                                         "GetRankingDataFail:Network Error"));
    }
}

TEST(Ranking, ListsTheWorldOrTheCountryAndNeverAMixOfBoth) {
    test::MenuApp game;
    AddRivals(*game.server, {"Colette", "美玲姐", "Hugo"});
    game.Start();
    game.player.Tap("RankingButton");
    const std::string me = UserInfoData::name();
    EXPECT_THAT(RankedNames(game.player), ElementsAre("Colette", "美玲姐", "Hugo", me));

    game.server->extraDelay[1] = ToMicros(1);
    // Three quick changes while answers are held up; the last tap asks for the country, so 美玲姐
    // from abroad must not appear whichever answer comes last.
    for (const char* list : {"Local", "Global", "Local"}) game.player.Tap(list);
    game.phone.RunFor(2);
    EXPECT_THAT(RankedNames(game.player), ElementsAre("Colette", "Hugo", me));

    const auto names = game.player.FindAll("RankingRow/Name");
    EXPECT_EQ(names.front()->GetComponent<ui::Label>()->color, Color::Rgb(0x000000));
    // The player has the fewest medals here, so the last row is the player's own, and it is the
    // red one.
    EXPECT_EQ(names.back()->GetComponent<ui::Label>()->color, Color::Rgb(0xff0000));
    EXPECT_EQ(game.player.TextOf("RankingRow/Medals"), "1450");
    test::ExpectModelMatchesBackend(game.phone);
}

TEST(Rating, IsAskedForAtTheFiftyFirstStartAndAgainOnlyAfterLater) {
    for (const std::string answer : {"RateNow", "NoThanks"}) {
        test::MenuApp game;
        const auto isAskedAtNextStart = [&] {
            game.Start();
            return game.player.Sees("RatingPage");
        };
        GamePreferences::SetAppOpenTimesForRateThisGame(49);
        // Starts with 49 counted: the first start does not ask and brings the count to 50, and the
        // next one asks.
        EXPECT_FALSE(isAskedAtNextStart());
        ASSERT_TRUE(isAskedAtNextStart());
        game.player.Tap("RatingPage/Later");
        // Later sets the count back to 31, not to 0, so the question returns sooner than the first
        // time.
        EXPECT_EQ(GamePreferences::GetAppOpenTimesForRateThisGame(), 31);

        GamePreferences::SetAppOpenTimesForRateThisGame(50);
        ASSERT_TRUE(isAskedAtNextStart());
        game.player.Tap("RatingPage/" + answer);
        EXPECT_FALSE(isAskedAtNextStart());
        EXPECT_EQ(std::ranges::count(OpenedUrls(), "market://details?id=org.example.zentorquell"),
                  answer == "RateNow" ? 1 : 0);
    }
}

TEST(ScreenSettings, EveryPageInEveryLanguage) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        AddRivals(*game.server,
                  {"Colette", "鋼鐵美玲", "WWWWWWWWWWWWWWWW", "Екатерина", "<color=red>x",
                   "ผู้เล่น 42", "강철 장군", "Zoë", "はやぶさ", "Old Ironsides", "Mika"});
        // Has the rating page open at the start; it lies over the menu and must be answered before
        // the other pages can be reached.
        GamePreferences::SetAppOpenTimesForRateThisGame(50);
        game.Start();
        game.phone.RunFor(1);
        game.Save("rating");
        game.player.Tap("RatingPage/Later");
        game.player.Tap("RankingButton");
        game.player.WaitFor("RankingRow");
        game.Save("ranking");
        game.player.Tap("RankingPage/Local");
        game.Save("ranking-local");
        game.player.Tap("RankingPage/Close");
        game.player.Tap("SettingsButton");
        game.player.Tap("Sound/Switch");
        game.Save("settings");
        game.player.Tap("Language/Switch");
        game.Save("language");
        game.player.Tap("LanguagePage/Close");
        game.player.Tap("SettingsPage/Rename");
        game.Save("name");
    });
}

}  // namespace
}  // namespace zq::menu
