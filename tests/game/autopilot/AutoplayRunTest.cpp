#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/autopilot/AutoplayRun.h"
#include "game/autopilot/Career.h"
#include "game/player/DataPlayer.h"
#include "game/player/JoyStick.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/TempDir.h"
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

TEST(AutoplayRun, TheSameSeedPlaysTheSameRunAndTheSameCareerByteForByte) {
    const Game::GameContent content = ShortZones(20);
    const RunReport first = AutoplayRun::Play(content, Seeded(11));
    EXPECT_FALSE(first.endReason.empty());
    EXPECT_GT(first.gameSeconds, 0.0);
    // The run levelled up and every level was taken: more skill levels are held than the starting gun's.
    EXPECT_GT(first.level, 2);
    int held = 0;
    for (const auto& [code, level] : first.skills) held += level;
    EXPECT_GT(held, 1);

    // A short career from the same seed, played twice: its first run is that run again (a fresh profile),
    // and the whole career comes out the same line for line. Cheap talents so that the coins of one run buy
    // something.
    Game::GameContent cheap = content;
    cheap.upgrades.GUCostMultiple = 10;
    cheap.upgrades.CarCostMultiple = 20;
    Game::Career::Settings settings;
    settings.seed = 11;
    settings.maxRuns = 2;
    settings.run = Seeded(11);
    // From a profile past the tutorial, the first run is the zone's.
    settings.tutorial = false;
    auto playCareer = [&] {
        Game::Career career(cheap, settings);
        std::vector<Game::Career::Run> runs;
        while (!career.Done()) runs.push_back(career.PlayNext());
        return std::make_pair(runs, career.Profile());
    };
    const auto [runs, profile] = playCareer();
    const auto [runsAgain, profileAgain] = playCareer();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runsAgain.size(), 2u);
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].ToJson(), runsAgain[i].ToJson()) << i;
    EXPECT_EQ(profile.ToJson(), profileAgain.ToJson());
    EXPECT_EQ(runs[0].report.ToText(), first.ToText());
    EXPECT_EQ(runs[0].report.ToJson(), first.ToJson());
    EXPECT_EQ(runs[1].report.seed, Game::Career::RunSeed(11, 2));
    EXPECT_NE(runs[1].report.seed, runs[0].report.seed);
}

TEST(Career, EachRunStartsWithTheProfileThePreviousRunAndItsPurchasesLeft) {
    Game::GameContent content = ShortZones(10);
    content.upgrades.GUCostMultiple = 10;
    content.upgrades.CarCostMultiple = 20;
    Game::Career::Settings settings;
    settings.seed = 5;
    settings.maxRuns = 3;
    settings.run = Seeded(5);
    Game::Career career(content, settings);
    int attack = 0, hp = 0, vehicle = 1, zone = 1, coins = 0;
    int boughtSomething = 0;
    while (!career.Done()) {
        const Game::Career::Run run = career.PlayNext();
        SCOPED_TRACE("run " + std::to_string(run.run));
        // The highest zone unlocked, with the levels and coins the career had when the run began.
        // A fresh career opens with the tutorial run, on no zone.
        const bool tutorial = run.report.mode == "tutorial";
        EXPECT_EQ(tutorial, run.run == 1);
        EXPECT_EQ(run.report.zone, tutorial ? 0 : zone);
        EXPECT_EQ(run.attackTalent, attack);
        EXPECT_EQ(run.hpTalent, hp);
        EXPECT_EQ(run.vehicleLevel, vehicle);
        EXPECT_EQ(run.coinsAtStart, coins);
        const nlohmann::json j = nlohmann::json::parse(run.ToJson());
        EXPECT_EQ(j["run"], run.run);
        EXPECT_EQ(j["attack_talent"], attack);
        EXPECT_EQ(j["vehicle_level"], vehicle);
        EXPECT_EQ(j["zone"], tutorial ? 0 : zone);

        const Unit::DataPlayer& p = career.Profile();
        int paid = 0;
        for (const Game::CareerSpending::Purchase& b : run.bought) paid += b.cost;
        boughtSomething += static_cast<int>(run.bought.size());
        // The run's coins went into the profile; what was bought was paid from them.
        EXPECT_EQ(p.currentCoin, coins + run.report.coins - paid);
        EXPECT_GE(p.currentCoin, 0);
        attack = p.GlobalAttackIncreaseLevel;
        hp = p.GlobalHpIncreaseLevel;
        vehicle = p.VehicleLevel(p.currentVehicle);
        coins = p.currentCoin;
        zone = run.report.win && !tutorial ? zone + 1 : zone;
        EXPECT_EQ(p.maxMapUnlock, zone);
        EXPECT_TRUE(p.IsPlayTut);
    }
    EXPECT_EQ(career.RunsPlayed(), 3);
    EXPECT_GT(boughtSomething, 0);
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

TEST(AutoplayRun, TheZoneChosenForTheRunIsPlayedWithoutChangingTheStoredZones) {
    TempDir dir;
    Engine::PreferenceStore::Options key;
    key.keySetting = std::string(64, 'c');
    key.readKeySettingFromEnvironment = false;
    Unit::DataPlayer stored = Unit::DataPlayer::NewProfile(AutoplayRun::SceneClockStart());
    stored.currentCoin = 77;
    {
        auto store = Engine::PreferenceStore::Open(dir.Path(), key);
        store->SetString(Utils::Constant::PLAYER_DATA, stored.ToJson());
        ASSERT_TRUE(store->Save());
    }
    const RunReport r =
        AutoplayRun::Play(ShortZones(20), Seeded(5, 2), Engine::PreferenceStore::Open(dir.Path(), key));
    EXPECT_EQ(r.zone, 2);
    ASSERT_NE(r.endReason, "time_limit") << r.ToText();

    key.readOnly = true;
    const auto after = Unit::DataPlayer::FromJson(
        *Engine::PreferenceStore::Open(dir.Path(), key)->GetString(Utils::Constant::PLAYER_DATA));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->maxMapUnlock, 1);
    EXPECT_EQ(after->currentMap, 1);
    EXPECT_FALSE(after->dataZoneRecord->Contains(2));
    // The run's own result is the profile's: its coins are added to what was there.
    EXPECT_EQ(after->currentCoin, 77 + r.coins) << r.ToText() << "\n" << after->ToJson();
}
