#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectSkill.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

namespace {

struct RunResult {
    bool won = false;
    bool lost = false;
    int kills = 0;
    int level = 1;
    int choices = 0;
};

// Plays zone 1 with `vehicle`, driving round a square with the keys: every level-up takes the first card of
// the choice screen.
RunResult PlayZoneOne(EVehicleType vehicle, uint64_t seed) {
    SkillGame g(seed);
    // The pickups are not in the scene yet: every experience drop is collected where it falls.
    g.Gameplay().spawnExp = [&g](Engine::Vector3, int value) {
        g.Gameplay().AddExp(static_cast<float>(value));
    };
    g.StartRun(vehicle);
    RunResult r;
    int level = g.Gameplay().CurrentLevel();
    const double end = g.Now() + 420.0;
    // The driver goes round a square, four seconds a side, keeping ahead of the crowd.
    const Engine::Key sides[] = {Engine::Key::Up, Engine::Key::Right, Engine::Key::Down, Engine::Key::Left};
    int side = -1;
    while (g.Now() < end) {
        const int want = static_cast<int>(g.Now() / 4.0) % 4;
        if (want != side) {
            if (side >= 0) g.world.GetInput().SetKey(sides[side], false);
            side = want;
            g.world.GetInput().SetKey(sides[side], true);
        }
        g.Frames(1);
        if (g.Gameplay().CurrentLevel() > level) {
            level = g.Gameplay().CurrentLevel();
            // The level-up's choice screen has stopped the game: the first card is taken.
            UI::UISelectSkill& choice = *Manager::UIManager::Instance->uISelectSkill;
            for (UI::SkillSlotItem* card : choice.slotItems) {
                if (!card->GetGameObject().ActiveInHierarchy()) continue;
                choice.SelectSkill(*card);
                r.choices++;
                break;
            }
        }
        if (!g.Player().IsAlive()) {
            r.lost = true;
            break;
        }
        if (Manager::EnemySpawner::Instance->VictoryCount() > 0) {
            r.won = true;
            break;
        }
    }
    r.kills = g.Gameplay().CurrentKillCount();
    r.level = g.Gameplay().CurrentLevel();
    return r;
}

}  // namespace

TEST(CampaignRun, EveryGunVehicleKillsLevelsUpAndEndsItsZoneOneRun) {
    for (const EVehicleType vehicle : {EVehicleType::Machine_Gun_Vehicle, EVehicleType::Rocket_Gun_Vehicle,
                                       EVehicleType::Canon_Gun_Vehicle, EVehicleType::Short_Gun_Vehicle,
                                       EVehicleType::Blade_Saw_Gun_Vehicle}) {
        SCOPED_TRACE(Utils::EnumName(vehicle));
        const RunResult r = PlayZoneOne(vehicle, 7);
        EXPECT_GE(r.kills, 10);
        EXPECT_GE(r.level, 2);
        EXPECT_EQ(r.choices, r.level - 1) << "one choice per level-up";
        EXPECT_TRUE(r.won || r.lost) << "the run ends within its zone clock and the last wave";
    }
}
