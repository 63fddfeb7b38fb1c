/*
 * Plays the run's music and sound effects through the engine's audio service. Music uses two
 * channels, so a new track fades in on one while the old fades out on the other. Effects are
 * counted per clip: PlaySoundFx raises the count and a delayed Despawn lowers it, which limits how
 * many copies sound together. Configure supplies the clip names and must come before OnStart,
 * which starts the home track.
 */
#include "game/run/SoundManager.h"

#include "engine/content/ContentReader.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"

namespace Manager {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Awake() {
    Instance = this;
    Game::SoundEffects::Instance = this;
}

// Each pointer is cleared only if it still refers to this object, so a manager that has since
// taken over stays reachable.
void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (Game::SoundEffects::Instance == this) Game::SoundEffects::Instance = nullptr;
}

void SoundManager::Configure(const Engine::JsonNode& sound) {
    musicHome = sound.String("musicHome", musicHome, true);
    musicBattle = sound.StringList("musicBattle", true);
    maxSfxPerSound = sound.Int("maxSfxPerSound", maxSfxPerSound, false, 0, 256);
    // Pairs each key with the field it fills; the field's present value is passed along as the
    // default.
    const std::pair<const char*, std::string*> effects[] = {
        {"buttonSfx", &buttonSfx},
        {"openChestSfx", &openChestSfx},
        {"revicedItemSfx", &revicedItemSfx},
        {"upgradeSfx", &upgradeSfx},
        {"revicedCoinSfx", &revicedCoinSfx},
        {"coinMultiSfx", &coinMultiSfx},
        {"revicedExpSfx", &revicedExpSfx},
        {"reviveSfx", &reviveSfx},
        {"dieSfx", &dieSfx},
        {"winSfx", &winSfx},
        {"loseSfx", &loseSfx},
        {"warningSfx", &warningSfx},
    };
    for (const auto& [key, clip] : effects) *clip = sound.String(key, *clip, true);
}

Engine::Audio* SoundManager::GetAudio() const {
    return GetWorld().GetService<Engine::Audio>();
}

// Without a player there is no setting to read, so music counts as on.
bool SoundManager::MusicOn() const {
    const Unit::Player* player = Unit::Player::Get();
    return !player || player->GetMusicSetting();
}

bool SoundManager::SoundOn() const {
    const Unit::Player* player = Unit::Player::Get();
    return !player || player->GetSoundSetting();
}

void SoundManager::OnStart() {
    playingSoundDic.clear();
    Engine::EventBus& bus = GetWorld().Bus();
    // Dropping the old listener first keeps a repeated start from registering the callback twice.
    bus.StopListening(Utils::Constant::ON_SOUND_SETTING_CHANGE, settingListener);
    settingListener = bus.StartListening(
        Utils::Constant::ON_SOUND_SETTING_CHANGE, [this] { OnToggleMusic(); }, this);
    // The experience sound may play again in each new frame.
    bus.StopListening(Utils::Constant::TIMER_UPDATE_EVENT, frameListener);
    frameListener = bus.StartListening(
        Utils::Constant::TIMER_UPDATE_EVENT, [this] { cachedExpFrame = false; }, this);
    PlayMusic(musicHome, true);
}

void SoundManager::OnDisable() {
    Engine::World& world = GetWorld();
    world.Bus().StopListening(Utils::Constant::ON_SOUND_SETTING_CHANGE, settingListener);
    world.Bus().StopListening(Utils::Constant::TIMER_UPDATE_EVENT, frameListener);
    settingListener = frameListener = 0;
    // The fades and the pending Despawn calls capture this object, so they must not outlive its
    // active time.
    for (const int& channel : musicFade) world.Tweens().Kill(&channel);
    world.Tweens().Kill(this);
}

// Music is muted rather than stopped, so switching the setting back on lets the current track be
// heard again without restarting it.
void SoundManager::OnToggleMusic() {
    if (Engine::Audio* audio = GetAudio()) audio->SetMusicMuted(!MusicOn());
}

// Needs a live audio service, which PlayMusic has checked. The address of the channel's musicFade
// element serves as the tween's target, so PlayMusic and OnDisable can kill the fades by channel.
void SoundManager::FadeMusic(int channel, float to, bool stopAtEnd) {
    Engine::Audio* audio = GetAudio();
    // Real time: a change of track also completes while the game is stopped.
    Engine::Tween& fade =
        GetWorld().Tweens().Value(audio->MusicVolume(channel), to, MusicFadeTime, [this, channel](float v) {
            if (Engine::Audio* a = GetAudio()) a->SetMusicVolume(channel, v);
        });
    fade.SetEase(Engine::Ease::Linear).SetUpdate(true).SetTarget(&musicFade[channel]);
    if (stopAtEnd)
        fade.OnComplete([this, channel] {
            if (Engine::Audio* a = GetAudio()) a->StopMusic(channel);
        });
}

