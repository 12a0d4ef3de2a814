/*
 * Reads the length of a sound from its file header and lets a component start and stop it on the
 * audio device. A source remembers one voice at most, the one that Play started, and Stop, another
 * Play or disabling ends it. One-shots are not remembered, so Stop does not reach them.
 */
#include "engine/audio/audio.h"

#include <fstream>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/scene/register.h"

namespace zq::audio {

REGISTER_ASSET(AudioClip, "sounds")
REGISTER_COMPONENT(AudioSource)

void AudioClip::Load(const DataNode& node, ContentReader& reader) {
    // The plain header that the build writes.
    constexpr int kHeaderSize = 44;
    constexpr int kBytesPerSecondAt = 28;

    path = node.Text();
    std::ifstream file(path, std::ios::binary);
    std::uint32_t bytesPerSecond = 0;
    file.seekg(kBytesPerSecondAt).read(reinterpret_cast<char*>(&bytesPerSecond), 4);
    // A missing file, or one shorter than 32 bytes, fails the read above. A rate of zero must not
    // reach the division below.
    if (!file || bytesPerSecond == 0) return reader.Error(node, "is not a sound file");
    const std::streamoff size = file.seekg(0, std::ios::end).tellg();
    // A file of 88244 bytes at 44100 bytes per second lasts 88200 / 44100 = 2 seconds.
    seconds = float(size - kHeaderSize) / float(bytesPerSecond);
}

void AudioSource::Describe(Fields<AudioSource>& fields) {
    fields.Add("clip", &AudioSource::clip).Shorthand();
    fields.Add("volume", &AudioSource::volume);
    fields.Add("loop", &AudioSource::loop);
    fields.Add("isMusic", &AudioSource::isMusic);
    fields.Add("playOnEnable", &AudioSource::playOnEnable);
    fields.Action("PlayAudio", &AudioSource::Play);
    fields.Action("StopAudio", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::Play() {
    // Comes before the checks, so Play ends the old voice even when it cannot start a new one.
    Stop();
    if (!clip || !IsActiveAndEnabled()) return;
    voice = GetDevice<AudioOutput>().Play(*clip, {volume, loop, isMusic});
}

void AudioSource::Stop() {
    // The voice is cleared as it is handed over, so a second Stop does nothing.
    if (voice != Voice::None) GetDevice<AudioOutput>().Stop(std::exchange(voice, Voice::None));
}

bool AudioSource::IsPlaying() const {
    return voice != Voice::None && GetDevice<AudioOutput>().IsPlaying(voice);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    // Only the volume is passed on: a one-shot neither loops nor counts as music, whatever the
    // source is set to.
    GetDevice<AudioOutput>().Play(*oneShot, {.volume = volume * volumeScale});
}

}  // namespace zq::audio
