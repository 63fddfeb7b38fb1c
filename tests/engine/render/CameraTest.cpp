/*
 * Checks the camera's mapping between viewport, screen and world points, and how sprite renderers
 * enter and leave the registry that belongs to their World.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

TEST(Camera, ViewportAndScreenMapToTheVisibleWorld) {
    World world;
    world.SetScreenSize(1080, 1920);
    Camera& cam = world.CreateObject("cam").AddComponent<Camera>();
    cam.GetTransform().SetPosition({5, -2, 0});
    cam.SetOrthographicSize(9.0f);
    Vector3 topRight = cam.ViewportToWorldPoint({1, 1});
    // The orthographic size is half the visible height, so y reaches -2 + 9 = 7. Half the width is
    // 9 * 1080 / 1920 = 5.0625, so x reaches 10.0625.
    EXPECT_NEAR(topRight.x, 5.0f + 9.0f * 1080.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(topRight.y, 7.0f, 1e-4f);
    Vector2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({270, 480}));
    EXPECT_NEAR(back.x, 270.0f, 1e-2f);
    EXPECT_NEAR(back.y, 480.0f, 1e-2f);
    EXPECT_EQ(Camera::Main(world), &cam);
}

TEST(RenderRegistry, RenderersJoinWhileActive) {
    World world;
    RenderRegistry::Of(world).SetSortingLayers({"BackGround", "Object", "UI"});
    GameObject& go = world.CreateObject("s");
    auto& sr = go.AddComponent<SpriteRenderer>("coin");
    sr.SetSortingLayer("Object");
    EXPECT_EQ(sr.SortingLayer(), 1);
    // An unknown layer name keeps the layer set before.
    sr.SetSortingLayer("Nope");
    EXPECT_EQ(sr.SortingLayer(), 1);
    EXPECT_EQ(RenderRegistry::Of(world).Sprites().size(), 1u);
    go.SetActive(false);
    EXPECT_TRUE(RenderRegistry::Of(world).Sprites().empty());
}
