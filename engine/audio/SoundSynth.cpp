/*
 * Turns a JSON description of sounds and music into 16-bit PCM clips held in memory. Load first
 * reads and checks the entries on the calling thread, laying sounds and music notes out as voices
 * and skipping an entry that reported an error. The resulting jobs are then rendered by up to 8
 * threads: AddVoice mixes each voice into a float buffer and ToPcm16 converts that to samples.
 * LoadFile and LoadText empty the store before they call Load, so a pointer from Find does not
 * outlive a reload.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Engine {

namespace {

constexpr float MaxSoundSeconds = 10.0f;
constexpr float MaxMusicSeconds = 180.0f;
constexpr float TwoPi = 6.28318530717958647692f;

// ---- synthesis ----

float PolyBlep(float t, float dt) {
    // Smooths a jump in a wave over the samples next to it, which reduces aliasing. t is the phase
    // since the jump and dt the phase step per sample. With dt = 0.01, t = 0.005 gives 0.5 + 0.5 -
    // 0.25 - 1 = -0.25, and a t between dt and 1 - dt gives 0. A dt of 0 would divide by zero.
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The state-variable filter in its trapezoidal form: stable at any cutoff, so sweeps cannot blow up.
struct LowPass {
    // These two states carry the filter from one sample to the next, so Step must run once per
    // sample in order, and each voice needs its own filter.
    float ic1 = 0.0f, ic2 = 0.0f;
    float Step(float in, float cutoff, float resonance, float sampleRate) {
        // tan grows without bound towards half the sample rate, so the cutoff stops at 0.49 of it.
        float fc = std::clamp(cutoff, 10.0f, sampleRate * 0.49f);
        float g = std::tan(Mathf::PI * fc / sampleRate);
        // The damping: resonance 0 gives 2 and the highest, 0.95, gives 0.1, so it stays above 0
        // and ringing dies away.
        float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        float a1 = 1.0f / (1.0f + g * (g + k));
        float a2 = g * a1, a3 = g * a2;
        float v3 = in - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return v2;
    }
};

// Value at fraction u of the way from a to b. From 100 to 400 at u = 0.5 the exponential path
// gives 200, an even step in pitch, and the linear one 250. A ratio needs two positive ends, so
// otherwise the path is linear.
float Sweep(float a, float b, float u, bool exponential) {
    if (exponential && a > 0.0f && b > 0.0f) return a * std::pow(b / a, u);
    return a + (b - a) * u;
}

// Loudness of a voice at t seconds: attack from 0 to 1, decay to the sustain level, hold, then
// release to 0. The release is counted back from the end of the duration, so it adds no length.
float Envelope(const SynthVoice& v, float t) {
    float d = v.duration;
    float a = std::max(0.0f, v.attack), dc = std::max(0.0f, v.decay), r = std::max(0.0f, v.release);
    float sum = a + dc + r;
    // Stages longer than the voice shrink by one factor. With duration 0.1, attack 0.1, decay 0.05
    // and release 0.05 the sum is 0.2, k is 0.5 and the stages become 0.05, 0.025 and 0.025.
    if (sum > d && sum > 0.0f) {
        float k = d / sum;
        a *= k;
        dc *= k;
        r *= k;
    }
    float s = std::clamp(v.sustain, 0.0f, 1.0f);
    // A stage of length 0 is not entered for t from 0 up, so neither division below meets a zero.
    float level;
    if (t < a)
        level = t / a;
    else if (t < a + dc)
        level = 1.0f - (1.0f - s) * (t - a) / dc;
    else
        level = s;
    float releaseStart = d - r;
    if (t >= releaseStart && r > 0.0f) {
        // Fade from wherever the envelope stands when the release begins.
        float at = releaseStart < a        ? releaseStart / std::max(a, 1e-6f)
                   : releaseStart < a + dc ? 1.0f - (1.0f - s) * (releaseStart - a) / std::max(dc, 1e-6f)
                                           : s;
        level = at * std::max(0.0f, (d - t) / r);
    }
    return std::clamp(level, 0.0f, 1.0f);
}

// Adds one voice into `out` starting at sample `start`; with `wrap`, samples past the end go round to the
// beginning (music loops).
void AddVoice(const SynthVoice& v, int sampleRate, std::vector<float>& out, size_t start, bool wrap) {
    const float sr = static_cast<float>(sampleRate);
    const size_t count = static_cast<size_t>(std::max(0.0f, v.duration) * sr);
    if (out.empty()) return;
    // Generator, filter and phase are local to the voice, so jobs on different threads share no
    // state here.
    Random rng(v.seed);
    LowPass lp;
    float hpPrevIn = 0.0f, hpOut = 0.0f;
    float phase = 0.0f, held = 0.0f;
    const float hpAlpha = v.highpass > 0.0f ? 1.0f / (1.0f + TwoPi * v.highpass / sr) : 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / sr;
        float u = v.duration > 0.0f ? t / v.duration : 0.0f;
        float f = Sweep(v.freqStart, v.freqEnd, u, v.exponentialSweep);
        if (!v.arpeggio.empty() && v.arpeggioStep > 0.0f) {
            // With a step of 0.05 s, t = 0.12 falls in step 2, so the third offset applies; an
            // offset of 12 doubles the pitch. After the last offset the list starts over.
            size_t k = static_cast<size_t>(t / v.arpeggioStep) % v.arpeggio.size();
            f *= std::pow(2.0f, v.arpeggio[k] / 12.0f);
        }
        if (v.vibratoRate > 0.0f && v.vibratoDepth != 0.0f)
            f *= std::pow(2.0f, v.vibratoDepth * std::sin(TwoPi * v.vibratoRate * t) / 12.0f);
        // At most half a cycle per sample, the highest pitch the sample rate can carry.
        float dt = std::clamp(f / sr, 0.0f, 0.5f);
        float prevPhase = phase;
        phase += dt;
        phase -= std::floor(phase);
        float s = 0.0f;
        switch (v.wave) {
            case Waveform::Sine:
                s = std::sin(TwoPi * phase);
                break;
            case Waveform::Triangle:
                s = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                break;
            case Waveform::Saw:
                s = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            case Waveform::Square: {
                // The wave jumps up at phase 0 and down at phase duty, so each jump gets its own
                // correction, the second with the phase counted from duty. A duty of 0.25 has a
                // mean of -0.5; taking it away gives levels of 1.5 and -0.5, which average to 0.
                float duty = std::clamp(v.duty, 0.05f, 0.95f);
                // Less the wave's mean, so a narrow pulse carries no offset.
                s = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), dt) - (2.0f * duty - 1.0f);
                break;
            }
            case Waveform::Noise:
                // Pitched noise holds one random value per cycle, so a pitch of a quarter of the
                // sample rate holds it for 4 samples. Pitch 0 draws a new value for every sample,
                // and i == 0 keeps a low-pitched voice from starting with silence.
                if (f <= 0.0f || phase < prevPhase || i == 0) held = rng.Value() * 2.0f - 1.0f;
                s = held;
                break;
        }
        if (v.lowpassStart > 0.0f)
            s = lp.Step(s, Sweep(v.lowpassStart, v.lowpassEnd, u, true), v.resonance, sr);
        if (v.highpass > 0.0f) {
            // Passes changes of the input and lets a constant level fade out; a higher cutoff
            // makes hpAlpha smaller and the fade faster.
            hpOut = hpAlpha * (hpOut + s - hpPrevIn);
            hpPrevIn = s;
            s = hpOut;
        }
        size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += s * Envelope(v, t) * v.volume;
    }
}

// ---- reading ----

void CheckKeys(const JsonNode& obj, std::initializer_list<std::string_view> keys) {
    // The "//" key is accepted for remarks but left out of the list in the message. The error is
    // put on the unexpected child, not on the object around it.
    obj.ForEachMember([&](const std::string& key, const JsonNode& child) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
        std::string list;
        for (std::string_view k : keys) {
            if (k == "//") continue;
            if (!list.empty()) list += ", ";
            list += k;
        }
        child.Error("unexpected key \"" + key + "\" (expected one of: " + list + ")");
    });
}

bool ValidId(const std::string& id) {
    if (id.empty() || !(id[0] >= 'a' && id[0] <= 'z')) return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Turns an id into a noise seed that is the same on every run, which std::hash does not promise.
// The cast to uint8_t gives the same result whether char is signed or not, and the multiplication
// wraps as unsigned arithmetic does.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
}

// A pitch (or cutoff) given as one number or [start, end].
bool ReadRange(const JsonNode& n, float& a, float& b, float min, float max) {
    // When the shape is wrong, a and b keep the values the caller passed in.
    if (n.IsArray()) {
        if (n.Size() != 2) {
            n.Error("expected one number or [start, end]");
            return false;
        }
        a = n[size_t{0}].AsFloat(a, min, max);
        b = n[size_t{1}].AsFloat(b, min, max);
        return true;
    }
    if (!n.IsNumber()) {
        n.Error("expected one number or [start, end]");
        return false;
    }
    a = b = n.AsFloat(a, min, max);
    return true;
}

// What a track plays its steps with: a template voice plus the rules that give each note its pitch
// and length.
struct Instrument {
    SynthVoice voice;
    float slide = 1.0f;          // end pitch / start pitch of every note
    float fixedDuration = 0.0f;  // > 0: every note lasts this long (drums)
    // The part of the held time that a note sounds before its release is added.
    float gate = 0.9f;
    bool hasFreq = false;
};

// A Sound voice states its own delay and duration, while an Instrument voice gets its timing from
// the steps of a track.
enum class VoiceUse { Sound, Instrument };

// Reads the fields of a voice; `repeat` receives the voice's repeat block for sounds.
SynthVoice ReadVoice(const JsonNode& n, VoiceUse use, uint64_t seed, Instrument* instrument) {
    // The instrument pointer must not be null for VoiceUse::Instrument, whose branch below writes
    // through it. The "repeat" key is only accepted here; Load reads it. After an error reading
    // goes on, so one pass can report several.
    SynthVoice v;
    v.seed = seed;
    if (use == VoiceUse::Sound)
        CheckKeys(
            n, {"wave", "freq", "sweep", "duty", "delay", "duration", "attack", "decay", "sustain", "release",
                "volume", "vibrato", "arpeggio", "lowpass", "resonance", "highpass", "repeat", "seed", "//"});
    else
        CheckKeys(n, {"wave", "freq", "slide", "sweep", "duty", "duration", "gate", "attack", "decay",
                      "sustain", "release", "volume", "vibrato", "arpeggio", "lowpass", "resonance",
                      "highpass", "seed", "//"});
    JsonNode wave = n["wave"];
    std::string w = wave.IsString() ? wave.Raw()->get<std::string>() : "";
    if (w == "sine")
        v.wave = Waveform::Sine;
    else if (w == "square")
        v.wave = Waveform::Square;
    else if (w == "triangle")
        v.wave = Waveform::Triangle;
    else if (w == "saw")
        v.wave = Waveform::Saw;
    else if (w == "noise")
        v.wave = Waveform::Noise;
    else
        wave.Error(wave.IsString()
                       ? "unknown wave \"" + w + "\" (expected sine, square, triangle, saw or noise)"
                       : "expected a wave: sine, square, triangle, saw or noise");
    JsonNode freq = n["freq"];
    if (freq.Exists()) {
        ReadRange(freq, v.freqStart, v.freqEnd, 0.0f, 22000.0f);
        if (instrument) {
            instrument->hasFreq = true;
            // A range becomes a ratio, so it carries over to whatever note is played: [200, 100]
            // gives 0.5, and each note ends an octave lower.
            if (v.freqStart > 0.0f && v.freqEnd != v.freqStart) instrument->slide = v.freqEnd / v.freqStart;
        }
    } else if (use == VoiceUse::Sound && v.wave != Waveform::Noise) {
        freq.Error("expected the pitch in hertz: one number or [start, end]");
    } else if (v.wave == Waveform::Noise) {
        // Noise without a pitch gets 0, which AddVoice takes as a new random value for every
        // sample.
        v.freqStart = v.freqEnd = 0.0f;
    }
    // The ratio taken from "freq" is passed as the default, so a "slide" key wins over it.
    if (instrument) instrument->slide = n.Float("slide", instrument->slide, false, 0.01f, 100.0f);
    if (n.Has("sweep")) {
        std::string s = n.String("sweep");
        if (s == "exp")
            v.exponentialSweep = true;
        else if (s == "linear")
            v.exponentialSweep = false;
        else
            n["sweep"].Error("expected \"exp\" or \"linear\"");
    }
    v.duty = n.Float("duty", v.duty, false, 0.05f, 0.95f);
    if (use == VoiceUse::Sound) {
        v.delay = n.Float("delay", 0.0f, false, 0.0f, MaxSoundSeconds);
        v.duration = n.Float("duration", v.duration, true, 0.001f, MaxSoundSeconds);
    } else {
        // Here 0 stands for no fixed length; the held steps then decide.
        instrument->fixedDuration = n.Float("duration", 0.0f, false, 0.001f, MaxSoundSeconds);
        instrument->gate = n.Float("gate", instrument->gate, false, 0.05f, 1.0f);
    }
    v.attack = n.Float("attack", v.attack, false, 0.0f, MaxSoundSeconds);
    v.decay = n.Float("decay", v.decay, false, 0.0f, MaxSoundSeconds);
    v.sustain = n.Float("sustain", v.sustain, false, 0.0f, 1.0f);
    v.release = n.Float("release", v.release, false, 0.0f, MaxSoundSeconds);
    v.volume = n.Float("volume", v.volume, false, 0.0f, 4.0f);
    JsonNode vib = n.Object("vibrato", false);
    if (vib.Exists()) {
        CheckKeys(vib, {"rate", "depth", "//"});
        v.vibratoRate = vib.Float("rate", 0.0f, true, 0.0f, 100.0f);
        v.vibratoDepth = vib.Float("depth", 0.0f, true, -24.0f, 24.0f);
    }
    JsonNode arp = n.Object("arpeggio", false);
    if (arp.Exists()) {
        CheckKeys(arp, {"notes", "step", "//"});
        JsonNode notes = arp.Array("notes", true);
        notes.ForEach([&](const JsonNode& s) { v.arpeggio.push_back(s.AsFloat(0.0f, -48.0f, 48.0f)); });
        if (notes.Exists() && notes.Size() == 0) notes.Error("expected at least one semitone offset");
        v.arpeggioStep = arp.Float("step", v.arpeggioStep, true, 0.005f, 10.0f);
    }
    if (n.Has("lowpass")) ReadRange(n["lowpass"], v.lowpassStart, v.lowpassEnd, 10.0f, 22000.0f);
    v.resonance = n.Float("resonance", v.resonance, false, 0.0f, 0.95f);
    v.highpass = n.Float("highpass", v.highpass, false, 0.0f, 22000.0f);
    if (n.Has("seed")) v.seed = static_cast<uint64_t>(n.Int("seed", 1, false, 0));
    return v;
}

// "C4", "F#3", "Bb2": hertz of the note, equal temperament, A4 = 440.
std::optional<float> NoteFrequency(const std::string& token, int transpose) {
    if (token.size() < 2) return std::nullopt;
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semis = offsets[letter - 'A'];
    size_t pos = 1;
    if (token[pos] == '#') {
        ++semis;
        ++pos;
    } else if (token[pos] == 'b') {
        --semis;
        ++pos;
    }
    if (pos >= token.size()) return std::nullopt;
    int octave = 0;
    bool negative = false;
    if (token[pos] == '-') {
        negative = true;
        ++pos;
    }
    // Exactly one octave digit must be left, so C10 is refused.
    if (pos >= token.size() || pos + 1 < token.size() ||
        !std::isdigit(static_cast<unsigned char>(token[pos])))
        return std::nullopt;
    octave = (token[pos] - '0') * (negative ? -1 : 1);
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 60 + 9 = 69, the note at 440 Hz. Bb2 gives 3 * 12 + 10
    // = 46, about 116.5 Hz. An accidental may cross the octave: Cb4 gives 59, the same as B3.
    int midi = (octave + 1) * 12 + semis + transpose;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Splits at white space and at |, so bar lines carry no meaning: "C4 - | E4" gives C4, - and E4.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// One time slot of a track. Rest is silent, Hold lengthens the note before it, Note carries its
// pitch in freq, and Hit takes the pitch of the instrument.
struct Step {
    enum Kind { Rest, Hold, Note, Hit } kind = Rest;
    float freq = 0.0f;
};

// Reads a note string; errors name the token.
std::vector<Step> ReadSteps(const JsonNode& n, int transpose) {
    std::vector<Step> steps;
    if (!n.IsString()) {
        n.Error("expected notes in a string, such as \"C4 - E4 . x\"");
        return steps;
    }
    std::vector<std::string> tokens = Tokens(n.Raw()->get<std::string>());
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        Step s;
        if (t == ".")
            s.kind = Step::Rest;
        else if (t == "-")
            s.kind = Step::Hold;
        else if (t == "x")
            s.kind = Step::Hit;
        else if (std::optional<float> f = NoteFrequency(t, transpose)) {
            s.kind = Step::Note;
            s.freq = *f;
        } else {
            n.Error("note " + std::to_string(i + 1) + " \"" + t +
                    "\" is not a note (expected a note like C4, F#3 or Bb2, x for a hit, . for a rest or - "
                    "to hold)");
            // A bad token adds no step and shifts those after it, but its error makes Load drop
            // the whole clip, so this is not heard.
            continue;
        }
        steps.push_back(s);
    }
    return steps;
}

// A checked clip waiting to be rendered. It holds copies of its voices, so a thread needs only its
// own job.
struct ClipJob {
    PcmClip clip;
    std::vector<SynthVoice> voices;
    float volume = 1.0f;
    size_t loopSamples = 0;  // music: exact loop length
};

void RenderJob(ClipJob& job) {
    std::vector<float> mix;
    if (job.loopSamples > 0) {
        // The buffer is exactly one loop long, so note tails past its end are added to its start.
        mix.assign(job.loopSamples, 0.0f);
        for (const SynthVoice& v : job.voices)
            AddVoice(v, job.clip.sampleRate, mix,
                     static_cast<size_t>(std::llround(v.delay * static_cast<float>(job.clip.sampleRate))),
                     true);
    } else {
        mix = SoundSynth::Render(job.voices, job.clip.sampleRate);
    }
    job.clip.samples = SoundSynth::ToPcm16(mix, job.volume);
    job.voices.clear();
}

}  // namespace

std::vector<float> SoundSynth::Render(const std::vector<SynthVoice>& voices, int sampleRate) {
    // The mix reaches to the end of the voice that stops last: 0.2 s of sound delayed by 0.3 s
    // needs 0.5 s. The length is rounded up, and AddVoice drops samples that still fall outside.
    // No voices give an empty mix.
    float end = 0.0f;
    for (const SynthVoice& v : voices) end = std::max(end, v.delay + v.duration);
    std::vector<float> mix(static_cast<size_t>(std::ceil(end * static_cast<float>(sampleRate))), 0.0f);
    for (const SynthVoice& v : voices)
        AddVoice(v, sampleRate, mix,
                 static_cast<size_t>(std::llround(v.delay * static_cast<float>(sampleRate))), false);
    return mix;
}

std::vector<int16_t> SoundSynth::ToPcm16(const std::vector<float>& mix, float volume) {
    // The peak is measured with the volume applied. Only a mix above 0.98 is scaled, and as a
    // whole, so its shape stays and quiet clips are not raised. A raw peak of 1.5 at volume 2
    // gives 3, so the gain is 2 * 0.98 / 3 = 0.653 and the peak lands on 0.98.
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s * volume));
    const float ceiling = 0.98f;
    float gain = peak > ceiling ? volume * ceiling / peak : volume;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float v = std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

void SoundSynth::Load(const JsonNode& root, ContentErrors& errors) {
    if (!root.IsObject()) {
        root.Error("expected an object with \"sounds\" and \"music\"");
        return;
    }
    CheckKeys(root, {"sounds", "music", "//"});
    std::vector<ClipJob> jobs;
    // One map serves sounds and music, so they cannot share an id; the path kept with it goes into
    // the duplicate error.
    std::map<std::string, std::string> seen;
    // Checks and reserves an id. After an empty result the callers still read the rest of the
    // entry, so its other errors show up in the same pass.
    auto claim = [&](const JsonNode& idNode) -> std::optional<std::string> {
        if (!idNode.IsString()) {
            idNode.Error("expected the clip's id: lower case letters, digits and underscores");
            return std::nullopt;
        }
        std::string id = idNode.Raw()->get<std::string>();
        if (!ValidId(id)) {
            idNode.Error(
                "expected an id of lower case letters, digits and underscores, starting with a letter, "
                "found \"" +
                id + "\"");
            return std::nullopt;
        }
        auto [it, fresh] = seen.emplace(id, idNode.Path());
        if (!fresh) {
            idNode.Error("duplicate clip id \"" + id + "\" (first defined at " + it->second + ")");
            return std::nullopt;
        }
        return id;
    };

    JsonNode sounds = root.Array("sounds", true);
    for (size_t i = 0; i < sounds.Size(); ++i) {
        JsonNode s = sounds[i];
        // The entry is kept only if this count has not risen by its end, so a faulty one is left
        // out without stopping the rest.
        size_t before = errors.Count();
        if (!s.IsObject()) {
            s.Error("expected a sound object");
            continue;
        }
        CheckKeys(s, {"id", "volume", "voices", "//"});
        std::optional<std::string> id = claim(s["id"]);
        ClipJob job;
        job.volume = s.Float("volume", 1.0f, false, 0.0f, 4.0f);
        JsonNode voices = s.Array("voices", true);
        if (voices.Exists() && (voices.Size() == 0 || voices.Size() > 8))
            voices.Error("expected from 1 to 8 voices");
        float end = 0.0f;
        for (size_t k = 0; k < voices.Size(); ++k) {
            JsonNode vn = voices[k];
            if (!vn.IsObject()) {
                vn.Error("expected a voice object");
                continue;
            }
            // The voice's index is added to the seed, so two noise voices of one sound start from
            // different seeds.
            SynthVoice v = ReadVoice(vn, VoiceUse::Sound, Hash(id.value_or("")) + k, nullptr);
            int count = 1;
            float interval = 0.0f, pitchStep = 0.0f, volumeStep = 1.0f;
            JsonNode rep = vn.Object("repeat", false);
            if (rep.Exists()) {
                CheckKeys(rep, {"count", "interval", "pitchStep", "volumeStep", "//"});
                count = rep.Int("count", 1, true, 1, 64);
                interval = rep.Float("interval", 0.0f, true, 0.001f, MaxSoundSeconds);
                pitchStep = rep.Float("pitchStep", 0.0f, false, -24.0f, 24.0f);
                volumeStep = rep.Float("volumeStep", 1.0f, false, 0.0f, 2.0f);
            }
            // Each repeat becomes a voice of its own. With interval 0.1, pitchStep 12 and
            // volumeStep 0.5, the copy with r = 2 starts 0.2 s later at 4 times the pitch and a
            // quarter of the volume.
            for (int r = 0; r < count; ++r) {
                SynthVoice copy = v;
                float pitch = std::pow(2.0f, pitchStep * static_cast<float>(r) / 12.0f);
                copy.freqStart *= pitch;
                copy.freqEnd *= pitch;
                copy.delay += interval * static_cast<float>(r);
                copy.volume *= std::pow(volumeStep, static_cast<float>(r));
                copy.seed += static_cast<uint64_t>(r) * 7919u;
                end = std::max(end, copy.delay + copy.duration);
                job.voices.push_back(copy);
            }
        }
        // This limit covers delay, duration and repeats together, which the limits on the single
        // fields do not.
        if (end > MaxSoundSeconds) voices.Error("expected a sound of at most 10 seconds in all");
        if (!id || errors.Count() != before) continue;
        job.clip.id = *id;
        job.clip.sampleRate = SampleRate;
        jobs.push_back(std::move(job));
    }

    JsonNode music = root.Array("music", false);
    for (size_t i = 0; i < music.Size(); ++i) {
        JsonNode m = music[i];
        size_t before = errors.Count();
        if (!m.IsObject()) {
            m.Error("expected a music object");
            continue;
        }
        CheckKeys(m, {"id", "tempo", "stepsPerBeat", "volume", "instruments", "patterns", "tracks", "//"});
        std::optional<std::string> id = claim(m["id"]);
        float tempo = m.Float("tempo", 120.0f, true, 30.0f, 400.0f);
        int stepsPerBeat = m.Int("stepsPerBeat", 4, false, 1, 16);
        // At tempo 120 with 4 steps per beat, a step lasts 60 / 120 / 4 = 0.125 s.
        float stepSeconds = 60.0f / tempo / static_cast<float>(stepsPerBeat);
        ClipJob job;
        job.volume = m.Float("volume", 1.0f, false, 0.0f, 4.0f);
        // Must be filled before the tracks are read: they keep pointers to its entries, which a
        // std::map does not move.
        std::map<std::string, Instrument> instruments;
        JsonNode instNode = m.Object("instruments", true);
        instNode.ForEachMember([&](const std::string& name, const JsonNode& in) {
            if (name == "//") return;
            if (!in.IsObject()) {
                in.Error("expected an instrument: a voice without pitch and timing");
                return;
            }
            Instrument inst;
            inst.voice = ReadVoice(in, VoiceUse::Instrument, Hash(id.value_or("") + name), &inst);
            instruments[name] = inst;
        });
        // Patterns stay unparsed until a track uses them, because their notes depend on that
        // track's transpose.
        std::map<std::string, JsonNode> patterns;
        m.Object("patterns", false).ForEachMember([&](const std::string& name, const JsonNode& p) {
            if (name != "//") patterns[name] = p;
        });
        struct TrackSteps {
            const Instrument* instrument = nullptr;
            std::vector<Step> steps;
            float volume = 1.0f;
        };
        std::vector<TrackSteps> tracks;
        JsonNode trackList = m.Array("tracks", true);
        for (size_t t = 0; t < trackList.Size(); ++t) {
            JsonNode tn = trackList[t];
            if (!tn.IsObject()) {
                tn.Error("expected a track object");
                continue;
            }
            CheckKeys(tn, {"instrument", "sequence", "notes", "volume", "transpose", "//"});
            TrackSteps track;
            std::string instName = tn.String("instrument", "", true);
            auto it = instruments.find(instName);
            if (it == instruments.end()) {
                if (!instName.empty()) tn["instrument"].Error("unknown instrument \"" + instName + "\"");
            } else {
                track.instrument = &it->second;
            }
            track.volume = tn.Float("volume", 1.0f, false, 0.0f, 4.0f);
            int transpose = tn.Int("transpose", 0, false, -48, 48);
            // Equal when both keys are there or neither is, the two cases that are wrong.
            if (tn.Has("notes") == tn.Has("sequence")) {
                tn.Error("expected either \"notes\" or a \"sequence\" of pattern names");
            } else if (tn.Has("notes")) {
                track.steps = ReadSteps(tn["notes"], transpose);
            } else {
                JsonNode seq = tn.Array("sequence", true);
                for (size_t k = 0; k < seq.Size(); ++k) {
                    std::string name = seq[k].AsString();
                    auto p = patterns.find(name);
                    if (p == patterns.end()) {
                        if (!name.empty()) seq[k].Error("unknown pattern \"" + name + "\"");
                        continue;
                    }
                    std::vector<Step> part = ReadSteps(p->second, transpose);
                    track.steps.insert(track.steps.end(), part.begin(), part.end());
                }
            }
            // Held back when the entry already has an error, since a bad token or pattern name may
            // be why the list is empty.
            if (track.steps.empty() && errors.Count() == before) tn.Error("expected at least one step");
            tracks.push_back(std::move(track));
        }
        size_t loopSteps = 0;
        for (const TrackSteps& tr : tracks) loopSteps = std::max(loopSteps, tr.steps.size());
        float seconds = static_cast<float>(loopSteps) * stepSeconds;
        if (seconds > MaxMusicSeconds) m.Error("expected a loop of at most 180 seconds");
        if (!id || errors.Count() != before) continue;
        // Lay the notes out: each track repeats until the longest one ends.
        for (const TrackSteps& tr : tracks) {
            const Instrument& inst = *tr.instrument;
            // At least 1, because a track without steps has led to an error and the entry was
            // skipped above.
            size_t n = tr.steps.size();
            for (size_t s = 0; s < loopSteps; ++s) {
                const Step& st = tr.steps[s % n];
                if (st.kind != Step::Note && st.kind != Step::Hit) continue;
                // "C4 - - E4" gives 3 for the first note. The search goes round the end of the
                // track's steps, so holds at its start lengthen its last note. A hold after a rest
                // starts nothing.
                size_t held = 1;
                while (held < loopSteps && tr.steps[(s + held) % n].kind == Step::Hold) ++held;
                SynthVoice v = inst.voice;
                // A hit takes the instrument's pitch. Without one it gets 440 Hz, or 0 for noise,
                // which draws a new random value for every sample.
                float f = st.kind == Step::Note ? st.freq : inst.voice.freqStart;
                if (st.kind == Step::Hit && !inst.hasFreq) f = 440.0f;
                if (inst.voice.wave == Waveform::Noise && st.kind == Step::Hit && !inst.hasFreq) f = 0.0f;
                v.freqStart = f;
                v.freqEnd = f * inst.slide;
                v.delay = static_cast<float>(s) * stepSeconds;
                // Without a fixed length, 2 held steps of 0.125 s at gate 0.9 with a release of
                // 0.05 s last 0.225 + 0.05 = 0.275 s. The release comes on top, so a note can run
                // past the end of the loop and wrap.
                v.duration = inst.fixedDuration > 0.0f
                                 ? inst.fixedDuration
                                 : static_cast<float>(held) * stepSeconds * inst.gate + inst.voice.release;
                v.volume *= tr.volume;
                v.seed = inst.voice.seed + s * 31u;
                job.voices.push_back(v);
            }
        }
        job.clip.id = *id;
        job.clip.sampleRate = SampleRate;
        job.clip.loop = true;
        job.loopSamples = static_cast<size_t>(std::llround(seconds * static_cast<float>(SampleRate)));
        // RenderJob takes a length of 0 for a one-shot sound, so music without steps must not be
        // queued.
        if (job.loopSamples == 0) continue;
        jobs.push_back(std::move(job));
    }

    // Each worker draws its next index from this counter, so no job is rendered twice. The jobs
    // vector must not change size while threads run, as they hold references into it.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < jobs.size(); k = next++) RenderJob(jobs[k]);
    };
    // hardware_concurrency may return 0 when the count is unknown. The calling thread works too,
    // so the pool starts one thread fewer.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Runs after the joins and keeps the order of the jobs, sounds before music, whichever thread
    // finished first. The index is taken before push_back, when the size is the place the clip
    // will get.
    for (ClipJob& j : jobs) {
        index_[j.clip.id] = clips_.size();
        clips_.push_back(std::move(j.clip));
    }
}

bool SoundSynth::LoadFile(const std::filesystem::path& path, const std::string& label,
                          ContentErrors& errors) {
    clips_.clear();
    index_.clear();
    // Errors already in the list do not count against this load. A false result does not mean an
    // empty store: entries without errors are still kept.
    size_t before = errors.Count();
    ContentFile file = ContentFile::Load(path, label, errors);
    if (file.Ok()) Load(file.Root(), errors);
    return errors.Count() == before;
}

bool SoundSynth::LoadText(std::string_view json, const std::string& label, ContentErrors& errors) {
    clips_.clear();
    index_.clear();
    size_t before = errors.Count();
    ContentFile file = ContentFile::Parse(json, label, errors);
    if (file.Ok()) Load(file.Root(), errors);
    return errors.Count() == before;
}

bool SoundSynth::Has(const std::string& id) const {
    return index_.count(id) != 0;
}

// The pointer leads into clips_, so it holds only until the next load; null means an unknown id.
const PcmClip* SoundSynth::Find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &clips_[it->second];
}

const PcmClip& SoundSynth::Get(const std::string& id) const {
    // Shared by all unknown ids; it has no samples, so callers can use the result without a null
    // check.
    static const PcmClip empty;
    const PcmClip* clip = Find(id);
    if (clip) return *clip;
    Log::Error("sound \"{}\" does not exist; playing silence", id);
    return empty;
}

std::vector<std::string> SoundSynth::Ids() const {
    std::vector<std::string> ids;
    for (const PcmClip& c : clips_) ids.push_back(c.id);
    return ids;
}

std::vector<std::string> SoundSynth::MissingIds(const std::vector<std::string>& wanted) const {
    std::vector<std::string> missing;
    // Keeps the order of wanted, and a missing id listed twice comes back twice.
    for (const std::string& id : wanted)
        if (!Has(id)) missing.push_back(id);
    return missing;
}

}  // namespace Engine
