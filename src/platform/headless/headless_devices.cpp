/*
 * Keeps a phone's files and sounds in memory. The files sit in a shared map, so they can outlive
 * the object that writes them. Sounds are only entries with an end time: they are swept out when
 * the next one starts, so a question about a voice also has to compare its end with the clock.
 */
#include "platform/headless/headless_devices.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zq::headless {

std::optional<std::string> MemoryFiles::Read(std::string_view name) const {
    const auto found = files->find(name);
    if (found == files->end()) return std::nullopt;
    return found->second;
}

std::size_t MemoryFiles::Size(std::string_view name) const {
    const auto found = files->find(name);
    return found == files->end() ? 0 : found->second.size();
}

void MemoryFiles::Replace(std::string_view name, std::string_view contents) {
    (*files)[std::string(name)] = contents;
}

void MemoryFiles::Append(std::string_view name, std::string_view text) {
    (*files)[std::string(name)] += text;
}

// A missing file throws before anything changes. A file that already has the new name is
// overwritten.
void MemoryFiles::Rename(std::string_view name, std::string_view newName) {
    const auto file = files->extract(std::string(name));
    if (!file) throw std::runtime_error("there is no file " + std::string(name));
    Replace(newName, file.mapped());
}

audio::Voice SilentAudio::Play(const audio::AudioClip& clip, const audio::Playback& playback) {
    const Micros now = clock.Monotonic();
    // Starting music drops the music before it, so there is at most one such entry and Music may
    // take the first that it finds.
    std::erase_if(sounding, [&](const Sounding& other) {
        return other.end <= now || (other.isMusic && playback.isMusic);
    });
    // A loop never runs out: it ends by Stop or, if it is music, when other music starts.
    const Micros end =
        playback.loop ? std::numeric_limits<Micros>::max() : now + ToMicros(clip.seconds);
    sounding.push_back({audio::Voice(++voicesMade), &clip, end, playback.isMusic});
    ++timesPlayed[clip.name];
    return sounding.back().voice;
}

void SilentAudio::Stop(audio::Voice voice) {
    std::erase_if(sounding, [&](const Sounding& other) { return other.voice == voice; });
}

bool SilentAudio::IsPlaying(audio::Voice voice) const {
    const auto found = std::ranges::find(sounding, voice, &Sounding::voice);
    return found != sounding.end() && found->end > clock.Monotonic();
}

std::string SilentAudio::Music() const {
    const auto found = std::ranges::find(sounding, true, &Sounding::isMusic);
    return found != sounding.end() && IsPlaying(found->voice) ? found->clip->name : "";
}

int SilentAudio::TimesPlayed(std::string_view clip) const {
    const auto found = timesPlayed.find(clip);
    return found == timesPlayed.end() ? 0 : found->second;
}

}  // namespace zq::headless
