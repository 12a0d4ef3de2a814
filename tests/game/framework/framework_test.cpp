/*
 * Checks the object pool, sound, texts, lettering, flags and time formats on a headless phone. The
 * game's content is extended by a few small templates that are built once, while the fixture, and
 * with it the phone, is new for each test. Sounds are judged by what the silent speaker has
 * recorded.
 */
#include <gtest/gtest.h>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/game_preferences.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/framework/object_pooler.h"
#include "game/framework/resource_manager.h"
#include "game/framework/sound_manager.h"
#include "tests/support/driver.h"

namespace zq::framework {
namespace {

using data::GamePreferences;

// Tells the two pool callbacks apart: one count rises when an object is made, the other when it is
// handed out.
struct PoolProbe final : Component, IPooledObject {
    void OnObjectSpawn() override { ++spawns; }
    void OnObjectInstantiate() override { ++instantiations; }

    int spawns = 0;
    int instantiations = 0;
};
// Registration lets the templates below name the component in their text.
REGISTER_COMPONENT(PoolProbe)

class Framework : public testing::Test {
protected:
    static std::shared_ptr<const Content> Templates() {
        // The static local is built on the first call and then shared; it is const, so one test
        // cannot change it for the next.
        static const auto content = test::GameContentWith(R"(
TestShot: {PoolProbe: {}}
TestPool: {ObjectPooler: {myPools: [{prefab: TestShot, size: 2}]}}
TestButtons:
  Canvas: {}
  Row: {}
  children:
    Plain: {Button: {}}
    Own: {Button: {}, ButtonPressSound: Swipe}
    NoButton: {ButtonPressSound: {}}
TestLettering:
  LanguageFonts:
    defaultLanguageFonts:
      - {languageCode: en, fontAsset: heading}
      - {languageCode: fr, fontMaterial: {outline: 1, outlineColor: "#000000"}}
    defaultFontMappings:
      - {defaultFont: heading, defaultLanguageFonts: [{languageCode: tw, fontAsset: body}]}
TestLabels:
  children:
    Body: {Label: {}, LocalizedText: {}}
    Heading: {Label: {font: heading}, LocalizedText: {}}
    Own:
      Label: {font: heading}
      LocalizedText:
        languageFonts: [{languageCode: tw, fontMaterial: {outline: 2, outlineColor: "#000000"}}]
TestRotor: {AudioSource: {clip: Rotor, loop: true, playOnEnable: true}, AudioSourceControl: {}}
)");
        return content;
    }

