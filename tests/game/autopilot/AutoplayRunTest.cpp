#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/autopilot/AutoplayRun.h"
#include "game/player/JoyStick.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/TestGame.h"

using Game::AutoplayRun;
using Game::RunReport;

namespace {

// The shipped content with a short zone, so a whole run (its last wave included) takes a few seconds.
Game::GameContent ShortZones(int zoneSeconds) {
    Game::GameContent c = TestSupport::ShippedContent();
    c.zones.zoneTimePlay = zoneSeconds;
    return c;
}

AutoplayRun::Settings Seeded(uint64_t seed, int zone = 1) {
    AutoplayRun::Settings s;
    s.seed = seed;
    s.zone = zone;
    s.maxGameSeconds = 240.0;
    return s;
}

}  // namespace

TEST(AutoplayRun, TheSameSeedPlaysTheSameRunByteForByte) {
    const Game::GameContent content = ShortZones(20);
    const RunReport first = AutoplayRun::Play(content, Seeded(11));
    const RunReport again = AutoplayRun::Play(content, Seeded(11));
    EXPECT_EQ(first.ToText(), again.ToText());
    EXPECT_EQ(first.ToJson(), again.ToJson());
    EXPECT_FALSE(first.endReason.empty());
    EXPECT_GT(first.gameSeconds, 0.0);
    // The run levelled up and every level was taken: more skill levels are held than the starting gun's.
    EXPECT_GT(first.level, 2);
    int held = 0;
    for (const auto& [code, level] : first.skills) held += level;
    EXPECT_GT(held, 1);
}

TEST(AutoplayRun, ReportsTheZoneSeedAndOutcomeAsOneJsonObject) {
    const RunReport r = AutoplayRun::Play(ShortZones(10), Seeded(4, 3));
    const nlohmann::json j = nlohmann::json::parse(r.ToJson());
    for (const char* key :
         {"result", "zone", "seed", "clock", "kills", "level", "coins", "skills", "end_reason"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["zone"], 3);
    EXPECT_EQ(j["seed"], 4);
    EXPECT_TRUE(j["skills"].is_object());
    const std::string result = j["result"];
    const std::string reason = j["end_reason"];
    EXPECT_TRUE(result == "win" || result == "lose");
    EXPECT_EQ(result == "win", reason == "victory") << reason;
    EXPECT_EQ(r.ToText().find('\n'), std::string::npos);
}

TEST(AutoplayRun, ARunPastItsTimeLimitIsStoppedAndLost) {
    AutoplayRun::Settings s = Seeded(2);
    s.maxGameSeconds = 3.0;
    const RunReport r = AutoplayRun::Play(TestSupport::ShippedContent(), s);
    EXPECT_FALSE(r.win);
    EXPECT_EQ(r.endReason, "time_limit");
    EXPECT_NEAR(r.gameSeconds, 3.0, 0.05);
}

TEST(AutoplayRun, EveryManagerIsGoneAfterTheRun) {
    AutoplayRun::Settings s = Seeded(3);
    s.maxGameSeconds = 1.0;
    AutoplayRun::Play(TestSupport::ShippedContent(), s);
    EXPECT_EQ(Manager::GameplayManager::Instance, nullptr);
    EXPECT_EQ(Manager::EnemySpawner::Instance, nullptr);
    EXPECT_EQ(Unit::Player::Instance, nullptr);
    EXPECT_EQ(JoyStick::Instance, nullptr);
}

TEST(AutoplayRun, TheProfileUnlocksAndSelectsTheZoneAndSkipsTheTutorial) {
    auto store = Engine::PreferenceStore::InMemory();
    AutoplayRun::PrepareProfile(*store, 4, AutoplayRun::SceneClockStart());
    auto profile = Unit::DataPlayer::FromJson(*store->GetString(Utils::Constant::PLAYER_DATA));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->maxMapUnlock, 4);
    EXPECT_EQ(profile->currentMap, 4);
    EXPECT_TRUE(profile->IsPlayTut);
    for (int zone = 1; zone <= 4; ++zone) EXPECT_TRUE(profile->dataZoneRecord->Contains(zone)) << zone;

    // A stored profile keeps what it has: coins stay, a higher unlock is not lowered.
    profile->currentCoin = 77;
    profile->UnlockLevel();
    store->SetString(Utils::Constant::PLAYER_DATA, profile->ToJson());
    AutoplayRun::PrepareProfile(*store, 2, AutoplayRun::SceneClockStart());
    auto again = Unit::DataPlayer::FromJson(*store->GetString(Utils::Constant::PLAYER_DATA));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->currentCoin, 77);
    EXPECT_EQ(again->maxMapUnlock, 5);
    EXPECT_EQ(again->currentMap, 2);
}
