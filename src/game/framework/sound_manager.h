#pragma once

#include "engine/audio/audio_source.h"

namespace zq::framework {

/// Plays the music of each stage of the app and the short sounds of menus and battles, as far as
/// the player's two sound settings allow. Where a scene has none, the game is silent.
class SoundManager final : public Component, public Persistent<SoundManager> {
public:
    using Clip = const audio::AudioClip*;

    static void Describe(Fields<SoundManager>& fields);

    /// Without a clip the present music goes on. With the music off the clip is still remembered,
    /// so that `PlayMusic` later plays what suits the stage.
    static void PlayMusicClip(Clip clip);
    static void PlayMusic();
    static void StopMusic();
    static void PlayLoadingMusic() { PlayMusicClip(Own(&SoundManager::loadingMusic)); }
    static void PlayBackgroundMusic() { PlayMusicClip(Own(&SoundManager::mainMusic)); }
    static void PlayFindOpponentMusic() { PlayMusicClip(Own(&SoundManager::findOpponentMusic)); }
    static void PlayGameBackgroundMusic() { PlayMusicClip(Own(&SoundManager::gameMusic)); }

    static void PlayOneShotClip(Clip clip, float volumeScale = 1);
    static void PlayClickSound() { PlayOneShotClip(Own(&SoundManager::clickClip)); }
    static void PlaySpawnCoinSound() { PlayOneShotClip(Own(&SoundManager::spawnCoinClip)); }
    static void PlayCollectCoinSound() { PlayOneShotClip(Own(&SoundManager::collectCoinClip)); }
    static void PlayGunShotSound() { PlayOneShotClip(Own(&SoundManager::gunShotClip)); }
    static void PlayHumanDieSound() { PlayOneShotClip(Own(&SoundManager::humanDieClip)); }
    static void PlayVehicleDieSound() { PlayOneShotClip(Own(&SoundManager::vehicleDieClip)); }

    void OnRegister() override;
    void OnCreate() override;

private:
    static Clip Own(Clip SoundManager::*clip) { return instance() ? instance()->*clip : nullptr; }
    static audio::AudioSource* Source();

    Clip loadingMusic = nullptr;
    Clip mainMusic = nullptr;
    Clip gameMusic = nullptr;
    Clip findOpponentMusic = nullptr;
    Clip clickClip = nullptr;
    Clip spawnCoinClip = nullptr;
    Clip collectCoinClip = nullptr;
    Clip gunShotClip = nullptr;
    Clip humanDieClip = nullptr;
    Clip vehicleDieClip = nullptr;
    Ref<audio::AudioSource> audioSource;
};

/// Makes the audio source of its own object obey the sound setting, each time the object appears.
class AudioSourceControl final : public Component {
public:
    void OnRegister() override { FollowSetting(); }
    void OnEnable() override { FollowSetting(); }

private:
    void FollowSetting();
};

}  // namespace zq::framework
