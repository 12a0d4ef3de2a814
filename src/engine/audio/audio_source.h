#pragma once

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace zq::audio {

/// Lets an object sound. Its own clip stops when the source is disabled or goes; one-shots ring on.
/// A disabled source plays nothing.
class AudioSource final : public Component {
public:
    static void Describe(Fields<AudioSource>& fields);

    /// Plays `clip` from its beginning.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Plays over whatever else is playing. Nothing happens without a clip.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool isMusic = false;
    bool playOnEnable = false;

    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    Voice voice = Voice::None;
};

}  // namespace zq::audio
