/*
 * Plays the real game frame by frame through AutoplayRun and checks the autopilot by its effects
 * on the joystick, the player, the pickups and the screens. A test builds its content and
 * settings, constructs the run and, except for the skill choice and many-runs tests, calls
 * UntilRunStarts before it sets up its situation. The Instance pointers it then reads belong to
 * that run's world and are null once the run is gone, so the run must outlive their use. Every
 * wait has a frame limit, so an autopilot that gets stuck fails a check instead of hanging the
 * suite.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/AppEvents.h"
#include "engine/core/EventBus.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/autopilot/SkillPreference.h"
#include "game/enemies/Enemy.h"
#include "game/player/JoyStick.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/skills/SkillController.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectSkill.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/TestGame.h"

using Game::AutoplayRun;

namespace {

// A zone with no waves: only the enemies a test places.
Game::GameContent QuietZones() {
    Game::GameContent c = TestSupport::ShippedContent();
    for (Data::MapSpawnerConfig& s : c.zones.mapSpawners) {
        s.startMaxEnemyInMap = s.endMaxEnemyInMap = 0.0f;
        // A million is far beyond the 1,800 frames at most that a test plays on this content, so
        // no boss comes due.
        s.bossInterval = 1e6f;
    }
    return c;
}

// The autopilot minding only the enemies (the run's first pickups lie about the vehicle).
AutoplayRun::Settings EnemiesOnly() {
    AutoplayRun::Settings s;
    // With no pull from pickups, any push on the joystick can be put down to an enemy.
    s.pilot.steering.pickupWeight = 0.0f;
    return s;
}

// Plays frames until the autopilot has started its first run.
void UntilRunStarts(AutoplayRun& run) {
    for (int i = 0; i < 600 && run.Pilot().RunsStarted() == 0; ++i) run.Frame();
    // ASSERT macros need a function that returns void, and a failure leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(run.Pilot().RunsStarted(), 1);
    ASSERT_EQ(Manager::GameplayManager::Instance->State(), GameState::Gameplay);
}

}  // namespace

TEST(Autopilot, StartsARunFromHomeAndDrivesAwayFromAnEnemyWithTheJoystick) {
    const Game::GameContent content = QuietZones();
    AutoplayRun run(content, EnemiesOnly());
    UntilRunStarts(run);
    Unit::Player& player = *Unit::Player::Instance;
    const Engine::Vector3 start = player.GetTransform().Position();
    // The enemy stands two units to the right at the vehicle's own height, so the way out is
    // straight left: x must fall while y hardly changes.
    Unit::Enemy* enemy =
        Manager::EnemySpawner::Instance->SpawnEnemy("enemy_walker", start + Engine::Vector3{2, 0, 0});
    ASSERT_NE(enemy, nullptr);

    for (int i = 0; i < 30; ++i) run.Frame();
    // The finger holds the joystick and pushes left: the vehicle has moved away from the enemy.
    EXPECT_EQ(JoyStick::Instance->TouchId(), run.Pilot().options.pointerId);
    EXPECT_LT(JoyStick::Instance->Data().direction.x, -0.9f);
    EXPECT_LT(player.GetTransform().Position().x, start.x - 0.5f);
    EXPECT_NEAR(player.GetTransform().Position().y, start.y, 0.2f);
}

TEST(Autopilot, LiftsTheFingerWhenNothingIsNearAndWhileTheGameIsStopped) {
    const Game::GameContent content = QuietZones();
    AutoplayRun run(content, EnemiesOnly());
    UntilRunStarts(run);
    // No enemy is placed yet and pickups carry no weight, so there is nothing to steer by; a touch
    // id of -1 means no finger is on the joystick.
    for (int i = 0; i < 10; ++i) run.Frame();
    EXPECT_EQ(JoyStick::Instance->TouchId(), -1);

    const Engine::Vector3 at = Unit::Player::Instance->GetTransform().Position();
    // Below the vehicle, away from the shots it fires upwards while it has no target.
    Manager::EnemySpawner::Instance->SpawnEnemy("enemy_brute", at + Engine::Vector3{0, -2, 0});
    // The finger has to be down first, or the -1 expected after the stop would prove nothing.
    for (int i = 0; i < 3; ++i) run.Frame();
    EXPECT_EQ(JoyStick::Instance->TouchId(), run.Pilot().options.pointerId);

    // Game time stands still but Frame still runs the autopilot. The enemy is as near as before,
    // so only the stop can explain the lifted finger.
    run.World().GetTime().timeScale = 0.0f;
    for (int i = 0; i < 3; ++i) run.Frame();
    EXPECT_EQ(JoyStick::Instance->TouchId(), -1);
}

TEST(Autopilot, PlaysRunAfterRunInOneWorld) {
    // A slow, fragile vehicle: each run ends soon after the first enemy reaches it.
    Game::GameContent content = TestSupport::ShippedContent();
    // Every vehicle is weakened, so it does not matter which one the profile uses.
    for (auto& [type, vehicle] : content.vehicles.VehicleDict) {
        vehicle.BaseHp = 1.0f;
        vehicle.BaseMoveSpeed = 0.2f;
    }
    AutoplayRun::Settings s;
    s.seed = 8;
    AutoplayRun run(content, s);
    // The loop ends as the third run starts, so two runs have ended and LastReport is still the
    // second one's. The limit of 36,000 frames is ten minutes at 60 frames a second.
    for (int i = 0; i < 60 * 600 && run.Pilot().RunsStarted() < 3; ++i) run.Frame();
    EXPECT_EQ(run.Pilot().RunsStarted(), 3);
    EXPECT_EQ(run.Pilot().RunsEnded(), 2);
    EXPECT_EQ(run.Pilot().LastReport().endReason, "revival_declined");
    EXPECT_TRUE(Unit::Player::Instance->IsAlive());
    EXPECT_EQ(Manager::GameplayManager::Instance->State(), GameState::Gameplay);
}

TEST(Autopilot, GathersThePickupsAroundTheVehicleWhenNothingThreatens) {
    const Game::GameContent content = QuietZones();
    AutoplayRun run(content, AutoplayRun::Settings{});
    UntilRunStarts(run);
    const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
    // The exact count makes sure there was something to gather; an empty list here would let the
    // final check pass without any driving.
    ASSERT_EQ(pooler.listExp.size(), 10u);
    for (int i = 0; i < 60 * 20 && !pooler.listExp.empty(); ++i) run.Frame();
    EXPECT_TRUE(pooler.listExp.empty()) << pooler.listExp.size() << " left";
}

TEST(Autopilot, TapsTheBestCardOnTheSkillChoiceScreen) {
    AutoplayRun::Settings s;
    s.seed = 5;
    AutoplayRun run(TestSupport::ShippedContent(), s);
    // The pointer is taken once, and the same screen object serves all three openings.
    UI::UISelectSkill* screen = Manager::UIManager::Instance->uISelectSkill;
    ASSERT_NE(screen, nullptr);
    for (int opening = 0; opening < 3; ++opening) {
        int frames = 0;
        while (!screen->IsOpen() && frames++ < 60 * 120) run.Frame();
        ASSERT_TRUE(screen->IsOpen()) << "opening " << opening;
        // The cards are filled as the screen opens; the autopilot taps once its opening is over.
        std::vector<std::string> offered;
        // Inactive slots are skipped, so an index into offered need not be a slot number; the
        // result is therefore compared by skill code.
        for (const UI::SkillSlotItem* card : screen->slotItems)
            if (card->GetGameObject().ActiveInHierarchy()) offered.push_back(card->currentCode);
        const Game::Autopilot& pilot = run.Pilot();
        // The expected card is worked out before the tap, from the autopilot's own current values,
        // because taking a card changes the held skills that the choice depends on.
        const int best = Game::SkillPreference::Choose(offered, pilot.HeldSkills(), pilot.HpFraction(),
                                                       pilot.EvolutionPartners());
        ASSERT_GE(best, 0);

        frames = 0;
        while (screen->IsOpen() && frames++ < 600) run.Frame();
        EXPECT_FALSE(screen->IsOpen());
        EXPECT_TRUE(screen->Selected);
        EXPECT_EQ(screen->currentCode, offered[static_cast<size_t>(best)]);
        run.Frame();
        // The level may be above 1, since the card can raise a skill that was already held.
        EXPECT_GE(Manager::SkillController::Instance->GetCurrentLevel(screen->currentCode), 1);
    }
}

TEST(Autopilot, GoesOnWithARunThatALostFocusPaused) {
    const Game::GameContent content = QuietZones();
    AutoplayRun run(content, EnemiesOnly());
    UntilRunStarts(run);
    // The pause window must be open as soon as Emit returns, with no frame played in between.
    run.World().Bus().Emit(Engine::AppEvents::ApplicationFocus, 0);
    const Manager::UIManager& ui = *Manager::UIManager::Instance;
    ASSERT_TRUE(ui.uIPauseInGame->IsOpen());
    // Waits for the window's object to become inactive, which is a separate check from IsOpen, so
    // the window must have left the scene altogether.
    for (int i = 0; i < 120 && ui.uIPauseInGame->GetGameObject().ActiveInHierarchy(); ++i) run.Frame();
    EXPECT_FALSE(ui.uIPauseInGame->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Manager::GameplayManager::Instance->State(), GameState::Gameplay);
}
