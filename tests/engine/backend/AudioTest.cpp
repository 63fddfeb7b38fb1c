/*
 * Runs one set of checks on clips, effect voices, music channels and muting against two
 * implementations of Audio. The test parameter picks the implementation in SetUp, which loads the
 * same three clips into either, and where the two differ the parameter itself serves as the
 * expected value. A separate test at the end covers the cases in which Audio::Open returns the
 * null mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"

namespace {

using Engine::Audio;

// A step of 0.06 radians per sample at 44100 Hz is a tone of about 421 Hz. Half a second gives
// 22050 samples.
std::vector<int16_t> Tone(float seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100.0f));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.06));
    return s;
}

// The same behaviour through the null mixer and through the real SDL mixer on the "disk" audio driver
// (which writes the mixed sound to a file instead of a device).
class AudioService : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            // The process id keeps test processes running side by side from writing to the same
            // file.
            diskFile = std::filesystem::temp_directory_path() /
                       ("holdout_audio_" + std::to_string(::getpid()) + ".raw");
            // The variables have to be set before Audio::Open, because SDL reads them when it
            // opens the device. A delay of 0 lets the driver write without waiting for real time
            // to pass.
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
            setenv("SDL_DISKAUDIODELAY", "0", 1);
            audio = Audio::Open();
            ASSERT_FALSE(audio->IsNull()) << "the disk audio driver did not open";
        } else {
            audio = Audio::CreateNull();
        }
        ASSERT_TRUE(audio->LoadClip("sfx_coin", Tone(0.5f)));
        ASSERT_TRUE(audio->LoadClip("music_home", Tone(2.0f)));
        ASSERT_TRUE(audio->LoadClip("music_battle", Tone(2.0f)));
    }
    void TearDown() override {
        // The mixer goes first, so the file is no longer being written when it is removed.
        audio.reset();
        if (!diskFile.empty()) std::filesystem::remove(diskFile);
    }
    std::unique_ptr<Audio> audio;
    std::filesystem::path diskFile;
};

TEST_P(AudioService, ClipsKnowTheirLength) {
    EXPECT_TRUE(audio->HasClip("sfx_coin"));
    EXPECT_NEAR(audio->ClipLength("sfx_coin"), 0.5f, 1e-3f);
    EXPECT_EQ(audio->ClipLength("nothing"), 0.0f);
    EXPECT_FALSE(audio->LoadClip("empty", {}));
    EXPECT_FALSE(audio->HasClip("empty"));
    ASSERT_TRUE(audio->LoadClip("sfx_coin", Tone(0.25f)));  // replaced
    EXPECT_NEAR(audio->ClipLength("sfx_coin"), 0.25f, 1e-3f);
}

TEST_P(AudioService, EffectsPlayUntilMutedOrStopped) {
    Audio::VoiceId v = audio->Play("sfx_coin", 0.8f, true);
    EXPECT_NE(v, 0u);
    // The clip loops so that it cannot run out before the question is asked. The null mixer hands
    // out a non-zero id too, but never reports the voice as playing, hence GetParam() as the
    // expected answer.
    EXPECT_EQ(audio->IsPlaying(v), GetParam());
    audio->Stop(v);
    EXPECT_FALSE(audio->IsPlaying(v));
    EXPECT_EQ(audio->Play("no_such_clip"), 0u);

    Audio::VoiceId looping = audio->Play("sfx_coin", 1.0f, true);
    audio->SetSfxMuted(true);
    EXPECT_FALSE(audio->IsPlaying(looping));  // muting stops what sounds
    EXPECT_EQ(audio->Play("sfx_coin"), 0u);
    audio->SetSfxMuted(false);
    EXPECT_NE(audio->Play("sfx_coin"), 0u);
}

// An id stands for one call of Play, not for the voice it landed on. If the second sound reuses
// the first one's voice, stopping the old id must leave it running.
TEST_P(AudioService, StaleVoiceIdsStopNothing) {
    Audio::VoiceId first = audio->Play("sfx_coin", 1.0f, true);
    audio->Stop(first);
    Audio::VoiceId second = audio->Play("sfx_coin", 1.0f, true);  // may reuse the same voice
    audio->Stop(first);
    EXPECT_EQ(audio->IsPlaying(second), GetParam());
}

TEST_P(AudioService, TwoMusicChannelsCrossFade) {
    audio->PlayMusic(0, "music_home", true);
    // Unlike effects, music counts as playing on the null mixer too, so these checks do not depend
    // on the parameter.
    EXPECT_TRUE(audio->IsMusicPlaying(0));
    EXPECT_FALSE(audio->IsMusicPlaying(1));
    audio->SetMusicVolume(1, 0.0f);
    audio->PlayMusic(1, "music_battle", true);
    EXPECT_TRUE(audio->IsMusicPlaying(1));
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
        audio->SetMusicVolume(0, 1.0f - t);
        audio->SetMusicVolume(1, t);
    }
    EXPECT_FLOAT_EQ(audio->MusicVolume(0), 0.0f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(1), 1.0f);
    audio->StopMusic(0);
    EXPECT_FALSE(audio->IsMusicPlaying(0));
    EXPECT_EQ(audio->MusicClip(0), "");
    EXPECT_EQ(audio->MusicClip(1), "music_battle");

    // Muted music keeps its place and its volume.
    audio->SetMusicMuted(true);
    EXPECT_TRUE(audio->IsMusicPlaying(1));
    EXPECT_FLOAT_EQ(audio->MusicVolume(1), 1.0f);
    audio->SetMusicMuted(false);

    // Out-of-range channels are refused, not written past the end.
    audio->PlayMusic(2, "music_home", true);
    audio->SetMusicVolume(-1, 0.5f);
    EXPECT_FALSE(audio->IsMusicPlaying(2));
    EXPECT_EQ(audio->MusicClip(5), "");
    // Music and effects do not take each other's channels.
    for (int i = 0; i < 40; ++i) audio->Play("sfx_coin", 1.0f, true);
    EXPECT_TRUE(audio->IsMusicPlaying(1));
}

INSTANTIATE_TEST_SUITE_P(NullAndMixer, AudioService, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? std::string("Mixer") : std::string("Null");
                         });

// The first half asks for SDL's silent driver. The second names a driver that can open, so the
// null result there comes from the option alone. The variable outlives this test, but SetUp sets
// it again for each mixer run.
TEST(AudioService, DummyDriverOrDisabledGivesTheNullMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(Audio::Open()->IsNull());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    EXPECT_TRUE(Audio::Open(Audio::Options{false})->IsNull());
}

}  // namespace
