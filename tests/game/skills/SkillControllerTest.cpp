/*
 * Drives whole runs through SkillGame and checks what the skill controller holds, offers and gives
 * away. A test builds a game, alters its content through the constructor's callback where it needs
 * to, calls StartRun, and then feeds skill codes in with Take. Results are read back from the
 * controller's ordered code lists, its code-to-level dictionary and its dictionaries of live skill
 * objects, which have to agree after a code is added, raised or evolved. An offer shows just a few
 * codes, so a code's absence is checked on the full weighted pool or over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/Constant.h"
#include "game/run/TimerSystem.h"
#include "tests/support/SkillGame.h"

using Manager::UpgradeResult;
using SkillTest::SkillGame;

namespace {

bool Has(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Drops the weights but keeps the pool's own order, so the result can be searched with Has.
std::vector<std::string> Codes(const Utils::OrderedMap<std::string, float>& pool) {
    std::vector<std::string> out;
    for (const auto& [code, weight] : pool) out.push_back(code);
    return out;
}

// Every smart offer of `draws` in a row, joined.
std::vector<std::string> SmartOffers(SkillGame& g, int draws) {
    // Duplicates stay in, because callers ask only whether a code turns up. Nothing is taken
    // between draws, so all of them are made from the same held skills.
    std::vector<std::string> all;
    for (int i = 0; i < draws; ++i)
        for (const std::string& code : g.Controller().GetListSkillReRoll()) all.push_back(code);
    return all;
}

// Machine_Gun at its top level and its partner passive: Machine_Gun_Evole can be taken.
void ReadyMachineGunEvolution(SkillGame& g) {
    // Needs a run started with the default vehicle: its gun is already at level 1, so four takes
    // reach 1 + 4 = 5, the top level.
    g.Take("Machine_Gun", 4);
    // One level of the partner is enough for the evolution.
    g.Take("Bullet_Speed_Increase");
}

}  // namespace

TEST(SkillController, ARunStartsWithTheVehiclesLinkedWeaponFiring) {
    struct Case {
        EVehicleType vehicle;
        EActiveSkill weapon;
    };
    for (const Case c : {Case{EVehicleType::Machine_Gun_Vehicle, EActiveSkill::Machine_Gun},
                         Case{EVehicleType::Rocket_Gun_Vehicle, EActiveSkill::Rocket_Gun},
                         Case{EVehicleType::Canon_Gun_Vehicle, EActiveSkill::Cannon_Gun},
                         Case{EVehicleType::Short_Gun_Vehicle, EActiveSkill::Short_Gun},
                         Case{EVehicleType::Blade_Saw_Gun_Vehicle, EActiveSkill::Blade_Saw_Gun},
                         Case{EVehicleType::Flame_Gun_Vehicle, EActiveSkill::Flame_Gun},
                         Case{EVehicleType::Lazer_Gun_Vehicle, EActiveSkill::Lazer_Gun}}) {
        const std::string code(Utils::EnumName(c.weapon));
        SCOPED_TRACE(code);
        // A fresh game for each vehicle keeps the weapon of the previous case out of the lists.
        SkillGame g;
        g.StartRun(c.vehicle);
        Manager::SkillController& sc = g.Controller();
        EXPECT_EQ(sc.activeSkillList, std::vector<std::string>{code});
        EXPECT_EQ(sc.GetCurrentLevel(code), 1);
        // Find gives a pointer to the stored skill pointer, or null if the weapon is absent, so
        // the ASSERT below has to come before the double dereference.
        Skill::ActiveSkill* const* skill = sc.activeSkillDict.Find(c.weapon);
        ASSERT_NE(skill, nullptr);
        EXPECT_TRUE((*skill)->Initilized);
        EXPECT_EQ((*skill)->CurrentLevel(), 1);
        EXPECT_NE((*skill)->gunTransform, nullptr);
        EXPECT_NE((*skill)->firePos, nullptr);
    }
}

TEST(SkillController, AVehicleWhoseWeaponHasNoComponentStartsUnarmedAndTheRunGoesOn) {
    // The scene's weapons without the flame gun's component.
    SkillGame g(1, [](Game::GameContent& c) {
        // The JSON is copied by value and the pointer swapped at the end, so anything else that
        // shares the original document still sees the full weapon list.
        auto doc = std::make_shared<nlohmann::json>(*c.weapons.doc);
        auto& skills = (*doc)["skills"];
        // The loop header has no increment: erase already returns the element after the removed
        // one, and stepping again would skip an entry.
        for (auto it = skills.begin(); it != skills.end();)
            it = (*it)["Skill"] == "Flame_Gun" ? skills.erase(it) : it + 1;
        c.weapons.doc = doc;
    });
    g.StartRun(EVehicleType::Flame_Gun_Vehicle);
    EXPECT_TRUE(g.Controller().activeSkillList.empty());
    EXPECT_FALSE(g.Controller().HasComponent("Flame_Gun"));
    // Two seconds of play without a weapon have to leave the run in its normal state.
    g.GameSeconds(2.0f);
    EXPECT_EQ(g.Gameplay().State(), GameState::Gameplay);
}

TEST(SkillController, CodesAddLevelAndEvolveAndEveryCallAnnouncesTheChange) {
    SkillGame g;
    int announced = 0;
    // Listening starts before the run does, so an announcement for the starting weapon would show
    // up in the final count.
    g.world.Bus().StartListening(Utils::Constant::ON_SKILL_CHANGE, [&] { announced++; });
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    int joined = 0;
    // Joined after StartRun, so the starting weapon is not counted here.
    sc.OnChangeSkill.Add([&] { joined++; });

    g.Take("Machine_Gun");
    EXPECT_EQ(sc.GetCurrentLevel("Machine_Gun"), 2);
    EXPECT_EQ(sc.activeSkillDict.Get(EActiveSkill::Machine_Gun)->CurrentLevel(), 2);
    EXPECT_EQ(joined, 0);  // a level-up is no new code

    // Read from the data and not written as a number, so the check survives a change of the
    // skill's tuning.
    const float luckPerLevel = sc.dataSkill.PassiveSkillData.Get(EPassiveSkill::Luck_Increase).ValuePerLevel;
    g.Take("Luck_Increase", 2);
    EXPECT_EQ(sc.GetCurrentLevel("Luck_Increase"), 2);
    EXPECT_EQ(sc.passiveSkillList, std::vector<std::string>{"Luck_Increase"});
    // The value per level loses its fraction before it is multiplied by the level. A value of 1.5
    // would give 2 * 1 = 2 luck at level 2, not 3.
    EXPECT_FLOAT_EQ(g.Player().Luck(), 2.0f * static_cast<float>(static_cast<int>(luckPerLevel)));
    EXPECT_EQ(g.Player().Stats().PassiveLevel(EPassiveSkill::Luck_Increase), 2);
    // Two takes, one signal: the first brought in a new code, the second only raised it.
    EXPECT_EQ(joined, 1);

    g.Take("Not_A_Skill");
    g.Take("Coin_Chest");
    EXPECT_FALSE(sc.dicStringCurrentSkill.Contains("Not_A_Skill"));
    // Machine_Gun and Luck_Increase; neither the unknown code nor the chest code leaves an entry
    // behind.
    EXPECT_EQ(sc.dicStringCurrentSkill.Count(), 2u);
    // One for each code taken: Machine_Gun once, Luck_Increase twice, then the two codes that add
    // nothing. The starting weapon adds none.
    EXPECT_EQ(announced, 5);
}

TEST(SkillController, FullSlotsOfferNoNewSkillButStillOfferUpgrades) {
    SkillGame g;
    // A skill is offered only if the scene has a component for it. Giving these two one makes sure
    // that Molotov_Support is later missing because the slots are full and for no other reason.
    g.AddCountingSkill(EActiveSkill::Lightning_Support);
    g.AddCountingSkill(EActiveSkill::Molotov_Support);
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    ReadyMachineGunEvolution(g);
    g.Take("Machine_Gun_Evole");
    for (const char* code : {"Rocket_Gun", "Cannon_Gun", "Blade_Saw_Gun", "Short_Gun", "Lightning_Support"})
        g.Take(code);
    // Five plain weapons and one evolution share the six weapon slots. These are ASSERTs because
    // the checks below mean nothing unless the slots really are full.
    ASSERT_EQ(sc.activeSkillDict.Count(), 5u);
    ASSERT_EQ(sc.evoleSkillDict.Count(), 1u);

    const std::vector<std::string> pool = Codes(sc.GetAviableSkillRateDic());
    EXPECT_FALSE(Has(pool, "Molotov_Support")) << "a seventh weapon";
    for (const char* held : {"Rocket_Gun", "Cannon_Gun", "Blade_Saw_Gun", "Short_Gun", "Lightning_Support"})
        EXPECT_TRUE(Has(pool, held)) << held << " can still rise";
    EXPECT_FALSE(Has(SmartOffers(g, 30), "Molotov_Support"));

    // Six passives: no seventh, while the six still rise.
    for (const char* code :
         {"Cooldown_Increase", "Luck_Increase", "Exp_Increase", "Max_Hp_Increase", "Crit_Incease"})
        g.Take(code);
    // The sixth is Bullet_Speed_Increase, taken earlier as the partner of the evolution.
    ASSERT_EQ(g.Player().Stats().supportSkillUpgradeDict.size(), 6u);
    const std::vector<std::string> after = Codes(sc.GetAviableSkillRateDic());
    // The comparison works both ways: a held passive has to be in the pool and one not held has to
    // be missing from it. It relies on the held passives being below their top level.
    for (const auto& [p, config] : sc.dataSkill.PassiveSkillData) {
        const std::string code(Utils::EnumName(p));
        EXPECT_EQ(Has(after, code), sc.dicStringCurrentSkill.Contains(code)) << code;
    }
    // Reads as: an offered code is either no passive at all or a passive already held.
    for (const std::string& code : SmartOffers(g, 30))
        EXPECT_TRUE(!sc.IsPassiveSkill(code) || sc.dicStringCurrentSkill.Contains(code)) << code;
}

TEST(SkillController, AnAvailableEvolutionLeadsEveryOffer) {
    SkillGame g;
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    g.Take("Machine_Gun", 4);
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Machine_Gun_Evole")) << "its partner is missing";
    g.Take("Bullet_Speed_Increase");
    const Utils::OrderedMap<std::string, float> pool = sc.GetAviableSkillRateDic();
    EXPECT_EQ(pool.begin()->first, "Machine_Gun_Evole");
    EXPECT_FLOAT_EQ(pool.Get("Machine_Gun_Evole"), 500.0f);
    EXPECT_FALSE(pool.Contains("Machine_Gun")) << "at its top level";
    // Repeated, since a single draw could put the evolution first by chance.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sc.GetListSkillReRoll().front(), "Machine_Gun_Evole");

    // Four evolutions at once: the first three in the data's order and nothing else.
    for (const char* weapon : {"Rocket_Gun", "Short_Gun", "Cannon_Gun"}) g.Take(weapon, 5);
    // The three weapons above were not held before, so five takes bring them from 0 to the top
    // level, where the starting gun needed four. One level of each partner completes the pairs.
    for (const char* partner : {"Crit_Incease", "Push_Back_Force_Increase", "Bullet_Damage_Increase"})
        g.Take(partner);
    // Cannon_Gun's evolution is ready too but comes fourth, and an offer has three places.
    // Short_Gun's stands last here although that gun was taken before Cannon_Gun, as the order of
    // taking plays no part.
    EXPECT_EQ(sc.GetListSkillReRoll(),
              (std::vector<std::string>{"Machine_Gun_Evole", "Rocket_Gun_Evole", "Short_Gun_Evole"}));
}

TEST(SkillController, AnEvolutionRetiresItsWeaponIntoTheWeaponsSlotAndKeepsThePassive) {
    SkillGame g;
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    g.Take("Rocket_Gun");
    ReadyMachineGunEvolution(g);
    // Fetched before the evolution, which removes the dictionary entry. The pointer stays usable
    // afterwards because the retired skill object is reset, not destroyed.
    Skill::ActiveSkill* gun = sc.activeSkillDict.Get(EActiveSkill::Machine_Gun);

    g.Take("Machine_Gun_Evole");
    // The evolved code replaces the gun at index 0; it is not appended behind Rocket_Gun.
    EXPECT_EQ(sc.activeSkillList, (std::vector<std::string>{"Machine_Gun_Evole", "Rocket_Gun"}));
    EXPECT_FALSE(sc.activeSkillDict.Contains(EActiveSkill::Machine_Gun));
    EXPECT_FALSE(sc.dicStringCurrentSkill.Contains("Machine_Gun"));
    EXPECT_FALSE(gun->Initilized);
    EXPECT_EQ(gun->CurrentLevel(), 0);
    // The partner is a condition and not a price: it keeps its level and its place in the list.
    EXPECT_EQ(sc.GetCurrentLevel("Bullet_Speed_Increase"), 1);
    EXPECT_EQ(sc.passiveSkillList, std::vector<std::string>{"Bullet_Speed_Increase"});
    EXPECT_EQ(sc.GetCurrentLevel("Machine_Gun_Evole"), 1);
    Skill::ActiveSkill* evolved = sc.evoleSkillDict.Get(EEvoleSkill::Machine_Gun_Evole);
    EXPECT_TRUE(evolved->Initilized);
    EXPECT_EQ(evolved->BaseBulletNumb(), 8);  // the evolved numbers

    // The retired weapon is gone from every offer for good; taking the evolution again changes nothing.
    EXPECT_TRUE(sc.IsEvoled("Machine_Gun"));
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Machine_Gun"));
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Machine_Gun_Evole"));
    EXPECT_FALSE(Has(SmartOffers(g, 30), "Machine_Gun"));
    EXPECT_FALSE(Has(sc.GetTutSkillNew(2), "Machine_Gun"));
    g.Take("Machine_Gun_Evole");
    EXPECT_EQ(sc.activeSkillList, (std::vector<std::string>{"Machine_Gun_Evole", "Rocket_Gun"}));
}

TEST(SkillController, AChestRaisesItsWorkingCopySoOneChestCanMaxAWeaponAndEvolveIt) {
    // The gun alone evolves it, so every raise of the chest lands on the gun.
    SkillGame g(1, [](Game::GameContent& c) {
        c.skills.dataSkill.EvoleConditionData.Set(EEvoleSkill::Machine_Gun_Evole,
                                                  {"Machine_Gun", "Machine_Gun", 5, 5});
    });
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    g.Take("Machine_Gun", 2);  // level 3
    // A copy, so that the comparison after the draw can reveal a change to the live dictionary.
    const Utils::OrderedMap<std::string, int> before = sc.dicStringCurrentSkill;

    const std::vector<UpgradeResult> chest = sc.GetChestSkill(5);
    // From level 3 the first two rewards raise the gun to 4 and 5. That meets the condition in the
    // working copy, so the third is the evolution at level 1, its top. Nothing is left to raise,
    // and the last two places fall back to coins.
    EXPECT_EQ(chest, (std::vector<UpgradeResult>{{"Machine_Gun", 4},
                                                 {"Machine_Gun", 5},
                                                 {"Machine_Gun_Evole", 1},
                                                 {"Coin_Chest", 1},
                                                 {"Coin_Chest", 1}}));
    EXPECT_EQ(sc.dicStringCurrentSkill, before) << "drawing a chest changes nothing held";

    // The chest screen applies the rewards in order.
    for (const UpgradeResult& r : chest)
        if (r.key != Utils::Constant::COIN_CHEST) g.Take(r.key);
    // Two raises and then the evolution, applied to the real state, end where the working copy
    // did. Another order would fail, since the evolution needs the gun at level 5 first.
    EXPECT_EQ(sc.activeSkillList, std::vector<std::string>{"Machine_Gun_Evole"});

    EXPECT_TRUE(sc.GetChestSkill(0).empty());
    // Plenty of skills are not held yet, but a chest only raises what is held, so with the
    // evolution at its top a coin is all that remains.
    EXPECT_EQ(sc.GetChestSkill(1), (std::vector<UpgradeResult>{{"Coin_Chest", 1}})) << "nothing can rise";
}

TEST(SkillController, TheTutorialOfferLeavesOutMachineGunForAnotherGunAndAddsItsPartner) {
    {
        SkillGame g;
        g.StartRun();
        const std::vector<std::string> offer = g.Controller().GetTutSkillNew(1);
        // An ASSERT, because the checks below index all three places.
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(offer[0], "Machine_Gun");
        EXPECT_EQ(offer[1], "Bullet_Speed_Increase");
        // The third place is not fixed, so it only has to differ from the first two.
        EXPECT_NE(offer[2], offer[0]);
        EXPECT_NE(offer[2], offer[1]);
    }
    {
        SkillGame g;
        g.StartRun(EVehicleType::Rocket_Gun_Vehicle);
        const std::vector<std::string> offer = g.Controller().GetTutSkillNew(1);
        // Without this an empty offer would pass the next check and prove nothing.
        EXPECT_FALSE(offer.empty());
        EXPECT_FALSE(Has(offer, "Machine_Gun"));
    }
}

TEST(SkillController, SkillsWithoutAComponentAreNeverOfferedNorAdded) {
    // A scene whose weapons leave out the lightning's component.
    SkillGame g(1, [](Game::GameContent& c) {
        auto doc = std::make_shared<nlohmann::json>(*c.weapons.doc);
        auto& skills = (*doc)["skills"];
        // The value call reads a missing Skill field as an empty string, so entries without that
        // field are kept.
        skills.erase(std::remove_if(skills.begin(), skills.end(),
                                    [](const nlohmann::json& r) { return r.value("Skill", "") == "Lightning_Support"; }),
                     skills.end());
        c.weapons.doc = doc;
    });
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    // The data itself allows the skill to drop, which leaves the missing component as the reason
    // for its absence below.
    ASSERT_TRUE(sc.dataSkill.ActiveSkillConfigData.Get(EActiveSkill::Lightning_Support).IsFreeToDrop);
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Lightning_Support"));
    EXPECT_FALSE(Has(SmartOffers(g, 30), "Lightning_Support"));
    g.Take("Lightning_Support");
    EXPECT_FALSE(sc.dicStringCurrentSkill.Contains("Lightning_Support"));
    EXPECT_EQ(sc.activeSkillList, std::vector<std::string>{"Machine_Gun"});

    // Once the scene has one, it is offered like any other.
    g.AddCountingSkill(EActiveSkill::Lightning_Support);
    // The component arrived in the middle of the run, so the pool must look for components when it
    // is built and not only at the start.
    EXPECT_TRUE(sc.GetAviableSkillRateDic().Contains("Lightning_Support"));
}

TEST(SkillController, AnswersTheScreensQuestionsAboutACode) {
    SkillGame g;
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    EXPECT_EQ(sc.GetMaxLevel("Machine_Gun"), 5);
    EXPECT_EQ(sc.GetMaxLevel("Projectile_Number_Increase"), 2);
    EXPECT_EQ(sc.GetMaxLevel("Machine_Gun_Evole"), 1);
    // A chest code is no skill, and the answer is 0 rather than a failure.
    EXPECT_EQ(sc.GetMaxLevel("Coin_Chest"), 0);
    EXPECT_EQ(sc.GetCurrentLevel("Machine_Gun"), 1);
    EXPECT_EQ(sc.GetCurrentLevel("Rocket_Gun"), 0);
    EXPECT_TRUE(sc.IsActiveSkill("Machine_Gun"));
    EXPECT_TRUE(sc.IsPassiveSkill("Revival"));
    EXPECT_TRUE(sc.IsEvoleSkill("Drone_Support_Evole"));
    // Codes are matched with regard to case.
    EXPECT_FALSE(sc.IsActiveSkill("machine_gun"));

    EXPECT_EQ(sc.GetLevelUpEffect("Machine_Gun"), std::vector<std::string>{"Add_Projectile"});
    EXPECT_EQ(sc.GetLevelUpEffect("Machine_Gun", 3),
              (std::vector<std::string>{"Increase_Damage", "Increase_Projectile_Speed"}));
    EXPECT_TRUE(sc.GetLevelUpEffect("Luck_Increase", 2).empty());

    // The folder follows the kind of skill: skill_normal for weapons, skill_support for passives
    // and skill_evolution for evolutions. A chest code belongs to none and gets an empty path.
    EXPECT_EQ(sc.GetSkillSprite("Machine_Gun"), "NewProject/UI_UX/icon_skill/skill_normal/Machine_Gun");
    EXPECT_EQ(sc.GetSkillSprite("Luck_Increase"), "NewProject/UI_UX/icon_skill/skill_support/Luck_Increase");
    EXPECT_EQ(sc.GetSkillSprite("Machine_Gun_Evole"),
              "NewProject/UI_UX/icon_skill/skill_evolution/Machine_Gun_Evole");
    EXPECT_EQ(sc.GetSkillSprite("Coin_Chest"), "");
    // The id is icon_skill_ followed by the code in lower case, and chest codes get one too.
    EXPECT_EQ(sc.GetSkillIconId("Machine_Gun_Evole"), "icon_skill_machine_gun_evole");
    EXPECT_EQ(sc.GetSkillIconId("Hp_Chest"), "icon_skill_hp_chest");
}

TEST(SkillController, SkillsFollowTheVehicleDuringARunAndAreDisposedAtItsEnd) {
    SkillGame g;
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    g.Take("Rocket_Gun");
    g.Player().GetTransform().SetPosition({3.0f, -2.0f, 0.0f});
    // The controller catches up with the vehicle during a frame, so the positions match only after
    // one has run.
    g.Frames(1);
    EXPECT_EQ(sc.GetTransform().Position(), g.Player().GetTransform().Position());

    // The pointers are copied out before the run ends, so the checks do not depend on what the
    // dictionary holds afterwards.
    std::vector<Skill::ActiveSkill*> held;
    for (const auto& [a, skill] : sc.activeSkillDict) held.push_back(skill);
    g.Gameplay().EndGame(true);
    g.loop.RunRealSeconds(0.5f);
    for (Skill::ActiveSkill* skill : held) {
        EXPECT_FALSE(skill->Initilized);
        EXPECT_EQ(skill->CurrentLevel(), 0);
    }
    EXPECT_EQ(sc.activeSkillList, (std::vector<std::string>{"Machine_Gun", "Rocket_Gun"}))
        << "kept until the next run";
    // Two more seconds would be time for a gun that still fired to put bullets into the world.
    g.GameSeconds(2.0f);
    EXPECT_TRUE(g.Live("bullet_machine_gun").empty());

    // The next run starts afresh.
    g.StartRun();
    EXPECT_EQ(sc.activeSkillList, std::vector<std::string>{"Machine_Gun"});
    EXPECT_EQ(sc.GetCurrentLevel("Machine_Gun"), 1);
}

TEST(SkillController, TheLastFreeRevivalTakesTheRevivalPassiveOffTheRunsLists) {
    SkillGame g;
    g.StartRun();
    Manager::SkillController& sc = g.Controller();
    g.Take("Revival");
    ASSERT_TRUE(Has(sc.passiveSkillList, "Revival"));
    // A single take already removes it from the pool.
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Revival")) << "one revival passive a run";

    // Far more damage than the vehicle can bear, so that the revival on the next line has a death
    // to undo.
    g.Player().TakeDamage(100000.0f);
    g.Player().Revival();
    EXPECT_FALSE(Has(sc.passiveSkillList, "Revival"));
    EXPECT_FALSE(sc.dicStringCurrentSkill.Contains("Revival"));
    // It is no longer held, yet it does not come back into the pool: having been used in this run
    // still counts.
    EXPECT_FALSE(sc.GetAviableSkillRateDic().Contains("Revival"));
}
