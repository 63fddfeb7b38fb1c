#include <gtest/gtest.h>

#include <string>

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
        g.PlayTakingPassives(30.0);
        // Nothing else hurts them: the kills are the new weapon's.
        EXPECT_GE(g.Gameplay().CurrentKillCount(), 5);
    }
}
