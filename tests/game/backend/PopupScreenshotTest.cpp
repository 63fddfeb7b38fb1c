// The pause screen and the home screen's reward popups drawn in a real window, in English and in Chinese:
// each shows its gold title. With HOLDOUT_SCREENSHOT_DIR set, every window is also saved there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/backend/sdl/WindowLoop.h"
#include "engine/platform/PlatformServices.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseInGame.h"
#include "tests/support/TestGame.h"

namespace {

struct Shot {
    const char* name;
    std::function<void()> open;
};

// Gold pixels (the titles' colour) in the upper half of the window.
int GoldPixels(const Engine::Screenshot& shot) {
    int gold = 0;
    for (int y = 0; y < shot.height / 2; ++y)
        for (int x = 0; x < shot.width; ++x) {
            auto p = shot.Pixel(x, y);
            if (p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 110) ++gold;
        }
    return gold;
}

}  // namespace

TEST(PopupScreenshot, EveryPopupDrawsItsTitleInBothLanguages) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* dir = std::getenv("HOLDOUT_SCREENSHOT_DIR");
    const Shot shots[] = {
        {"pause",
         [] {
             Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
             Manager::UIManager::Instance->PauseGame();
         }},
        {"quit",
         [] {
             Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
             Manager::UIManager::Instance->PauseGame();
             static_cast<UI::UIPauseInGame*>(Manager::UIManager::Instance->uIPauseInGame)->GoHomeClicked();
         }},
        {"daily", [] { Manager::UIManager::Instance->OpenPopupDailyLogin(); }},
        {"wheel", [] { Manager::UIManager::Instance->OpenPopupLuckyWheel(); }},
        {"shop", [] { Manager::UIManager::Instance->OpenPopupShop(); }},
        {"rate", [] { Manager::UIManager::Instance->OpenPopUpRate(); }},
    };
    for (const char* language : {"en", "zh"})
        for (const Shot& s : shots) {
            SCOPED_TRACE(std::string(s.name) + " " + language);
            Engine::World world(3);
            Engine::PlatformServices::Install(world, {});
            Game::SceneServices services;
            services.language = language;
            Game::BuildScene(world, TestSupport::ShippedContent(), std::move(services));
            world.GetTimers().After(0.0f, s.open);
            Engine::WindowOptions options;
            options.contentDir = Engine::DefaultContentDir();
            options.frames = 24;
            options.fixedStep = true;
            options.softwareRenderer = true;
            options.audio = false;
            Engine::WindowLoop window(world, options);
            ASSERT_TRUE(window.Open());
            while (window.Frame() && window.FramesRun() < options.frames) {
            }
            const Engine::Screenshot shot = window.Capture();
            if (dir) window.SaveScreenshot(std::string(dir) + "/" + s.name + "_" + language + ".png");
            window.Close();
            EXPECT_GT(GoldPixels(shot), 200);
        }
}
