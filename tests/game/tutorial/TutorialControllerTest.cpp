/*
 * Plays the tutorial in a fully built scene and checks it from the first tap to the last popup. A
 * test makes a Launch, steps it at 60 frames a second until a popup shows or is gone, and presses
 * interface elements by their path. Events on the world's bus move the tutorial from step to step,
 * so several tests emit them directly rather than play up to them. The stored profile text is what
 * one launch hands to the next: a test copies it out and builds a second Launch on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/EventBus.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/common/Constant.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/Scene.h"
#include "game/support/ResolutionManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/PopupTut.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupWin.h"
#include "engine/ui/Button.h"
#include "game/ui/UIText.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/TestGame.h"

namespace {

using Utils::Constant;

// A launch of the game on `profile` (a fresh one when empty) with the tutorial switched on, the shipped
// content without weapons so that nothing dies or levels up unless the test says so, and a vehicle that
// cannot be hurt but by the test.
class Launch {
public:
    // Frame counts in the tests are seconds times 60 because of this step, so 5 * 60 frames are
    // five seconds. They count real frames, also while the time scale is 0.
    static constexpr float FrameStep = 1.0f / 60.0f;

    // The order matters: the content is changed and the profile stored before BuildScene reads
    // either, and the player is made invulnerable last, because the player exists only once the
    // scene is built.
    explicit Launch(const std::string& profile = {},
                    const std::function<void(Game::GameContent&)>& tweak = {})
        : content(TestSupport::ShippedContent()) {
        // Emptied before the tweak runs, so that a test could put weapons back through its tweak.
        content.weapons = {};
        if (tweak) tweak(content);
        Game::SceneServices services;
        services.store = Engine::PreferenceStore::InMemory();
        // An empty profile writes no key at all, so the game finds nothing stored. This has to
        // come before the services are moved into BuildScene.
        if (!profile.empty()) services.store->SetString(Constant::PLAYER_DATA, profile);
        services.playTut = true;
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(FrameStep);
        scene.player->SetImortal();
    }

    // These accessors follow static Instance pointers, so the tests keep one Launch alive at a
    // time; where two are needed, the first ends in a block of its own.
    Game::TutorialController& Tut() { return *Game::TutorialController::Instance; }
    UI::PopupTut& Popup() { return *Tut().popupTut; }
    Manager::GameplayManager& Gm() { return *Manager::GameplayManager::Instance; }
    Manager::EnemySpawner& Spawner() { return *Manager::EnemySpawner::Instance; }
    Manager::UIManager& Ui() { return *Manager::UIManager::Instance; }
    // A closing popup is still active in the hierarchy for a while, so it must be ruled out
    // separately. Tests that need the popup wholly gone wait for ActiveInHierarchy to turn false
    // instead.
    bool PopupShown() { return Popup().GetGameObject().ActiveInHierarchy() && !Popup().IsClosing(); }
    std::string PopupText() { return Popup().textTutorial->GetText(); }
    std::string Text(const std::string& key) { return UI::GetTranslation(world, key); }
    // Gives an empty text when nothing has been saved, so a search in it simply finds nothing.
    std::string Stored() { return scene.profile->Store().GetString(Constant::PLAYER_DATA).value_or(""); }
    Support::ScreenRect Screen() { return Manager::ResolutionManager::Instance->Edges(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(FrameStep);
    }
    // The condition is tested before each frame and once more after the last one, so a condition
    // that already holds costs no frame. The default limit of 3600 frames is one minute.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
    // A failed ASSERT leaves only this helper; the test is marked as failed but its body goes on.
    // The frame afterwards lets the press take effect before the caller looks.
    void Click(const std::string& path) {
        ASSERT_TRUE(Engine::UISystem::Of(world).Click(path)) << path;
        Frames(1);
    }
    // The player taps to play and reads the first instruction away.
    void PastFirstStep() {
        Click("TapToPlay");
        ASSERT_TRUE(RunUntil([&] { return PopupShown(); }));
        EXPECT_EQ(PopupText(), Text("Tut_Move"));
        Click("PopupTut/Black");
        // Waits until the old popup is wholly gone, so that the next wait for a popup cannot be
        // met by this one.
        ASSERT_TRUE(RunUntil([&] { return !Popup().GetGameObject().ActiveInHierarchy(); }));
    }
    // Returns with the first-enemy popup still open and game time stopped; the caller must press
    // the popup away before the run goes on.
    void UntilFirstEnemy() {
        PastFirstStep();
        ASSERT_TRUE(RunUntil([&] { return PopupShown(); }));
    }

    // Members are destroyed in reverse order, so the scene goes first and the content and world it
    // was built on outlive it.
    Engine::World world{1};
    Game::GameContent content;
    Game::Scene scene;
};

// Looks at the centre point alone and leaves out the borders: an enemy exactly on an edge counts
// as off the screen.
bool OnScreen(Engine::Vector3 p, const Support::ScreenRect& s) {
    return p.x > s.left && p.x < s.right && p.y > s.bottom && p.y < s.top;
}

}  // namespace

TEST(TutorialController, AFreshProfileWaitsForTheFirstTapWithNothingSpawned) {
    Launch g;
    EXPECT_EQ(g.Gm().CurrentGameplayType(), GameType::Tutorial);
    EXPECT_EQ(g.Gm().State(), GameState::Gameplay);
    EXPECT_TRUE(g.Tut().popupTaptoPlay->ActiveInHierarchy());
    // Spawners start two seconds after the tap, so five seconds would reveal a tutorial that
    // started without one.
    g.Frames(5 * 60);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
    EXPECT_FALSE(g.Tut().Started());
}

TEST(TutorialController, TheFirstSpawnPlacesOneEnemyOnScreenThatThePopupPointsAtAndOneAtTheEdge) {
    Launch g;
    g.UntilFirstEnemy();
    ASSERT_EQ(g.Spawner().CurrentEnemy(), 2);
    const Engine::Vector3 first = g.Tut().FirstEnemyPos();
    const Support::ScreenRect screen = g.Screen();
    EXPECT_TRUE(OnScreen(first, screen));
    int onScreen = 0;
    for (const Unit::Enemy* e : g.Spawner().listActiveEnemy)
        if (OnScreen(e->GetTransform().Position(), screen)) ++onScreen;
    EXPECT_EQ(onScreen, 1) << "the second enemy comes from just outside the screen";
    EXPECT_EQ(g.PopupText(), g.Text("Tut_First_Enemy"));
    // The highlight and the instruction stand where the enemy is on the screen.
    const Engine::Vector2 size = g.Popup().GetGameObject().GetComponent<Engine::UIElement>()->Size();
    // Turns a world position into popup coordinates, whose origin is the centre. An enemy a
    // quarter of the way across gives (0.25 - 0.5) * size.x, a quarter of the width left of the
    // centre.
    const Engine::Vector2 expected{((first.x - screen.left) / screen.Width() - 0.5f) * size.x,
                                   ((first.y - screen.bottom) / screen.Height() - 0.5f) * size.y};
    EXPECT_NEAR(g.Popup().childRect->AnchoredPosition().x, expected.x, 0.5f);
    EXPECT_NEAR(g.Popup().childRect->AnchoredPosition().y, expected.y, 0.5f);
    // The instruction lies whole on the screen and clear of the highlight.
    const Engine::Vector2 box = g.Popup().rectTut->AnchoredPosition();
    const Engine::Vector2 boxSize = g.Popup().rectTut->SizeDelta();
    const Engine::Vector2 frameSize = g.Popup().childRect->SizeDelta();
    // Distance of the centre plus half the box is its outer edge. With a popup 1080 wide, a box
    // 600 wide at x = 200 reaches 500, inside both 540.5 and the stricter 520 below.
    EXPECT_LE(std::abs(box.x) + boxSize.x / 2, size.x / 2 + 0.5f);
    EXPECT_LE(std::abs(box.y) + boxSize.y / 2, size.y / 2 + 0.5f);
    EXPECT_LE(std::abs(box.x) + boxSize.x / 2, size.x / 2 - 20.0f) << "the box keeps clear of the screen's sides";
    // Two boxes do not overlap vertically when their centres are at least half the sum of their
    // heights apart: 150 for a box 200 high and a frame 100 high.
    EXPECT_GE(std::abs(box.y - expected.y), (boxSize.y + frameSize.y) / 2);
    // The hand stands between the box and the frame, level with the frame, and points at it.
    EXPECT_TRUE(g.Popup().handPoint->ActiveInHierarchy());
    const Engine::Vector2 hand = g.Popup().handPoint->GetComponent<Engine::UIElement>()->AnchoredPosition();
    // The hand is placed relative to the box and stays 60 units inside its ends. A box 600 wide
    // gives a reach of 240, so a frame 300 to the right puts the hand at 240.
    const float reach = (boxSize.x - 120.0f) / 2;
    EXPECT_NEAR(hand.x, std::clamp(expected.x - box.x, -reach, reach), 0.5f);
    // The product is positive only when hand and frame lie on the same side of the box's centre.
    EXPECT_GT(hand.y * (expected.y - box.y), 0.0f) << "on the side of the box that faces the frame";
    EXPECT_GT(std::abs(hand.y), boxSize.y / 2) << "outside the box";
    // A quarter turn up when the frame is above the box, down when it is below.
    const float facing = expected.y > box.y ? 90.0f : -90.0f;
    EXPECT_NEAR(g.Popup().handPoint->GetTransform().LocalRotation(), facing, 0.01f);
    // The game stands still while the instruction is shown.
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    // Two seconds' worth of frames with the time scale at 0: a spawner that ignored the pause
    // would add enemies here.
    g.Frames(120);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 2);
}

TEST(TutorialController, After65SecondsOfPlayBeforeLevelThreeThreeSpawnersRun) {
    Launch g;
    g.UntilFirstEnemy();
    g.Click("PopupTut/Black");
    // Game time from the first tap: 2 s to the spawners, then 30 s and 60 s later one more each.
    const double tapped = g.world.GetTime().time;
    // The second and third spawner are due 30 and 60 seconds after the first, so all three run by
    // now. The limit is 70 seconds of frames, since frames also pass while the popup holds the
    // clock.
    ASSERT_TRUE(g.RunUntil([&] { return g.world.GetTime().time - tapped >= 63.5; }, 60 * 70));
    EXPECT_EQ(g.Tut().SpawnerCount(), 3);
    // Still level one, so the two extra spawners came from the time played and not from the levels
    // that also add them.
    EXPECT_EQ(g.Gm().CurrentLevel(), 1);
    // Every 0.5 s and twice every 0.3 s: about 8.7 enemies a second.
    const int before = g.Spawner().CurrentEnemy();
    const double from = g.world.GetTime().time;
    g.RunUntil([&] { return g.world.GetTime().time - from >= 3.0; });
    // In three seconds 3 / 0.5 = 6 enemies come from one spawner and 2 * 3 / 0.3 = 20 from the
    // other two. The margin of 2 covers where the spawn moments fall at both ends.
    EXPECT_NEAR(g.Spawner().CurrentEnemy() - before, 26, 2);
}

TEST(TutorialController, AnyOrdinaryKillCountsAsTheFirstAndPointsAtTheFirstEnemysPlace) {
    Launch g;
    g.UntilFirstEnemy();
    const Engine::Vector2 anchor = g.Popup().rectTut->AnchoredPosition();
    g.Click("PopupTut/Black");
    ASSERT_TRUE(g.RunUntil([&] { return !g.Popup().GetGameObject().ActiveInHierarchy(); }));
    // The one from the edge, not the one the popup pointed at.
    Unit::Enemy* other = nullptr;
    for (Unit::Enemy* e : g.Spawner().listActiveEnemy)
        if (!OnScreen(e->GetTransform().Position(), g.Screen()) && e->IsAlive()) other = e;
    ASSERT_NE(other, nullptr);
    other->TakeDamage(1e9f);
    ASSERT_TRUE(g.RunUntil([&] { return g.PopupShown(); }, 3 * 60));
    EXPECT_EQ(g.PopupText(), g.Text("Tut_First_Kill"));
    // The enemy that died was outside the screen, so an unchanged box position shows that the
    // popup went back to the first enemy's place.
    EXPECT_NEAR(g.Popup().rectTut->AnchoredPosition().x, anchor.x, 0.5f);
    EXPECT_NEAR(g.Popup().rectTut->AnchoredPosition().y, anchor.y, 0.5f);
}

TEST(TutorialController, ALostTutorialShowsDefeatAndTheNextLaunchOpensHome) {
    std::string profile;
    {
        Launch g;
        g.UntilFirstEnemy();
        g.Click("PopupTut/Black");
        int quits = 0;
        g.world.Bus().StartListening(Constant::TUT_ON_QUIT_TUT, [&quits] { ++quits; });
        // Undoes the invulnerability from Launch; otherwise the blow would not destroy the
        // vehicle.
        g.scene.player->StopImortal();
        g.scene.player->TakeDamage(1e9f);
        ASSERT_TRUE(g.RunUntil([&] { return g.Ui().uIPopupLose->IsOpen(); }, 5 * 60));
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(g.Tut().Done());
        EXPECT_TRUE(g.scene.player->IsPlayTut());
        profile = g.Stored();
    }
    ASSERT_NE(profile.find("\"IsPlayTut\":true"), std::string::npos) << profile;
    // This launch also asks for the tutorial, so it is the flag in the stored profile that opens
    // the home screen.
    Launch again(profile);
    EXPECT_TRUE(again.Ui().uiHome->IsOpen());
    EXPECT_EQ(again.Gm().State(), GameState::MainUi);
    EXPECT_FALSE(again.Tut().popupTaptoPlay->ActiveInHierarchy());
}

TEST(TutorialController, ReplayedFromTheSettingsItStartsOverAndLeavesTheRestOfTheProfileAlone) {
    std::string profile;
    {
        Launch g;
        g.Click("TapToPlay");
        // Emitting the quit event ends the tutorial at once, a short way to a profile that has it
        // behind it.
        g.world.Bus().Emit(Constant::TUT_ON_QUIT_TUT);
        ASSERT_TRUE(g.Tut().Done());
        profile = g.Stored();
    }
    Launch g(profile);
    ASSERT_TRUE(g.Ui().uiHome->IsOpen());
    g.Frames(3 * 60);
    // Taken after the home screen has run for three seconds, as the baseline for comparing the
    // whole stored text after the replay.
    const std::string before = g.Stored();
    g.Click("UiHome/SettingButton");
    g.Frames(60);  // the popup has opened
    g.Click("UIHomeSetting/Panel/ReplayTutorialButton");
    EXPECT_EQ(g.Gm().CurrentGameplayType(), GameType::Tutorial);
    EXPECT_TRUE(g.Tut().popupTaptoPlay->ActiveInHierarchy());
    EXPECT_FALSE(g.Tut().Started());
    EXPECT_FALSE(g.Tut().Done());
    // From its first step again, as on the first launch.
    g.UntilFirstEnemy();
    EXPECT_EQ(g.PopupText(), g.Text("Tut_First_Enemy"));
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 2);
    EXPECT_EQ(g.Stored(), before) << "replaying changes nothing the profile keeps";
    g.Click("PopupTut/Black");
    g.scene.player->StopImortal();
    g.scene.player->TakeDamage(1e9f);
    ASSERT_TRUE(g.RunUntil([&] { return g.Ui().uIPopupLose->IsOpen(); }, 5 * 60));
    EXPECT_TRUE(g.Tut().Done());
    EXPECT_TRUE(g.scene.player->IsPlayTut());
}

TEST(TutorialController, AStepListShorterThanTheEventsEndsCleanlyOnTheNextClick) {
    // Keeps the first two steps, the move instruction and the first enemy, so the next click has
    // no step to go to.
    Launch g({}, [](Game::GameContent& c) { c.tutorial.steps.resize(2); });
    g.UntilFirstEnemy();
    EXPECT_EQ(g.PopupText(), g.Text("Tut_First_Enemy"));
    g.Click("PopupTut/Black");
    EXPECT_TRUE(g.Tut().Done());
    EXPECT_TRUE(g.scene.player->IsPlayTut());
    EXPECT_NE(g.Stored().find("\"IsPlayTut\":true"), std::string::npos);
    EXPECT_EQ(g.Tut().SpawnerCount(), 0);
    // Nothing spawns and nothing shows any more; the game goes on.
    g.Frames(60);
    const int enemies = g.Spawner().CurrentEnemy();
    // These events belong to steps that were cut off; they must neither open a popup nor stop the
    // time.
    g.world.Bus().Emit(Constant::TUT_ON_FIRST_ENEMY_DIE);
    g.world.Bus().Emit(Constant::TUT_ON_FIRST_LEVEL_REACH);
    g.Frames(3 * 60);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), enemies);
    EXPECT_FALSE(g.Popup().GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
}

TEST(TutorialController, TheStepsFollowTheRunToTheBossTheWinAndTheHomeScreenThenTheTutorialIsOver) {
    Launch g;
    g.UntilFirstEnemy();
    g.Click("PopupTut/Black");
    // Each event of the run shows the step that waits for it; the spawners grow at levels 3 and 4.
    const struct {
        const char* event;
        const char* text;
        int spawners;
    } steps[] = {
        {Constant::TUT_ON_FIRST_ENEMY_DIE, "Tut_First_Kill", 1},
        {Constant::TUT_ON_FIRST_LEVEL_REACH, "Tut_Level_Two", 1},
        {Constant::TUT_ON_SECONDS_LEVEL_REACH, "Tut_Level_Three", 2},
        {Constant::TUT_ON_THIRD_LEVEL_REACH, "Tut_Level_Four", 3},
        {Constant::TUT_ON_FIRST_SKILL_MAX, "Tut_Evolve", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.event);
        // The previous popup has to be gone before the next event, or the wait for PopupShown
        // could end on the old one.
        ASSERT_TRUE(g.RunUntil([&] { return !g.Popup().GetGameObject().ActiveInHierarchy(); }));
        g.world.Bus().Emit(step.event);
        ASSERT_TRUE(g.RunUntil([&] { return g.PopupShown(); }, 3 * 60));
        EXPECT_EQ(g.PopupText(), g.Text(step.text));
        EXPECT_EQ(g.Tut().SpawnerCount(), step.spawners);
        g.Click("PopupTut/Black");
    }
    // The spawners have stopped; one boss, a hundred times as tough and twice the size.
    Unit::Enemy* boss = nullptr;
    float ordinaryHp = 0.0f;
    for (Unit::Enemy* e : g.Spawner().listActiveEnemy) {
        if (e->IsBoss()) boss = e;
        else if (e->IsAlive()) ordinaryHp = e->MaxHP();
    }
    ASSERT_NE(boss, nullptr);
    // The tolerance is a hundredth of an ordinary enemy's health, so any other factor than 100
    // would be noticed.
    EXPECT_NEAR(boss->MaxHP(), 100.0f * ordinaryHp, 0.01f * ordinaryHp);
    const int enemies = g.Spawner().CurrentEnemy();
    g.Frames(3 * 60);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), enemies);

    boss->TakeDamage(1e12f);
    ASSERT_TRUE(g.RunUntil([&] { return g.PopupShown(); }, 4 * 60));
    EXPECT_EQ(g.PopupText(), g.Text("Tut_Boss_Down"));
    g.Click("PopupTut/Black");
    auto& win = *static_cast<UI::UIPopupWin*>(g.Ui().uIPopupWin);
    ASSERT_TRUE(g.RunUntil([&] { return win.IsOpen(); }, 4 * 60));
    // Winning does not yet mark the tutorial as played, unlike a loss; the last click on the home
    // screen does.
    EXPECT_FALSE(g.scene.player->IsPlayTut());
    g.Frames(30);
    win.noThanks->GetComponent<Engine::Button>()->Invoke();
    // Home again, the last steps: the one the home screen's event shows, then the one a click shows.
    ASSERT_TRUE(g.RunUntil([&] { return g.Ui().uiHome->IsOpen() && g.PopupShown(); }, 6 * 60));
    EXPECT_EQ(g.PopupText(), g.Text("Tut_Home"));
    g.Click("PopupTut/Black");
    // No event is emitted here: the click on the home step alone brings up the last one.
    ASSERT_TRUE(g.RunUntil([&] { return g.PopupShown(); }, 60));
    EXPECT_EQ(g.PopupText(), g.Text("Tut_Good_Luck"));
    EXPECT_FALSE(g.Tut().Done());
    g.Click("PopupTut/Black");
    EXPECT_TRUE(g.Tut().Done());
    EXPECT_NE(g.Stored().find("\"IsPlayTut\":true"), std::string::npos);
}
