/*
 * Pins down how a skill card is picked, without running a game. Most tests are tables of small
 * hands: each row gives Choose the offered codes, the held levels and the share of hit points
 * left, and names the index it must return. The other tests check what that ranking rests on:
 * Traits, the area, uptime and safety values some weapons have, and Knows, which must cover every
 * weapon in the skill data. The calls share no state, so rows and tests can be added or reordered
 * freely.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/autopilot/SkillPreference.h"
#include "game/common/Enums.h"
#include "game/skills/SkillContent.h"

using Game::SkillPreference;

TEST(SkillPreference, TakesEvolutionsThenHeldWeaponsThenNewDevicesAndWeaponsThenPassives) {
    struct Case {
        std::string name;
        std::vector<std::string> offered;
        std::map<std::string, int> held;
        float hp;
        // Index into offered, or -1 when there is nothing to choose from.
        int expected;
    };
    // The levels matter: the rocket gun at 4 beats the machine gun at 3 when both are offered, so
    // that row expects index 1.
    const std::map<std::string, int> run{{"Machine_Gun", 3}, {"Rocket_Gun", 4}, {"Max_Hp_Increase", 1}};
    // Ties go to the left card, so the card meant to win usually stands on the right: an answer of
    // 1 then proves that it is worth strictly more, where 0 could be a mere tie. Rows that differ
    // in hit points show where health turns the order, as with the two chests: coins win at 0.9,
    // the heal at 0.3.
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
    // One set serves all rows. Being in it lifts Bullet_Speed_Increase above a held passive and
    // above a new device, but not above a held weapon.
    const std::set<std::string> partners{"Bullet_Speed_Increase"};
    // EXPECT lets the remaining rows run after a failure, and the row's name tells which one
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(SkillPreference::Choose(c.offered, c.held, c.hp, partners), c.expected) << c.name;
}

TEST(SkillPreference, HoldingTheFlameOrTheLaserItTakesThePassivesThatMakeUpForWhatTheyLack) {
    struct Case {
        std::string name;
        std::vector<std::string> offered;
        std::map<std::string, int> held;
        float hp;
        int expected;
    };
    // Each hand holds a single weapon at the same level, so a different answer to the same offer
    // comes from the weapon alone.
    const std::map<std::string, int> flame{{"Flame_Gun", 2}};
    const std::map<std::string, int> laser{{"Lazer_Gun", 2}};
    const std::map<std::string, int> machineGun{{"Machine_Gun", 2}};
    // Luck_Increase on the left is the plain passive to beat. Max_Hp_Increase wins with the flame
    // (1) but only ties with the machine gun, so the left card is taken (0). At 0.7 of the hit
    // points the heal wins only while the flame is the sole weapon; with the laser, or with a
    // second gun beside the flame, the coins on the left are taken.
    const std::vector<Case> cases{
        {"hit points for the flame, which burns up close", {"Luck_Increase", "Max_Hp_Increase"}, flame, 1, 1},
        {"a longer burst for the flame", {"Luck_Increase", "Effect_Duration_Increase"}, flame, 1, 1},
        {"no area for the flame: its circle is sized when taken",
         {"Luck_Increase", "Effect_Area_Increase"},
         flame,
         1,
         0},
        {"area for the laser: longer and wider beams",
         {"Luck_Increase", "Effect_Area_Increase"},
         laser,
         1,
         1},
        {"the laser's area before its hit points", {"Max_Hp_Increase", "Effect_Area_Increase"}, laser, 1, 1},
        {"nothing known of the machine gun", {"Luck_Increase", "Max_Hp_Increase"}, machineGun, 1, 0},
        {"a held passive still before a new one",
         {"Max_Hp_Increase", "Luck_Increase"},
         {{"Flame_Gun", 2}, {"Luck_Increase", 1}},
         1,
         1},
        {"the heal sooner with only the flame", {"Coin_Chest", "Hp_Chest"}, flame, 0.7f, 1},
        {"not so soon with the laser", {"Coin_Chest", "Hp_Chest"}, laser, 0.7f, 0},
        {"nor with a gun beside the flame",
         {"Coin_Chest", "Hp_Chest"},
         {{"Flame_Gun", 2}, {"Machine_Gun", 1}},
         0.7f,
         0},
    };
    // No evolution partners are passed, so the passives are ranked by the held weapons alone.
    for (const Case& c : cases)
        EXPECT_EQ(SkillPreference::Choose(c.offered, c.held, c.hp), c.expected) << c.name;
}

TEST(SkillPreference, KnowsTheFlameAndTheLaserAndTheirEvolutions) {
    for (const char* code : {"Flame_Gun", "Flame_Gun_Evole", "Lazer_Gun", "Lazer_Gun_Evole"}) {
        const std::optional<Game::GunTraits> t = SkillPreference::Traits(code);
        // Traits returns an empty optional for a code without values, so this must stop the test
        // before t is dereferenced.
        ASSERT_TRUE(t.has_value()) << code;
        for (const float v : {t->area, t->uptime, t->safety}) {
            EXPECT_GE(v, 0.0f) << code;
            EXPECT_LE(v, 1.0f) << code;
        }
    }
    // The flame's lower safety agrees with the table above, where holding it alone brings the heal
    // forward.
    EXPECT_LT(SkillPreference::Traits("Flame_Gun")->safety, SkillPreference::Traits("Lazer_Gun")->safety);
    EXPECT_FALSE(SkillPreference::Traits("Flame_Gun")->areaPassiveWidensHits);
    // A weapon may have no traits at all and still be ranked; the tables above choose the machine
    // gun over a new device.
    EXPECT_FALSE(SkillPreference::Traits("Machine_Gun").has_value());
}

TEST(SkillPreference, ValuesTheLightningTheFireBottlesAndTheTeslaBallByAreaUptimeAndSafety) {
    struct Case {
        std::string name;
        std::vector<std::string> offered;
        std::map<std::string, int> held;
        int expected;
    };
    const std::map<std::string, int> gun{{"Machine_Gun", 2}};
    // The first three rows form a chain: fire bottles over lightning, lightning over both a new
    // gun and the tesla ball. The two area rows hold only the device in question, so no other
    // weapon can make the passive worth taking.
    const std::vector<Case> cases{
        {"the lightning before a new gun", {"Cannon_Gun", "Lightning_Support"}, gun, 1},
        {"the burning ring before the random strikes", {"Lightning_Support", "Molotov_Support"}, gun, 1},
        {"the strikes' reach before the small ball", {"Tesla_Coil_Support", "Lightning_Support"}, gun, 1},
        {"area for the strikes", {"Luck_Increase", "Effect_Area_Increase"}, {{"Lightning_Support", 2}}, 1},
        {"no area for the ball, which does not grow",
         {"Luck_Increase", "Effect_Area_Increase"},
         {{"Tesla_Coil_Support", 2}},
         0},
        {"the ball's evolution is still an evolution", {"Shock_Zone_Support", "Tesla_Coil_Support_Evole"}, gun, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SkillPreference::Choose(c.offered, c.held, 1.0f), c.expected) << c.name;
    // The evolved forms need values of their own as well as the basic ones.
    for (const char* code : {"Lightning_Support", "Lightning_Support_Evole", "Molotov_Support",
                             "Molotov_Support_Evole", "Tesla_Coil_Support", "Tesla_Coil_Support_Evole"})
        EXPECT_TRUE(SkillPreference::Traits(code).has_value()) << code;
}

// A weapon the autopilot has no value for would only ever be taken after every device it knows.
TEST(SkillPreference, KnowsEveryWeaponAndEvolutionOfTheSkillData) {
    Engine::ContentErrors errors;
    const Data::SkillContent content = Data::SkillContent::Load(Engine::DefaultContentDir(), errors);
    // Load reports problems through errors, so they are checked before the content is used;
    // incomplete data could hide a weapon from the loops below.
    ASSERT_TRUE(errors.Empty()) << errors.Report();
    size_t weapons = 0;
    for (const auto& [active, config] : content.dataSkill.ActiveSkillConfigData) {
        // The enum's name is the very code that the cards and Choose use, so a weapon added to the
        // data without a value in SkillPreference fails here by name.
        EXPECT_TRUE(SkillPreference::Knows(std::string(Utils::EnumName(active)))) << Utils::EnumName(active);
        ++weapons;
    }
    for (const auto& [evole, config] : content.dataSkill.EvoleSkillConfigData) {
        EXPECT_TRUE(SkillPreference::Knows(std::string(Utils::EnumName(evole)))) << Utils::EnumName(evole);
        ++weapons;
    }
    // Empty tables would skip both loops and pass, so at least one weapon must have been seen.
    EXPECT_GT(weapons, 0u);
    // Knows answers for weapons only. A passive is not known to it, though Choose still ranks
    // passives.
    EXPECT_FALSE(SkillPreference::Knows("Luck_Increase"));
}

// Whatever it holds, a device it has not got comes before a gun (its three values add up to less), and an
// evolution before either.
TEST(SkillPreference, ADeviceComesBeforeAGunAndAnEvolutionBeforeBoth) {
    const std::map<std::string, int> held{{"Machine_Gun", 2}};
    // Both full and low health are tried, because low health changes the order among the devices
    // and must not push one below a gun.
    for (const float hp : {1.0f, 0.3f})
        for (const char* gun : {"Machine_Gun", "Rocket_Gun", "Cannon_Gun", "Short_Gun", "Blade_Saw_Gun", "Flame_Gun",
                                "Lazer_Gun"})
            for (const char* device : {"EVA_Shield", "Tesla_Coil_Support", "Gravity_Tower_Support"}) {
                // Nothing is held here, so the gun is new too; a held gun would come before a new
                // device.
                EXPECT_EQ(SkillPreference::Choose({gun, device}, {}, hp), 1) << gun << " " << device << " " << hp;
                // Only the machine gun is held, yet the rocket gun's evolution wins: its rank does
                // not depend on holding the gun it evolves from.
                EXPECT_EQ(SkillPreference::Choose({device, "Rocket_Gun_Evole"}, held, hp), 1) << device << " " << hp;
            }
}
