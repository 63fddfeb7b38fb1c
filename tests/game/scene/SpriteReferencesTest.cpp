/*
 * Checks that the sprite ids named by the content can be drawn. CheckSpriteReferences gets the
 * content and a predicate that says whether an id exists; one test asks the loaded sprite library,
 * the other a lambda that denies a single id.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/SpriteLibrary.h"
#include "game/scene/SpriteReferences.h"
#include "tests/support/TestGame.h"

TEST(SpriteReferences, EverySpriteTheShippedContentNamesIsDrawn) {
    Engine::SpriteLibrary sprites;
    Engine::ContentErrors errors;
    sprites.LoadFile(Engine::DefaultContentDir() / "sprites.json", "content/sprites.json", errors);
    // The errors of loading sprites.json are in the same object, so a fault in that file fails
    // this test too.
    Game::CheckSpriteReferences(
        TestSupport::ShippedContent(), [&](const std::string& id) { return sprites.Has(id); }, errors);
    EXPECT_TRUE(errors.Empty()) << errors.Report();
    // The check covers every part of the game that draws something.
    std::set<std::string> ids;
    for (const auto& r : Game::ReferencedSprites(TestSupport::ShippedContent())) ids.insert(r.id);
    for (const char* id :
         {"vehicle_lazer_gun_gun", "enemy_walker_0", "item_magnet", "bullet_machine_gun", "tile_grass_1"})
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST(SpriteReferences, AMissingSpriteIsAContentErrorNamingWhoWantsIt) {
    Game::GameContent content = TestSupport::ShippedContent();
    ASSERT_FALSE(content.enemies.listEnemy.empty());
    content.enemies.listEnemy[0].spriteFlash = "enemy_nobody_drew";
    Engine::ContentErrors errors;
    Game::CheckSpriteReferences(
        content, [](const std::string& id) { return id != "enemy_nobody_drew"; }, errors);
    // The predicate denies one id that one record names, so exactly one error is due: its path is
    // the sprite id and its expectation names the referring file.
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.All()[0].path, "enemy_nobody_drew");
    EXPECT_NE(errors.All()[0].expected.find("content/enemies.json"), std::string::npos) << errors.Report();
}
