// The whole-folder check that `holdout content check` and every launch share: faults found there are the
// faults the game would otherwise meet in play (a crash, an overflow, a silent gap).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/scene/ContentCheck.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Edit {
    const char* file;
    std::string from;  // text of the shipped file, replaced once
    std::string to;
};

struct Fault {
    const char* error;  // part of the report that must appear
};

// A copy of the shipped content with `edits` made.
class EditedContent {
public:
    explicit EditedContent(const std::vector<Edit>& edits) {
        fs::copy(Engine::DefaultContentDir(), Dir(), fs::copy_options::recursive);
        for (const Edit& e : edits) {
            std::string text = TempDir::ReadBytes(Dir() / e.file);
            const size_t at = text.find(e.from);
            EXPECT_NE(at, std::string::npos) << e.file << ": " << e.from;
            if (at != std::string::npos) text.replace(at, e.from.size(), e.to);
            TempDir::WriteBytes(Dir() / e.file, text);
        }
    }
    fs::path Dir() const { return tmp.Path() / "content"; }

private:
    TempDir tmp;
};

std::string CheckReport(const fs::path& dir) {
    Engine::ContentErrors errors;
    Game::LoadCheckedContent(dir, errors);
    return errors.Report();
}

}  // namespace

TEST(ContentCheck, ShippedContentIsSound) {
    EXPECT_EQ(CheckReport(Engine::DefaultContentDir()), "");
}

// Each of these was accepted once and then met in play with an exhausted memory, an overflow or a
// conversion out of range; every one is named in a single pass.
TEST(ContentCheck, CountsAndNumbersOutOfRangeAreRefusedByName) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const struct {
        Edit edit;
        Fault fault;
    } cases[] = {
        {{"zones.json", R"("MapSpawnerCount": 5)", R"("MapSpawnerCount": 100000000)"},
         {"content/zones.json: MapSpawnerCount: expected a whole number from 1 to 64, found 100000000"}},
        {{"zones.json", R"("BGCount": 5)", R"("BGCount": 100000000)"},
         {"content/zones.json: BGCount: expected a whole number from 1 to 64, found 100000000"}},
        {{"zones.json", R"("zoneTimePlay": 300)", R"("zoneTimePlay": 1e300)"},
         {"content/zones.json: zoneTimePlay: expected a whole number from 0 to 86400, found 1e+300"}},
        {{"drops.json", R"("Quantity": 1, "Priority": 1)", R"("Quantity": 2147483647, "Priority": 1)"},
         {"content/drops.json: ZoneChestDropData.Small_Coin.Quantity: expected a whole number from 0 to "
          "100000, found 2147483647"}},
        {{"sprites.json", R"("offset": [33, 32], "mirror": "x", "params": { "w": 15)",
          R"("offset": [33, 32], "mirror": "x", "params": { "w": 18446744073709551616)"},
         {"content/sprites.json: sprites[0].shapes[1].params.w: expected a number from -1e+06 to 1e+06, "
          "found "
          "1.8446744073709552e+19"}},
        {{"enemies.json", R"("ReSpawnOffset")", R"("ReSpawnOffset": 1e400, "x")"},
         {"content/enemies.json: enemySpawner.ReSpawnOffset: expected a number within the range of a "
          "double, found 1e400"}},
        {{"weapons.json", "{", "{\"deep\": " + deep + ", "},
         {"content/weapons.json: deep: expected arrays and objects nested at most 64 deep"}},
        {{"effects.json", R"("burst": 14)", R"("burst": 0)"},
         {"content/effects.json: effects[4].Particles.burst: expected a whole number from 1 to 512"}},
        {{"scene.json", R"("maxSfxPerSound": 20)", R"("maxSfxPerSound": 100000000)"},
         {"content/scene.json: sound.maxSfxPerSound: expected a whole number from 0 to 256"}},
        {{"sounds.json", R"({ "id": "sfx_button", "volume": 0.5)",
          R"({ "id": "sfx_button", "volume": "loud")"},
         {"content/sounds.json: sounds[0].volume: expected a number"}},
        {{"localization/en.json", R"("Machine Gun")", "\"Machine \xff Gun\""},
         {"content/localization/en.json: expected valid JSON"}},
        {{"localization/zh.json", "{", R"({"Extra_term": 7, )"},
         {"content/localization/zh.json: Extra_term: expected a string (the term's text)"}},
    };
    std::vector<Edit> edits;
    for (const auto& c : cases) edits.push_back(c.edit);
    EditedContent content(edits);
    const std::string report = CheckReport(content.Dir());
    for (const auto& c : cases) EXPECT_NE(report.find(c.fault.error), std::string::npos) << c.fault.error;
}

// References between files that load cleanly: what the game would otherwise draw or play as nothing.
TEST(ContentCheck, EmptyOrUnknownIdsAndAMissingLanguageAreRefused) {
    EditedContent content({
        {"scene.json", R"("wreckSprite": "obstacle_car_wreck")", R"("wreckSprite": "")"},
        {"scene.json", R"("buttonSfx": "sfx_button")", R"("buttonSfx": "sfx_no_such_sound")"},
    });
    fs::remove(content.Dir() / "localization" / "zh.json");
    const std::string report = CheckReport(content.Dir());
    for (const char* fault : {
             "content/sprites.json: (empty id): expected a sprite id in content/scene.json "
             "player.wreckSprite, "
             "found an empty one",
             "content/sounds.json: sfx_no_such_sound: expected a sound named by content/scene.json sound",
             "content/localization/zh.json: expected the text table of language \"zh\"",
         })
        EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
}

