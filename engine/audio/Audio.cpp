/*
 * Plays PCM clips through SDL_mixer, or keeps only the bookkeeping when no device opened. LoadClip
 * wraps samples in a WAV image for the mixer; Play and PlayMusic then look the clip up by id and
 * start its chunk on a channel. Effects are known to callers by a voice id that Device checks
 * against its per-channel counters, while music is addressed by channel number and its state lives
 * in music_. Chunks belong to clips_ and must be freed before Device closes the mixer.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

// The open SDL mixer: channels 0 and 1 are the music channels, the rest are effect voices.
class Audio::Device {
public:
    static std::unique_ptr<Device> Open(const Options& options) {
        // The dummy driver would open and play nothing, so it leads to the null mixer before SDL
        // audio is started.
        const char* driver = SDL_getenv("SDL_AUDIODRIVER");
        if (driver && std::strcmp(driver, "dummy") == 0) {
            Log::Info("audio: the dummy driver is set; sound is off");
            return nullptr;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warn("audio: no audio ({}); sound is off", SDL_GetError());
            return nullptr;
        }
        if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warn("audio: cannot open the audio device ({}); sound is off", Mix_GetError());
            // Undoes the SDL_InitSubSystem above, since no Device exists yet whose destructor
            // would do it.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto d = std::unique_ptr<Device>(new Device());
        // At most 250 voices plus the 2 music channels make 251 the highest channel number, which
        // still fits the low 8 bits of a voice id.
        int voices = std::clamp(options.voices, 1, 250);
        Mix_AllocateChannels(MusicChannels + voices);
        // Reserved channels are passed over when Mix_PlayChannel picks a free one for -1, so an
        // effect cannot land on a music channel.
        Mix_ReserveChannels(MusicChannels);
        d->generations_.assign(static_cast<size_t>(MusicChannels + voices), 0);
        Log::Info("audio: {} with {} voices", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
                  voices);
        return d;
    }

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A voice id names a channel and the play that started on it, so a stale id stops nothing.
    VoiceId PlayEffect(Mix_Chunk* chunk, float volume, bool loop) {
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) return 0;
        Mix_Volume(ch, ToMixer(volume));
        // The third play on channel 5 gives the id 3 << 8 | 5 = 773, which stops matching once the
        // channel is used again.
        uint32_t gen = ++generations_[static_cast<size_t>(ch)];
        return (VoiceId{gen} << 8) | static_cast<VoiceId>(ch);
    }

    // Gives the channel a voice id still owns, or -1. Id 773 splits into channel 5 and play 3, and
    // matches only while the counter of channel 5 is 3. Music channels are refused, so Stop cannot
    // silence music through a voice id. A match does not mean the sound is still running;
    // IsPlaying asks the mixer for that.
    int ChannelOf(VoiceId voice) const {
        auto ch = static_cast<int>(voice & 0xFF);
        if (voice == 0 || ch < MusicChannels || ch >= static_cast<int>(generations_.size())) return -1;
        return generations_[static_cast<size_t>(ch)] == static_cast<uint32_t>(voice >> 8) ? ch : -1;
    }

    void HaltEffects() {
        for (int ch = MusicChannels; ch < static_cast<int>(generations_.size()); ++ch) Mix_HaltChannel(ch);
    }

    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(Mathf::Clamp01(volume) * MIX_MAX_VOLUME));
    }

private:
    Device() = default;
    std::vector<uint32_t> generations_;
};

namespace {
// A RIFF/WAVE image of 16-bit mono samples, which the mixer converts to the device's format.
std::vector<uint8_t> MakeWav(std::span<const int16_t> samples, int sampleRate) {
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    auto tag = [](std::vector<uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); };
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> w;
    w.reserve(44 + dataBytes);
    tag(w, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 samples give 200 data bytes, a size of
    // 236 and an image of 244 bytes.
    u32(w, 36 + dataBytes);
    tag(w, "WAVE");
    tag(w, "fmt ");
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 1);  // mono
    u32(w, static_cast<uint32_t>(sampleRate));
    u32(w, static_cast<uint32_t>(sampleRate) * 2);
    u16(w, 2);
    u16(w, 16);
    tag(w, "data");
    u32(w, dataBytes);
    for (int16_t s : samples) u16(w, static_cast<uint16_t>(s));
    return w;
}
}  // namespace

std::unique_ptr<Audio> Audio::Open(const Options& options) {
    auto audio = std::unique_ptr<Audio>(new Audio());
    if (options.enabled) audio->device_ = Device::Open(options);
    return audio;
}

std::unique_ptr<Audio> Audio::CreateNull() {
    return std::unique_ptr<Audio>(new Audio());
}

Audio::~Audio() {
    // Channels stop before their chunks are freed, and the chunks go before device_ because
    // Mix_FreeChunk has to run while the mixer is still open.
    if (device_) Mix_HaltChannel(-1);
    for (auto& [id, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk));
    clips_.clear();
    device_.reset();
}

bool Audio::LoadClip(const std::string& id, std::span<const int16_t> samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) {
        Log::Error("audio: clip \"{}\" has no samples", id);
        return false;
    }
    Clip clip;
    clip.seconds = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    if (device_) {
        std::vector<uint8_t> wav = MakeWav(samples, sampleRate);
        // The 1 makes the mixer close the SDL_RWops. The sound is loaded into the mixer's own
        // buffer, so wav may go out of scope afterwards.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            Log::Error("audio: cannot load clip \"{}\": {}", id, Mix_GetError());
            return false;
        }
        clip.chunk = chunk;
    }
    // The old clip is replaced only once the new chunk has loaded, so a failed reload leaves it
    // playable.
    auto it = clips_.find(id);
    if (it != clips_.end()) {
        // Freeing a chunk stops the channels playing it.
        if (it->second.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(it->second.chunk));
        it->second = clip;
    } else {
        clips_.emplace(id, clip);
    }
    return true;
}

size_t Audio::LoadClips(const SoundSynth& synth) {
    size_t loaded = 0;
    for (const std::string& id : synth.Ids())
        if (const PcmClip* clip = synth.Find(id); clip && LoadClip(id, clip->samples, clip->sampleRate))
            ++loaded;
    return loaded;
}

bool Audio::HasClip(std::string_view id) const {
    return clips_.find(id) != clips_.end();
}

float Audio::ClipLength(std::string_view id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? 0.0f : it->second.seconds;
}

Audio::VoiceId Audio::Play(std::string_view id, float volume, bool loop) {
    // Tested before the lookup, so an unknown id is not logged while effects are muted.
    if (sfxMuted_) return 0;
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        if (unknownLogged_.insert(std::string(id)).second) Log::Error("audio: unknown clip \"{}\"", id);
        return 0;
    }
    // The null mixer hands out rising ids from 1, so callers see a played effect as they would
    // with a device, though IsPlaying answers false for it.
    if (!device_) return nextNullVoice_++;
    return device_->PlayEffect(static_cast<Mix_Chunk*>(it->second.chunk), volume, loop);
}

void Audio::Stop(VoiceId voice) {
    if (!device_) return;
    int ch = device_->ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool Audio::IsPlaying(VoiceId voice) const {
    if (!device_) return false;
    int ch = device_->ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool Audio::ValidChannel(int channel, const char* what) const {
    if (channel >= 0 && channel < MusicChannels) return true;
    Log::Error("audio: {} on music channel {}, which does not exist", what, channel);
    return false;
}

// Sends the stored volume to the mixer, or 0 while music is muted. The index is not checked here,
// so callers must pass a valid channel.
void Audio::ApplyMusicVolume(int channel) {
    if (device_) Mix_Volume(channel, musicMuted_ ? 0 : Device::ToMixer(music_[channel].volume));
}

void Audio::PlayMusic(int channel, std::string_view id, bool loop) {
    if (!ValidChannel(channel, "PlayMusic")) return;
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        if (unknownLogged_.insert(std::string(id)).second) Log::Error("audio: unknown clip \"{}\"", id);
        return;
    }
    Music& m = music_[channel];
    m.clip = std::string(id);
    m.loop = loop;
    m.playing = true;
    if (device_) {
        Mix_HaltChannel(channel);
        Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(it->second.chunk), loop ? -1 : 0);
        ApplyMusicVolume(channel);
    }
}

void Audio::SetMusicVolume(int channel, float volume) {
    if (!ValidChannel(channel, "SetMusicVolume")) return;
    // Stored even while muted, so unmuting brings back the latest volume.
    music_[channel].volume = Mathf::Clamp01(volume);
    ApplyMusicVolume(channel);
}

float Audio::MusicVolume(int channel) const {
    return channel >= 0 && channel < MusicChannels ? music_[channel].volume : 0.0f;
}

void Audio::StopMusic(int channel) {
    if (!ValidChannel(channel, "StopMusic")) return;
    music_[channel].clip.clear();
    music_[channel].playing = false;
    if (device_) Mix_HaltChannel(channel);
}

bool Audio::IsMusicPlaying(int channel) const {
    // In the null mixer this flag alone decides, so a clip counts as playing until StopMusic, even
    // one that does not loop.
    if (channel < 0 || channel >= MusicChannels || !music_[channel].playing) return false;
    // A clip that does not loop ends on its own.
    return !device_ || Mix_Playing(channel) != 0;
}

const std::string& Audio::MusicClip(int channel) const {
    static const std::string none;
    return channel >= 0 && channel < MusicChannels ? music_[channel].clip : none;
}

void Audio::SetSfxMuted(bool muted) {
    sfxMuted_ = muted;
    if (muted && device_) device_->HaltEffects();
}

void Audio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    for (int c = 0; c < MusicChannels; ++c) ApplyMusicVolume(c);
}

}  // namespace Engine
