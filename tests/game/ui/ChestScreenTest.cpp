/*
 * Puts a boss chest of a chosen grade into a run and follows its screen from the drop of the chest
 * to its closing. The screen stops game time, so the tests wait in real seconds or frames. Opening
 * the chest fills one list of rewards, dicSkill, and the tests hold it against the skill levels,
 * the coin count and the slots on the screen. The last test needs no run: it checks the draw of
 * the grade by counting many draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/common/Constant.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupOpenChest.h"
#include "game/ui/UITextPopup.h"
#include "tests/support/SkillGame.h"

using UI::UIPopupOpenChest;
using Utils::Constant;

namespace {

// Boss chests of one grade only, in a run without waves.
class ChestGame : public SkillTest::SkillGame {
public:
    // One grade weighs 1 and the other two 0, so the draw has a single possible outcome whatever
    // the seed. The seed still matters for the rewards inside the chest.
    explicit ChestGame(TypeChest grade, uint64_t seed = 1)
        : SkillTest::SkillGame(seed, [grade](Game::GameContent& c) {
              TestSupport::QuietSpawners(c);
              for (TypeChest t : {TypeChest::Wooden, TypeChest::Silver, TypeChest::Golden})
                  c.drops.RateChestBoss.Set(t, t == grade ? 1.0f : 0.0f);
          }) {}

    UIPopupOpenChest& Chest() {
        // The cast is unchecked: the manager must hold this very popup under that pointer, and a
        // scene must exist.
        return *static_cast<UIPopupOpenChest*>(Manager::UIManager::Instance->uIPopupOpenChest);
    }
    Engine::UISystem& Screen() { return Engine::UISystem::Of(world); }
    // A null object counts as inactive, so a check for "not active" also passes for an object that
    // is not there.
    static bool Active(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    static std::string Text(const Engine::Text* t) { return t ? t->GetText() : "<none>"; }

    // The vehicle picks up a boss chest; the screen is past its opening animation.
    void PickUpChest() {
        Gameplay().ReviceItem(EItemInGame::Boss_Chest, 0);
        ASSERT_TRUE(Active(&Chest().GetGameObject()));
        // Real seconds, because the open chest screen holds the time scale at 0.
        loop.RunRealSeconds(0.3f);
    }
    void Click(const std::string& path) {
        ASSERT_TRUE(Screen().Click(path)) << path;
        Frames(1);
    }
    // Holds the key for two frames and lets it go again, so that the next call counts as a new
    // press.
    void PressBack() {
        world.GetInput().SetKey(Engine::Key::Escape, true);
        Frames(2);
        world.GetInput().SetKey(Engine::Key::Escape, false);
        Frames(1);
    }
};

}  // namespace

TEST(UIPopupOpenChest, AGoldenChestAppliesItsFiveRewardsInOrderAnEvolutionIncluded) {
    ChestGame g(TypeChest::Golden);
    g.StartRun();
    g.Frames(1);
    // The machine gun one level short of its top, its partner held: the chest can finish and evolve it.
    g.Take("Machine_Gun", 3);
    g.Take("Bullet_Speed_Increase");
    auto& skills = g.Controller();
    // The run starts with the gun at level 1, so three more make 4. Its top is 5, one reward away.
    ASSERT_EQ(skills.GetCurrentLevel("Machine_Gun"), 4);

    // What the run goes through, in order: the levels after every skill reward, "coin" for a coin reward.
    std::vector<std::string> happened;
    // Writes gun, partner and evolution as one text: "4/1/0" now, "5/1/0" with the gun at its top,
    // "0/1/1" once it has evolved.
    auto levels = [&skills] {
        return std::to_string(skills.GetCurrentLevel("Machine_Gun")) + "/" +
               std::to_string(skills.GetCurrentLevel("Bullet_Speed_Increase")) + "/" +
               std::to_string(skills.GetCurrentLevel("Machine_Gun_Evole"));
    };
    // The listeners are added after the skills above were taken, so the record holds nothing but
    // what the chest does.
    g.world.Bus().StartListening(Constant::ON_SKILL_CHANGE, [&] { happened.push_back(levels()); });
    g.world.Bus().StartListening(Constant::ON_COINS_CHANGE_IN_GAME, [&] { happened.push_back("coin"); });
    const int coinsBefore = g.Gameplay().CurrentCoinCount();

    g.PickUpChest();
    UIPopupOpenChest& chest = g.Chest();
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(chest.currentChestType, TypeChest::Golden);
    EXPECT_EQ(chest.currentChest, chest.GoldenChest);
    EXPECT_FALSE(ChestGame::Active(chest.buttonUpgrade));
    EXPECT_EQ(ChestGame::Text(chest.textCountOpen), "GET 5 SKILLS");
    EXPECT_EQ(chest.currentChest->CurrentAnimation(), "drop");
    // With the 0.3 s in PickUpChest this makes 1.1 s, by which the drop has given way to the idle
    // animation.
    g.loop.RunRealSeconds(0.8f);
    EXPECT_EQ(chest.currentChest->CurrentAnimation(), "idle");
    // The back key does nothing before the rewards are in.
    g.PressBack();
    ASSERT_TRUE(ChestGame::Active(&chest.GetGameObject()));

    g.Click("UIPopupOpenChest/ButtonOpen");
    EXPECT_FALSE(ChestGame::Active(chest.buttonOpen));
    EXPECT_TRUE(chest.blockPanel->ActiveSelf());
    EXPECT_EQ(chest.currentChest->CurrentAnimation(), "open");
    ASSERT_TRUE(g.RunUntil([&] { return chest.currentChest->IsLidOpen(); }, 120));
    // A lid that opens a second time grants nothing more.
    chest.currentChest->Open();
    // The lid is open but no reward has been applied yet. They come afterwards, and the close
    // button appears when they are in.
    EXPECT_TRUE(happened.empty());
    ASSERT_TRUE(g.RunUntil([&] { return ChestGame::Active(chest.buttonClose); }, 60));

    // The rewards: the gun's last level, then at once its evolution; every other one a coin reward.
    ASSERT_EQ(chest.dicSkill.size(), 5u);
    std::vector<std::string> expected;
    // A small model of the run: it starts from the levels held before the chest and replays
    // dicSkill reward by reward to build the record that should have been heard.
    std::map<std::string, int> level{
        {"Machine_Gun", 4}, {"Bullet_Speed_Increase", 1}, {"Machine_Gun_Evole", 0}};
    int coinRewards = 0;
    bool evolved = false;
    for (size_t i = 0; i < chest.dicSkill.size(); ++i) {
        const Manager::UpgradeResult& r = chest.dicSkill[i];
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(ChestGame::Active(&chest.skillSlotItems[i]->GetGameObject()));
        EXPECT_EQ(chest.skillSlotItems[i]->currentCode, r.key);
        if (r.key == Constant::COIN_CHEST) {
            coinRewards++;
            expected.push_back("coin");
            continue;
        }
        if (r.key == "Machine_Gun_Evole") {
            // Guards the look at the reward before this one; an evolution cannot come first, as
            // the gun starts one level short.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(chest.dicSkill[i - 1], (Manager::UpgradeResult{"Machine_Gun", 5}));
            // The evolution replaces the gun, so the gun's level falls to 0 instead of staying at
            // 5.
            level["Machine_Gun"] = 0;
            level["Machine_Gun_Evole"] = 1;
            evolved = true;
        } else {
            // A skill the map does not hold yet starts at 0, so its first level is expected as 1.
            level[r.key] += 1;
            EXPECT_EQ(r.level, level[r.key]);
            EXPECT_EQ(chest.skillSlotItems[i]->FilledStars(), r.level);
        }
        expected.push_back(std::to_string(level["Machine_Gun"]) + "/" +
                           std::to_string(level["Bullet_Speed_Increase"]) + "/" +
                           std::to_string(level["Machine_Gun_Evole"]));
    }
    ASSERT_TRUE(evolved) << "this seed's chest should evolve the gun";
    EXPECT_EQ(happened, expected);
    EXPECT_EQ(g.Gameplay().CurrentCoinCount(), coinsBefore + coinRewards * g.Gameplay().GetBigCoinValue());
    // The evolution took the gun's place; all of it while the game is still stopped.
    EXPECT_EQ(skills.activeSkillList.front(), "Machine_Gun_Evole");
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);

    // The same key that did nothing before the opening now closes the screen.
    g.PressBack();
    ASSERT_TRUE(g.RunUntil([&] { return !ChestGame::Active(&chest.GetGameObject()); }, 60));
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(chest.currentChest, nullptr);
    EXPECT_FALSE(ChestGame::Active(&chest.GoldenChest->GetGameObject()));
    // The record is compared once more because closing must not apply any reward a second time.
    EXPECT_EQ(happened, expected);
}

TEST(UIPopupOpenChest, AWoodenChestRisesOnceForAnAdvertisementAndFillsWithCoinsWhenNothingCanRise) {
    ChestGame g(TypeChest::Wooden);
    g.StartRun();
    g.Frames(1);
    g.Take("Machine_Gun", 4);  // at its top, and no partner: nothing a chest can raise
    const int coinsBefore = g.Gameplay().CurrentCoinCount();
    g.PickUpChest();
    UIPopupOpenChest& chest = g.Chest();
    EXPECT_EQ(chest.currentChest, chest.WoodenChest);
    EXPECT_EQ(ChestGame::Text(chest.textCountOpen), "GET 1 SKILL");
    EXPECT_EQ(ChestGame::Text(chest.textCountUpgrade), "GET 3 SKILLS");

    // No advertisement ready yet: the notice, and the chest stays as it was.
    auto& ads = *Orrin::SDK::SDKVellManager::Instance->AdsManager();
    // Must hold for the next press to test the notice; with an advertisement ready the chest would
    // rise at once.
    ASSERT_FALSE(ads.IsLoadRewardedAd());
    g.Click("UIPopupOpenChest/ButtonUpgrade");
    EXPECT_EQ(chest.currentChestType, TypeChest::Wooden);
    EXPECT_TRUE(ChestGame::Active(chest.buttonUpgrade));
    EXPECT_TRUE(ChestGame::Active(&Manager::UIManager::Instance->textNoAds->text->GetGameObject()));

    ASSERT_TRUE(g.RunUntil([&] { return ads.IsLoadRewardedAd(); }, 60 * 10));
    g.Click("UIPopupOpenChest/ButtonUpgrade");
    ASSERT_TRUE(g.RunUntil([&] { return chest.currentChestType == TypeChest::Silver; }, 10));
    EXPECT_EQ(chest.currentChest, chest.SilverChest);
    EXPECT_FALSE(ChestGame::Active(&chest.WoodenChest->GetGameObject()));
    EXPECT_FALSE(ChestGame::Active(chest.buttonUpgrade));
    EXPECT_EQ(ChestGame::Text(chest.textCountOpen), "GET 3 SKILLS");
    EXPECT_EQ(ChestGame::Text(chest.textCountUpgrade), "");
    // Called directly because the button is hidden by now; this stands for a reward that arrives
    // twice.
    chest.UpgareChest();  // a second reward raises nothing
    EXPECT_EQ(chest.currentChestType, TypeChest::Silver);

    g.Click("UIPopupOpenChest/ButtonOpen");
    ASSERT_TRUE(g.RunUntil([&] { return ChestGame::Active(chest.buttonClose); }, 120));
    ASSERT_EQ(chest.dicSkill.size(), 3u);
    for (const Manager::UpgradeResult& r : chest.dicSkill) EXPECT_EQ(r.key, Constant::COIN_CHEST);
    // Three rewards fill slots 0 to 2, and the remaining two of the five slots must stay hidden.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ChestGame::Active(&chest.skillSlotItems[i]->GetGameObject()), i < 3) << i;
    EXPECT_EQ(g.Gameplay().CurrentCoinCount(), coinsBefore + 3 * g.Gameplay().GetBigCoinValue());
    g.Click("UIPopupOpenChest/ButtonClose");
    ASSERT_TRUE(g.RunUntil([&] { return !ChestGame::Active(&chest.GetGameObject()); }, 60));
    EXPECT_EQ(g.Gameplay().State(), GameState::Gameplay);
}

TEST(UIPopupOpenChest, LuckDrawsAgainAndKeepsTheGradeOfStrictlyGreaterWeight) {
    const Utils::OrderedMap<TypeChest, float> rates = [] {
        Utils::OrderedMap<TypeChest, float> m;
        m.Set(TypeChest::Wooden, 60.0f);
        m.Set(TypeChest::Silver, 30.0f);
        m.Set(TypeChest::Golden, 10.0f);
        return m;
    }();
    struct Case {
        float luck;
        double wooden, silver, golden;
    };
    // With luck every time, a grade survives only a second draw of no greater weight:
    // golden 0.1 x 0.1, silver 0.3 x 0.4 + 0.1 x 0.3, wooden the rest.
    for (Case c : {Case{0.0f, 0.6, 0.3, 0.1}, Case{100.0f, 0.84, 0.15, 0.01}}) {
        SCOPED_TRACE(c.luck);
        // A fixed seed and a new generator for each case make the counts the same in every run.
        Engine::Random random(5);
        std::map<TypeChest, int> counts;
        const int draws = 20000;
        // A grade not drawn before starts at 0 in the map, so no entry has to be set up first.
        for (int i = 0; i < draws; ++i) counts[UIPopupOpenChest::DrawGrade(random, rates, c.luck)]++;
        // Over 20000 draws a share of 0.6 strays by about 0.0035, well inside 0.015. Golden gets
        // the tighter 0.006, because with luck its share is 0.01 and the wider margin would accept
        // no golden chest at all.
        EXPECT_NEAR(counts[TypeChest::Wooden] / double(draws), c.wooden, 0.015);
        EXPECT_NEAR(counts[TypeChest::Silver] / double(draws), c.silver, 0.015);
        EXPECT_NEAR(counts[TypeChest::Golden] / double(draws), c.golden, 0.006);
    }
}
