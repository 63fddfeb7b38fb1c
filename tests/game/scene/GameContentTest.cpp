/*
 * Runs GameContent::Load on whole content directories and looks at the text that ContentErrors
 * gathers. The first test loads the shipped directory and wants an empty report. The others copy
 * that directory to a temporary place, damage files in the copy, load it and delete it before
 * checking, so the shipped files are not written to. Two of them compare the complete report,
 * which means that one extra error line is enough to fail them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "game/scene/GameContent.h"

namespace fs = std::filesystem;

TEST(GameContent, ShippedContentIsSound) {
    Engine::ContentErrors errors;
    Game::GameContent::Load(Engine::DefaultContentDir(), errors);
    EXPECT_TRUE(errors.Empty()) << errors.Report();
}

TEST(GameContent, BrokenFilesAreReportedWithFileAndPath) {
    fs::path dir = fs::temp_directory_path() /
                   ("holdout_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A directory left by a run that was cut off has to go first: fs::copy without an overwrite
    // option fails on a file that already exists.
    fs::remove_all(dir);
    fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The count of 0 and the string for zoneTimePlay give the first two messages looked
    // for below, the removed scene.json the third.
    std::ofstream(dir / "zones.json") << R"({"BGCount": 0, "bgPath": "bg_", "MapSpawnerCount": 5,
        "MapSpawnerPath": "s", "zoneMultiple": 1, "zoneTimePlay": "long"})";
    fs::remove(dir / "scene.json");
    Engine::ContentErrors errors;
    Game::GameContent::Load(dir, errors);
    fs::remove_all(dir);
    std::string report = errors.Report();
    EXPECT_NE(report.find("content/zones.json: BGCount: expected a whole number from 1 to 64, found 0"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("content/zones.json: zoneTimePlay: expected a whole number from 0 to 86400"),
              std::string::npos);
    EXPECT_NE(report.find("content/scene.json: expected a readable file"), std::string::npos);
}

// A fault is reported once: the defaults that stand in for an unreadable value must not bring errors of
// their own in the files that depend on it.
TEST(GameContent, OneFaultIsOneError) {
    const struct {
        const char* file;
        // Only the first occurrence is replaced. For scene.json the first brace opens the root
        // object, so the 1000 nested arrays become its first member, far beyond the limit of 64.
        std::string from;
        std::string to;
        const char* error;
    } cases[] = {
        {"scene.json", "{", "{\"deep\": " + std::string(1000, '[') + std::string(1000, ']') + ", ",
         "content/scene.json: deep: expected arrays and objects nested at most 64 deep\n"},
        {"zones.json", R"("BGCount": 5)", R"("BGCount": 100000000)",
         "content/zones.json: BGCount: expected a whole number from 1 to 64, found 100000000\n"},
    };
    for (const auto& c : cases) {
        // The process id keeps test programs running side by side out of each other's directories.
        const fs::path dir =
            fs::temp_directory_path() / ("holdout_one_fault_" + std::to_string(::getpid()) + "_" + c.file);
        fs::remove_all(dir);
        fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
        std::ifstream in(dir / c.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened for writing, which truncates it.
        in.close();
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::ofstream(dir / c.file) << text;
        Engine::ContentErrors errors;
        Game::GameContent::Load(dir, errors);
        fs::remove_all(dir);
        // Equality, not a search: a follow-up error in another file would lengthen the report and
        // fail here.
        EXPECT_EQ(errors.Report(), c.error);
    }
}

// The tutorial's faults name the file, the step and what was expected.
TEST(GameContent, TutorialFaultsNameTheFileTheStepAndTheExpectedValue) {
    // The third case damages the term table and not the tutorial. Renaming the term leaves
    // steps[7] pointing at nothing, and the error is filed under tutorial.json, the file that
    // holds the reference.
    const struct {
        const char* file;
        std::string from;
        std::string to;
        const char* error;
    } cases[] = {
        {"tutorial.json", R"("enemyToSpawn": "enemy_recruit")", R"("enemyToSpawn": "enemy_dragon")",
         "content/tutorial.json: enemyToSpawn: expected the pool key of an enemy in content/enemies.json, "
         "found \"enemy_dragon\"\n"},
        {"tutorial.json", R"("anchor": [0, -420]},)", R"("anchor": [0]},)",
         "content/tutorial.json: steps[0].anchor: expected a list of two numbers [x, y]\n"},
        {"localization/zh.json", R"("Tut_Boss_Down")", R"("Tut_Boss_Gone")",
         "content/tutorial.json: steps[7].I2TextKey: expected a term of content/localization/zh.json, found "
         "\"Tut_Boss_Down\"\n"},
    };
    for (const auto& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("holdout_tutorial_fault_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
        std::ifstream in(dir / c.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Stops with the text that was not found; without this, replace would throw
        // std::out_of_range for npos.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::ofstream(dir / c.file) << text;
        Engine::ContentErrors errors;
        Game::GameContent::Load(dir, errors);
        fs::remove_all(dir);
        EXPECT_EQ(errors.Report(), c.error);
    }
}
