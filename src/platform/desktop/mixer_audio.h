#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/system/app_platform.h"

struct Mix_Chunk;

namespace zq::desktop {

/// Sound through SDL2_mixer. A big fight asks for far more than an ear can tell apart, so voices
/// are capped, repeats of one clip are thinned out, and a limiter keeps the sum from clipping.
class MixerAudio final : public audio::AudioOutput {
public:
    static constexpr int kVoices = 16;
    static constexpr int kVoicesPerClip = 3;

    /// Without a sound device it says so once and stays silent.
    MixerAudio(const Clock& clock, const AppPlatform& app);
    ~MixerAudio() override;

    audio::Voice Play(const audio::AudioClip& clip, const audio::Playback& playback) override;
    void Stop(audio::Voice voice) override;
    bool IsPlaying(audio::Voice voice) const override;
    void Present() override;

private:
    struct Request {
        audio::Voice voice = audio::Voice::None;
        const audio::AudioClip* clip = nullptr;
        audio::Playback playback;
        Micros time = 0;
    };
    struct Stream;

    static void Limit(void* self, std::uint8_t* bytes, int size);
    void FollowPause();
    void StartMusic(const Request& request);
    void StartEffect(const Request& request);
    int ChooseChannel(const Request& request) const;
    int ChannelOf(audio::Voice voice) const;
    Mix_Chunk* Samples(const audio::AudioClip& clip);

    const Clock& clock;
    const AppPlatform& app;
    bool hasDevice = false;
    bool isPaused = false;
    std::uint64_t voicesMade = 0;
    /// Sounds begin at the end of the frame, so one that is stopped in the same frame is not heard.
    std::vector<Request> requests;
    std::array<Request, kVoices> channels;
    std::unique_ptr<Stream> music;
    std::unordered_map<const audio::AudioClip*, Mix_Chunk*> samples;
    float limiterGain = 1;  ///< The audio thread's own.
};

}  // namespace zq::desktop
