#pragma once
// Sound for the game: clips by id, one-shot (or looping) effects on free voices, and two music channels
// for cross-fades (the caller tweens their volumes in real time). A world service. Without an audio
// device (SDL_AUDIODRIVER=dummy, no device, or asked for) it is a null mixer that keeps the same state
// and plays nothing, so headless runs and tests behave alike.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class SoundSynth;

class Audio {
public:
    static constexpr int MusicChannels = 2;
    using VoiceId = uint64_t;  // 0: nothing was played

    struct Options {
        bool enabled = true;  // false: the null mixer
        int voices = 32;      // effects that can sound at once
        int frequency = 44100;
    };

    // The SDL mixer when it opens, else the null mixer (with a log line saying why).
    static std::unique_ptr<Audio> Open(const Options& options);
    static std::unique_ptr<Audio> Open() { return Open(Options{}); }
    static std::unique_ptr<Audio> CreateNull();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool IsNull() const { return device_ == nullptr; }

    // 16-bit mono samples; a clip with the same id is replaced. False for an empty clip.
    bool LoadClip(const std::string& id, std::span<const int16_t> samples, int sampleRate = 44100);
    // Every clip of the synthesizer; returns how many loaded.
    size_t LoadClips(const SoundSynth& synth);
    bool HasClip(std::string_view id) const;
    // Length in seconds, 0 for an unknown clip.
    float ClipLength(std::string_view id) const;

    // Plays an effect at a volume 0..1 on a free voice. 0 when muted, unknown (logged once) or all voices
    // are busy.
    VoiceId Play(std::string_view id, float volume = 1.0f, bool loop = false);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;

    // Music channels are 0 and 1. Starting a clip replaces what the channel played; the volume stays.
    void PlayMusic(int channel, std::string_view id, bool loop = true);
    void SetMusicVolume(int channel, float volume);
    float MusicVolume(int channel) const;
    void StopMusic(int channel);
    bool IsMusicPlaying(int channel) const;
    // The clip last started on a channel; empty after StopMusic.
    const std::string& MusicClip(int channel) const;

    // Muted effects stop and new ones do not start; muted music keeps playing silently.
    void SetSfxMuted(bool muted);
    bool SfxMuted() const { return sfxMuted_; }
    void SetMusicMuted(bool muted);
    bool MusicMuted() const { return musicMuted_; }

    class Device;  // the SDL mixer behind a real Audio

private:
    struct Clip {
        float seconds = 0.0f;
        void* chunk = nullptr;  // the mixer's chunk; null in the null mixer
    };
    struct Music {
        std::string clip;
        float volume = 1.0f;
        bool loop = true;
        bool playing = false;
    };
    Audio() = default;
    bool ValidChannel(int channel, const char* what) const;
    void ApplyMusicVolume(int channel);

    std::unique_ptr<Device> device_;
    std::map<std::string, Clip, std::less<>> clips_;
    Music music_[MusicChannels];
    bool sfxMuted_ = false;
    bool musicMuted_ = false;
    VoiceId nextNullVoice_ = 1;
    std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace Engine
