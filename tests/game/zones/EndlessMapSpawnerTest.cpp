/*
 * Checks how an endless run grows harder: the enemy cap, spawn rate and strength rise each tick,
 * kinds are drawn by weights that shift each minute, and bosses and coin bonuses come at minute
 * marks. EndlessGame starts such a run on the default spawner numbers, after any change a test
 * makes to them. Most tests let time pass in ticks or game seconds and compare the spawner with
 * values worked out by hand. The rest cover the weight formula on its own, the end of a run, the
 * stored records and the messages for faulty content files.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/EnemyData.h"
#include "game/zones/EndlessMapSpawner.h"
#include "tests/support/EnemyGame.h"
#include "tests/support/TestGame.h"

using EnemyTest::EnemyGame;

namespace {

// The endless template with the component's own numbers and the shipped kinds, then `change`.
std::function<void(Game::GameContent&)> EndlessContent(
    const std::function<void(Data::EndlessMapSpawnerConfig&)>& change = {}) {
    // Captures by copy, because the returned function runs after the arguments of EndlessContent
    // are gone.
    return [=](Game::GameContent& c) {
        Data::EndlessMapSpawnerConfig defaults;
        // Only the kinds come from the shipped file; the other numbers are the defaults, so tuning
        // that file does not upset the figures expected below.
        defaults.spawnSets = c.zones.endlessSpawner.spawnSets;
        // Far beyond the longest run of 2000 ticks, which keeps warnings and chests out of the
        // counts.
        defaults.startWarningTime = 100000.0f;
        defaults.chestInterval = 100000.0f;
        c.zones.endlessSpawner = defaults;
        // Applied last so that a test can override anything set above. An empty function is
        // skipped, since calling it would throw.
        if (change) change(c.zones.endlessSpawner);
    };
}

// One kind only, always drawn.
void OnlyWalkers(Data::EndlessMapSpawnerConfig& s) {
    Game::EndlessSpawnSet walker;
    walker.enemy = "enemy_walker";
    s.spawnSets = {walker};
}

class EndlessGame : public EnemyGame {
public:
    explicit EndlessGame(const std::function<void(Data::EndlessMapSpawnerConfig&)>& change = {})
        : EnemyGame(EndlessContent(change)) {
        StartRun(GameType::Endless);
        Player().SetImortal();
    }
    // Valid only while the run lasts. The test for the end of a run finds this pointer null and so
    // asks the spawner directly.
    Game::EndlessMapSpawner& Endless() { return *Spawner().currentEndlessMapSpawner; }
    // Counts the bosses that are on the map, which gives a check independent of the spawner's own
    // BossCount.
    int Bosses() {
        int n = 0;
        for (const Unit::Enemy* e : Spawner().listActiveEnemy) n += e->IsBoss() ? 1 : 0;
        return n;
    }
};

// Changes the first match only. A text that is not found is reported as a failure, so a
// faulty-file case cannot quietly test the unchanged file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(EndlessMapSpawner, TheCapTheRateAndTheMultipleGrowEachTickUpToTheirBounds) {
    struct Case {
        int ticks;
        float cap;
        float rateAtLeast;
        float rateAtMost;
        float multiple;
    };
    // Per tick the cap gains 0.5 and the rate 0.2, and the multiple gains 1.1 in 60 ticks. After
    // 60 ticks that gives 50 + 30 = 80, 1 + 12 = 13 and 1 + 1.1 = 2.1. The cap stops at 700 and
    // the rate at about 200, while the multiple is still rising at 2000 ticks.
    const Case cases[] = {
        {0, 50.0f, 1.0f, 1.0f, 1.0f},
        {60, 80.0f, 12.999f, 13.001f, 2.1f},
        {600, 350.0f, 120.99f, 121.01f, 12.0f},
        // 700 is first reached after 1300 ticks; the rate's last step may pass 200 by less than a step.
        {1300, 700.0f, 200.0f, 200.2f, 24.83f},
        {2000, 700.0f, 200.0f, 200.2f, 37.67f},
    };
    for (const Case& c : cases) {
        // A new game for each case, so the ticks are counted from the start of a run.
        EndlessGame g;
        ASSERT_NE(g.Spawner().currentEndlessMapSpawner, nullptr);
        EXPECT_EQ(g.Spawner().currentMapSpawner, nullptr);
        g.Ticks(c.ticks);
        Game::EndlessMapSpawner& e = g.Endless();
        // Steps of 0.5 are exact in binary, so the cap can be compared closely; steps of 0.2 are
        // not, hence the range for the rate.
        EXPECT_FLOAT_EQ(e.CurrentMaxEnemyInMap(), c.cap) << c.ticks << " ticks";
        EXPECT_GE(e.CurrentEnemyPerSec(), c.rateAtLeast) << c.ticks << " ticks";
        EXPECT_LE(e.CurrentEnemyPerSec(), c.rateAtMost) << c.ticks << " ticks";
        EXPECT_NEAR(e.CurrentMultiple(), c.multiple, 0.02f) << c.ticks << " ticks";
        // Enemies spawned now carry the endless multiple.
        EXPECT_FLOAT_EQ(g.Gameplay().GetMultiple(), e.CurrentMultiple());
    }
}

TEST(EndlessMapSpawner, SpawnsFollowTheRateUnderTheCap) {
    EndlessGame g([](Data::EndlessMapSpawnerConfig& s) {
        OnlyWalkers(s);
        s.startEnemyPerSec = 90.0f;  // more than one a frame
        // Holds the rate still, so 2 seconds at 90 a second should give 180 enemies. The margin of
        // 2 allows for fractions at either end.
        s.enemyPerSecAddedPerSec = 0.0f;
        s.startMaxEnemyInMap = 1000.0f;
        s.bossSpawnInterval = 100000.0f;
    });
    g.GameSeconds(2.0);
    EXPECT_NEAR(g.Spawner().CurrentEnemy(), 180, 2);

    // At 20 a second, 5 seconds would bring at least 100 enemies, so it is the cap that holds the
    // count at 30.
    EndlessGame capped([](Data::EndlessMapSpawnerConfig& s) {
        OnlyWalkers(s);
        s.startEnemyPerSec = 20.0f;
        s.startMaxEnemyInMap = 30.0f;
        s.maxEnemyAddPerSec = 0.0f;
        s.bossSpawnInterval = 100000.0f;
    });
    capped.GameSeconds(5.0);
    EXPECT_EQ(capped.Spawner().CurrentEnemy(), 30);
    // The blow exceeds any health here and leaves 29. The free place is filled again well within
    // half a second.
    capped.Spawner().listActiveEnemy.front()->TakeDamage(1e9f);
    capped.GameSeconds(0.5);
    EXPECT_EQ(capped.Spawner().CurrentEnemy(), 30);
}

TEST(EndlessMapSpawner, TheCoinMultipleRisesAtEveryMinuteMark) {
    struct Case {
        double seconds;
        float coinMultiple;
    };
    EndlessGame g([](Data::EndlessMapSpawnerConfig& s) {
        // No ordinary enemies, so the multiple is seen to depend on time alone.
        s.startMaxEnemyInMap = 0.0f;
        s.maxEnemyAddPerSec = 0.0f;
        s.bossSpawnInterval = 100000.0f;
    });
    double played = 0.0;
    for (Case c : {Case{59.9, 1.0f}, Case{60.1, 1.5f}, Case{119.9, 1.5f}, Case{120.1, 2.0f}}) {
        // GameSeconds takes a duration, so each mark becomes a difference: 59.9, then 0.2, then
        // 59.8, then 0.2. The short steps straddle a minute mark.
        g.GameSeconds(c.seconds - played);
        played = c.seconds;
        EXPECT_FLOAT_EQ(g.Endless().CurrentCoinMultiple(), c.coinMultiple) << c.seconds << " s";
        EXPECT_FLOAT_EQ(g.Gameplay().GetCoinMultiple(), c.coinMultiple) << c.seconds << " s";
    }
    // A big coin is worth its quantity times the multiple.
    EXPECT_EQ(g.Gameplay().GetBigCoinValue(), 50);
}

TEST(EndlessMapSpawner, ABossComesEverySixtySecondsBeyondTheCap) {
    struct Case {
        double seconds;
        int bosses;
    };
    EndlessGame g([](Data::EndlessMapSpawnerConfig& s) {
        OnlyWalkers(s);
        // At 10 a second the 3 places fill long before the first boss, so anything above 3 at a
        // mark must be a boss.
        s.startMaxEnemyInMap = 3.0f;
        s.maxEnemyAddPerSec = 0.0f;
        s.startEnemyPerSec = 10.0f;
    });
    double played = 0.0;
    for (Case c : {Case{59.9, 0}, Case{60.1, 1}, Case{119.9, 1}, Case{120.1, 2}, Case{180.1, 3}}) {
        g.GameSeconds(c.seconds - played);
        played = c.seconds;
        EXPECT_EQ(g.Bosses(), c.bosses) << c.seconds << " s";
        EXPECT_EQ(g.Endless().BossCount(), c.bosses) << c.seconds << " s";
        // At 120.1 seconds this is 3 + 2 = 5: bosses neither wait for a free place nor take one
        // from the others.
        EXPECT_EQ(g.Spawner().CurrentEnemy(), 3 + c.bosses) << c.seconds << " s";
    }
    for (const Unit::Enemy* e : g.Spawner().listActiveEnemy) {
        if (!e->IsBoss()) continue;
        EXPECT_FLOAT_EQ(e->ParentScale(), 2.5f);
        // A find result of 0 means that the name begins with the walker's: the boss is an enlarged
        // enemy of a drawn kind.
        EXPECT_EQ(e->GetGameObject().Name().find("enemy_walker"), 0u) << e->GetGameObject().Name();
    }
}

TEST(EndlessMapSpawner, WithEveryWeightZeroNothingComesNotEvenABoss) {
    EndlessGame g([](Data::EndlessMapSpawnerConfig& s) {
        OnlyWalkers(s);
        s.spawnSets[0].startPriority = 0.0f;
        // Without this the first minute mark would raise the weight above zero.
        s.spawnSets[0].prioriAddEachMinutes = 0.0f;
    });
    // Runs past 60 seconds, when both the first boss and the first shift of the weights fall due.
    g.GameSeconds(61.0);
    EXPECT_EQ(g.Endless().CurrentEnemy(), "");
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
}

TEST(EndlessSpawnSet, TheWeightShiftsMinuteByMinuteWithinItsBounds) {
    struct Case {
        const char* name;
        float start;
        int fromMinute;
        float add;
        float max;
        std::vector<float> afterEachMinute;
    };
    // The rows fit start + add * (counter - fromMinute), held between 0 and max. For the second
    // row, minute 3 has the counter at 4 and gives 0 + 2 * 1 = 2, while minute 5 would give 6 and
    // is cut to 5.
    const Case cases[] = {
        // The counter starts at 1 and is raised before the weight is worked out.
        {"defaults", 1.0f, 0, 1.0f, 100.0f, {3.0f, 4.0f, 5.0f}},
        {"waits for its minute", 0.0f, 3, 2.0f, 5.0f, {0.0f, 0.0f, 2.0f, 4.0f, 5.0f, 5.0f}},
        {"fades out", 3.0f, 1, -1.0f, 10.0f, {2.0f, 1.0f, 0.0f, 0.0f}},
        {"never drawn", 4.0f, 0, 1.0f, 0.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Game::EndlessSpawnSet set;
        set.startPriority = c.start;
        set.mintuteStartPriorityAdd = c.fromMinute;
        set.prioriAddEachMinutes = c.add;
        set.maxPriority = c.max;
        set.Reset();
        // The starting weight is not held to the maximum: the last row begins at 4 although its
        // maximum is 0, and drops only at the first minute.
        EXPECT_FLOAT_EQ(set.CurrentPriority(), c.start) << c.name;
        for (size_t m = 0; m < c.afterEachMinute.size(); ++m) {
            set.OnMinute();
            EXPECT_FLOAT_EQ(set.CurrentPriority(), c.afterEachMinute[m]) << c.name << ", minute " << m + 1;
        }
    }
}

TEST(EndlessMapSpawner, TheShippedKindsChangeAsTheMinutesPass) {
    // With a cap of 0 nothing is spawned, yet a kind is still drawn, which is all this test reads.
    EndlessGame g([](Data::EndlessMapSpawnerConfig& s) { s.startMaxEnemyInMap = 0.0f; });
    auto drawn = [&](int ticks) {
        std::set<std::string> kinds;
        for (int i = 0; i < ticks; ++i) {
            g.Ticks(1);
            kinds.insert(g.Endless().CurrentEnemy());
        }
        return kinds;
    };
    const std::set<std::string> first = drawn(60);
    // The minutes are passed by hand, so the weights move on by twelve without playing them out.
    for (int m = 0; m < 12; ++m) g.Endless().OnAddMinutes();
    // More draws than in the first sample, because many kinds now share the weight and the lighter
    // ones need time to turn up.
    const std::set<std::string> late = drawn(200);
    EXPECT_TRUE(first.count("enemy_walker"));
    EXPECT_FALSE(late.count("enemy_walker"));
    EXPECT_FALSE(first.count("enemy_brute_desert"));
    EXPECT_TRUE(late.count("enemy_brute_desert"));
    EXPECT_GE(late.size(), 8u);
}

TEST(EndlessMapSpawner, TheRunsEndTakesTheSpawnerAway) {
    EndlessGame g;
    g.Gameplay().ShowPopupEndGame(false);
    g.Gameplay().EndGame(false);
    g.RealSeconds(0.5f);
    EXPECT_EQ(g.Spawner().currentEndlessMapSpawner, nullptr);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
    // The multiple falls back to 1, so a later run does not inherit the strength of this one.
    EXPECT_FLOAT_EQ(g.Spawner().IngameMulti(), 1.0f);
}

TEST(EndlessRecords, AreStoredOnlyWhenARunBeatsThem) {
    struct Case {
        const char* name;
        int runTime;
        int kills;
        int timeAfter;
        int killAfter;
    };
    // The records before every run: 100 s and 20 kills.
    const Case cases[] = {
        {"beaten in time and kills", 130, 25, 130, 25},
        {"beaten in kills only", 40, 30, 100, 30},
        {"beaten in neither", 40, 5, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessGame g;
        // The records are set and saved before the run ends, so its result has something to be
        // compared with.
        g.Player().ChangeProfile([](Unit::DataPlayer& d) { d.SetEndlessRecord(100, 20); });
        g.Player().SaveData();
        // One tick adds one second to the run's time: 130 ticks are expected to be stored as 130.
        g.Ticks(c.runTime);
        // Deaths are reported directly, which sets the kill count exactly without needing enemies
        // to fight.
        for (int i = 0; i < c.kills; ++i) g.Gameplay().OnEnemyDie({}, 0, 0, false);
        g.Gameplay().ShowPopupEndGame(false);
        // The reward is taken as the lose screen's button takes it; the profile is saved and read back.
        g.RealSeconds(3.5f);
        ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UIPopupLose/Panel/NoThanks"));
        g.RealSeconds(1.0f);
        ASSERT_EQ(g.Gameplay().State(), GameState::MainUi);
        const nlohmann::json stored = nlohmann::json::parse(g.StoredDocument());
        // Each record is judged by itself: with 40 seconds and 30 kills, the time stays at 100
        // while the kills rise to 30.
        EXPECT_EQ(stored["endlessRecordTime"], c.timeAfter);
        EXPECT_EQ(stored["endlessRecordKill"], c.killAfter);
        EXPECT_EQ(g.Player().GetRecordTimeEndless(), c.timeAfter);
    }
}

TEST(EndlessTemplate, FaultsNameTheFileThePathAndWhatWasExpected) {
    const Manager::EnemyData& enemies = TestSupport::ShippedContent().enemies;
    const std::string label = "content/spawners/endless.json";
    const std::string good = R"({"startWarningTime": 90, "chestInterval": 20, "expMulti": 50,
        "spawnSets": [{"enemy": "enemy_walker", "startPriority": 2}]})";
    auto report = [&](const std::string& text) {
        Engine::ContentErrors errors;
        Engine::ContentFile file = Engine::ContentFile::Parse(text, label, errors);
        // A text that cannot be parsed has no root to read. Faults met while reading reach the
        // same report, because the file was given errors when it was parsed.
        if (file.Ok()) Data::EndlessMapSpawnerConfig::FromJson(file.Root(), enemies);
        return errors.Report();
    };
    // The base text reports nothing, so each fault below stems from the one replacement made.
    EXPECT_EQ(report(good), "");
    const Data::EndlessMapSpawnerConfig read = [&] {
        Engine::ContentErrors errors;
        Engine::ContentFile file = Engine::ContentFile::Parse(good, label, errors);
        return Data::EndlessMapSpawnerConfig::FromJson(file.Root(), enemies);
    }();
    // What the file leaves out keeps the component's own numbers.
    EXPECT_FLOAT_EQ(read.startMaxEnemyInMap, 50.0f);
    EXPECT_FLOAT_EQ(read.maxEnemyPerSec, 200.0f);
    ASSERT_EQ(read.spawnSets.size(), 1u);
    EXPECT_FLOAT_EQ(read.spawnSets[0].CurrentPriority(), 2.0f);

    struct Case {
        std::string from, to, expected;
    };
    // Leaving out expMulti is a fault, unlike startMaxEnemyInMap, which falls back on its default
    // as shown above.
    const Case cases[] = {
        {R"("enemy_walker")", R"("enemy_unicorn")",
         "spawnSets[0].enemy: expected an enemy kind of content/enemies.json, found \"enemy_unicorn\""},
        {R"([{"enemy": "enemy_walker", "startPriority": 2}])",
         R"([{"enemy": "enemy_walker"}, {"enemy": "enemy_walker"}])",
         "spawnSets[1].enemy: expected each kind once, found \"enemy_walker\" again"},
        {R"([{"enemy": "enemy_walker", "startPriority": 2}])", "[]", "spawnSets: expected at least one enemy kind"},
        {R"("expMulti": 50,)", "", "expMulti: expected a number"},
        {R"("expMulti": 50,)", R"("expMulti": 50, "bossSpawnInterval": 0,)",
         "bossSpawnInterval: expected a number from 1 to 86400"},
        {R"("startPriority": 2)", R"("startPriority": -1)", "spawnSets[0].startPriority: expected a number from 0"},
    };
    for (const Case& c : cases) {
        const std::string text = report(Replace(good, c.from, c.to));
        // Only the beginning of a message is matched where a case stops early, so the last one
        // holds whatever upper bound follows the 0.
        EXPECT_NE(text.find(label + ": " + c.expected), std::string::npos) << text;
    }
}
