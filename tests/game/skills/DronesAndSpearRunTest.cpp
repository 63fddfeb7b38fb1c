#include <gtest/gtest.h>

#include <string>

#include "game/run/GameplayManager.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectSkill.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

// A machine-gun run whose own gun is silenced takes a drone or the spear weapon; the zone's waves walk at
// the standing vehicle, and the new weapon alone hurts and kills them until the crowd wrecks the vehicle.
// A level-up's choice screen is answered with a passive, so that no other weapon joins in.
TEST(DronesAndSpear, EachOnceHeldKillsEnemiesInAShortRun) {
    for (const char* code : {"Drone_Type_A_Support", "Drone_Type_B_Support", "Drone_Support_Evole", "Zeus_Spear",
                             "Zeus_Spear_Evole"}) {
        SCOPED_TRACE(code);
        SkillGame g(5);
        g.StartRun(EVehicleType::Machine_Gun_Vehicle);
        g.Controller().StopAction();
        g.Take(code);
        ASSERT_EQ(g.Controller().GetCurrentLevel(code), 1);
        const double end = g.Now() + 30.0;
        int frames = 0;
        while (g.Now() < end && g.Player().IsAlive() && frames++ < 60 * 120) {
            g.Frames(1);
            UI::UISelectSkill& choice = *Manager::UIManager::Instance->uISelectSkill;
            if (!choice.IsOpen() || choice.Selected) continue;
            // A passive, else a weapon already held, else the first card.
            UI::SkillSlotItem* pick = nullptr;
            int best = -1;
            for (UI::SkillSlotItem* card : choice.slotItems) {
                if (!card->GetGameObject().ActiveInHierarchy()) continue;
                const std::string& c = card->currentCode;
                const int score = !g.Controller().IsActiveSkill(c) && !g.Controller().IsEvoleSkill(c) ? 2
                                  : g.Controller().GetCurrentLevel(c) > 0                             ? 1
                                                                                                      : 0;
                if (score > best) {
                    best = score;
                    pick = card;
                }
            }
            if (pick) choice.SelectSkill(*pick);
        }
        // Nothing else hurts them: the kills are the new weapon's.
        EXPECT_GE(g.Gameplay().CurrentKillCount(), 5);
    }
}
