#pragma once
// Background music, cross-faded between two music channels, and the sound effects, with a cap on how many
// copies of one effect sound at once. Follows the profile's sound and music settings. Plays nothing when
// the world has no audio service. An effect sounds on a voice of the audio service, which stands for a
// pooled sound source: taken when the effect starts (PlaySoundFx), given back by a timer of the clip's
// length in game time, which also lowers the clip's count (Despawn).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "game/common/SoundEffects.h"
#include "game/common/Wiring.h"

namespace Engine {
class JsonNode;
}

namespace Manager {

class SoundManager : public Engine::Component, public Game::SoundEffects {
public:
    static SoundManager* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static SoundManager* Get() { return Utils::Wiring::Require(Instance, "SoundManager"); }

    // Clip ids, from the scene's "sound" section.
    std::string musicHome;
    std::vector<std::string> musicBattle;
    int maxSfxPerSound = 20;
    std::string buttonSfx, openChestSfx, revicedItemSfx, upgradeSfx, revicedCoinSfx, coinMultiSfx,
        revicedExpSfx, reviveSfx, dieSfx, winSfx, loseSfx, warningSfx;

    // Seconds of real time a change of track takes.
    static constexpr float MusicFadeTime = 0.5f;

    void Configure(const Engine::JsonNode& sound);

    // Called by the timer system when the scene starts.
    void OnStart();
    void OnToggleMusic();
    void PlayMusic(const std::string& clip, bool isLoop);
    // A battle track drawn at random; at the start of every run.
    void PlayMusicBattle();
    void PlayMusicHome();
    void PlaySoundFx(const std::string& clip, bool loop = false);
    // A weapon's or bullet's effect sound, under the same cap.
    void PlayEffect(const std::string& id) override { PlaySoundFx(id); }
    // The configured clip of a moment of the game: dieSfx, reviveSfx, upgradeSfx, openChestSfx,
    // coinMultiSfx, winSfx, loseSfx.
    void PlayCue(Cue cue) override;
    // The experience sound, at most once per frame.
    void PlayRevicedExpSound();

    bool MusicOn() const;
    bool SoundOn() const;
    // How many copies of an effect clip are sounding (counted until their timers return them).
    int PlayingCount(std::string_view clip) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Audio* GetAudio() const;
    void SetAudio(const std::string& clip, bool loop, bool canDespawn);
    void Despawn(const std::string& key, Engine::Audio::VoiceId voice);
    void FadeMusic(int channel, float to, bool stopAtEnd);

    std::map<std::string, int, std::less<>> playingSoundDic;
    bool cachedExpFrame = false;
    // The tween targets of the two music channels' fades.
    int musicFade[Engine::Audio::MusicChannels] = {0, 1};
    Engine::EventBus::ListenerId settingListener = 0;
    Engine::EventBus::ListenerId frameListener = 0;
};

}  // namespace Manager
