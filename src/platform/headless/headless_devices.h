#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/profile_files.h"
#include "engine/system/app_platform.h"

namespace zq::headless {

/// The contents of a profile's files by name. A phone made with an earlier one's is that phone
/// started again.
using StoredFiles = std::map<std::string, std::string, std::less<>>;

/// A profile that lives in memory.
class MemoryFiles final : public ProfileFiles {
public:
    explicit MemoryFiles(std::shared_ptr<StoredFiles> files) : files(std::move(files)) {}

    std::optional<std::string> Read(std::string_view name) const override;
    std::size_t Size(std::string_view name) const override;
    void Replace(std::string_view name, std::string_view contents) override;
    void Append(std::string_view name, std::string_view text) override;
    void Rename(std::string_view name, std::string_view newName) override;

private:
    std::shared_ptr<StoredFiles> files;
};

/// A machine that is whatever its fields say, and only notes the links that it is asked to open.
class SimulatedAppPlatform final : public AppPlatform {
public:
    explicit SimulatedAppPlatform(SystemLanguage language) : language(language) {}

    std::string_view Name() const override { return "Headless"; }
    SystemLanguage Language() const override { return language; }
    int SystemMemoryMegabytes() const override { return systemMemory; }
    int GraphicsMemoryMegabytes() const override { return graphicsMemory; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void KeepScreenAwake() override { isScreenKeptAwake = true; }

    SystemLanguage language;
    int systemMemory = 4000;
    int graphicsMemory = 2000;
    std::vector<std::string> openedUrls;
    bool isScreenKeptAwake = false;
};

/// Makes no sound, but knows what would be heard and for how long.
class SilentAudio final : public audio::AudioOutput {
public:
    explicit SilentAudio(const Clock& clock) : clock(clock) {}

    audio::Voice Play(const audio::AudioClip& clip, const audio::Playback& playback) override;
    void Stop(audio::Voice voice) override;
    bool IsPlaying(audio::Voice voice) const override;

    /// The name of the music that is playing; empty when there is none.
    std::string Music() const;
    int TimesPlayed(std::string_view clip) const;

private:
    struct Sounding {
        audio::Voice voice;
        const audio::AudioClip* clip;
        Micros end;
        bool isMusic;
    };

    const Clock& clock;
    std::vector<Sounding> sounding;
    std::map<std::string, int, std::less<>> timesPlayed;
    std::uint64_t voicesMade = 0;
};

}  // namespace zq::headless
