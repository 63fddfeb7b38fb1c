// The pause screen and the home screen's reward popups drawn in a real window, in English and in Chinese:
// each shows its gold title. With HOLDOUT_SCREENSHOT_DIR set, every window is also saved there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "engine/backend/sdl/WindowLoop.h"
#include "engine/platform/PlatformServices.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIBase.h"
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
    // One window per language: the home's popups one after the other, each closed before the next, then the
    // pause screen of a run and its quit question.
    auto ui = [] { return Manager::UIManager::Instance; };
    auto closeIt = [](UI::UIBase* popup) {
        return [popup] {
            if (popup) popup->Hide();
        };
    };
    for (const char* language : {"en", "zh"}) {
        Engine::World world(3);
        Engine::PlatformServices::Install(world, {});
        Game::SceneServices services;
        services.language = language;
        Game::BuildScene(world, TestSupport::ShippedContent(), std::move(services));
        const Shot shots[] = {
            {"daily", [&] { ui()->OpenPopupDailyLogin(); }},
            {"wheel", [&] { ui()->OpenPopupLuckyWheel(); }},
            {"shop", [&] { ui()->OpenPopupShop(); }},
            {"rate", [&] { ui()->OpenPopUpRate(); }},
            {"pause",
             [&] {
                 Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
                 ui()->PauseGame();
             }},
            {"quit", [&] { static_cast<UI::UIPauseInGame*>(ui()->uIPauseInGame)->GoHomeClicked(); }},
        };
        const std::function<void()> closes[] = {closeIt(ui()->popupDailyLogin), closeIt(ui()->popupLuckyWheel),
                                                closeIt(ui()->popupShop), closeIt(ui()->popupRate), [] {}, [] {}};
        Engine::WindowOptions options;
        options.contentDir = Engine::DefaultContentDir();
        options.frames = 1000000;
        options.fixedStep = true;
        options.softwareRenderer = true;
        options.audio = false;
        Engine::WindowLoop window(world, options);
        ASSERT_TRUE(window.Open());
        auto frames = [&](int n) {
            const int until = window.FramesRun() + n;
            while (window.FramesRun() < until && window.Frame()) {
            }
        };
        for (size_t i = 0; i < std::size(shots); ++i) {
            SCOPED_TRACE(std::string(shots[i].name) + " " + language);
            shots[i].open();
            frames(24);
            const Engine::Screenshot shot = window.Capture();
            if (dir) window.SaveScreenshot(std::string(dir) + "/" + shots[i].name + "_" + language + ".png");
            EXPECT_GT(GoldPixels(shot), 200);
            closes[i]();
            frames(30);
        }
        window.Close();
    }
}
