#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/json/json.h"
#include "engine/system/preferences.h"
#include "platform/desktop/desktop_app_platform.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/profile_folder.h"
#include "tests/support/test_app.h"

namespace zq::desktop {
namespace {

class Profile : public testing::Test {
protected:
    ~Profile() override { std::filesystem::remove_all(path); }

    const std::string path = testing::TempDir() + "zq-profile-" + std::to_string(getpid());
};

TEST_F(Profile, ASecondGameIsRefusedUntilTheFirstHasEnded) {
    {
        const ProfileFolder first(path);
        EXPECT_THROW(ProfileFolder{path}, std::runtime_error);
    }
    EXPECT_NO_THROW(ProfileFolder{path});
}

TEST_F(Profile, AKillWhileSavingLeavesAWholeFile) {
    const std::string ballast(200'000, 'x');
    for (int round = 0; round < 8; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t game = fork();
        if (game == 0) {
            ProfileFolder files(path);
            for (int count = 0;; ++count) {
                files.Replace(Preferences::kFile, fmt::format(R"({{"text": "{}"}})", ballast));
                if (count == round) close(saved[1]);
            }
        }
        close(saved[1]);
        char none;
        EXPECT_EQ(read(saved[0], &none, 1), 0);
        close(saved[0]);
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);

        ProfileFolder files(path);
        EXPECT_TRUE(Preferences(files).GetString("text") == ballast);
    }
}

TEST_F(Profile, UnreadablePreferencesAreSetAsideAndReported) {
    test::TestApp phone(test::ContentOf(""));
    ProfileFolder files(path);
    for (const char* damaged : {"{\"deck\": 2", "[1]"}) {
        files.Replace(Preferences::kFile, damaged);
        Preferences preferences(files);
        EXPECT_EQ(preferences.GetInt("deck", 7), 7);
        preferences.SetInt("deck", 3);
        preferences.Save();
    }

    EXPECT_EQ(phone.TakeErrors().size(), 2u);
    EXPECT_EQ(files.Read("preferences.json.unreadable"), "{\"deck\": 2");
    EXPECT_EQ(files.Read("preferences.json.unreadable-2"), "[1]");
    EXPECT_EQ(Preferences(files).GetInt("deck"), 3);
}

TEST_F(Profile, SettingsOverrideTheDefaultsAndMistakesStopTheStart) {
    ProfileFolder files(path);
    files.Replace("settings.json", R"({"supportAddress": "help@example.net"})");
    EXPECT_EQ(DesktopAppPlatform(files).settings.supportAddress, "help@example.net");

    for (const char* wrong : {"{", R"({"suportAddress": ""})", R"({"identifier": 1})"}) {
        files.Replace("settings.json", wrong);
        EXPECT_THROW(DesktopAppPlatform{files}, std::runtime_error) << wrong;
    }
}

TEST(SystemLanguage, ComesFromTheLocale) {
    EXPECT_EQ(LanguageOfLocale("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(LanguageOfLocale("zh_CN"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(LanguageOfLocale("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(LanguageOfLocale("fr_CA:en"), SystemLanguage::French);
    EXPECT_EQ(LanguageOfLocale("kok_IN"), SystemLanguage::Other);
    EXPECT_EQ(LanguageOfLocale("C"), SystemLanguage::Other);
}

class Mixer : public testing::Test {
protected:
    MixerAudio Open(const char* driver) {
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        return {GetDevice<Clock>(), GetDevice<AppPlatform>()};
    }
    const audio::AudioClip& Clip(std::string_view name) {
        return *GetContent().Find<audio::AudioClip>(name);
    }
    /// Starts each clip in a frame of its own, and counts those that are then heard.
    int Heard(MixerAudio& mixer, const std::vector<const audio::AudioClip*>& clips, Micros apart) {
        std::vector<audio::Voice> voices;
        for (const audio::AudioClip* clip : clips) {
            voices.push_back(mixer.Play(*clip, {.loop = true}));
            mixer.Present();
            phone.time->now += apart;
        }
        const auto heard =
            std::ranges::count_if(voices, [&](auto v) { return mixer.IsPlaying(v); });
        return int(heard);
    }

    static std::shared_ptr<const Content> Sounds() {
        return Content::Load({Content::GameFolders().back()});
    }
    test::TestApp phone{Sounds()};
};

TEST_F(Mixer, WithoutADeviceTheGameIsSilent) {
    MixerAudio mixer = Open("none-such");
    EXPECT_EQ(Heard(mixer, {&Clip("Click")}, 0), 0);
    EXPECT_TRUE(phone.Log().Contains("no sound device"));
}

TEST_F(Mixer, VoicesAreCappedAndTheMusicPlaysOn) {
    MixerAudio mixer = Open("dummy");
    const auto music = mixer.Play(Clip("MenuMusic"), {.loop = true, .isMusic = true});
    auto clips = GetContent().All<audio::AudioClip>();
    std::erase_if(clips, [](const auto* clip) { return clip->seconds > 1.5f; });

    const int rifles = Heard(mixer, std::vector(10, &Clip("Rifle")), 0);
    const int cannons = Heard(mixer, std::vector(10, &Clip("Cannon")), 100'000);
    EXPECT_EQ(rifles, 1);
    EXPECT_EQ(cannons, MixerAudio::kVoicesPerClip);
    EXPECT_EQ(rifles + cannons + Heard(mixer, clips, 100'000), MixerAudio::kVoices);
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.Stop(music);
    EXPECT_FALSE(mixer.IsPlaying(music));
}

}  // namespace
}  // namespace zq::desktop
