// The sound manager in a real headless world with the null mixer: music hand-overs, the cap on copies of
// one effect, the once-per-frame experience sound and the profile's settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/run/SoundManager.h"
#include "game/scene/Scene.h"
#include "game/skills/SkillController.h"
#include "game/skills/bullets/BulletHelper.h"
#include "tests/support/TestGame.h"

namespace {

constexpr float FrameStep = 1.0f / 60.0f;
constexpr float ClipSeconds = 0.1f;

// The null mixer is installed before the scene starts, so the home music starts with it.
class SoundGame {
public:
    explicit SoundGame(uint64_t seed = 1) : world(seed), loop(world, FrameStep) {
        audio = &world.AddService(Engine::Audio::CreateNull());
        const std::vector<int16_t> samples(static_cast<size_t>(44100 * ClipSeconds), 1000);
        for (const char* id : {"music_home", "music_battle", "music_battle_2", "sfx_exp", "sfx_coin",
                               "sfx_item", "sfx_button", "sfx_boss_warning", "sfx_shock_wave"})
            audio->LoadClip(id, samples);
        scene = Game::BuildScene(world, TestSupport::ShippedContent());
        world.Step(FrameStep);  // the scene starts
    }

    Manager::SoundManager& Sound() { return *Manager::SoundManager::Instance; }
    Unit::Player& Player() { return *scene.player; }
    // The channel the music is heading for: the one playing at full volume once the fades are over.
    int ActiveChannel() {
        return audio->IsMusicPlaying(1) && audio->MusicVolume(1) >= audio->MusicVolume(0) ? 1 : 0;
    }

