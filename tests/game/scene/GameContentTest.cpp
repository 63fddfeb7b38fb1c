#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    fs::remove_all(dir);
    fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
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
