/*
 * Drives a run through the gameplay manager and checks that the in-run display follows it:
 * counters, clock, experience bar, boss warning, pause button, tester panel and boss bar. Each
 * test builds its own game, starts a run, changes it by direct calls or clicks, advances some
 * frames and then reads the widgets back, either by path through the UI system or through the
 * display's own fields. Tests that must not be interrupted by a skill choice call NoLevelUps after
 * starting the run, because an open choice stops the game's time. Where time is stopped, the loop
 * is advanced in real seconds instead.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/run/RunExperience.h"
#include "game/skills/SkillController.h"
#include "game/ui/CurrentSkillBar.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UIText.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/EnemyGame.h"
#include "tests/support/ScreenTestKit.h"

using namespace ScreenTest;
using TestSupport::TestGame;

namespace {

// Keeps references to the game and its UI system, so it has to be created after the game and must
// not outlive it. Paths given to Text are relative to the top bar: "Coins/Value" is looked up as
// "UIInGame/TopBar/Coins/Value".
struct Hud {
    explicit Hud(TestGame& game) : g(game), ui(Engine::UISystem::Of(game.world)) {}
    std::string Text(const char* path) const { return ui.TextOf(std::string("UIInGame/TopBar/") + path); }
    // The bar is filled by scaling it horizontally, so the scale is the filled fraction: 5 points
    // of 10 read as 0.5.
    float BarFill() const { return Ui().uIInGame->expBar->GetTransform().LocalScale().x; }
    TestGame& g;
    Engine::UISystem& ui;
};

// Closes every skill choice that opens until the game runs with none open; returns how many there were.
int CloseChoices(TestGame& g, int maxChoices) {
    int choices = 0;
    UI::UISelectSkill* choice = Ui().uISelectSkill;
    // Both limits keep a faulty run from looping forever. With maxChoices 5 an endless series of
    // choices ends at 6, which no longer matches the count the caller expects.
    for (int frame = 0; frame < 600 && choices <= maxChoices; ++frame) {
        // A choice that is already on its way out is skipped, otherwise it would be counted again
        // on each frame of its closing.
        if (choice->IsOpen() && !choice->IsClosing()) {
            choices++;
            choice->Hide();
        }
        g.Frames(1);
        // A hidden choice alone does not end the loop: experience that is held back, or that
        // already reaches the threshold, can still open the next one.
        if (!Shown(choice) && Clock().IsNormalGame() && Game::RunExperience::Instance->HeldBack() == 0.0f &&
            Game::RunExperience::Instance->Exp() < Game::RunExperience::Instance->Threshold())
            break;
    }
    return choices;
}

}  // namespace

TEST(UIInGame, CountersFollowTheRun) {
    TestGame g;
    Hud hud(g);
    Gm().StartGame(GameType::Campaign);
    NoLevelUps();
    EXPECT_TRUE(Shown(Ui().uIInGame));
    EXPECT_EQ(hud.Text("Level"), UI::GetTranslation(g.world, "Level_Label", 1));
    EXPECT_EQ(hud.Text("Clock"), "00:00");
    EXPECT_EQ(hud.Text("Coins/Value"), "0");
    EXPECT_EQ(hud.Text("Kills/Value"), "0");
    // The starting weapon is in the skill bar from the start.
    const UI::CurrentSkillBar& bar = *Ui().uIInGame->skillBar;
    // Fatal on failure, because the first entry of the list is read just below.
    ASSERT_EQ(Manager::SkillController::Instance->activeSkillList.size(), 1u);
    EXPECT_TRUE(bar.activeIconSlots[0]->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(bar.activeIconSlots[1]->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(bar.activeIconSlots[0]->Sprite(), Manager::SkillController::Instance->GetSkillIconId(
                                                    Manager::SkillController::Instance->activeSkillList[0]));

    // Two different amounts tell a running total (8) from a display that merely repeats the last
    // pickup (3).
    Gm().AddInGameCoin(5);
    Gm().AddInGameCoin(3);
    Gm().OnEnemyDie({}, 1, 0, false);
    Gm().OnEnemyDie({}, 1, 0, false);
    EXPECT_EQ(hud.Text("Coins/Value"), "8");  // the run's total, not the last pickup
    EXPECT_EQ(hud.Text("Kills/Value"), "2");
    // Slightly more than three seconds, so the clock is clearly past the third second and does not
    // sit on its edge.
    g.GameSeconds(3.05f);
    EXPECT_EQ(hud.Text("Clock"), "00:03");
    // The weapon has been at work meanwhile.
    EXPECT_EQ(hud.Text("Kills/Value"), std::to_string(Gm().CurrentKillCount()));
    EXPECT_EQ(hud.Text("Coins/Value"), std::to_string(Gm().CurrentCoinCount()));
    // Without a live enemy the next line could pass by comparing zero with zero.
    ASSERT_GT(Manager::EnemySpawner::Instance->CurrentEnemy(), 0);
    EXPECT_EQ(hud.Text("Enemies/Value"), std::to_string(Manager::EnemySpawner::Instance->CurrentEnemy()));

    // A new run starts the display afresh.
    Gm().StartGame(GameType::Endless);
    EXPECT_EQ(hud.Text("Coins/Value"), "0");
    EXPECT_EQ(hud.Text("Clock"), "00:00");
}

TEST(UIInGame, ExperienceBarFillsWithGainsAndEmptiesOnALevelUp) {
    TestGame g;
    Hud hud(g);
    Gm().StartGame(GameType::Campaign);
    // NoLevelUps is not used here, since the test needs a real level-up; only the pickups are
    // cleared so that the amounts below are the ones that count.
    ClearPickups();
    EXPECT_EQ(hud.BarFill(), 0.0f);
    Gm().AddExp(5.0f);
    g.Frames(1);
    // The gain flashes the bar at once, and the flash has fully faded 0.3 s of play later.
    EXPECT_GT(Ui().uIInGame->expBarFlash->Alpha(), 0.3f);
    g.GameSeconds(0.3f);
    EXPECT_FLOAT_EQ(hud.BarFill(), 0.5f);
    EXPECT_EQ(Ui().uIInGame->expBarFlash->Alpha(), 0.0f);

    Gm().AddExp(7.0f);  // 12 of 10: level 2, 2 of 20 towards level 3
    g.Frames(1);
    EXPECT_EQ(hud.Text("Level"), UI::GetTranslation(g.world, "Level_Label", 2));
    EXPECT_EQ(hud.BarFill(), 0.0f);  // the choice has stopped the game: the bar waits empty
    EXPECT_EQ(CloseChoices(g, 1), 1);
    g.GameSeconds(0.3f);
    // The 2 points left over from the level-up, out of the 20 needed for level 3, give 2 / 20 =
    // 0.1.
    EXPECT_FLOAT_EQ(hud.BarFill(), 0.1f);
}

TEST(UIInGame, SixtyExperienceFromLevelOneGivesThreeChoicesOneAtATimeAndLosesNothing) {
    TestGame g;
    Hud hud(g);
    Gm().StartGame(GameType::Campaign);
    ClearPickups();
    // Levels 1, 2 and 3 cost 10, 20 and 30 points, so 60 pays for exactly three level-ups. Only
    // the first is granted at once; the others wait for the choices to be closed one after the
    // other.
    Gm().AddExp(60.0f);
    EXPECT_EQ(Gm().CurrentLevel(), 2);
    Gm().AddExp(1.0f);  // arriving before the choice has closed: held back, not lost
    EXPECT_EQ(Gm().CurrentLevel(), 2);
    EXPECT_EQ(CloseChoices(g, 5), 3);
    EXPECT_EQ(Gm().CurrentLevel(), 4);
    EXPECT_EQ(hud.Text("Level"), UI::GetTranslation(g.world, "Level_Label", 4));
    // 61 points were given in all and 10 + 20 + 30 were spent, which leaves the single point that
    // arrived while a choice was open. Level 4 asks for 40, hence the 1 / 40 below.
    EXPECT_EQ(Game::RunExperience::Instance->Exp(), 1.0f);
    EXPECT_EQ(Game::RunExperience::Instance->HeldBack(), 0.0f);
    g.GameSeconds(0.3f);
    EXPECT_FLOAT_EQ(hud.BarFill(), 1.0f / 40.0f);
}

TEST(UIInGame, BossWarningShowsForFiveSecondsOfPlayAndIsResetWhenTheRunEnds) {
    TestGame g;
    Gm().StartGame(GameType::Campaign);
    NoLevelUps();
    UI::UIInGame& hud = *Ui().uIInGame;
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animIdle);
    Gm().StartWarning();
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animShow);
    g.GameSeconds(1.0f);
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animIdleShow);
    Clock().StopTimeScale();  // a stopped game stops the warning's clock
    // Twice the warning's whole length in real time, so a warning that ignored the stopped game
    // would be over by now.
    g.loop.RunRealSeconds(10.0f);
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animIdleShow);
    Clock().ReturnTimeScale();
    // Together with the first second this makes 5.1 s of play, just past the five the warning
    // lasts, so the banner is caught while it is hiding.
    g.GameSeconds(4.1f);
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animHide);
    g.GameSeconds(1.0f);
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animIdle);
    EXPECT_FALSE(hud.IsWarning());

    // The second warning is cut off after 2 s by going home. The banner must be back at idle
    // within a frame, without playing its hide animation.
    Gm().StartWarning();
    g.GameSeconds(2.0f);
    Ui().ReturnHome();
    g.Frames(1);
    EXPECT_FALSE(Shown(&hud));
    EXPECT_FALSE(hud.IsWarning());
    EXPECT_EQ(hud.warningBanner->CurrentState(), hud.animIdle);
}

TEST(UIInGame, PauseButtonOpensThePause) {
    TestGame g;
    // A counting screen takes the place of the real pause, so only the button's wiring and the
    // stopped time are tested here.
    CountingScreen& pause = AddScreen(g, "Pause", {});
    Ui().uIPauseInGame = &pause;
    Gm().StartGame(GameType::Campaign);
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UIInGame/TopBar/PauseButton"));
    g.Frames(1);
    EXPECT_TRUE(Shown(&pause));
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
}

TEST(UIInGame, TesterPanelSendsEnemiesAndItsKillZoneKillsThoseThatTouchTheVehicle) {
    TestGame g;
    auto& ui = Engine::UISystem::Of(g.world);
    // Set before the run starts, because the panel is expected to be there as soon as the run has
    // begun.
    Ui().tester = true;
    Gm().StartGame(GameType::Campaign);
    NoLevelUps();
    // A hundred enemies are about to arrive, and the run must not end before the kill zone is
    // tried.
    Unit::Player::Instance->SetImortal();
    ASSERT_TRUE(ui.IsShown("UIInGame/HackPanel"));
    auto& spawner = *Manager::EnemySpawner::Instance;

    ASSERT_TRUE(ui.Click("UIInGame/HackPanel/SpawnEnemy"));
    g.GameSeconds(1.1f);
    EXPECT_GE(spawner.CurrentEnemy(), 100);
    // The button is a switch: the first click brought at least 100 enemies within 1.1 s, and after
    // this one a longer wait must add fewer than 100.
    ASSERT_TRUE(ui.Click("UIInGame/HackPanel/SpawnEnemy"));
    g.Frames(1);
    const int sent = spawner.CurrentEnemy();
    g.GameSeconds(1.5f);
    EXPECT_LT(spawner.CurrentEnemy(), sent + 100);

    ASSERT_TRUE(ui.Click("UIInGame/HackPanel/KillZone"));
    g.Frames(1);
    // Read before the enemy is moved, so that its death has to raise the count.
    const int kills = Gm().CurrentKillCount();
    Unit::Enemy* enemy = spawner.listActiveEnemy.front();
    enemy->GetTransform().SetPosition(Unit::Player::Instance->GetTransform().Position());
    // A few frames let the contact be noticed after the enemy has been placed on the vehicle.
    g.Frames(3);
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_GT(Gm().CurrentKillCount(), kills);
}

// While a boss lives its hit points show under the top bar; the bar goes with the last boss.
TEST(UIInGame, TheBossBarFollowsTheLiveBossAndLeavesWithIt) {
    EnemyTest::EnemyGame g;
    g.StartRun();
    UI::UIInGame& hud = *Ui().uIInGame;
    g.Frames(1);
    EXPECT_FALSE(hud.bossBar->GetGameObject().ActiveSelf());
    g.Waves()->SpawnBoss("boss_golem");
    g.Frames(1);
    Unit::Enemy* boss = nullptr;
    for (Unit::Enemy* e : g.Spawner().listActiveEnemy)
        if (e->IsBoss()) boss = e;
    // Fatal, as the boss is used through this pointer in the rest of the test.
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(hud.bossBar->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(hud.bossBarFill->GetTransform().LocalScale().x, 1.0f);
    boss->TakeDamage(boss->MaxHP() * 0.5f);
    g.Frames(1);
    // Compared with the boss's actual hit points rather than with 0.5, since other damage may land
    // in the same frame. The looser check below proves that the bar moved at all.
    EXPECT_NEAR(hud.bossBarFill->GetTransform().LocalScale().x, boss->CurrentHp() / boss->MaxHP(), 1e-4f);
    EXPECT_LT(hud.bossBarFill->GetTransform().LocalScale().x, 0.75f);
    // Twice the full hit points is more than can be left, whatever the earlier hits took.
    boss->TakeDamage(boss->MaxHP() * 2.0f);
    g.Frames(2);
    EXPECT_FALSE(hud.bossBar->GetGameObject().ActiveSelf());
}