    Engine::World world;
    Engine::HeadlessLoop loop;
    Engine::Audio* audio = nullptr;
    Game::Scene scene;
};

TEST(SoundManager, ExperienceSoundPlaysOncePerFrame) {
    SoundGame game;
    Manager::GameplayManager& run = *Manager::GameplayManager::Instance;
    run.ReviceItem(EItemInGame::Exp, 1);
    run.ReviceItem(EItemInGame::Exp, 1);
    EXPECT_EQ(game.Sound().PlayingCount("sfx_exp"), 1);
    game.loop.RunFrames(1);
    run.ReviceItem(EItemInGame::Exp, 1);
    run.ReviceItem(EItemInGame::Exp, 1);
    EXPECT_EQ(game.Sound().PlayingCount("sfx_exp"), 2);
}

TEST(SoundManager, CopiesOfOneEffectAreCappedAndReturnAfterTheClip) {
    SoundGame game;
    Manager::SoundManager& sound = game.Sound();
    ASSERT_EQ(sound.maxSfxPerSound, 20);
    for (int i = 0; i < 21; ++i) sound.PlaySoundFx("sfx_coin");
    EXPECT_EQ(sound.PlayingCount("sfx_coin"), 21);  // the 21st still plays
    sound.PlaySoundFx("sfx_coin");
    sound.PlaySoundFx("sfx_coin");
    EXPECT_EQ(sound.PlayingCount("sfx_coin"), 21);  // the 22nd and later are dropped
    sound.PlaySoundFx("sfx_item");
    EXPECT_EQ(sound.PlayingCount("sfx_item"), 1);  // each clip has its own count

    // The effect timers run in game time: a stopped game keeps the sources counted.
    game.world.GetTime().timeScale = 0.0f;
    game.loop.RunRealSeconds(ClipSeconds * 3);
    EXPECT_EQ(sound.PlayingCount("sfx_coin"), 21);
    game.world.GetTime().timeScale = 1.0f;
    game.loop.RunRealSeconds(ClipSeconds * 2);
    EXPECT_EQ(sound.PlayingCount("sfx_coin"), 0);
    EXPECT_EQ(sound.PlayingCount("sfx_item"), 0);
    sound.PlaySoundFx("sfx_coin");
    EXPECT_EQ(sound.PlayingCount("sfx_coin"), 1);
}

TEST(SoundManager, SoundOffNeitherPlaysNorCounts) {
    SoundGame game;
    game.Player().ToggleSoundSetting();
    ASSERT_FALSE(game.Player().GetSoundSetting());
    game.Sound().PlaySoundFx("sfx_coin");
    Manager::GameplayManager::Instance->ReviceItem(EItemInGame::Exp, 1);
    EXPECT_EQ(game.Sound().PlayingCount("sfx_coin"), 0);
    EXPECT_EQ(game.Sound().PlayingCount("sfx_exp"), 0);
}

TEST(SoundManager, MusicCrossFadesInRealTimeWhileTheGameIsStopped) {
    SoundGame game;
    Engine::Audio& audio = *game.audio;
    // The scene starts on the home music.
    ASSERT_TRUE(audio.IsMusicPlaying(0));
    EXPECT_EQ(audio.MusicClip(0), "music_home");
    EXPECT_FLOAT_EQ(audio.MusicVolume(0), 1.0f);

    game.world.GetTime().timeScale = 0.0f;
    game.Sound().PlayMusicBattle();
    const std::string battle = audio.MusicClip(1);
    EXPECT_TRUE(battle == "music_battle" || battle == "music_battle_2") << battle;
    EXPECT_FLOAT_EQ(audio.MusicVolume(1), 0.0f);
    game.loop.RunRealSeconds(Manager::SoundManager::MusicFadeTime * 0.5f);
    EXPECT_GT(audio.MusicVolume(0), 0.0f);
    EXPECT_LT(audio.MusicVolume(0), 1.0f);
    game.loop.RunRealSeconds(Manager::SoundManager::MusicFadeTime * 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(1), 1.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(0), 0.0f);
    EXPECT_FALSE(audio.IsMusicPlaying(0));
    EXPECT_EQ(audio.MusicClip(0), "");

    // The same track again hands over to a second copy of it on the other channel.
    game.Sound().PlayMusic(battle, true);
    game.loop.RunRealSeconds(Manager::SoundManager::MusicFadeTime + 0.05f);
    EXPECT_EQ(audio.MusicClip(0), battle);
    EXPECT_FLOAT_EQ(audio.MusicVolume(0), 1.0f);
    EXPECT_FALSE(audio.IsMusicPlaying(1));
}

TEST(SoundManager, BattleTrackIsDrawnAtRandom) {
    SoundGame game;
    std::set<std::string> heard;
    for (int i = 0; i < 20; ++i) {
        game.Sound().PlayMusicBattle();
        game.loop.RunRealSeconds(Manager::SoundManager::MusicFadeTime + 0.05f);
        heard.insert(game.audio->MusicClip(game.ActiveChannel()));
    }
    EXPECT_EQ(heard, (std::set<std::string>{"music_battle", "music_battle_2"}));
}

TEST(SoundManager, RunStartPlaysBattleMusicAndItsEndTheHomeMusic) {
    SoundGame game;
    Manager::GameplayManager& run = *Manager::GameplayManager::Instance;
    run.StartGame(GameType::Campaign);
    game.loop.RunRealSeconds(Manager::SoundManager::MusicFadeTime + 0.05f);
    EXPECT_NE(game.audio->MusicClip(game.ActiveChannel()).find("music_battle"), std::string::npos);
    run.EndGame(true);
    game.loop.RunRealSeconds(0.4f + Manager::SoundManager::MusicFadeTime + 0.05f);
    EXPECT_EQ(game.audio->MusicClip(game.ActiveChannel()), "music_home");
    EXPECT_FLOAT_EQ(game.audio->MusicVolume(game.ActiveChannel()), 1.0f);
}

TEST(SoundManager, WeaponSoundsPlayThroughTheManagerUnderItsCap) {
    SoundGame game;
    for (int i = 0; i < 25; ++i) Bullet::BulletHelper::PlaySfx("sfx_coin");
    EXPECT_EQ(game.Sound().PlayingCount("sfx_coin"), 21);
    // A device's own sound: a shock wave's, as the wave leaves the vehicle.
    Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
    Manager::SkillController::Instance->AddSkillByString("Shock_Wave_Support");
    EXPECT_EQ(game.Sound().PlayingCount("sfx_shock_wave"), 1);
}

TEST(SoundManager, MusicOffMutesAndOnUnmutes) {
    SoundGame game;
    EXPECT_FALSE(game.audio->MusicMuted());
    game.Player().ToggleMusicSetting();
    EXPECT_TRUE(game.audio->MusicMuted());
    // A change of track keeps the setting.
    game.Sound().PlayMusicBattle();
    EXPECT_TRUE(game.audio->MusicMuted());
    game.Player().ToggleMusicSetting();
    EXPECT_FALSE(game.audio->MusicMuted());
}

}  // namespace
