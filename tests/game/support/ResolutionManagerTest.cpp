/*
 * Steps a world at 60 frames a second and checks the screen edges, the zoom and the following
 * camera. Camera, CameraFollow and ResolutionManager sit on one object. The manager keeps the
 * edges as stored values: a zoom step refreshes them at once, while a camera move is picked up
 * only on frames whose count divides by five. A test that moves the camera must therefore step up
 * to five frames before it reads the edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "game/support/ResolutionManager.h"

using namespace Engine;
using Manager::ResolutionManager;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ResolutionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen size, position and orthographic size are set before the manager is added, because
        // it takes its default size and first edges from them.
        world.SetScreenSize(1080, 1920);
        GameObject& go = world.CreateObject("camera");
        go.GetTransform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(9.0f);
        follow = &go.AddComponent<CameraFollow>();
        rm = &go.AddComponent<ResolutionManager>();
        // One second makes a zoom last about 60 of the frames used here.
        rm->zoomTime = 1.0f;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Middle of the stored edges, so it tells where the camera was at the last refresh, not where
    // it is now.
    float CenterX() const { return (rm->ScreenLeftEdge() + rm->ScreenRightEdge()) * 0.5f; }
    Transform& CameraTransform() { return camera->GetTransform(); }

    World world;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    ResolutionManager* rm = nullptr;
};

TEST_F(ResolutionManagerTest, EdgesAreTheViewportCornersInTheWorld) {
    // Half the height times the aspect ratio: 9 * 1080 / 1920 = 5.0625.
    const float halfWidth = 9.0f * 1080.0f / 1920.0f;
    EXPECT_EQ(ResolutionManager::Instance, rm);
    EXPECT_FLOAT_EQ(rm->defaultCameraSize, 9.0f);
    EXPECT_NEAR(rm->ScreenLeftEdge(), -halfWidth, 1e-4f);
    EXPECT_NEAR(rm->ScreenRightEdge(), halfWidth, 1e-4f);
    EXPECT_NEAR(rm->ScreenBottomEdge(), -9.0f, 1e-4f);
    EXPECT_NEAR(rm->ScreenTopEdge(), 9.0f, 1e-4f);
    EXPECT_NEAR(rm->ScreenWidth(), 2 * halfWidth, 1e-4f);
    EXPECT_NEAR(rm->ScreenHigh(), 18.0f, 1e-4f);
    EXPECT_EQ(rm->ScreenTopRight().x, rm->ScreenRightEdge());
}

TEST_F(ResolutionManagerTest, EdgesLagAMovingCameraByAtMostFourFrames) {
    int largestLag = 0;
    for (int i = 1; i <= 40; ++i) {
        CameraTransform().SetPosition({0.1f * static_cast<float>(i), 0, -10});
        world.Step(kFrame);
        // The camera moves 0.1 a frame, so dividing by 0.1 turns the distance into frames. Between
        // two refreshes the lag runs 1, 2, 3, 4 and then drops to 0.
        float lag = (CameraTransform().Position().x - CenterX()) / 0.1f;
        int frames = static_cast<int>(std::lround(lag));
        // The lag must be a whole number, since the edges come from a position the camera really
        // had on an earlier frame.
        EXPECT_NEAR(lag, static_cast<float>(frames), 1e-2f) << "frame " << i;
        EXPECT_GE(frames, 0) << "frame " << i;
        EXPECT_LE(frames, 4) << "frame " << i;
        // Uses the world's own frame count, as the refresh follows that and not the loop index.
        if (world.GetTime().frameCount % 5 == 0) {
            EXPECT_EQ(frames, 0) << "frame " << i;
        }
        largestLag = std::max(largestLag, frames);
    }
    EXPECT_EQ(largestLag, 4);
}

TEST_F(ResolutionManagerTest, EdgesStayWhileTheCameraStandsStill) {
    const float top = rm->ScreenTopEdge();
    const float right = rm->ScreenRightEdge();
    camera->SetOrthographicSize(5.0f);  // not through a zoom: only a move or a zoom refreshes
    Frames(30);
    EXPECT_EQ(rm->ScreenTopEdge(), top);
    EXPECT_EQ(rm->ScreenRightEdge(), right);
}

TEST_F(ResolutionManagerTest, TenUnitMoveShiftsBothHorizontalEdgesByTen) {
    const float left = rm->ScreenLeftEdge(), right = rm->ScreenRightEdge();
    const float bottom = rm->ScreenBottomEdge(), top = rm->ScreenTopEdge();
    CameraTransform().SetPosition({10, 0, -10});
    // Any five frames in a row include one whose count divides by five.
    Frames(5);
    EXPECT_NEAR(rm->ScreenLeftEdge(), left + 10.0f, 1e-4f);
    EXPECT_NEAR(rm->ScreenRightEdge(), right + 10.0f, 1e-4f);
    EXPECT_NEAR(rm->ScreenBottomEdge(), bottom, 1e-4f);
    EXPECT_NEAR(rm->ScreenTopEdge(), top, 1e-4f);
}

TEST_F(ResolutionManagerTest, NewZoomReplacesTheRunningOneFromTheSizeReached) {
    rm->ZoomVirtualCam(15.0f);
    // Half of the zoom time. OutQuad gives 1 - 0.5 * 0.5 = 0.75 there, so the size is about 9 + 6
    // * 0.75 = 13.5, well inside the limits below.
    Frames(30);
    const float reached = rm->CurrentSize();
    ASSERT_GT(reached, 9.5f);
    ASSERT_LT(reached, 14.5f);
    EXPECT_NEAR(rm->ScreenHigh(), 2.0f * reached, 1e-3f);  // the edges follow every step

    rm->ZoomVirtualCam(5.0f);
    Frames(1);
    // The new zoom starts from the size reached. After one frame OutQuad gives about 0.033, so
    // 13.5 goes to about 13.22; a restart from 9 would be far off.
    const float expected = reached + (5.0f - reached) * EaseValue(Ease::OutQuad, kFrame / 1.0f);
    EXPECT_NEAR(rm->CurrentSize(), expected, 1e-3f);
    EXPECT_NEAR(camera->OrthographicSize(), rm->CurrentSize(), 1e-6f);

    // Together with the frame above this makes 61, one more than the zoom needs, which leaves room
    // for rounding in the summed frame times.
    Frames(60);
    EXPECT_FALSE(rm->IsZooming());
    EXPECT_EQ(rm->CurrentSize(), 5.0f);
    EXPECT_NEAR(rm->ScreenHigh(), 10.0f, 1e-4f);
    Frames(30);  // the first zoom does not come back
    EXPECT_EQ(rm->CurrentSize(), 5.0f);
}

TEST_F(ResolutionManagerTest, EveryZoomStepTellsTheLoopingMap) {
    int checks = 0;
    rm->mapLooperCheckEdge = [&] { checks++; };
    rm->uiPanelZoom = 7.0f;
    rm->ZoomInUiPanel();
    Frames(30);
    EXPECT_EQ(checks, 30);
    int frames = 0;
    // Rounding can shift the last step by a frame, so the frames are counted and not assumed. The
    // limit of 100 keeps a zoom that does not end from hanging the test.
    while (rm->IsZooming() && frames < 100) {
        world.Step(kFrame);
        frames++;
    }
    EXPECT_EQ(rm->CurrentSize(), 7.0f);
    EXPECT_EQ(checks, 30 + frames + 1);  // one per step, and once more on completion
    Frames(10);
    EXPECT_EQ(checks, 30 + frames + 1);
    rm->OnChangeScreenSize();
    // A change of screen size tells the map once as well, without a zoom.
    EXPECT_EQ(checks, 30 + frames + 2);
}

TEST_F(ResolutionManagerTest, ZoomStopsWhileTheGameIsStopped) {
    rm->ZoomVirtualCam(12.0f);
    Frames(10);
    const float size = rm->CurrentSize();
    // The zoom runs on scaled time, so a scale of 0 holds it at the size reached.
    world.GetTime().timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(rm->CurrentSize(), size);
}

TEST_F(ResolutionManagerTest, VirtualCameraFollowsTheVehicleSmoothly) {
    GameObject& vehicle = world.CreateObject("vehicle");
    vehicle.GetTransform().SetPosition({10, 4, 0});
    follow->SetTarget(&vehicle.GetTransform());
    float previous = 0.0f;
    for (int i = 1; i <= 120; ++i) {
        world.Step(kFrame);
        Vector3 p = CameraTransform().Position();
        // Strict growth is asked only of the first second. Close to the target the steps become so
        // small that a float may no longer change.
        if (i <= 60) {
            EXPECT_GT(p.x, previous) << "frame " << i;
        }
        EXPECT_GE(p.x, previous);
        EXPECT_LE(p.x, 10.0f);
        // The target lies at 4 / 10, so a steady ratio means both axes close the same share of
        // their distance and the camera moves in a straight line.
        EXPECT_NEAR(p.y / p.x, 0.4f, 1e-4f);
        EXPECT_EQ(p.z, -10.0f);
        // The edges refreshed this frame see where the camera went this frame.
        if (world.GetTime().frameCount % 5 == 0) {
            EXPECT_NEAR(CenterX(), p.x, 1e-4f);
        }
        previous = p.x;
    }
    EXPECT_NEAR(previous, 10.0f, 0.01f);

    // Stopped game, still camera.
    vehicle.GetTransform().SetPosition({0, 0, 0});
    world.GetTime().timeScale = 0.0f;
    Frames(10);
    EXPECT_NEAR(CameraTransform().Position().x, previous, 1e-6f);

    // Snapping works although time stands still, and it keeps the camera's own depth of -10.
    follow->SnapToTarget();
    EXPECT_EQ(CameraTransform().Position(), (Vector3{0, 0, -10}));
}

TEST(ResolutionManager, SceneSettingsConfigureTheCamera) {
    ContentErrors errors;
    ContentFile file = ContentFile::Load(DefaultContentDir() / "scene.json", "content/scene.json", errors);
    World world;
    GameObject& go = world.CreateObject("camera");
    go.AddComponent<Camera>().SetOrthographicSize(4.0f);
    auto& follow = go.AddComponent<CameraFollow>();
    auto& rm = go.AddComponent<ResolutionManager>();
    rm.Configure(file.Root().Object("camera"));
    ASSERT_TRUE(errors.Empty()) << errors.Report();
    // Configure is called only on the manager, yet the follow component must report the same size.
    EXPECT_EQ(rm.defaultCameraSize, follow.OrthographicSize());
    EXPECT_GT(rm.highPanelZoom, rm.defaultCameraSize);
    EXPECT_NEAR(rm.ScreenHigh(), 2.0f * rm.defaultCameraSize, 1e-4f);
}

TEST(ResolutionManager, InstanceBelongsToTheLiveWorld) {
    {
        World world;
        GameObject& go = world.CreateObject("camera");
        go.AddComponent<Camera>();
        auto& rm = go.AddComponent<ResolutionManager>();
        EXPECT_EQ(ResolutionManager::Instance, &rm);
        // Leaves a zoom running, so the world is torn down in the middle of one.
        rm.ZoomVirtualCam(3.0f);
    }
    EXPECT_EQ(ResolutionManager::Instance, nullptr);
}

}  // namespace
