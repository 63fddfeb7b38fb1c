#include <gtest/gtest.h>

#include <string>

#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

// A machine-gun run whose own gun is silenced takes one of the new weapons; the zone's waves walk at the
// standing vehicle, and the weapon alone hurts and kills them until the crowd wrecks the vehicle (a
// vehicle that does not drive falls within the first half minute whatever its gun). A level-up's choice
// screen is answered with a passive, so that no other weapon joins in.
TEST(FlameAndLaser, EachNewWeaponOnceHeldKillsEnemiesInAShortRun) {
    for (const char* code : {"Flame_Gun", "Flame_Gun_Evole", "Lazer_Gun", "Lazer_Gun_Evole"}) {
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
