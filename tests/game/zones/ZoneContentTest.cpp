/*
 * Checks the game's content: which template and background a zone gets, how the JSON readers
 * report faults, and whether the named sprites exist. The reader tests begin with a small valid
 * text, break one part of it by text replacement and search the collected report for the file
 * label, the path and the expectation. Faults gather in a ContentErrors object instead of ending
 * the read, so the tests judge by its report and not by the value returned. The other tests start
 * from the shipped content, and copy it before changing anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SpriteLibrary.h"
#include "game/enemies/EnemyData.h"
#include "game/zones/DataZone.h"
#include "game/zones/MapController.h"
#include "tests/support/EnemyGame.h"
#include "tests/support/TestGame.h"

using EnemyTest::EnemyGame;

namespace {

// Parses the text and hands its root to the reader only if parsing worked; faults of both stages
// end up in the same report. An empty result means that the text was accepted.
std::string Errors(const std::string& label, const std::string& text,
                   const std::function<void(const Engine::JsonNode&)>& read) {
    Engine::ContentErrors errors;
    Engine::ContentFile file = Engine::ContentFile::Parse(text, label, errors);
    if (file.Ok()) read(file.Root());
    return errors.Report();
}

// The cases below find their parts by exact text, so a change of spacing or order here has to be
// repeated in them.
const char* GoodSpawner = R"({"MaxEnemyInSec": 4, "spawnIntervalCurve": [[0, 0.5], [1, 1]],
    "startMaxEnemyInMap": 40, "endMaxEnemyInMap": 120, "zoneEndTimeMultiple": 2, "expMulti": 50,
    "enemyInLevels": [{"enemy": "enemy_walker", "curvePriority": [[0, 1]]}]})";

// Valid without any skills, which is why a case that adds only stats for a skill is told that 0
// entries were expected.
const char* GoodEnemy = R"({"poolingKey": "enemy_x", "layer": "Enemy",
    "enemyStats": {"Hp": 50, "Damage": 8, "MoveSpeed": 1.4, "ExpDrop": 1, "ChanceToDrop": 100, "weight": 1},
    "impactInterval": 0.8, "spriteSet": ["enemy_x_0"], "animFrameRate": 0.15, "spriteFlash": "enemy_x_flash",
    "flashTime": 0.1, "colliderRadius": 0.4})";

// Changes the first occurrence only, in its own copy of the text. A part that is not found fails
// the test, as otherwise the case would go on with an unbroken text; the second check keeps npos
// away from replace, which would throw.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(DataZone, ZonesPastTheLastTemplateReuseThemWithTheirOwnMultiplier) {
    const Data::DataZone& zones = TestSupport::ShippedContent().zones;
    ASSERT_EQ(zones.MapSpawnerCount, 5);
    ASSERT_EQ(zones.mapSpawners.size(), 5u);
    struct Case {
        int zone;
        int bgCount;
        int templateId;
        const char* background;
    };
    // Both lookups wrap round from 1. Zone 7 with five templates gives (7 - 1) % 5 + 1 = 2.
    // Backgrounds wrap by their own count: with five, zone 7 takes the second, and with three, 6 %
    // 3 = 0 leads back to the first.
    for (Case c : {Case{1, 5, 1, "tile_grass"}, Case{5, 5, 5, "tile_city"}, Case{7, 5, 2, "tile_desert"},
                   Case{7, 3, 2, "tile_grass"}, Case{11, 5, 1, "tile_grass"}}) {
        Data::DataZone z = zones;
        z.BGCount = c.bgCount;
        // The list is cut to the same length as BGCount so that the two agree.
        z.backgrounds.resize(static_cast<size_t>(c.bgCount));
        ASSERT_NE(z.GetMapSpawner(c.zone), nullptr);
        EXPECT_EQ(z.GetMapSpawner(c.zone)->templateId, c.templateId) << "zone " << c.zone;
        const Data::ZoneConfig config = z.GetZoneConfig(c.zone);
        EXPECT_EQ(config.mapIcon, c.background) << "zone " << c.zone;
        // The multiplier uses the zone's own number and not the wrapped one, so zone 7 is harder
        // than zone 2 although they share a template.
        EXPECT_FLOAT_EQ(config.zoneMultiplier, static_cast<float>(c.zone) * z.zoneMultiple);
    }
}

TEST(DataZone, ASelectedZoneSevenRunsTemplateTwoAtSevenTimesTheDifficulty) {
    EnemyGame g;
    // The highest unlocked zone is raised together with the selected one, so the selection stays
    // within what is unlocked.
    g.Player().ChangeProfile([](Unit::DataPlayer& d) {
        d.maxMapUnlock = 7;
        d.currentMap = 7;
    });
    // Sent after the profile is written, so that listeners find zone 7 in it.
    g.world.Bus().Emit(Utils::Constant::ON_CHANGE_ZONE);
    EXPECT_EQ(Manager::MapController::Instance->currentConfig.zoneId, 7);
    EXPECT_EQ(Manager::MapController::Instance->currentConfig.mapIcon, "tile_desert");
    g.StartRun();
    ASSERT_NE(g.Waves(), nullptr);
    EXPECT_EQ(g.Waves()->config.templateId, 2);
    EXPECT_FLOAT_EQ(g.Gameplay().GetMultiple(), 7.0f);
    // A base health of 50 times the run's multiple of 7.
    EXPECT_FLOAT_EQ(g.Spawn("enemy_walker", {4, 4, 0}).MaxHP(), 350.0f);
}

TEST(SpawnerTemplates, FaultsNameTheFileThePathAndWhatWasExpected) {
    const Manager::EnemyData& enemies = TestSupport::ShippedContent().enemies;
    const std::string label = "content/spawners/spawner_3.json";
    // The catalogue is passed in because a template may name only enemy kinds that exist there.
    // The value read is dropped; only the faults matter.
    auto read = [&](const Engine::JsonNode& root) { Data::MapSpawnerConfig::FromJson(root, enemies); };
    // The unchanged text must read without faults, or a case below could match one that it did not
    // cause.
    EXPECT_EQ(Errors(label, GoodSpawner, read), "");

    struct Case {
        std::string from, to, expected;
    };
    // Each case replaces one part of the good text. Putting a bossInterval of 0 in the place of
    // expMulti causes two faults at once, of which only the first is looked for. The good text has
    // no bossInterval, so leaving that field out is accepted.
    const Case cases[] = {
        {R"("enemy_walker")", R"("enemy_unicorn")",
         "enemyInLevels[0].enemy: expected an enemy kind of content/enemies.json, found \"enemy_unicorn\""},
        {R"([{"enemy": "enemy_walker", "curvePriority": [[0, 1]]}])",
         R"([{"enemy": "enemy_walker", "curvePriority": [[0, 1]]}, {"enemy": "enemy_walker", "curvePriority": [[0, 2]]}])",
         "enemyInLevels[1].enemy: expected each kind once, found \"enemy_walker\" again"},
        {R"("curvePriority": [[0, 1]])", R"("curvePriority": [[0, -1]])",
         "enemyInLevels[0].curvePriority: expected weights of 0 or more"},
        {R"("spawnIntervalCurve": [[0, 0.5], [1, 1]],)", "", "spawnIntervalCurve: expected a curve"},
        {R"("expMulti": 50,)", R"("bossInterval": 0,)", "bossInterval: expected a number from 1 to 86400"},
        {R"("expMulti": 50,)", "", "expMulti: expected a number"},
        {R"([{"enemy": "enemy_walker", "curvePriority": [[0, 1]]}])", "[]",
         "enemyInLevels: expected at least one enemy kind"},
    };
    for (const Case& c : cases) {
        const std::string report = Errors(label, Replace(GoodSpawner, c.from, c.to), read);
        // A search and not an equality, so further faults and a trailing "found" part may stand in
        // the report too.
        EXPECT_NE(report.find(label + ": " + c.expected), std::string::npos) << report;
    }
}

TEST(EnemyCatalogue, FaultsNameTheFileThePathAndWhatWasExpected) {
    const std::string label = "content/enemies.json";
    auto read = [](const Engine::JsonNode& root) { Manager::EnemyData::FromJson(root); };
    const std::string good = std::string(R"({"enemies": [)") + GoodEnemy + "]}";
    // The same check of the starting text as for the spawner templates.
    EXPECT_EQ(Errors(label, good, read), "");

    struct Case {
        std::string from, to, expected;
    };
    // Two fields differ only in case: "skills" on the kind lists its skill records, and "Skills"
    // inside enemyStats holds their numbers, one entry per record. The huge values 1e30 and
    // 2147483647 are well-formed numbers and have to be caught by the range of their field.
    const Case cases[] = {
        {R"("layer": "Enemy")", R"("layer": "Flying")",
         "enemies[0].layer: expected \"Enemy\" or \"FlyingEnemy\", found \"Flying\""},
        {R"("weight": 1)", R"("weight": 0)",
         "enemies[0].enemyStats.weight: expected a number from 0.01 to 1e+06"},
        {R"("ChanceToDrop": 100)", R"("ChanceToDrop": 101)",
         "enemies[0].enemyStats.ChanceToDrop: expected a whole number"},
        {R"("animFrameRate": 0.15)", R"("animFrameRate": 0)",
         "enemies[0].animFrameRate: expected a number from 0.001 to 1e+06"},
        {R"("spriteSet": ["enemy_x_0"])", R"("spriteSet": [])",
         "enemies[0].spriteSet: expected at least one sprite id"},
        {R"("weight": 1})", R"("weight": 1, "Skills": [{"skillDamage": 5, "skillBulletSpeed": 8}]})",
         "enemies[0].enemyStats.Skills: expected one entry per record of skills (0)"},
        {R"("colliderRadius": 0.4)", R"("colliderRadius": 0.4, "skills": [{"Class": "EnemyFlySkill"}])",
         "enemies[0].skills[0].Class: expected one of EnemyShotSkill, EnemyTeleportSkill,"},
        {R"("colliderRadius": 0.4)",
         R"("colliderRadius": 0.4, "skills": [{"Class": "EnemyShotSkill", "bulletPrefabs": "x", "cooldown": 3}])",
         "enemies[0].skills[0].cooldown: expected no \"cooldown\" in a EnemyShotSkill"},
        {R"("colliderRadius": 0.4)",
         R"("colliderRadius": 0.4, "skills": [{"Class": "EnemyShotSkill", "bulletPrefabs": "x"}])",
         "enemies[0].skills[0].bulletPrefabs: expected the key of an enemyBullets record, found \"x\""},
        {R"("colliderRadius": 0.4)",
         R"("colliderRadius": 0.4, "skills": [{"Class": "EnemyShotSkill", "bulletPrefabs": "x", "minInterval": 4, "maxInterval": 2}])",
         "enemies[0].skills[0].maxInterval: expected a number no smaller than minInterval"},
        {R"("colliderRadius": 0.4)", R"("colliderRadius": 1e30)",
         "enemies[0].colliderRadius: expected a number from 0.01 to 100, found 1e+30"},
        {R"("ExpDrop": 1)", R"("ExpDrop": 2147483647)",
         "enemies[0].enemyStats.ExpDrop: expected a whole number from 0 to 10000, found 2147483647"},
    };
    for (const Case& c : cases) {
        const std::string report = Errors(label, Replace(good, c.from, c.to), read);
        EXPECT_NE(report.find(label + ": " + c.expected), std::string::npos) << report;
    }
    // A second kind with the same key is reported at its own entry.
    const std::string twice = std::string(R"({"enemies": [)") + GoodEnemy + "," + GoodEnemy + "]}";
    // The first entry is accepted, so the fault belongs to index 1.
    EXPECT_NE(Errors(label, twice, read)
                  .find(label + ": enemies[1].poolingKey: expected a poolingKey that no other kind has"),
              std::string::npos);
}

TEST(DataZone, TemplatesAreReadFromInsideTheContentFolderOnly) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("holdout_zones_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A folder left by an earlier run would make the copy fail, because files already there are
    // not overwritten.
    fs::remove_all(dir);
    fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it. It asks for six templates where the copied folder has five.
    std::ofstream(dir / "zones.json") << R"({"BGCount": 5, "bgPath": "tile_", "MapSpawnerCount": 6,
        "MapSpawnerPath": "spawners/spawner_", "zoneMultiple": 1, "zoneTimePlay": 300})";
    Engine::ContentErrors errors;
    Game::GameContent::Load(dir, errors);
    EXPECT_NE(errors.Report().find("content/spawners/spawner_6.json: expected a readable file"),
              std::string::npos)
        << errors.Report();

    // Opening the file again empties it first. The prefix now climbs out of the copied folder.
    std::ofstream(dir / "zones.json") << R"({"BGCount": 5, "bgPath": "tile_", "MapSpawnerCount": 1,
        "MapSpawnerPath": "../outside_", "zoneMultiple": 1, "zoneTimePlay": 300})";
    // A collector of its own, so the missing sixth template from the first load cannot appear in
    // this report.
    Engine::ContentErrors outside;
    Game::GameContent c = Game::GameContent::Load(dir, outside);
    // Loading is over and the checks below need only the report and the returned content, so the
    // copy can go now.
    fs::remove_all(dir);
    EXPECT_NE(outside.Report().find(
                  "content/zones.json: MapSpawnerPath: expected a path inside the content folder"),
              std::string::npos)
        << outside.Report();
    // A refused path gives no templates at all, not even a partial list.
    EXPECT_TRUE(c.zones.mapSpawners.empty());
}

TEST(ZoneContent, EverySpriteTheEnemiesAndTheMapNameIsDrawn) {
    Engine::SpriteLibrary library;
    Engine::ContentErrors errors;
    // Without the library each later lookup would fail as well, so the test stops here.
    ASSERT_TRUE(
        library.LoadFile(Engine::DefaultContentDir() / "sprites.json", "content/sprites.json", errors))
        << errors.Report();
    const Game::GameContent& content = TestSupport::ShippedContent();
    std::vector<std::string> wanted;
    for (const Data::EnemyTemplate& kind : content.enemies.listEnemy) {
        wanted.insert(wanted.end(), kind.spriteSet.begin(), kind.spriteSet.end());
        wanted.push_back(kind.spriteFlash);
    }
    std::vector<std::string> backgrounds = content.zones.endlessBG;
    // Zones count from 1, and one round of BGCount zones meets each background once.
    for (int zone = 1; zone <= content.zones.BGCount; ++zone)
        backgrounds.push_back(content.zones.GetMapIcon(zone));
    for (const std::string& bg : backgrounds) {
        for (int v = 0; v < content.zones.bgTileCount; ++v) {
            // A background's pictures are numbered from 0, as in tile_grass_0 and tile_grass_1.
            const std::string id = bg + "_" + std::to_string(v);
            wanted.push_back(id);
            // A tile's picture is the size the map lays it out at.
            if (const Engine::SpriteInfo* info = library.Find(id)) {
                EXPECT_EQ(info->image.Width(), content.zones.bgPixelWidth) << id;
                EXPECT_EQ(info->image.Height(), content.zones.bgPixelHeight) << id;
            }
        }
    }
    // An id without a picture is passed over by the size check above and is caught here, where a
    // failure prints all the missing ids together.
    EXPECT_EQ(library.MissingIds(wanted), std::vector<std::string>{});
}
