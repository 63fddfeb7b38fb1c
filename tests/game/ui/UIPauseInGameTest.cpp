/*
 * Exercises the pause screen in a real campaign run: the list of held skills with their stars, the
 * question before quitting, continuing, the back key, a lost focus and the setting switches. A
 * shared fixture starts a quiet run and offers helpers that open the pause and press its buttons
 * by path, as a player would. While the pause is open the game's time stands still, so the tests
 * advance the loop in real seconds to let screens finish opening and closing. Success is judged by
 * the screens, the time scale and the game state together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AppEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/player/Player.h"
#include "game/skills/SkillController.h"
#include "game/ui/IconStar.h"
#include "game/ui/SettingSwitches.h"
#include "game/ui/UIPauseInGame.h"
#include "game/ui/UIPauseSkillContent.h"
#include "game/ui/UIPauseSkillSlot.h"
#include "tests/support/ScreenTestKit.h"

using namespace ScreenTest;

namespace {

// A quiet campaign run of the machine-gun vehicle, with no level-ups of its own.
struct PausedRun : TestSupport::TestGame {
    PausedRun() : TestGame(1, TestSupport::QuietSpawners) {
        Gm().StartGame(GameType::Campaign);
        Frames(2);
        NoLevelUps();
    }
    // The cast holds only while the manager's field refers to a real UIPauseInGame. A test that
    // puts a counting screen there, as other tests do, must not use this helper.
    UI::UIPauseInGame& Pause() { return *static_cast<UI::UIPauseInGame*>(Ui().uIPauseInGame); }
    Manager::SkillController& Skills() { return *Manager::SkillController::Instance; }
    // The enumerator's value is the index into skillContents, so the order of the enumerators has
    // to match the order of the lists.
    UI::UIPauseSkillSlot& Slot(UI::SkillLotsType type, size_t i) {
        return *Pause().skillContents[static_cast<size_t>(type)]->listSlot[i];
    }
    void Click(const std::string& path) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on; the
        // path in the message tells which press went wrong.
        ASSERT_TRUE(Engine::UISystem::Of(world).Click(path)) << path;
        Frames(1);
    }
    void Open() {
        Click("UIInGame/TopBar/PauseButton");
        // Real time, because the pause has stopped the game's time. It is long enough for the
        // opening to finish, after which the screen accepts input.
        loop.RunRealSeconds(0.3f);
    }
    // Both must agree: a stopped clock alone could come from another cause, and the state alone
    // does not prove that time stands still.
    bool Paused() { return world.GetTime().timeScale == 0.0f && Gm().State() == GameState::Pause; }
};

}  // namespace

TEST(UIPauseInGame, ShowsEachHeldSkillWithAStarPerLevelAndTheReachedOnesFilled) {
    PausedRun g;
    g.Skills().AddSkillByString("Machine_Gun");
    g.Skills().AddSkillByString("Machine_Gun");
    // The run already starts with this weapon at level 1, so adding it twice gives 3.
    ASSERT_EQ(g.Skills().GetCurrentLevel("Machine_Gun"), 3);
    g.Open();
    ASSERT_TRUE(g.Pause().IsOpen());
    ASSERT_EQ(g.Pause().skillContents.size(), 2u);
    UI::UIPauseSkillSlot& gun = g.Slot(UI::SkillLotsType::ActiveSkill, 0);
    // One star is shown for each level the skill can reach and one is filled for each level held:
    // 5 shown, 3 filled.
    EXPECT_EQ(gun.ShownStars(), 5);
    EXPECT_EQ(gun.FilledStars(), 3);
    EXPECT_TRUE(gun.Icon->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(gun.Icon->Sprite(), g.Skills().GetSkillIconId("Machine_Gun"));
    for (const UI::IconStar* star : gun.listStars)
        if (star->IsFilled()) {
            EXPECT_EQ(star->IconShow->GetColor(), Engine::Color::White());
        }
    for (auto type : {UI::SkillLotsType::ActiveSkill, UI::SkillLotsType::PassiveSkill})
        for (size_t i = type == UI::SkillLotsType::ActiveSkill ? 1 : 0; i < Utils::Constant::MAX_SKILL_STLOT; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g.Slot(type, i).ShownStars(), 0);
            EXPECT_FALSE(g.Slot(type, i).Icon->GetGameObject().ActiveInHierarchy());
        }
}

TEST(UIPauseInGame, AnEvolvedWeaponsStarsAreRedAndPassivesHaveTheirOwnList) {
    PausedRun g;
    g.Skills().AddEvoleSkill(EEvoleSkill::Machine_Gun_Evole);
    g.Skills().AddSkillByString("Luck_Increase");
    g.Open();
    const auto& held = g.Skills().activeSkillList;
    const auto evolved = std::find(held.begin(), held.end(), "Machine_Gun_Evole");
    ASSERT_NE(evolved, held.end());
    // Slots follow the order of the held skills, so the position found in the list is also the
    // slot's number. The weapon is searched by name so that the test does not depend on where it
    // is placed.
    UI::UIPauseSkillSlot& slot = g.Slot(UI::SkillLotsType::ActiveSkill, static_cast<size_t>(evolved - held.begin()));
    // Fatal, since with no filled star the colour check below would pass without looking at
    // anything.
    ASSERT_EQ(slot.FilledStars(), 1);
    for (const UI::IconStar* star : slot.listStars)
        if (star->IsFilled()) {
            EXPECT_EQ(star->IconShow->GetColor(), (Engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
        }
    // The passive skill takes the first slot of its own list, although an active skill was added
    // before it.
    UI::UIPauseSkillSlot& luck = g.Slot(UI::SkillLotsType::PassiveSkill, 0);
    EXPECT_EQ(luck.ShownStars(), 5);
    EXPECT_EQ(luck.FilledStars(), 1);
}

TEST(UIPauseInGame, CancellingTheQuitLeavesTheGamePausedAndConfirmingLosesTheRun) {
    PausedRun g;
    g.Open();
    ASSERT_TRUE(g.Paused());
    g.Click("UIPauseInGame/Panel/ButtonQuit");
    g.loop.RunRealSeconds(0.3f);
    ASSERT_TRUE(g.Pause().IsConfirmOpen());
    // The back key does not answer the question for the player.
    g.world.GetInput().SetKey(Engine::Key::Escape, true);
    // The pause itself closes on the back key, so the key must have no such effect while the
    // question is open.
    g.Frames(3);
    g.world.GetInput().SetKey(Engine::Key::Escape, false);
    EXPECT_TRUE(g.Pause().IsOpen());
    g.Click("UIPauseInGame/Confirm/Box/ButtonCancel");
    g.loop.RunRealSeconds(0.5f);
    EXPECT_FALSE(g.Pause().IsConfirmOpen());
    EXPECT_TRUE(g.Pause().IsOpen());
    // Cancelling closes only the question. Time must not start again, because the pause is still
    // open behind it.
    EXPECT_TRUE(g.Paused());
    EXPECT_FALSE(Shown(Ui().uIPopupLose));

    g.Click("UIPauseInGame/Panel/ButtonQuit");
    g.loop.RunRealSeconds(0.3f);
    g.Click("UIPauseInGame/Confirm/Box/ButtonConfirm");
    // Confirming first closes the pause, so the lose screen is awaited for up to 120 frames rather
    // than expected at once.
    ASSERT_TRUE(g.RunUntil([&] { return Shown(Ui().uIPopupLose); }, 120));
    EXPECT_FALSE(Shown(&g.Pause()));
    // The lose screen holds the stopped run until its own buttons end it.
    g.loop.RunRealSeconds(0.5f);
    // The pause gives time back when it closes on Continue, but on this way out the game has to
    // stay stopped.
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
}

TEST(UIPauseInGame, ContinueReturnsTimeAndTheBackKeyAndALostFocusPause) {
    PausedRun g;
    g.Open();
    g.Click("UIPauseInGame/Panel/ButtonContinue");
    g.loop.RunRealSeconds(0.3f);
    EXPECT_FALSE(Shown(&g.Pause()));
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(Gm().State(), GameState::Gameplay);

    // A press of the back key opens it, a second one closes it.
    for (bool open : {true, false}) {
        g.world.GetInput().SetKey(Engine::Key::Escape, true);
        g.Frames(2);
        // Released before the wait, since a key held until the pause has opened would close it
        // again.
        g.world.GetInput().SetKey(Engine::Key::Escape, false);
        g.loop.RunRealSeconds(0.4f);
        EXPECT_EQ(Shown(&g.Pause()), open);
        EXPECT_EQ(g.Paused(), open);
    }

    // No button is pressed here: losing the focus must open the pause by itself.
    g.loop.SetFocus(false);
    g.loop.RunRealSeconds(0.3f);
    EXPECT_TRUE(g.Pause().IsOpen());
    EXPECT_TRUE(g.Paused());
    // Coming back leaves it paused, and a second loss opens nothing more.
    g.loop.SetFocus(true);
    g.loop.SetFocus(false);
    g.loop.RunRealSeconds(0.3f);
    EXPECT_TRUE(g.Pause().IsOpen());
    // Opening nothing more includes the waiting place: a pause queued behind the open one would
    // appear as soon as the player continued.
    EXPECT_EQ(Ui().PendingScreen(), nullptr);
}

TEST(UIPauseInGame, ALostFocusAtHomeOrInTheTutorialPausesNothing) {
    // An empty value means that no run is started and the game stays on the home screen.
    for (std::optional<GameType> run : {std::optional<GameType>{}, std::optional<GameType>{GameType::Tutorial}}) {
        TestSupport::TestGame g(1, TestSupport::QuietSpawners);
        if (run) Gm().StartGame(*run);
        g.Frames(2);
        g.loop.SetFocus(false);
        g.loop.RunRealSeconds(0.3f);
        EXPECT_FALSE(Shown(Ui().uIPauseInGame));
    }
}

TEST(UIPauseInGame, ASwitchFlipsTheSavedSettingAndEveryScreensMarkAtOnce) {
    PausedRun g;
    // A second set of switches, as the home screen's settings show them.
    UI::SettingSwitches& home = UI::SettingSwitches::Build(g.world, g.scene.canvas->Root(), {0, 0});
    g.Open();
    UI::SettingSwitches& pause = *g.Pause().settings;
    // The mark means "off", so it is hidden at first, while sound is on.
    EXPECT_FALSE(pause.IconSoundOff->ActiveInHierarchy());
    g.Click("UIPauseInGame/Panel/Settings/Sound");
    EXPECT_FALSE(g.scene.player->GetSoundSetting());
    EXPECT_TRUE(pause.IconSoundOff->ActiveInHierarchy());
    // This set was not the one pressed. It must follow the saved setting rather than keep a state
    // of its own.
    EXPECT_TRUE(home.IconSoundOff->ActiveInHierarchy());
    EXPECT_FALSE(home.IconMusicOff->ActiveInHierarchy());
    g.Click("UIPauseInGame/Panel/Settings/Music");
    g.Click("UIPauseInGame/Panel/Settings/Vibration");
    EXPECT_TRUE(home.IconMusicOff->ActiveInHierarchy());
    EXPECT_TRUE(home.IconVibrationOff->ActiveInHierarchy());
    // Reads the exported profile, which proves that the switches changed the stored settings and
    // not just the marks on screen.
    const auto stored = nlohmann::json::parse(g.scene.profile->Export().value());
    EXPECT_EQ(stored["soundSetting"], false);
    EXPECT_EQ(stored["musicSetting"], false);
    EXPECT_EQ(stored["vibrateSetting"], false);
    // Still paused: a switch is no way out of the pause.
    EXPECT_TRUE(g.Paused());
}
