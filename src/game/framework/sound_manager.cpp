/*
 * Plays music and short sounds through one audio source on the manager's own object. The static
 * functions reach it through the instance, and do nothing where there is none. Music is the
 * source's clip, started and stopped as the stage changes; effects are one-shots on the same
 * source, and each kind asks its own player setting first. Taps on buttons arrive from the input
 * system and play the shared click, unless a component here has taken over that button's sound.
 */
#include "game/framework/sound_manager.h"

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "game/data/game_preferences.h"

namespace zq::framework {

using audio::AudioSource;
using data::GamePreferences;

namespace {

/// Every button clicks by itself. This gives one a sound of its own, or gives the click to
/// something that takes taps without being a button.
class ButtonPressSound final : public Component, public ui::PointerListener {
public:
    static void Describe(Fields<ButtonPressSound>& fields) {
        fields.Add("clickAudioClip", &ButtonPressSound::clickAudioClip).Shorthand();
    }

    void OnCreate() override {
        button = GetComponent<ui::Button>();
        if (!button) return;
        // Otherwise the button's usual click would sound along with the one played from here.
        button->silent = true;
        button->clicked.Subscribe(*this, &ButtonPressSound::PlayClickSound);
    }

private:
    void OnPointerClick(const ui::Pointer&) override {
        // A button already reports the click through its subscription, so answering here as well
        // would play the sound twice.
        if (!button) PlayClickSound();
    }
    void PlayClickSound() {
        // Without a clip this falls back to the shared click, which is how something that is no
        // button gets it.
        clickAudioClip ? SoundManager::PlayOneShotClip(clickAudioClip)
                       : SoundManager::PlayClickSound();
    }

    SoundManager::Clip clickAudioClip = nullptr;
    Ref<ui::Button> button;
};

REGISTER_COMPONENT(ButtonPressSound)

}  // namespace

REGISTER_COMPONENT(SoundManager)
REGISTER_COMPONENT(AudioSourceControl)

void SoundManager::Describe(Fields<SoundManager>& fields) {
    fields.Add("loadingMusic", &SoundManager::loadingMusic);
    fields.Add("mainMusic", &SoundManager::mainMusic);
    fields.Add("gameMusic", &SoundManager::gameMusic);
    fields.Add("findOpponentMusic", &SoundManager::findOpponentMusic);
    fields.Add("clickClip", &SoundManager::clickClip);
    fields.Add("spawnCoinClip", &SoundManager::spawnCoinClip);
    fields.Add("collectCoinClip", &SoundManager::collectCoinClip);
    fields.Add("gunShotClip", &SoundManager::gunShotClip);
    fields.Add("humanDieClip", &SoundManager::humanDieClip);
    fields.Add("vehicleDieClip", &SoundManager::vehicleDieClip);
    fields.Needs<AudioSource>();
}

void SoundManager::OnRegister() { audioSource = GetComponent<AudioSource>(); }

void SoundManager::OnCreate() { ui::Input::Get().buttonTapped.Subscribe(*this, &PlayClickSound); }

AudioSource* SoundManager::Source() { return instance() ? instance()->audioSource.Get() : nullptr; }

void SoundManager::PlayMusicClip(Clip clip) {
    if (!clip || !Source()) return;
    // The stop has to come first: `PlayMusic` leaves a playing source alone, so the new clip would
    // not be started.
    StopMusic();
    Source()->clip = clip;
    PlayMusic();
}

void SoundManager::PlayMusic() {
    AudioSource* source = Source();
    if (source && GamePreferences::GetIsMusicOn() && !source->IsPlaying()) source->Play();
}

void SoundManager::StopMusic() {
    if (AudioSource* source = Source()) source->Stop();
}

void SoundManager::PlayOneShotClip(Clip clip, float volumeScale) {
    AudioSource* source = Source();
    if (source && GamePreferences::GetIsSoundOn()) source->PlayOneShot(clip, volumeScale);
}

void AudioSourceControl::FollowSetting() {
    if (auto* source = GetComponent<AudioSource>()) {
        // The setting is read only when the object registers or is enabled, so a change made in
        // between shows at the next enabling.
        source->SetEnabled(GamePreferences::GetIsSoundOn());
    }
}

}  // namespace zq::framework
