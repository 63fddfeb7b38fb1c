/*
 * Checks how the game picks its language, switches it while running and remembers it. A Launch
 * writes a profile into an in-memory preference store and starts a game on it, so a test can play
 * the part of a player who chose a language earlier. Labels are then read by path and mostly
 * compared with terms loaded separately from the shipped tables, while the stored JSON shows what
 * was kept. One test leaves the screens aside and checks the tables themselves, because switching
 * a label depends on them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/common/Constant.h"
#include "game/player/DataPlayer.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"
#include "tests/support/HomeGame.h"

namespace {

// A launch on a profile that chose `language` in an earlier one ("" for none).
class Launch : public PlayerTest::PlayerGame {
public:
    // The store is built and handed over before the base class starts the game, since the language
    // has to be in the profile when the screens first read it. The twenty frames let the home
    // screen open.
    explicit Launch(const std::string& language) : PlayerTest::PlayerGame({}, Store(language)) {
        Frames(20);
    }
    static std::unique_ptr<Engine::PreferenceStore> Store(const std::string& language) {
        auto store = Engine::PreferenceStore::InMemory();
        // A fixed date keeps the profile the same on whatever day the tests run.
        Unit::DataPlayer profile = Unit::DataPlayer::NewProfile(PlayerTest::Utc(2026, 3, 1, 12));
        profile.language = language;
        // Stored as the JSON text of a whole profile under the game's own key, so the launch goes
        // through the normal loading path.
        store->SetString(Utils::Constant::PLAYER_DATA, profile.ToJson());
        return store;
    }
    std::string Language() { return UI::Texts(world)->Language(); }
    std::string Shown(const std::string& path) { return Engine::UISystem::Of(world).TextOf(path); }
    void Tap(const std::string& path) {
        // ASSERT ends only this method, not the test that called it, so after a failed tap the
        // test goes on and later checks may fail as well. The path is added to the message to show
        // which button was meant.
        ASSERT_TRUE(Engine::UISystem::Of(world).Click(path)) << path;
        Frames(1);
        // Gives popups time to finish opening or closing before the next tap or reading.
        RealSeconds(0.3f);
    }
    // A term in a language, from the shipped tables.
    std::string Term(const std::string& language, const std::string& key) {
        // A table of its own for each call, so the expected text does not come from the running
        // game's language, which is the thing under test.
        Engine::Localization table;
        table.Load(content.dir, language);
        return table.Get(key);
    }
};

}  // namespace

TEST(LanguageChoice, TheProfilesChoiceOpensTheScreensAndTheSystemsIsTheDefault) {
    {
        Launch g("zh");
        EXPECT_EQ(g.Language(), "zh");
        EXPECT_EQ(g.Shown("UiHome/PlayButton"), g.Term("zh", "Home_Play"));
        // Written out instead of looked up, which also checks that the zone number is filled into
        // the term.
        EXPECT_EQ(g.Shown("UiHome/Zone"), "章节 1");
    }
    {
        Launch g("");
        EXPECT_EQ(g.Language(), Engine::Localization::SystemLanguage());
        // The system's language is used but not written down: the key is absent altogether, not
        // stored as an empty string, so the profile still counts as having made no choice.
        EXPECT_EQ(nlohmann::json::parse(g.StoredDocument()).count("language"), 0u);
    }
}

TEST(LanguageChoice, ChosenInTheSettingsItAppliesAtOnceToEveryScreenAndIsKept) {
    Launch g("en");
    ASSERT_EQ(g.Language(), "en");
    g.Tap("UiHome/SettingButton");
    // Tapped with the settings open over the home screen, so the change has to reach labels that
    // are already on display.
    g.Tap("UIHomeSetting/Panel/LanguageChoice/Chinese");
    EXPECT_EQ(g.Language(), "zh");
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["language"], "zh");
    // The open popup, the home behind it, and screens not open now.
    EXPECT_EQ(g.Shown("UIHomeSetting/Panel/Title"), g.Term("zh", "Setting_Title"));
    EXPECT_EQ(g.Shown("UiHome/PlayButton"), g.Term("zh", "Home_Play"));
    EXPECT_EQ(g.Shown("UiHome/Zone"), "章节 1");
    EXPECT_EQ(g.Shown("UiHome/UpgradePanel/Talent_Hp_Increase/Title"), g.Term("zh", "tit_glbUpgrade_hp"));
    // This popup has not been opened in the test, yet its title must already be in the new
    // language.
    EXPECT_EQ(g.Shown("UIPopupEndless/Panel/Title"), g.Term("zh", "Endless_Title"));
    // The garage names its vehicles in the new language when it opens.
    g.Tap("UIHomeSetting/Panel/CloseButton");
    g.Tap("UiHome/SelectCarButton");
    EXPECT_EQ(g.Shown("UISelectVehicle/Panel/Name"), g.Term("zh", "Machine_Gun_Vehicle_name"));
    EXPECT_EQ(g.Shown("UISelectVehicle/Panel/Level"), "级别 1");
    // Closed so that the settings can be opened from the home screen again. The way back to
    // English matters because labels now have to be matched from their Chinese text.
    g.Tap("UISelectVehicle/Panel/CloseButton");
    // And back.
    g.Tap("UiHome/SettingButton");
    g.Tap("UIHomeSetting/Panel/LanguageChoice/English");
    EXPECT_EQ(g.Language(), "en");
    EXPECT_EQ(g.Shown("UiHome/PlayButton"), g.Term("en", "Home_Play"));
    EXPECT_EQ(g.Shown("UiHome/Zone"), "ZONE 1");
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["language"], "en");
}

TEST(LanguageChoice, TermsThatReadAlikeInOneLanguageReadAlikeInTheOther) {
    // A label switches language by the term its text belongs to, so two terms of one text must agree.
    Launch g("en");
    Engine::Localization en, zh;
    en.Load(g.content.dir, "en");
    zh.Load(g.content.dir, "zh");
    // Both directions are needed: two terms may differ in English and still share one Chinese
    // text, which only the second pass would notice.
    for (auto [from, to] : {std::pair{&en, &zh}, std::pair{&zh, &en}}) {
        std::map<std::string, std::string> seen;
        for (const std::string& key : from->Keys()) {
            // emplace keeps the first key found for a text and returns it when a second key has
            // the same one. If keys A and B both read alike here, fresh is false for B and the
            // other language's texts of A and B are compared.
            const auto [it, fresh] = seen.emplace(from->Get(key), key);
            if (!fresh) {
                EXPECT_EQ(to->Get(key), to->Get(it->second))
                    << key << " and " << it->second << " read \"" << from->Get(key) << "\" in " << from->Language();
            }
        }
    }
}

// The pause screen switches to the other language, named in its own script, and keeps the choice as the
// home screen's settings do.
TEST(LanguageChoice, ThePauseScreenSwitchesToTheOtherLanguageAndKeepsIt) {
    Launch g("en");
    // Started through the manager because the home screen's Play button does nothing for the first
    // two seconds, and Launch has run only twenty frames.
    Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
    g.Frames(5);
    Manager::UIManager::Instance->PauseGame();
    g.RealSeconds(0.5f);
    // The button names the language it would switch to, not the active one, so its label is
    // Chinese while the game is in English and turns to English after the press.
    EXPECT_EQ(g.Shown("UIPauseInGame/Panel/LanguageButton/Label"), "中文");
    g.Tap("UIPauseInGame/Panel/LanguageButton");
    EXPECT_EQ(g.Language(), "zh");
    EXPECT_EQ(nlohmann::json::parse(g.StoredDocument())["language"], "zh");
    EXPECT_EQ(g.Shown("UIPauseInGame/Panel/Title"), g.Term("zh", "Pause_Title"));
    EXPECT_EQ(g.Shown("UIPauseInGame/Panel/LanguageButton/Label"), "English");
    g.Tap("UIPauseInGame/Panel/LanguageButton");
    EXPECT_EQ(g.Language(), "en");
    EXPECT_EQ(g.Shown("UIPauseInGame/Panel/Title"), g.Term("en", "Pause_Title"));
}