// Starts at full volume when both channels are silent, otherwise crossfades. If channel 0 is
// playing, the new clip goes to channel 1, and the other way round; if both are still sounding,
// channel 0 counts as the outgoing one.
void SoundManager::PlayMusic(const std::string& clip, bool isLoop) {
    Engine::Audio* audio = GetAudio();
    if (clip.empty() || !audio) return;
    OnToggleMusic();
    // An earlier fade-out would stop its channel on completion, perhaps the one the new track is
    // about to use, so running fades go first.
    for (const int& channel : musicFade) GetWorld().Tweens().Kill(&channel);
    if (!audio->IsMusicPlaying(0) && !audio->IsMusicPlaying(1)) {
        audio->SetMusicVolume(0, 1.0f);
        audio->PlayMusic(0, clip, isLoop);
        return;
    }
    const int from = audio->IsMusicPlaying(0) ? 0 : 1;
    const int to = 1 - from;
    audio->SetMusicVolume(from, 1.0f);
    audio->SetMusicVolume(to, 0.0f);
    audio->PlayMusic(to, clip, isLoop);
    FadeMusic(from, 0.0f, true);
    FadeMusic(to, 1.0f, false);
}

void SoundManager::PlayMusicBattle() {
    // An empty list leaves the current music playing.
    if (musicBattle.empty()) return;
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(musicBattle.size()));
    PlayMusic(musicBattle[static_cast<size_t>(pick)], true);
}

void SoundManager::PlayMusicHome() {
    PlayMusic(musicHome, true);
}

// Reading the setting here affects new effects only; those already sounding play on.
void SoundManager::PlaySoundFx(const std::string& clip, bool loop) {
    if (!SoundOn() || clip.empty() || !GetAudio()) return;
    // With a cap of 3, a clip counted at 3 still passes and becomes 4; the next copy finds 4 and
    // is dropped.
    auto it = playingSoundDic.find(clip);
    if (it != playingSoundDic.end()) {
        // One more than the cap may sound together; further copies are dropped.
        if (it->second > maxSfxPerSound) return;
        it->second += 1;
    } else {
        playingSoundDic.emplace(clip, 1);
    }
    SetAudio(clip, loop, true);
}

void SoundManager::SetAudio(const std::string& clip, bool loop, bool canDespawn) {
    Engine::Audio* audio = GetAudio();
    const Engine::Audio::VoiceId voice = audio->Play(clip, 1.0f, loop);
    // A loop has no end to wait for, so no Despawn is scheduled and its place in the count stays
    // taken.
    if (loop || !canDespawn) return;
    // Game time: while the game is stopped a finished effect keeps its place in the count.
    GetWorld()
        .Tweens()
        .DelayedCall(audio->ClipLength(clip), [this, clip, voice] { Despawn(clip, voice); })
        .SetTarget(this);
}

void SoundManager::Despawn(const std::string& key, Engine::Audio::VoiceId voice) {
    if (Engine::Audio* audio = GetAudio()) audio->Stop(voice);
    // The entry may have been cleared by OnStart in the meantime, and the count must not fall
    // below zero.
    auto it = playingSoundDic.find(key);
    if (it != playingSoundDic.end() && it->second > 0) it->second -= 1;
}

// Many pickups collected in one frame give a single sound. The flag is set even when PlaySoundFx
// then plays nothing.
void SoundManager::PlayRevicedExpSound() {
    if (cachedExpFrame) return;
    cachedExpFrame = true;
    PlaySoundFx(revicedExpSfx);
}

void SoundManager::PlayCue(Cue cue) {
    switch (cue) {
        case Cue::Destroyed:
            return PlaySoundFx(dieSfx);
        case Cue::Revived:
            return PlaySoundFx(reviveSfx);
        case Cue::Upgrade:
            return PlaySoundFx(upgradeSfx);
        case Cue::OpenChest:
            return PlaySoundFx(openChestSfx);
        case Cue::CoinMultiply:
            return PlaySoundFx(coinMultiSfx);
        case Cue::Win:
            return PlaySoundFx(winSfx);
        case Cue::Lose:
            return PlaySoundFx(loseSfx);
    }
}

// Finished clips keep their entry at 0, so they read the same as clips never played.
int SoundManager::PlayingCount(std::string_view clip) const {
    auto it = playingSoundDic.find(clip);
    return it != playingSoundDic.end() ? it->second : 0;
}

}  // namespace Manager
