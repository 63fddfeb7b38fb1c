/*
 * Renders small JSON sound descriptions through SoundSynth and measures the resulting 16-bit
 * samples, instead of comparing them with stored recordings. A typical test loads text with
 * LoadOk, fetches a clip by id and checks its length, loudness, pitch or smoothness, with Rms and
 * Crossings doing the common measurements. The later tests cover lookups of absent ids, the file,
 * path and expectation reported for malformed input, and finally the content file the game ships
 * with.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// A failed load is recorded with the full error report but does not stop the test, so the checks
// that follow still run on whatever the synth holds.
SoundSynth LoadOk(const std::string& json) {
    SoundSynth synth;
    ContentErrors errors;
    EXPECT_TRUE(synth.LoadText(json, "sounds.json", errors)) << errors.Report();
    return synth;
}

// Root mean square over the half-open range from..to, in sample units where full scale is 32767.
// The caller keeps to within the clip's size. An empty range gives 0 instead of dividing by zero,
// so an empty clip fails a loudness check cleanly.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Counts sign changes between neighbours, with zero counted as positive: -3, 0, 5 is one crossing,
// not two. A plain tone crosses twice per period, so the count over a known time gives its
// frequency.
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

}  // namespace

TEST(SoundSynth, ClipLastsUntilItsLastVoiceEndsAndIsAudible) {
    SoundSynth synth = LoadOk(R"({"sounds": [{"id": "sfx_two", "voices": [
        {"wave": "square", "freq": 440, "duration": 0.1},
        {"wave": "sine", "freq": 660, "delay": 0.05, "duration": 0.2, "release": 0.05}]}]})");
    const PcmClip& clip = synth.Get("sfx_two");
    EXPECT_EQ(clip.sampleRate, 44100);
    // The second voice starts at 0.05 s and lasts 0.2 s, outliving the first, so the clip is 0.25
    // s or 11025 samples. Its 0.05 s release falls inside the duration and adds nothing to the
    // length.
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(std::ceil(0.25 * 44100)));
    EXPECT_FALSE(clip.loop);
    EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 1000.0);
    // The envelope opens from silence and closes to silence: no click at either end.
    EXPECT_LT(std::abs(clip.samples.front()), 200);
    EXPECT_LT(std::abs(clip.samples.back()), 200);
}

TEST(SoundSynth, LoudMixIsScaledDownRatherThanClipped) {
    SoundSynth synth = LoadOk(R"({"sounds": [{"id": "sfx_loud", "volume": 3, "voices": [
        {"wave": "square", "freq": 220, "duration": 0.3, "volume": 4, "sustain": 1},
        {"wave": "saw", "freq": 330, "duration": 0.3, "volume": 4, "sustain": 1},
        {"wave": "noise", "duration": 0.3, "volume": 4, "sustain": 1}]}]})");
    const PcmClip& clip = synth.Get("sfx_loud");
    int peak = 0, atRail = 0;
    for (int16_t s : clip.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        // A sample at either limit counts as clipped. -32767 is included because a clamp
        // symmetrical around zero would stop there and not at -32768.
        if (s == 32767 || s == -32768 || s == -32767) ++atRail;
    }
    EXPECT_EQ(atRail, 0);
    // The peak must still come close to full scale, so a mix that is simply turned down too far
    // fails as well.
    EXPECT_GT(peak, 30000);
    EXPECT_LE(peak, 32767);
}

TEST(SoundSynth, PitchSweepsFromStartToEnd) {
    for (const char* sweep : {"exp", "linear"}) {
        SoundSynth synth = LoadOk(std::string(R"({"sounds": [{"id": "sfx_up", "voices": [
            {"wave": "sine", "freq": [200, 800], "sweep": ")") +
                                  sweep + R"(", "duration": 1.0, "attack": 0.01,
             "sustain": 1, "release": 0.01}]}]})");
        const std::vector<int16_t>& s = synth.Get("sfx_up").samples;
        // One second gives 44100 samples, so a tenth is 4410. Each window is a tenth long and sits
        // a quarter of a tenth, about 25 ms, away from the clip's end, which keeps the 10 ms
        // attack and release out of the count.
        size_t tenth = s.size() / 10;
        // Two crossings per period: about 2 x 200 Hz x 0.1 s at the start and 2 x 800 x 0.1 at the end.
        EXPECT_NEAR(Crossings(s, tenth / 4, tenth + tenth / 4),
                    2 * 200 * 0.1 * (sweep[0] == 'e' ? 1.07 : 1.15), 12)
            << sweep;
        // Mirrored at the end, where the pitch has not quite reached 800 Hz: around 0.925 s it is
        // 755 Hz for linear and about 721 Hz for exponential, giving some 151 and 144 crossings.
        EXPECT_NEAR(Crossings(s, s.size() - tenth - tenth / 4, s.size() - tenth / 4),
                    2 * 800 * 0.1 * (sweep[0] == 'e' ? 0.93 : 0.98), 16)
            << sweep;
    }
}

// A pulse that is high for a fifth of each period and swings equally far both ways averages 0.2 -
// 0.8 = -0.6 of its amplitude. The mean must stay near zero all the same, and the loudness check
// keeps a silent clip from meeting that condition.
TEST(SoundSynth, NarrowPulseCarriesNoOffset) {
    SoundSynth synth = LoadOk(R"({"sounds": [{"id": "sfx_pulse", "voices": [
        {"wave": "square", "duty": 0.2, "freq": 441, "duration": 0.5, "attack": 0.001, "sustain": 1, "release": 0.001}]}]})");
    const std::vector<int16_t>& s = synth.Get("sfx_pulse").samples;
    double sum = 0.0;
    for (int16_t v : s) sum += v;
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 300.0);
    EXPECT_GT(Rms(s, 0, s.size()), 5000.0);
}

TEST(SoundSynth, LowPassTakesTheHissOutOfNoise) {
    SoundSynth synth = LoadOk(R"({"sounds": [
        {"id": "sfx_raw", "voices": [{"wave": "noise", "duration": 0.3, "sustain": 1}]},
        {"id": "sfx_dark", "voices": [{"wave": "noise", "duration": 0.3, "sustain": 1, "lowpass": 400}]}]})");
    // Average step between neighbouring samples divided by average level, so the loudness of the
    // two clips cancels out and only how fast they change is compared. A silent clip gives 0/0,
    // and a comparison with NaN is false, so it fails the test.
    auto roughness = [](const std::vector<int16_t>& s) {
        double diff = 0.0, level = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            diff += std::abs(s[i] - s[i - 1]);
            level += std::abs(s[i]);
        }
        return diff / level;
    };
    EXPECT_GT(roughness(synth.Get("sfx_raw").samples), 4.0 * roughness(synth.Get("sfx_dark").samples));
}

TEST(SoundSynth, NoiseIsTheSameOnEveryLoad) {
    const char* json = R"({"sounds": [{"id": "sfx_boom", "voices": [{"wave": "noise", "duration": 0.2}]}]})";
    // Two separate synths are compared sample by sample, so noise seeded from the clock, or from a
    // generator that runs on between loads, would fail here.
    EXPECT_EQ(LoadOk(json).Get("sfx_boom").samples, LoadOk(json).Get("sfx_boom").samples);
}

TEST(SoundSynth, MusicLoopIsExactlyItsStepsLong) {
    SoundSynth synth =
        LoadOk(R"({"sounds": [], "music": [{"id": "music_test", "tempo": 120, "stepsPerBeat": 4,
        "instruments": {"lead": {"wave": "square", "release": 0.2}, "hat": {"wave": "noise", "duration": 0.03}},
        "patterns": {"a": "C4 - E4 . | G4 - - -"},
        "tracks": [{"instrument": "lead", "sequence": ["a", "a"]}, {"instrument": "hat", "notes": "x . x ."}]}]})");
    const PcmClip& clip = synth.Get("music_test");
    EXPECT_TRUE(clip.loop);
    // 16 steps of an eighth of a second.
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(16 * 0.125 * 44100));
    EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 500.0);
    // The last note's release wraps round into the start, so the loop's first samples already sound.
    EXPECT_GT(Rms(clip.samples, 0, 2000), 100.0);
}

TEST(SoundSynth, LookupsReportMissingClips) {
    SoundSynth synth = LoadOk(R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440,
        "duration": 0.1}]}]})");
    EXPECT_TRUE(synth.Has("sfx_a"));
    EXPECT_EQ(synth.Ids(), std::vector<std::string>{"sfx_a"});
    EXPECT_EQ(synth.MissingIds({"sfx_a", "sfx_b"}), std::vector<std::string>{"sfx_b"});
    // An unknown id yields a clip without samples, so callers can look one up without asking Has
    // first.
    EXPECT_TRUE(synth.Get("sfx_b").samples.empty());
}

// Each case breaks one thing and names the place and a fragment of the message expected there.
// Indexes in paths count from 0, while notes in a message count from 1, so "H9" in "C4 H9 ." is
// note 2.
TEST(SoundSynth, MalformedFilesNameTheFilePathAndExpectation) {
    struct Case {
        std::string json;
        const char* path;
        const char* expected;
    };
    const std::string voice = R"({"wave": "sine", "freq": 440, "duration": 0.1})";
    const std::vector<Case> cases = {
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "organ", "freq": 440, "duration": 0.1}]}]})",
         "sounds[0].voices[0].wave", "unknown wave \"organ\""},
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440, "duration": -1}]}]})",
         "sounds[0].voices[0].duration", "expected a number"},
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "duration": 0.1}]}]})",
         "sounds[0].voices[0].freq", "expected the pitch"},
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "volum": 1}]}]})",
         "sounds[0].voices[0].volum", "unexpected key"},
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "sustain": 2}]}]})",
         "sounds[0].voices[0].sustain", "from 0 to 1"},
        {R"({"sounds": [{"id": "Sfx A", "voices": [{"wave": "sine", "freq": 440, "duration": 0.1}]}]})",
         "sounds[0].id", "lower case"},
        {R"({"sounds": [{"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440, "duration": 0.1}]},
                        {"id": "sfx_a", "voices": [{"wave": "sine", "freq": 440, "duration": 0.1}]}]})",
         "sounds[1].id", "duplicate clip id \"sfx_a\""},
        {R"({"sounds": [{"id": "sfx_a", "voices": []}]})", "sounds[0].voices", "from 1 to 8 voices"},
        {R"({"sounds": [], "music": [{"id": "music_a", "tempo": 100, "instruments": {"i": {"wave": "sine"}},
            "tracks": [{"instrument": "i", "notes": "C4 H9 ."}]}]})",
         "music[0].tracks[0].notes", "note 2 \"H9\" is not a note"},
        {R"({"sounds": [], "music": [{"id": "music_a", "tempo": 100, "instruments": {"i": {"wave": "sine"}},
            "tracks": [{"instrument": "i", "sequence": ["verse"]}]}]})",
         "music[0].tracks[0].sequence[0]", "unknown pattern \"verse\""},
        {R"({"sounds": [], "music": [{"id": "music_a", "tempo": 100, "instruments": {"i": {"wave": "sine"}},
            "tracks": [{"instrument": "drums", "notes": "C4"}]}]})",
         "music[0].tracks[0].instrument", "unknown instrument \"drums\""},
        {R"({"sounds": [{"id": "sfx_a", "voices": [)" + voice + R"(]}], "musik": []})", "musik",
         "unexpected key"},
        {R"({"sounds": [{"id": "sfx_a", "voices": [)", "", "expected valid JSON"},
    };
    for (const Case& c : cases) {
        // A fresh synth and error list for each case keep one case's errors out of the next.
        SoundSynth synth;
        ContentErrors errors;
        EXPECT_FALSE(synth.LoadText(c.json, "content/sounds.json", errors)) << c.json;
        // Must stop here when nothing was reported, since front() on an empty list is undefined.
        ASSERT_FALSE(errors.Empty()) << c.json;
        // Only the first error is compared, so a broken file may report further ones after it.
        const ContentError& e = errors.All().front();
        EXPECT_EQ(e.file, "content/sounds.json");
        EXPECT_EQ(e.path, c.path) << errors.Report();
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << errors.Report();
    }
}

TEST(SoundSynth, ShippedSoundsLoadWithEveryClipTheGamePlays) {
    SoundSynth synth;
    ContentErrors errors;
    ASSERT_TRUE(
        synth.LoadFile(std::string(HOLDOUT_CONTENT_DIR) + "/sounds.json", "content/sounds.json", errors))
        << errors.Report();
    // Kept by hand: a new id played by the game has to be added here before this test can notice
    // that its clip is missing.
    const std::vector<std::string> wanted = {"sfx_button",       "sfx_chest_open",
                                             "sfx_item",         "sfx_upgrade",
                                             "sfx_coin",         "sfx_coin_multiply",
                                             "sfx_exp",          "sfx_revive",
                                             "sfx_die",          "sfx_win",
                                             "sfx_lose",         "sfx_boss_warning",
                                             "sfx_level_up",     "sfx_heal",
                                             "sfx_explosion",    "sfx_hit",
                                             "sfx_wheel_spin",   "sfx_shot_machine_gun",
                                             "sfx_shot_rocket",  "sfx_shot_cannon",
                                             "sfx_shot_shotgun", "sfx_shot_blade_saw",
                                             "sfx_shot_flame",   "sfx_shot_laser",
                                             "sfx_lightning",    "sfx_molotov",
                                             "sfx_tesla",        "sfx_shock_wave",
                                             "sfx_shield_blast", "sfx_drone_drop",
                                             "sfx_spear",        "sfx_enemy_shot",
                                             "sfx_teleport",     "music_home",
                                             "music_battle"};
    // Comparing lists instead of testing for emptiness makes a failure print the missing ids.
    EXPECT_EQ(synth.MissingIds(wanted), std::vector<std::string>{});
    // Goes through the loaded ids, not the wanted ones, so clips absent from the list above are
    // checked as well. Loops are exempt from the three-second limit.
    for (const std::string& id : synth.Ids()) {
        const PcmClip& clip = synth.Get(id);
        EXPECT_GT(clip.samples.size(), 0u) << id;
        EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 300.0) << id << " is nearly silent";
        if (!clip.loop) {
            EXPECT_LE(clip.Seconds(), 3.0f) << id;
        }
    }
}
