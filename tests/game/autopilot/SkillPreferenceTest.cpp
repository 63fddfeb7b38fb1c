#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/autopilot/SkillPreference.h"

using Game::SkillPreference;

TEST(SkillPreference, TakesEvolutionsThenHeldWeaponsThenNewDevicesAndWeaponsThenPassives) {
    struct Case {
        std::string name;
        std::vector<std::string> offered;
        std::map<std::string, int> held;
        float hp;
        int expected;
    };
    const std::map<std::string, int> run{{"Machine_Gun", 3}, {"Rocket_Gun", 4}, {"Max_Hp_Increase", 1}};
    const std::vector<Case> cases{
        {"an evolution first", {"Rocket_Gun", "Machine_Gun_Evole", "Cannon_Gun"}, run, 1, 1},
        {"a held weapon before a new one", {"Cannon_Gun", "Machine_Gun", "Max_Hp_Increase"}, run, 1, 1},
        {"the held weapon nearest its top", {"Machine_Gun", "Rocket_Gun"}, run, 1, 1},
        {"a new weapon before passives", {"Max_Hp_Increase", "Luck_Increase", "Flame_Gun"}, run, 1, 2},
        {"a held weapon before a new device", {"Shock_Zone_Support", "Machine_Gun"}, run, 1, 1},
        {"a new device before a new gun", {"Cannon_Gun", "Saw_Blade_Support"}, run, 1, 1},
        {"the always-on zone before the shield while healthy", {"EVA_Shield", "Shock_Zone_Support"}, run, 1, 1},
        {"the towers before the shield while healthy", {"EVA_Shield", "Gravity_Tower_Support"}, run, 0.9f, 1},
        {"the shield before the towers when badly hurt", {"Gravity_Tower_Support", "EVA_Shield"}, run, 0.3f, 1},
        {"a held passive before a new one", {"Luck_Increase", "Max_Hp_Increase"}, run, 1, 1},
        {"the partner of a held weapon before other passives",
         {"Max_Hp_Increase", "Bullet_Speed_Increase"},
         run,
         1,
         1},
        {"the missing partner of a held weapon before a new device",
         {"Shock_Zone_Support", "Bullet_Speed_Increase"},
         run,
         1,
         1},
        {"a held weapon before its partner", {"Bullet_Speed_Increase", "Machine_Gun"}, run, 1, 1},
        {"equal choices go to the left card", {"Luck_Increase", "Crit_Incease"}, run, 1, 0},
        {"coins while healthy", {"Hp_Chest", "Coin_Chest"}, run, 0.9f, 1},
        {"the heal when hurt", {"Coin_Chest", "Hp_Chest"}, run, 0.3f, 1},
        {"an unknown code last", {"Nothing_Known", "Coin_Chest"}, run, 1, 1},
        {"nothing offered", {}, run, 1, -1},
    };
    const std::set<std::string> partners{"Bullet_Speed_Increase"};
    for (const Case& c : cases)
        EXPECT_EQ(SkillPreference::Choose(c.offered, c.held, c.hp, partners), c.expected) << c.name;
}