// A key that one language has and another lacks would show the key (or another language) to a player.
TEST(ContentCheck, AKeyMissingFromOneLanguageIsNamed) {
    EditedContent content({{"localization/en.json", "{", R"({"Only_In_English": "Hello", )"}});
    const std::string report = CheckReport(content.Dir());
    EXPECT_NE(report.find("content/localization/zh.json: Only_In_English: expected a text for this key, which "
                          "content/localization/en.json has"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("content/localization/en.json: Only_In_English"), std::string::npos) << report;
}

// A sprite named where the scene is built (a screen's picture, a template's) and never drawn.
TEST(ContentCheck, ASpriteTheSceneDrawsAndTheLibraryLacksIsNamed) {
    EditedContent content({{"sprites.json", R"({ "id": "ui_icon_pause")", R"({ "id": "ui_icon_paused")"}});
    const std::string report = CheckReport(content.Dir());
    EXPECT_NE(report.find("content/sprites.json: ui_icon_pause (object "),
              std::string::npos)
        << report;
}

// An effect spawned by name without a template would show nothing, silently; the name is refused instead.
TEST(ContentCheck, EffectsNamedWithoutATemplateAreRefusedByName) {
    const struct {
        Edit edit;
        Fault fault;
    } cases[] = {
        {{"scene.json", R"("fxEnemyDie": "fx_enemy_die")", R"("fxEnemyDie": "fx_enemy_gone")"},
         {"expected an effect template for \"fx_enemy_gone\", which content/scene.json pooling.fxEnemyDie names"}},
        {{"weapons.json", R"("hitFx": "fx_hit_spark")", R"("hitFx": "fx_hit_sparks")"},
         {"expected an effect template (here or in the weapons' effects) for \"fx_hit_sparks\""}},
        {{"effects.json", R"("Key": "fx_explosion")", R"("Key": "fx_flame_jet")"},
         {"content/effects.json: effects[1].Key: expected each template key once"}},
    };
    for (const auto& c : cases) {
        EditedContent content({c.edit});
        const std::string report = CheckReport(content.Dir());
        EXPECT_NE(report.find(c.fault.error), std::string::npos) << c.edit.file << "\n" << report;
    }
}

// The spear weapon keeps its spears and links on lists until they end: a body that a hit returned would
// stay listed. And a drone turns one of two ways.
TEST(ContentCheck, SpearBodiesThatDoNotPierceAnUnknownLinkAndAnUnknownDroneSenseAreRefused) {
    EditedContent content({
        {"weapons.json", R"("groundSprite": "bullet_spear_ground",
      "FxLightning": { "Sprite": "fx_spear_lightning", "Frames": 3, "playTime": 0.3 }, "Radius": 0.25, "piercing": true)",
         R"("groundSprite": "bullet_spear_ground",
      "FxLightning": { "Sprite": "fx_spear_lightning", "Frames": 3, "playTime": 0.3 }, "Radius": 0.25, "piercing": false)"},
        {"weapons.json", R"("playTime": 0.2, "Trigger": "box", "iconLength": 1, "piercing": true)",
         R"("playTime": 0.2, "Trigger": "circle", "iconLength": 1, "piercing": true)"},
        {"weapons.json", R"("chainPrefabs": "bullet_zeus_chain_evole")", R"("chainPrefabs": "bullet_no_such_link")"},
        {"weapons.json", R"("droneType": "B")", R"("droneType": "C")"},
    });
    const std::string report = CheckReport(content.Dir());
    for (const char* fault : {
             ".piercing: expected true for a ZeusSpearBullet",
             ".Trigger: expected a box trigger for a ZeusSpearChainLightning",
             ".chainPrefabs: expected the key of a bullet template, found \"bullet_no_such_link\"",
             ".droneType: expected \"A\" or \"B\", found \"C\"",
         })
        EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
}

// A body that spawns an effect by name (a strike's mark, a bottle's burst, fade and scorch) names one that
// content/weapons.json has.
TEST(ContentCheck, AnEffectABodySpawnsByNameMustBeATemplate) {
    EditedContent content({{"weapons.json", R"("fadeFx": "fx_fire_patch_fade", "groundFx": "fx_scorch")",
                            R"("fadeFx": "fx_fire_patch_fade", "groundFx": "fx_no_such_mark")"}});
    const std::string report = CheckReport(content.Dir());
    EXPECT_NE(report.find("groundFx: expected the key of an effect template, found \"fx_no_such_mark\""),
              std::string::npos)
        << report;
}

// A skill with numbers in content/skills.json and no component in content/weapons.json would never be
// offered: one whose record names no class of the game, and one left out.
TEST(ContentCheck, ASkillWithoutAComponentIsRefused) {
    EditedContent content({
        {"weapons.json", R"("Class": "TeslaCoilSupportActiveSkill", "bulletPrefabs": "bullet_tesla_ball" })",
         R"("Class": "NoSuchSkill", "bulletPrefabs": "bullet_tesla_ball" })"},
        {"weapons.json", R"("Skill": "Zeus_Spear_Evole", "Class": "ZeusSpearActiveSkill")",
         R"("Skill": "Zeus_Spear", "Class": "ZeusSpearActiveSkill")"},
    });
    const std::string report = CheckReport(content.Dir());
    for (const char* fault : {
             "content/weapons.json: skills: expected a component for every skill of content/skills.json, and "
             "\"Tesla_Coil_Support\" has none",
             "content/weapons.json: skills: expected a component for every skill of content/skills.json, and "
             "\"Zeus_Spear_Evole\" has none",
         })
        EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
    EXPECT_EQ(report.find("\"Zeus_Spear\" has none"), std::string::npos) << report;
}
