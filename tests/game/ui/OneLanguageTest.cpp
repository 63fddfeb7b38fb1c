/*
 * Walks through the game's screens in English and in Chinese and reports text that belongs to the
 * other language. LanguageGame builds the shipped scene in one language, and Visible gathers the
 * text of the active objects. The tests open screen after screen, collect pairs of screen name and
 * text, and pass them to Fault at the end, so a failure names the screen and the offending text.
 * Screens have to be opened and given some frames before they are read, since text on inactive
 * objects is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/Scene.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIDie.h"
#include "game/ui/UIPopupEndGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseInGame.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UISelectVehicle.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestGame.h"

namespace {

// Code points of one UTF-8 string.
std::vector<char32_t> CodePoints(const std::string& s) {
    // Turns bytes into code points so that characters can be compared with Unicode ranges. The
    // input is taken to be well-formed UTF-8; nothing here rejects bad sequences.
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The first byte tells the length of the sequence. For 中, bytes E4 B8 AD, it is 3; the
        // mask 0xFF >> 4 keeps 4 from E4, and adding six bits from each of the other two gives
        // 0x138 and then 0x4E2D.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        // The second condition stops at the end of the string, so a sequence cut short does not
        // read past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

bool IsChinese(char32_t c) {
    // Wider than the characters alone: punctuation such as 。 (U+3002) and full-width signs such as
    // ！ (U+FF01) fall inside too, so either of them in an English text counts as a fault.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Why `text` does not belong to `language`, or nothing. English has no Chinese characters; Chinese has no
// word of Latin letters, save the units a Chinese screen writes that way.
std::string Fault(const std::string& text, const std::string& language) {
    // An empty result means the text is fine. In Chinese, "LV 5" passes because LV is on the short
    // list, while a text containing "Shop" is returned as a fault naming that word.
    const std::vector<char32_t> cps = CodePoints(text);
    if (language == "en") {
        for (char32_t c : cps)
            if (IsChinese(c)) return "a Chinese character in English";
        return {};
    }
    std::string word;
    auto check = [&]() -> std::string {
        // Runs at every character that is not a Latin letter, so the word is often empty; the
        // length test lets that through along with single letters.
        const bool allowed = word.size() <= 1 || word == "LV" || word == "EVA";
        std::string found = allowed ? "" : "the Latin word \"" + word + "\" in Chinese";
        // Cleared only after the message has been built from it, and before the next word starts.
        word.clear();
        return found;
    };
    for (char32_t c : cps) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // The cast loses nothing, as the condition above admits only ASCII letters.
            word += static_cast<char>(c);
        } else if (std::string f = check(); !f.empty()) {
            return f;
        }
    }
    // A word at the very end has no following character to trigger the check, so it is checked
    // here.
    return check();
}

// Members are built in the order they are declared, whatever the constructor's list says: world
// has to stay ahead of loop, which is constructed from it, and scene is filled in last.
struct LanguageGame {
    explicit LanguageGame(const std::string& language) : loop(world, 1.0f / 60.0f) {
        ::Game::SceneServices services;
        services.language = language;
        scene = ::Game::BuildScene(world, TestSupport::ShippedContent(), std::move(services));
        // Two frames let the scene start before a test reaches for its managers.
        loop.RunFrames(2);
    }
    // Every text a player sees now: on an active object, not empty.
    std::vector<std::string> Visible() const {
        std::vector<std::string> texts;
        world.ForEachObject([&](const Engine::GameObject& go) {
            const auto* t = go.GetComponent<Engine::Text>();
            // ActiveInHierarchy also takes the parents into account, so a label inside a closed
            // popup is left out even if its own object is switched on.
            if (t && go.ActiveInHierarchy() && !t->GetText().empty()) texts.push_back(t->GetText());
        });
        return texts;
    }
    Engine::World world{3};
    Engine::HeadlessLoop loop;
    ::Game::Scene scene;
};

}  // namespace

// Each screen a run shows, read in each language.
TEST(OneLanguage, EveryScreenOfARunSpeaksTheActiveLanguageOnly) {
    for (const std::string language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        // A new game for each language, so nothing written in the first can linger on a screen of
        // the second.
        LanguageGame g(language);
        Manager::GameplayManager& gm = *Manager::GameplayManager::Instance;
        Manager::UIManager& ui = *Manager::UIManager::Instance;
        // Texts are copied here as the run goes on and judged at the end, because the screens they
        // came from are closed by then.
        std::vector<std::pair<std::string, std::string>> read;  // screen, text
        auto readAll = [&](const char* screen) {
            for (const std::string& t : g.Visible()) read.emplace_back(screen, t);
        };
        gm.StartGame(GameType::Campaign);
        g.loop.RunFrames(30);
        readAll("in-run display");
        // Enough experience to bring up the skill choice, which the assertion below relies on.
        gm.AddExp(10.0f);
        g.loop.RunFrames(30);
        ASSERT_TRUE(ui.uISelectSkill->IsOpen());
        readAll("skill choice");
        // Every choice that opens is closed, until the run goes on.
        ASSERT_TRUE(g.loop.RunUntil([&] {
            // Hide is called once per opening: while the closing animation runs, the choice still
            // counts as open and must be left alone.
            if (ui.uISelectSkill->IsOpen() && !ui.uISelectSkill->IsClosing()) ui.uISelectSkill->Hide();
            // A closed choice is not enough, as another may follow; time must also be running
            // again. The limit of 600 frames is ten seconds at 60 frames a second.
            return !ui.uISelectSkill->IsOpen() && g.world.GetTime().timeScale > 0.0f;
        }, 600));
        Unit::Player& player = *g.scene.player;
        // Comes before the damage so that the hit is not ignored; the amount is far beyond what is
        // needed to bring up the revival screen.
        player.StopImortal();
        player.TakeDamage(1e9f);
        ASSERT_TRUE(g.loop.RunUntil([&] { return ui.uIDie->IsOpen(); }, 600));
        readAll("revival");
        // Turning down the revival is what leads on to the defeat screen.
        static_cast<UI::UIDie*>(ui.uIDie)->OnCloseClicked();
        ASSERT_TRUE(g.loop.RunUntil([&] { return ui.uIPopupLose->IsOpen(); }, 600));
        // Four seconds at 60 frames a second, so that texts appearing late on the defeat screen
        // are read as well.
        g.loop.RunFrames(240);
        readAll("defeat");
        // Home again: the endless mode's entry.
        static_cast<UI::UIPopupEndGame*>(ui.uIPopupLose)->TakeReward();
        // Taking the reward leads back to the home screen, and the endless entry is opened only
        // once that state is reached.
        ASSERT_TRUE(g.loop.RunUntil([&] { return gm.State() == GameState::MainUi; }, 600));
        ui.OpenPopupEndless();
        ASSERT_TRUE(g.loop.RunUntil([&] { return ui.popupEndless->IsOpen(); }, 120));
        g.loop.RunFrames(60);
        readAll("endless entry");
        for (const auto& [screen, text] : read) EXPECT_EQ(Fault(text, language), "") << screen << ": " << text;
        // Guards against an empty pass: if the screens showed nothing, the loop above would have
        // nothing to fail on.
        EXPECT_GT(read.size(), 20u);
    }
}

// The home screen and its popups, read in each language; the language choice names each language in its own
// script, so it is the one place where the other language's writing shows.
TEST(OneLanguage, TheHomeScreenAndItsPopupsSpeakTheActiveLanguageOnly) {
    for (const std::string language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        LanguageGame g(language);
        Manager::UIManager& ui = *Manager::UIManager::Instance;
        std::vector<std::pair<std::string, std::string>> read;
        auto readAll = [&](const char* screen) {
            for (const std::string& t : g.Visible()) read.emplace_back(screen, t);
        };
        g.loop.RunFrames(200);
        readAll("home");
        ui.OpenHomeSetting();
        g.loop.RunFrames(20);
        Engine::UISystem& taps = Engine::UISystem::Of(g.world);
        // Both names are taken from the popup itself, so the filter below drops exactly what the
        // choice displays.
        const std::string english = taps.TextOf("UIHomeSetting/Panel/LanguageChoice/English");
        const std::string chinese = taps.TextOf("UIHomeSetting/Panel/LanguageChoice/Chinese");
        for (const std::string& t : g.Visible())
            if (t != english && t != chinese) read.emplace_back("settings", t);
        // Closed before the garage opens; otherwise the language names would be read there, where
        // no filter removes them.
        ui.uIHomeSetting->Hide();
        g.loop.RunFrames(20);
        ui.OpenSelectCarPopup();
        g.loop.RunFrames(20);
        // Every vehicle of the carousel, whatever its state.
        auto* garage = static_cast<UI::UISelectVehicle*>(ui.uISelectVehicle);
        // Reads before stepping on, so the vehicle shown first is included and the last step only
        // moves the carousel.
        for (int i = 0; i < 7; ++i) {
            readAll("garage");
            garage->NextCar();
        }
        for (const auto& [screen, text] : read) EXPECT_EQ(Fault(text, language), "") << screen << ": " << text;
        EXPECT_GT(read.size(), 40u);
    }
}

// The pause screen and its quit question, and the home screen's reward popups, read in each language.
TEST(OneLanguage, ThePauseScreenAndTheRewardPopupsSpeakTheActiveLanguageOnly) {
    for (const std::string language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        LanguageGame g(language);
        Manager::UIManager& ui = *Manager::UIManager::Instance;
        std::vector<std::pair<std::string, std::string>> read;
        // Expects the caller to have opened the popup already. A failed ASSERT leaves only this
        // lambda, so the remaining popups are still tried.
        auto readOpen = [&](const char* screen, UI::UIBase* popup) {
            ASSERT_NE(popup, nullptr) << screen;
            g.loop.RunFrames(70);  // a second: the countdowns are written
            ASSERT_TRUE(popup->IsOpen()) << screen;
            // The pause screen's language switch names the other language in its own script.
            const std::string otherLanguage = language == "en" ? "中文" : "English";
            for (const std::string& t : g.Visible())
                if (t != otherLanguage) read.emplace_back(screen, t);
            // Hidden and given half a second to go, so the next reading is not mixed with this
            // popup's texts.
            popup->Hide();
            g.loop.RunFrames(30);
        };
        ui.OpenPopupDailyLogin();
        readOpen("daily login", ui.popupDailyLogin);
        ui.OpenPopupLuckyWheel();
        readOpen("lucky wheel", ui.popupLuckyWheel);
        ui.OpenPopupShop();
        readOpen("shop", ui.popupShop);
        ui.OpenPopUpRate();
        readOpen("rating", ui.popupRate);
        ui.OpenPopupMoreGames();
        readOpen("more games", ui.popupMoreGames);
        Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
        g.loop.RunFrames(5);
        ui.PauseGame();
        // Brings up the quit question while the pause screen stays open, so one reading covers the
        // texts of both.
        static_cast<UI::UIPauseInGame*>(ui.uIPauseInGame)->GoHomeClicked();
        readOpen("pause", ui.uIPauseInGame);
        for (const auto& [screen, text] : read) EXPECT_EQ(Fault(text, language), "") << screen << ": " << text;
        EXPECT_GT(read.size(), 40u);
    }
}
