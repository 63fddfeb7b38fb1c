/*
 * Exercises the background tiling through a whole EnemyGame, so the camera, the screen edges and
 * the object pool take part as they do in play. The tests move the camera or the vehicle, resize
 * the picture, empty the pools or end a run, then compare childMaps, the tiles in place keyed by
 * grid cell, with the visible screen and with the pool's active list. Both helpers reach the
 * looper through the MapController singleton, so an EnemyGame has to exist before either is
 * called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/render/CameraFollow.h"
#include "engine/render/SpriteRenderer.h"
#include "game/zones/MapController.h"
#include "game/zones/MapElement.h"
#include "game/zones/MapLooper.h"
#include "tests/support/EnemyGame.h"

using EnemyTest::EnemyGame;

namespace {

Game::MapLooper& Looper() {
    return *Manager::MapController::Instance->mapLooper;
}

// Every point of the visible screen lies on a tile in place.
void ExpectScreenCovered(EnemyGame& g) {
    const Support::ScreenRect s = g.Screen();
    const Game::MapLooper& looper = Looper();
    // Both ends are included, giving 11 by 11 points with the screen's borders and corners among
    // them.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            const float x = s.left + s.Width() * static_cast<float>(i) / 10.0f;
            const float y = s.bottom + s.Height() * static_cast<float>(j) / 10.0f;
            bool covered = false;
            for (const auto& [cell, tile] : looper.childMaps) {
                // A fatal failure here leaves only this helper; the calling test goes on.
                ASSERT_FALSE(tile->IsInPool());
                const Engine::Vector3 c = tile->GetTransform().Position();
                if (std::fabs(x - c.x) <= looper.mapWidth / 2 && std::fabs(y - c.y) <= looper.mapHeight / 2)
                    covered = true;
            }
            EXPECT_TRUE(covered) << "(" << x << ", " << y << ") has no tile";
        }
    }
}

}  // namespace

TEST(MapLooper, ATilesWorldSizeIsItsPicturesPixelsOverFiftyInWholeUnits) {
    EnemyGame g;
    Game::MapLooper& looper = Looper();
    struct Case {
        int pixels;
        float units;
    };
    // The division drops its fraction and does not round: 1024 / 50 = 20.48 gives 20, and 99 / 50
    // = 1.98 gives 1.
    for (Case c : {Case{1024, 20.0f}, Case{500, 10.0f}, Case{99, 1.0f}}) {
        looper.picturePixelWidth = c.pixels;
        looper.picturePixelHeight = 500;
        // The world size is worked out while the map is built, so the pixel sizes have to be set
        // before this call.
        looper.InitMap();
        EXPECT_FLOAT_EQ(looper.mapWidth, c.units);
        EXPECT_FLOAT_EQ(looper.mapHeight, 10.0f);
        ExpectScreenCovered(g);
    }
}

TEST(MapLooper, TilesShowTheZonesBackgroundTheSameWayEveryTime) {
    EnemyGame g;
    Game::MapLooper& looper = Looper();
    EXPECT_EQ(looper.sp, "tile_grass");
    std::set<std::string> shown;
    for (const auto& [cell, tile] : looper.childMaps) {
        // Asking again for the same cell must give the picture already shown, so the choice may
        // depend on the cell but not on a fresh draw.
        EXPECT_EQ(tile->icon->Sprite(), looper.TileSprite(cell));
        shown.insert(tile->icon->Sprite());
    }
    for (const std::string& s : shown) EXPECT_EQ(s.rfind("tile_grass_", 0), 0u) << s;
    EXPECT_EQ(shown.size(), 2u);  // the background's two pictures are mixed
}

TEST(MapLooper, MovingOneTileRightAddsAColumnReturnsOneAndKeepsTheRest) {
    EnemyGame g;
    // Without a target the follow component no longer steers the camera, and the shift below stays
    // exactly one tile wide.
    g.scene.camera->GetComponent<Engine::CameraFollow>()->SetTarget(nullptr);
    Game::MapLooper& looper = Looper();
    auto& screen = *Manager::ResolutionManager::Instance;
    // A copy, because CheckEdge changes the looper's own map.
    const std::map<Game::MapLooper::GridId, Game::MapElement*> before = looper.childMaps;

    // Unchanged edges: nothing happens.
    looper.CheckEdge();
    EXPECT_EQ(looper.childMaps, before);

    Engine::Transform& camera = g.scene.camera->GetTransform();
    camera.SetPosition(camera.Position() + Engine::Vector3{looper.mapWidth, 0.0f, 0.0f});
    // The stored screen edges must be refreshed after the camera moves and before CheckEdge, which
    // works from them.
    screen.GetEdge();
    looper.CheckEdge();
    EXPECT_EQ(looper.childMaps.size(), before.size());
    EXPECT_EQ(looper.currentLeftId, looper.lastLeftId);
    for (const auto& [cell, tile] : before) {
        auto now = looper.childMaps.find(cell);
        // The left column moved up by one, so the column just below the current one is the one
        // that left the grid.
        if (cell.first == looper.currentLeftId - 1) {
            EXPECT_EQ(now, looper.childMaps.end());
            EXPECT_TRUE(tile->IsInPool());
        } else {
            ASSERT_NE(now, looper.childMaps.end());
            EXPECT_EQ(now->second, tile);  // the very same object
        }
    }
    for (const auto& [cell, tile] : looper.childMaps) {
        if (cell.first == looper.currentRightId) {
            EXPECT_EQ(before.count(cell), 0u);
        }
    }
    ExpectScreenCovered(g);
}

TEST(MapLooper, TheTilesFollowTheCameraWhereverTheVehicleGoes) {
    EnemyGame g;
    const Support::ScreenRect s = g.Screen();
    // The screen plus one tile beyond each edge, however the grid falls.
    const auto most = static_cast<size_t>((std::ceil(s.Width() / Looper().mapWidth) + 4) *
                                          (std::ceil(s.Height() / Looper().mapHeight) + 4));
    for (Engine::Vector3 to :
         {Engine::Vector3{37.0f, -15.0f, 0.0f}, Engine::Vector3{-120.0f, 260.0f, 0.0f}}) {
        g.Player().GetTransform().SetPosition(to);
        // Four seconds' worth of frames at sixty a second let the camera catch up with the
        // vehicle's jump.
        g.Frames(240);
        ExpectScreenCovered(g);
        // For a screen 18 units wide and tiles of 20, the bound would allow ceil(0.9) + 4 = 5
        // columns.
        EXPECT_LE(Looper().childMaps.size(), most);
        // The pool lends the tiles in place and keeps the rest for reuse: a constant number of objects.
        const auto* pool = Pooling::ObjectPooler::Instance->FindPool(Looper().mapPrefab);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->activeList.size(), Looper().childMaps.size());
        EXPECT_LE(pool->activeList.size() + pool->deactiveList.Size(), 2 * most);
    }
}

TEST(MapLooper, TheMapComesBackAfterTheRunsEndEmptiedThePools) {
    EnemyGame g;
    Pooling::ObjectPooler::Instance->ClearPool();
    EXPECT_TRUE(Looper().childMaps.empty());
    // InitMap is not called here: ordinary frames alone have to bring the tiles back.
    g.Frames(2);
    ExpectScreenCovered(g);
}

TEST(MapLooper, AnEndlessRunShowsTheEndlessPictureDrawnAtTheLastRebuild) {
    EnemyGame g;
    Game::MapLooper& looper = Looper();
    // Saved before the run starts, since currentEndlessBG may be drawn anew by then.
    const std::string drawn = looper.currentEndlessBG;
    ASSERT_FALSE(drawn.empty());
    g.StartRun(GameType::Endless);
    EXPECT_EQ(looper.sp, drawn);
    for (const auto& [cell, tile] : looper.childMaps)
        EXPECT_EQ(tile->icon->Sprite().rfind(drawn + "_", 0), 0u);
    const std::vector<std::string>& endless = TestSupport::ShippedContent().zones.endlessBG;
    EXPECT_NE(std::find(endless.begin(), endless.end(), looper.currentEndlessBG), endless.end());
}

TEST(MapLooper, AfterTheWholeEndOfARunEveryTileBelongsToItsPoolAgain) {
    EnemyGame g;
    // The second run would show tiles that the first one left behind.
    for (int run = 0; run < 2; ++run) {
        g.StartRun();
        g.Player().GetTransform().SetPosition({30.0f * static_cast<float>(run + 1), 0.0f, 0.0f});
        g.Frames(60);
        Manager::TimerSystem::Instance->StopTimeScale();  // the end screens stop the game
        g.Gameplay().EndGame(true);
        // Real time, because game time stands still while the scale is stopped.
        g.RealSeconds(0.5f);
        Manager::TimerSystem::Instance->ReturnTimeScale();
        g.Frames(5);
        ExpectScreenCovered(g);
        const auto* pool = Pooling::ObjectPooler::Instance->FindPool(Looper().mapPrefab);
        ASSERT_NE(pool, nullptr);
        // Equal counts, together with finding each tile in the active list below, mean that no
        // lent tile is missing from the grid.
        EXPECT_EQ(pool->activeList.size(), Looper().childMaps.size()) << "run " << run;
        for (const auto& [cell, tile] : Looper().childMaps)
            EXPECT_NE(std::find(pool->activeList.begin(), pool->activeList.end(), tile),
                      pool->activeList.end());
    }
}
