#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/core/platform.h"

namespace zq {
class ContentReader;
class DataNode;
}  // namespace zq

namespace zq::audio {

/// A piece of music or a sound effect, which the build has rendered from content/sounds.
struct AudioClip : Asset {
    static constexpr std::string_view kFileExtension = ".wav";
    void Load(const DataNode& node, ContentReader& reader);

    std::string path;
    float seconds = 0;
};

struct Playback {
    float volume = 1;
    bool loop = false;
    /// Music is streamed, one piece at a time, and never gives way to an effect.
    bool isMusic = false;
};

/// Stands for one playing of a clip.
enum class Voice : std::uint64_t { None };

/// The loudspeaker. It has only so many voices, so a clip may be dropped or cut short.
class AudioOutput : public Device {
public:
    virtual Voice Play(const AudioClip& clip, const Playback& playback) = 0;
    /// Harmless for a voice that has ended.
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
};

}  // namespace zq::audio
