/*
 * Plays music and sound effects through SDL_mixer. Play only queues a request and returns its
 * voice; Present starts what is queued, once per call, unless the app is paused. Music has a
 * single stream of its own, while effects share a fixed set of channels that ChooseChannel hands
 * out. The library mixes on its own thread, where Limit keeps the sum below the ceiling. Without a
 * sound device nothing is ever queued.
 */
#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/core/log.h"

namespace zq::desktop {
namespace {

using audio::Voice;

constexpr int kSampleRate = 44100;
// At 44100 frames a second, one buffer lasts about 23 ms.
constexpr int kBufferFrames = 1024;
constexpr int kFadeMilliseconds = 80;
/// Two starts of one clip closer than this are heard as one louder sound.
constexpr Micros kShortestRepeat = 45'000;
constexpr float kCeiling = 0.95f;
constexpr float kRecoveryPerSample = 0.00005f;

// The mixer counts volume in whole steps up to 128, so 0.5 becomes 64.
int MixerVolume(float volume) { return int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME); }

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Left alone, ALSA prints its whole search for a missing sound card. SDL loads that library only
// where it exists, and so does this; it stays loaded, or it would forget the handler.
void HushAlsa() {
    using SetHandler = int (*)(decltype(&IgnoreAlsaError));
    static void* const alsa = SDL_LoadObject("libasound.so.2");
    void* const setHandler = alsa ? SDL_LoadFunction(alsa, "snd_lib_error_set_handler") : nullptr;
    if (setHandler) reinterpret_cast<SetHandler>(setHandler)(&IgnoreAlsaError);
}

}  // namespace

// Freeing the file also stops it if it is playing. This has to happen before the mixer is closed.
struct MixerAudio::Stream {
    ~Stream() { Mix_FreeMusic(file); }

    Voice voice;
    Mix_Music* file;
};

MixerAudio::MixerAudio(const Clock& clock, const AppPlatform& app) : clock(clock), app(app) {
    HushAlsa();
    // In floats the mixer adds its voices without clipping, which leaves that to the limiter.
    hasDevice = Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) == 0;
    if (!hasDevice) {
        Log::Info("There is no sound device, so the game is silent ({})", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kVoices);
    Mix_SetPostMix(&Limit, this);
}

