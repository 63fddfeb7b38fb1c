/*
 * A short campaign run is drawn through SDL's dummy video driver and software renderer, then
 * judged by its pixels. The picture must hold many colours, and the area around its centre must
 * hold enough pixels close to the main colour of the vehicle's body sprite. That reference colour
 * is read from the shipped sprite content, so the test compares against the art and not against a
 * stored picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/backend/sdl/WindowLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SpriteLibrary.h"
#include "game/run/GameplayManager.h"
#include "tests/support/TestGame.h"

namespace {

// The colour most pixels of a sprite have (ignoring see-through ones), quantised to steps of 16.
std::array<int, 3> DominantColour(const Engine::Bitmap& image) {
    std::map<std::array<int, 3>, int> counts;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Engine::Bitmap::Pixel p = image.At(x, y);
            if (p.a < 250) continue;
            counts[{p.r / 16, p.g / 16, p.b / 16}]++;
        }
    std::array<int, 3> best{};
    int most = 0;
    for (auto& [c, n] : counts)
        if (n > most) {
            most = n;
            best = c;
        }
    return best;
}

}  // namespace

TEST(GameScreenshot, ARunDrawsTheVehicleAtTheCentreOfTheWindow) {
    // The drivers are set before the window opens because SDL reads these variables when it
    // initialises.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    Engine::World world(3);
    Engine::PlatformServices::Install(world, {});
    Game::BuildScene(world, TestSupport::ShippedContent());
    world.GetTimers().After(0.0f, [] { Manager::GameplayManager::Instance->StartGame(GameType::Campaign); });

    Engine::WindowOptions options;
    options.contentDir = Engine::DefaultContentDir();
    options.frames = 90;
    options.fixedStep = true;
    options.softwareRenderer = true;
    options.audio = false;
    Engine::WindowLoop window(world, options);
    ASSERT_TRUE(window.Open());
    while (window.Frame() && window.FramesRun() < options.frames) {
    }
    Engine::Screenshot shot = window.Capture();
    window.Close();

    // The sizes are asserted first because the fixed coordinates of the centre check below depend
    // on them.
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            auto p = shot.Pixel(x, y);
            colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
    // The step of 7 gives 78 by 138 samples, and a window of one flat colour would give a single
    // entry.
    EXPECT_GT(colours.size(), 50u) << "the window shows one flat colour";

    Engine::SpriteLibrary library;
    Engine::ContentErrors errors;
    ASSERT_TRUE(
        library.LoadFile(Engine::DefaultContentDir() / "sprites.json", "content/sprites.json", errors));
    std::array<int, 3> body = DominantColour(library.Get("vehicle_machine_gun_body"));
    int matching = 0;
    // The square is 80 by 80 pixels around (270, 480), half of 540 by 960. A channel matches
    // within one bucket, so a body value of 12 accepts 176 to 223.
    for (int y = 480 - 40; y < 480 + 40; ++y)
        for (int x = 270 - 40; x < 270 + 40; ++x) {
            auto p = shot.Pixel(x, y);
            if (std::abs(p[0] / 16 - body[0]) <= 1 && std::abs(p[1] / 16 - body[1]) <= 1 &&
                std::abs(p[2] / 16 - body[2]) <= 1)
                matching++;
        }
    EXPECT_GT(matching, 40) << "the vehicle's colours are not near the centre";
}