    test::TestApp phone{Templates()};
    // Must stay declared after phone: members are initialised in declaration order, and the device
    // is looked up in the running app.
    headless::SilentAudio& speaker = GetDevice<headless::SilentAudio>();
};

TEST_F(Framework, ThePoolReusesOnlyItsHead) {
    SceneObject& pool = phone.Spawn("TestPool");
    const auto fire = [] {
        const Template* shot = ResourceManager::GetArmyPrefab("TestShot");
        return ObjectPooler::instance()->SpawnFromPool(shot, {1, 2, 3});
    };
    SceneObject* first = fire();
    SceneObject* second = fire();
    EXPECT_EQ(pool.ChildCount(), 2);

    second->SetActive(false);
    // The head of the queue is first, which is still in use, so a third object is made although
    // second is free. The busy head keeps its place, which is why the next two calls return first
    // and then second, and the pool ends with three children.
    EXPECT_NE(fire(), second);
    first->SetActive(false);
    EXPECT_EQ(fire(), first);
    EXPECT_EQ(fire(), second);

    EXPECT_EQ(pool.ChildCount(), 3);
    EXPECT_EQ(first->Position(), (Vector3{1, 2, 3}));
    // Handed out twice but made once.
    EXPECT_EQ(first->GetComponent<PoolProbe>()->spawns, 2);
    EXPECT_EQ(first->GetComponent<PoolProbe>()->instantiations, 1);
}

TEST_F(Framework, MusicThatWasOffResumesWithTheClipOfTheStage) {
    phone.Spawn("SoundPlayer");
    SoundManager::PlayLoadingMusic();
    // Neither a null clip nor a repeated PlayMusic may stop or restart what is playing, so the
    // count stays at 1.
    SoundManager::PlayMusicClip(nullptr);
    SoundManager::PlayMusic();
    EXPECT_EQ(speaker.Music(), "LoadingMusic");
    EXPECT_EQ(speaker.TimesPlayed("LoadingMusic"), 1);

    GamePreferences::SetMusicOn(false);
    // Asked for while music is off, the clip is not heard but is remembered; PlayMusic later
    // starts it rather than the loading music.
    SoundManager::PlayBackgroundMusic();
    EXPECT_EQ(speaker.Music(), "");
    GamePreferences::SetMusicOn(true);
    SoundManager::PlayMusic();
    EXPECT_EQ(speaker.Music(), "MenuMusic");
}

TEST_F(Framework, WithSoundOffNeitherOneShotsNorObjectsAreHeard) {
    phone.Spawn("SoundPlayer");
    GamePreferences::SetSoundOn(false);
    SceneObject& rotor = phone.Spawn("TestRotor");
    SoundManager::PlayClickSound();
    EXPECT_EQ(speaker.TimesPlayed("Click") + speaker.TimesPlayed("Rotor"), 0);

    GamePreferences::SetSoundOn(true);
    // The source starts when it is enabled, so the object is switched off and on to make it ask
    // the sound setting again. The same is done below with sound off.
    rotor.SetActive(false);
    rotor.SetActive(true);
    SoundManager::PlayClickSound();
    EXPECT_EQ(speaker.TimesPlayed("Click"), 1);
    EXPECT_TRUE(rotor.GetComponent<audio::AudioSource>()->IsPlaying());

    GamePreferences::SetSoundOn(false);
    rotor.SetActive(false);
    rotor.SetActive(true);
    EXPECT_FALSE(rotor.GetComponent<audio::AudioSource>()->IsPlaying());
}

TEST_F(Framework, EveryTapSoundsOnce) {
    phone.Spawn("SoundPlayer");
    phone.Spawn("TestButtons");
    test::Driver player(phone);
    // Plain clicks by its Button, NoButton by its ButtonPressSound without a clip, and Own plays
    // Swipe in place of the click: three taps, three sounds.
    for (const char* control : {"Plain", "Own", "NoButton"}) player.Tap(control);

    EXPECT_EQ(speaker.TimesPlayed("Click"), 2);
    EXPECT_EQ(speaker.TimesPlayed("Swipe"), 1);
}

TEST_F(Framework, FlagsFallBackToTheAmericanOne) {
    // Lower case is accepted. An unknown pair, a third letter, a blank and an empty code all give
    // the American flag.
    for (const auto& [code, flag] : {std::pair{"tw", "🇹🇼"},
                                     {"UK", "🇬🇧"},
                                     {"ZZ", "🇺🇸"},
                                     {"TWA", "🇺🇸"},
                                     {"D ", "🇺🇸"},
                                     {"", "🇺🇸"}}) {
        EXPECT_EQ(std::get<ui::Emoji>(ResourceManager::GetCountryFlag(code)).text, flag) << code;
    }
}

TEST_F(Framework, TextsFollowTheLanguageAndWhatIsMissingIsReported) {
    EXPECT_EQ(LocalizationManager::GetLevelText(3), "Level 3");
    GamePreferences::SetLanguageCode(data::LanguageCode::fr);
    EXPECT_EQ(LocalizationManager::GetLevelText(3), "Niveau 3");

    // A missing text comes back as its key and a missing prefab as null; each reports one error,
    // which makes two.
    EXPECT_EQ(LocalizationManager::GetWarZoneText(9), "warzone_9");
    EXPECT_EQ(ResourceManager::GetArmyPrefab("Globals"), nullptr);
    EXPECT_EQ(phone.TakeErrors().size(), 2u);
}

TEST_F(Framework, LetteringComesFromTheLabelThenItsFontThenTheLanguage) {
    phone.Spawn("TestLettering");
    SceneObject& page = phone.Spawn("TestLabels");
    // In French the general table gives Body outline 1 and leaves its font alone, but Heading gets
    // none, because its font has a mapping of its own. In "tw" that mapping turns Heading into
    // body, while Own keeps its font and takes outline 2 from its own list. English keeps the
    // label's font, although the table names heading for it.
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "body 1, heading 0, heading 0, "},
        {"tw", "body 0, body 0, heading 2, "},
        {"en", "body 0, heading 0, heading 0, "},
    };
    for (const auto& [language, expected] : cases) {
        // The language changes while the page is off, so the labels pick up their lettering when
        // it is enabled again. A pass must also undo the one before: Own goes from outline 2 back
        // to 0.
        page.SetActive(false);
        LocalizationManager::SetLanguage(language);
        page.SetActive(true);
        std::string lettering;
        for (const auto* label : page.GetComponentsInChildren<ui::Label>()) {
            lettering += fmt::format("{} {}, ", NameOf(label->font), label->outline);
        }
        EXPECT_EQ(lettering, expected) << language;
    }
}

TEST_F(Framework, TimeStampsRoundHalvesToEvenAndCountdownsWrap) {
    const std::int64_t start = DateTimeUtil::GetTimeStamp();
    // 0.5 ms rounds down to 0 and 1.5 ms up to 2, both to the even neighbour; 0.501 ms is past the
    // half and gives 1.
    for (const auto& [micros, millis] : {std::pair{500, 0}, {501, 1}, {1500, 2}}) {
        phone.time->now = micros;
        EXPECT_EQ(DateTimeUtil::GetTimeStamp() - start, millis);
    }
    // 3725 s are 62 min 5 s, and the minutes wrap at 60 to 02. 90000 s are 25 h, and the hours
    // wrap at 24 to 01.
    EXPECT_EQ(DateTimeUtil::GetMinuteSecondStringBySeconds(3725), "02:05");
    EXPECT_EQ(DateTimeUtil::GetHourMinuteStringBySeconds(90000), "01:00");
}

}  // namespace
}  // namespace zq::framework