MixerAudio::~MixerAudio() {
    if (!hasDevice) return;
    // Limit uses this object from the audio thread, so it is unhooked before anything is torn
    // down. Music and chunks are then freed while the mixer is still open.
    Mix_SetPostMix(nullptr, nullptr);
    music.reset();
    for (const auto& [clip, chunk] : samples) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The gain drops at once when a sample would pass the ceiling and creeps back towards 1
// afterwards. From a gain of 1, a sample of 1.9 sets it to 0.5 and comes out as 0.95; the next
// sample starts from 0.500025. Left and right samples alternate and share the gain, so the balance
// between them holds.
void MixerAudio::Limit(void* self, std::uint8_t* bytes, int size) {
    float& gain = static_cast<MixerAudio*>(self)->limiterGain;
    for (float& sample : std::span(reinterpret_cast<float*>(bytes), size / sizeof(float))) {
        gain += (1 - gain) * kRecoveryPerSample;
        if (std::abs(sample) * gain > kCeiling) gain = kCeiling / std::abs(sample);
        sample *= gain;
    }
}

Voice MixerAudio::Play(const audio::AudioClip& clip, const audio::Playback& playback) {
    // A one-shot asked for during a pause is dropped, since it would sound too late. A loop is
    // queued and starts after the pause.
    if (!hasDevice || (isPaused && !playback.loop)) return Voice::None;
    requests.push_back({Voice(++voicesMade), &clip, playback, clock.Monotonic()});
    return requests.back().voice;
}

// A voice can be waiting, be the music or be on a channel, so all three are looked at. Clearing
// the channel's record makes IsPlaying false at once, though the sound still fades for 80 ms.
void MixerAudio::Stop(Voice voice) {
    std::erase_if(requests, [&](const Request& request) { return request.voice == voice; });
    if (music && music->voice == voice) music.reset();
    if (const int channel = ChannelOf(voice); channel >= 0) {
        channels[channel] = {};
        Mix_FadeOutChannel(channel, kFadeMilliseconds);
    }
}

bool MixerAudio::IsPlaying(Voice voice) const {
    if (music && music->voice == voice) return Mix_PlayingMusic();
    return ChannelOf(voice) >= 0 || std::ranges::count(requests, voice, &Request::voice) > 0;
}

int MixerAudio::ChannelOf(Voice voice) const {
    for (int channel = 0; channel < kVoices && voice != Voice::None; ++channel) {
        // The record outlives its sound, so the mixer must confirm that the channel is still busy.
        if (channels[channel].voice == voice && Mix_Playing(channel)) return channel;
    }
    return -1;
}

void MixerAudio::FollowPause() {
    if (!hasDevice || isPaused == app.IsPaused()) return;
    isPaused = app.IsPaused();
    // The channel number -1 stands for all channels.
    isPaused ? Mix_Pause(-1) : Mix_Resume(-1);
    isPaused ? Mix_PauseMusic() : Mix_ResumeMusic();
}

void MixerAudio::Present() {
    FollowPause();
    if (isPaused) return;
    for (const Request& request : requests) {
        request.playback.isMusic ? StartMusic(request) : StartEffect(request);
    }
    requests.clear();
}

void MixerAudio::StartMusic(const Request& request) {
    // The old track ends even if the new one cannot be loaded; then there is no music.
    music.reset();
    Mix_Music* file = Mix_LoadMUS(request.clip->path.c_str());
    if (!file) return Log::Warning("{} cannot be played: {}", request.clip->name, Mix_GetError());
    music.reset(new Stream{request.voice, file});
    Mix_VolumeMusic(MixerVolume(request.playback.volume));
    // Music counts plays, so 1 is once; a channel counts repeats, so StartEffect passes 0 for
    // once. In both, -1 repeats without end.
    Mix_PlayMusic(file, request.playback.loop ? -1 : 1);
}

void MixerAudio::StartEffect(const Request& request) {
    const int channel = ChooseChannel(request);
    Mix_Chunk* chunk = channel >= 0 ? Samples(*request.clip) : nullptr;
    if (!chunk) return;
    channels[channel] = request;
    // A channel taken from an older sound is silenced first, so that the new volume does not touch
    // what is left of it.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(request.playback.volume));
    Mix_PlayChannel(channel, chunk, request.playback.loop ? -1 : 0);
}

// A free channel, or else the one whose one-shot is oldest. -1 drops the request.
int MixerAudio::ChooseChannel(const Request& request) const {
    int free = -1, oldest = -1, oldestOfClip = -1, voicesOfClip = 0;
    const auto keepOlder = [&](int& best, int channel) {
        // Loops are never cut off to make room.
        if (channels[channel].playback.loop) return;
        if (best < 0 || channels[channel].time < channels[best].time) best = channel;
    };
    for (int channel = 0; channel < kVoices; ++channel) {
        if (!Mix_Playing(channel)) {
            free = channel;
            continue;
        }
        keepOlder(oldest, channel);
        if (channels[channel].clip != request.clip) continue;
        // With a start at 1,000,000 µs, a request for the same clip at 1,030,000 is only 30,000
        // later and is dropped, even if channels are free.
        if (request.time - channels[channel].time < kShortestRepeat) return -1;
        keepOlder(oldestOfClip, channel);
        ++voicesOfClip;
    }
    // A clip at its limit replaces its own oldest one-shot. If all its voices are loops, this is
    // -1 and the request is dropped.
    if (voicesOfClip >= kVoicesPerClip) return oldestOfClip;
    return free >= 0 ? free : oldest;
}

Mix_Chunk* MixerAudio::Samples(const audio::AudioClip& clip) {
    // A failed load stays in the map as null, so a broken file is tried and reported once only.
    const auto [entry, isNew] = samples.try_emplace(&clip);
    if (isNew) {
        entry->second = Mix_LoadWAV(clip.path.c_str());
        if (!entry->second) Log::Warning("{} cannot be played: {}", clip.name, Mix_GetError());
    }
    return entry->second;
}

}  // namespace zq::desktop
