#pragma once
// A world drawn by the real window backend without a display: the dummy video driver, the software
// renderer, no audio device. The camera shows 19.2 world units across the 1920-pixel canvas height, so one
// world unit is 100 canvas pixels, 50 window pixels in the default 540 × 960 window, and the world's origin
// is at window pixel (270, 480). Set HOLDOUT_TEST_SCREENSHOTS to a folder to keep what each test drew.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/WindowLoop.h"
#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace BackendTest {

using Rgba = std::array<uint8_t, 4>;

inline constexpr Rgba Red{255, 0, 0, 255};
inline constexpr Rgba Green{0, 255, 0, 255};
inline constexpr Rgba Blue{0, 0, 255, 255};
inline constexpr Rgba White{255, 255, 255, 255};
inline constexpr Rgba Magenta{255, 0, 255, 255};
inline constexpr Engine::Color Background{0.0f, 0.0f, 0.2f, 1.0f};
inline constexpr Rgba BackgroundRgb{0, 0, 51, 255};

// Sprites made here, drawn by the real sprite library from boxes of flat colour.
class TestSprites {
public:
    void Solid(const std::string& id, int w, int h, Rgba c, Engine::Vector2 pivot = {0.5f, 0.5f}) {
        Add(id, w, h, pivot, Box(w, h, 0, 0, c));
    }
    // White with the top-right quadrant marked, to tell flips and turns apart.
    void Quadrant(const std::string& id, int size, Rgba mark) {
        Add(id, size, size, {0.5f, 0.5f},
            Box(size, size, 0, 0, White) + ", " + Box(size / 2, size / 2, size / 4, size / 4, mark));
    }
    const Engine::SpriteLibrary& Library() {
        Engine::ContentErrors errors;
        std::string json = "{ \"sprites\": [" + entries_ + "] }";
        EXPECT_TRUE(library_.LoadText(json, "test sprites", errors)) << errors.Report();
        return library_;
    }

private:
    static std::string Hex(Rgba c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
        return buf;
    }
    // A box of w × h pixels centred at (x, y) from the picture's centre, y up.
    static std::string Box(int w, int h, int x, int y, Rgba c) {
        return "{ \"type\": \"box\", \"center\": [" + std::to_string(x) + ", " + std::to_string(y) +
               "], \"size\": [" + std::to_string(w) + ", " + std::to_string(h) + "], \"fill\": \"" + Hex(c) +
               "\" }";
    }
    void Add(const std::string& id, int w, int h, Engine::Vector2 pivot, const std::string& shapes) {
        if (!entries_.empty()) entries_ += ", ";
        entries_ += "{ \"id\": \"" + id + "\", \"size\": [" + std::to_string(w) + ", " + std::to_string(h) +
                    "], \"pivot\": [" + std::to_string(pivot.x) + ", " + std::to_string(pivot.y) +
                    "], \"ppu\": 100, \"shapes\": [" + shapes + "] }";
    }
    std::string entries_;
    Engine::SpriteLibrary library_;
};

class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::GameObject& cam = world.CreateObject("Main Camera");
        camera = &cam.AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(9.6f);
        camera->SetBackgroundColor(Background);
        options.pace = false;
        options.fixedStep = true;
    }
    void TearDown() override { loop.reset(); }

    Engine::SpriteRenderer& AddSprite(const std::string& id, Engine::Vector3 at, int layer = 0,
                                      int order = 0) {
        Engine::GameObject& go = world.CreateObject(id);
        go.GetTransform().SetPosition(at);
        auto& r = go.AddComponent<Engine::SpriteRenderer>(id);
        r.SetSortingLayer(layer);
        r.SetSortingOrder(order);
        return r;
    }

    // Opens the window (once) and draws `frames` frames; returns what the window shows.
    Engine::Screenshot Render(int frames = 1) {
        if (!loop) {
            if (!options.sprites && options.contentDir.empty()) options.sprites = &sprites.Library();
            loop = std::make_unique<Engine::WindowLoop>(world, options);
            EXPECT_TRUE(loop->Open());
        }
        for (int i = 0; i < frames; ++i) EXPECT_TRUE(loop->Frame());
        // HOLDOUT_TEST_SCREENSHOTS=<folder> keeps each test's last frame as a PNG, to look at.
        if (const char* dir = std::getenv("HOLDOUT_TEST_SCREENSHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            loop->SaveScreenshot(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() +
                                 ".png");
        }
        return loop->Capture();
    }

    // Window pixel of a world point in the default window.
    static std::pair<int, int> WindowPixel(float x, float y) {
        return {static_cast<int>(270.0f + 50.0f * x), static_cast<int>(480.0f - 50.0f * y)};
    }

    static std::string Str(Rgba c) {
        return "rgba(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
               "," + std::to_string(c[3]) + ")";
    }
    static bool Near(Rgba a, Rgba b, int tolerance = 8) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
        return true;
    }

    Engine::World world{7};
    Engine::Camera* camera = nullptr;
    TestSprites sprites;
    Engine::WindowOptions options;
    std::unique_ptr<Engine::WindowLoop> loop;
};

}  // namespace BackendTest
