/*
 * Plays real level-ups on a test game and checks the screen that offers skills: which cards it
 * shows, what they say, when a pick is applied, and how the tutorial and re-roll behave. Most
 * tests go through LevelUp, which starts a run and grants exactly enough experience to open the
 * screen. They then press cards by their UI path or read the card objects directly. Game time
 * stands still while the screen is open, so the waits for its animations are counted in real
 * seconds. A pick takes effect only after the closing wait, so tests let that pass before reading
 * the skill controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/RunExperience.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/ui/CurrentSkillBar.h"
#include "game/ui/IconStar.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UIText.h"
#include "game/ui/UITextPopup.h"
#include "tests/support/ScreenTestKit.h"

using namespace ScreenTest;
using TestSupport::TestGame;
using Utils::Constant;

namespace {

// Looked up on each call instead of being kept, because the tests build their own games and one
// test builds two in turn.
Manager::SkillController& Skills() {
    return *Manager::SkillController::Instance;
}
UI::UISelectSkill& Choice() {
    return *Ui().uISelectSkill;
}

// Cards come back in slot order with inactive ones left out, so a result index matches the CardN
// of a UI path only while no hidden slot precedes a shown one. The check covers the whole
// hierarchy, so a hidden parent also empties the list.
std::vector<UI::SkillSlotItem*> ShownCards() {
    std::vector<UI::SkillSlotItem*> out;
    for (UI::SkillSlotItem* card : Choice().slotItems)
        if (card->GetGameObject().ActiveInHierarchy()) out.push_back(card);
    return out;
}
// The codes are copied, so a list taken earlier can still be compared after the cards have
// changed.
std::vector<std::string> ShownCodes() {
    std::vector<std::string> out;
    for (const UI::SkillSlotItem* card : ShownCards()) out.push_back(card->currentCode);
    return out;
}

// A run whose only experience is the test's own, levelled up once.
void LevelUp(TestGame& g, GameType type) {
    Gm().StartGame(type);
    ClearPickups();
    // A fresh run holds no experience, so the full threshold buys exactly one level. Leftover
    // pickups could add to it, which is why they are cleared first.
    Gm().AddExp(Game::RunExperience::Instance->Threshold());
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(Shown(&Choice()));
    g.loop.RunRealSeconds(0.25f);  // opened
}

// The plain pool holds only the passives named: no active can be offered (the starting weapon is at its
// top level and no other one drops freely) and no evolution is near.
std::function<void(Game::GameContent&)> PoolOf(std::vector<EPassiveSkill> passives) {
    // The list is captured by value because the returned function runs later, when the game loads
    // its content and PoolOf has long returned.
    return [passives](Game::GameContent& c) {
        Data::DataSkill& data = c.skills.dataSkill;
        Utils::OrderedMap<EActiveSkill, Data::ActiveSkillConfig> actives;
        for (const auto& [skill, config] : data.ActiveSkillConfigData) {
            Data::ActiveSkillConfig changed = config;
            changed.IsFreeToDrop = false;
            changed.MaxLevel = 1;
            actives.Set(skill, changed);
        }
        data.ActiveSkillConfigData = actives;
        Utils::OrderedMap<EPassiveSkill, Data::PassiveSkillConfig> kept;
        // Insertion order matters: the test with three passives expects its cards in the order
        // given here. Each passive must exist in the loaded data, since the result of Find is
        // dereferenced.
        for (EPassiveSkill p : passives) kept.Set(p, *data.PassiveSkillData.Find(p));
        data.PassiveSkillData = kept;
    };
}

}  // namespace

TEST(UISelectSkill, LevelUpStopsTheGameAndThePickReachesTheSkillControllerOnceTimeRunsAgain) {
    TestGame g;
    LevelUp(g, GameType::Endless);
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(Gm().State(), GameState::Pause);
    ASSERT_EQ(ShownCards().size(), 3u);
    const std::string code = ShownCards()[1]->currentCode;
    const int before = Skills().GetCurrentLevel(code);
    int skillChanges = 0;
    // A negative start tells "the event did not fire" apart from the two scales that matter here,
    // 0 for stopped and 1 for running.
    float scaleAtChange = -1.0f;
    g.world.Bus().StartListening(Constant::ON_SKILL_CHANGE, [&] {
        skillChanges++;
        scaleAtChange = g.world.GetTime().timeScale;
    });

    // Two cards pressed in the same frame: the first one counts, the screen closes once.
    auto& ui = Engine::UISystem::Of(g.world);
    // Both clicks are queued before a frame runs, so the screen meets them together. Card1 was
    // pressed first and its code must win.
    ASSERT_TRUE(ui.Click("UISelectSkill/Cards/Card1"));
    ASSERT_TRUE(ui.Click("UISelectSkill/Cards/Card2"));
    g.Frames(1);
    EXPECT_EQ(Choice().currentCode, code);
    EXPECT_EQ(skillChanges, 0);  // applied only once the screen has closed
    g.loop.RunRealSeconds(0.3f);
    EXPECT_FALSE(Shown(&Choice()));
    EXPECT_EQ(skillChanges, 1);
    // The listener saw a scale of 1, which proves that time was running again before the skill was
    // granted, not merely by the end of the wait.
    EXPECT_EQ(scaleAtChange, 1.0f);
    EXPECT_EQ(Skills().GetCurrentLevel(code), before + 1);
    EXPECT_TRUE(Clock().IsNormalGame());

    // The in-run skill bar follows the skills held.
    const UI::CurrentSkillBar& bar = *Ui().uIInGame->skillBar;
    auto shown = [](const std::vector<Engine::Image*>& slots) {
        // count_if returns a signed count, so it is cast to compare with the unsigned list sizes
        // below.
        return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const Engine::Image* s) {
            return s->GetGameObject().ActiveInHierarchy();
        }));
    };
    EXPECT_EQ(shown(bar.activeIconSlots), Skills().activeSkillList.size());
    EXPECT_EQ(shown(bar.passiveIconSlots), Skills().passiveSkillList.size());
    EXPECT_EQ(bar.activeIconSlots[0]->Sprite(), Skills().GetSkillIconId(Skills().activeSkillList[0]));
}

TEST(UISelectSkill, CardsShowTheUpperCaseNameAStarPerLevelAndTheNextLevelFilled) {
    TestGame g;
    LevelUp(g, GameType::Endless);
    auto& ui = Engine::UISystem::Of(g.world);
    ASSERT_EQ(ShownCards().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string path = "UISelectSkill/Cards/Card" + std::to_string(i);
        const UI::SkillSlotItem& card = *ShownCards()[static_cast<size_t>(i)];
        const std::string& code = card.currentCode;
        SCOPED_TRACE(code);
        EXPECT_EQ(ui.TextOf(path + "/Title"), UI::ToUpper(UI::GetTranslation(g.world, code + "_name")));
        EXPECT_NE(ui.TextOf(path + "/Title"), UI::ToUpper(code + "_name"));  // a real name, not its key
        const std::string desc = ui.TextOf(path + "/Desc");
        EXPECT_FALSE(desc.empty());
        // A leftover placeholder would mean that the description was shown without its value
        // filled in.
        EXPECT_EQ(desc.find("{0}"), std::string::npos);
        EXPECT_EQ(card.ShownStars(), Skills().GetMaxLevel(code));
        // The card previews the level the pick would give: a skill held at level 2 lights three
        // stars, one not yet held lights one.
        EXPECT_EQ(card.FilledStars(), Skills().GetCurrentLevel(code) + 1);
        EXPECT_EQ(card.Icon->Sprite(), Skills().GetSkillIconId(code));
        // The badge marks skills not yet held and evolutions, whatever level the latter report.
        EXPECT_EQ(ui.IsShown(path + "/New"),
                  Skills().GetCurrentLevel(code) == 0 || Skills().IsEvoleSkill(code));
    }
}

TEST(UISelectSkill, ZoneOneBelowLevelEighteenOffersTheTutorialListWithoutReRoll) {
    TestGame g;
    LevelUp(g, GameType::Campaign);
    ASSERT_EQ(Gm().CurrentMap(), 1);
    EXPECT_FALSE(Choice().rerollButton->ActiveSelf());
    EXPECT_EQ(ShownCards().size(), 3u);
    // A skill already at its top level would waste the pick, so each one offered must still have
    // room to grow.
    for (const std::string& code : ShownCodes())
        EXPECT_GT(Skills().GetMaxLevel(code), Skills().GetCurrentLevel(code));
}

TEST(UISelectSkill, APoolOfThreeIsShownInOrderAnEmptyOneOffersTheStandByRewards) {
    {
        // Each case has its own block so that the first game is destroyed before the second one
        // sets up the shared instances.
        SCOPED_TRACE("three");
        TestGame g(1, PoolOf({EPassiveSkill::Cooldown_Increase, EPassiveSkill::Max_Hp_Increase,
                              EPassiveSkill::Luck_Increase}));
        LevelUp(g, GameType::Endless);
        EXPECT_EQ(ShownCodes(),
                  (std::vector<std::string>{"Cooldown_Increase", "Max_Hp_Increase", "Luck_Increase"}));
        // The pool is no larger than the three cards here and the button stays hidden. The lucky
        // roll test asserts more than three candidates and finds it shown.
        EXPECT_FALSE(Choice().rerollButton->ActiveSelf());
        // A passive's text carries its value per level.
        const float perLevel =
            Skills().dataSkill.PassiveSkillData.Find(EPassiveSkill::Cooldown_Increase)->ValuePerLevel;
        EXPECT_EQ(ShownCards()[0]->textDesc->GetText(),
                  UI::GetTranslation(g.world, "Cooldown_Increase_desc", perLevel));
    }
    {
        SCOPED_TRACE("empty");
        TestGame g(1, PoolOf({}));
        LevelUp(g, GameType::Endless);
        EXPECT_EQ(ShownCodes(), (std::vector<std::string>{Constant::COIN_CHEST, Constant::HP_CHEST}));
        EXPECT_FALSE(Choice().rerollButton->ActiveSelf());
        EXPECT_EQ(ShownCards()[0]->textDesc->GetText(),
                  UI::GetTranslation(g.world, "Coin_Chest_desc", Gm().GetBigCoinValue()));
        // The coins come as a big coin pickup once the screen has closed.
        const int coins = Gm().CurrentCoinCount();
        // The coin count is read just before this click, so the rise checked below comes from the
        // reward.
        ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UISelectSkill/Cards/Card0"));
        g.loop.RunRealSeconds(0.3f);
        EXPECT_FALSE(Shown(&Choice()));
        EXPECT_GT(Gm().CurrentCoinCount(), coins);
    }
}

TEST(UISelectSkill, ALuckyRollFlipsTheCardsToTheSmartOfferAndAFlippingCardCannotBePicked) {
    TestGame g;
    // LevelUp does not fit here: the luck must be added between the start of the run and the
    // experience, and the flip must be seen before any waiting.
    Gm().StartGame(GameType::Endless);
    Unit::Player::Instance->AddPassive(EPassiveSkill::Luck_Increase, 100.0f);  // every roll succeeds
    ClearPickups();
    Gm().AddExp(Game::RunExperience::Instance->Threshold());
    ASSERT_GT(Skills().GetAviableSkillRateDic().Count(), 3u);
    ASSERT_FALSE(ShownCards().empty());
    // No frame has run since the experience was added, so the flip has to begin in the same call
    // that opens the screen.
    for (const UI::SkillSlotItem* card : ShownCards()) EXPECT_TRUE(card->IsFlipping());
    // Click reports success because the button exists and takes the press; it is the screen that
    // must ignore it during the flip.
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UISelectSkill/Cards/Card0"));
    g.Frames(1);
    EXPECT_FALSE(Choice().Selected);
    // Long enough for the flip to end, after which the very same click has to count.
    g.loop.RunRealSeconds(1.1f);
    for (const UI::SkillSlotItem* card : ShownCards()) EXPECT_FALSE(card->IsFlipping());
    EXPECT_TRUE(Choice().rerollButton->ActiveSelf());
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UISelectSkill/Cards/Card0"));
    g.Frames(1);
    EXPECT_TRUE(Choice().Selected);
}

TEST(UISelectSkill, ReRollNeedsAWatchedAdvertisementAndLeavesTheCardsAsTheyWereWithout) {
    TestGame g;
    LevelUp(g, GameType::Endless);
    auto& ads = *Orrin::SDK::SDKVellManager::Instance->AdsManager();
    ASSERT_TRUE(Choice().rerollButton->ActiveSelf());
    ASSERT_FALSE(ads.IsLoadRewardedAd());
    const std::vector<std::string> before = ShownCodes();
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UISelectSkill/Bottom/ReRoll"));
    g.Frames(1);
    // Comparing the ordered lists also catches a re-roll that only shuffled the same skills.
    EXPECT_EQ(ShownCodes(), before);
    for (const UI::SkillSlotItem* card : ShownCards()) EXPECT_FALSE(card->IsFlipping());
    // Either message will do, since the test does not fix whether the missing advertisement is put
    // down to the connection.
    EXPECT_TRUE(Ui().textNoAds->IsShowing() || Ui().textNoInternet->IsShowing());

    // Once an advertisement is ready, watching it re-rolls, and the screen stays open for a pick.
    for (int i = 0; i < 600 && !ads.IsLoadRewardedAd(); ++i) g.Frames(1);
    // The wait above stops after 600 frames, so an advertisement that does not load fails here
    // instead of hanging the test.
    ASSERT_TRUE(ads.IsLoadRewardedAd());
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UISelectSkill/Bottom/ReRoll"));
    // Short enough to catch the cards in the middle of their flip, which the lucky roll test gives
    // 1.1 seconds to finish.
    g.loop.RunRealSeconds(0.2f);
    bool flipped = false;
    for (const UI::SkillSlotItem* card : ShownCards()) flipped = flipped || card->IsFlipping();
    EXPECT_TRUE(flipped);
    EXPECT_TRUE(Shown(&Choice()));
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
}

TEST(UISelectSkill, TutorialRunAnnouncesItsFirstThreeLevels) {
    TestGame g;
    std::vector<std::string> heard;
    // The event name is captured by value, since the loop variable is gone by the time the event
    // fires.
    for (const char* e : {Constant::TUT_ON_FIRST_LEVEL_REACH, Constant::TUT_ON_SECONDS_LEVEL_REACH,
                          Constant::TUT_ON_THIRD_LEVEL_REACH})
        g.world.Bus().StartListening(e, [&heard, e] { heard.push_back(e); });
    Gm().StartGame(GameType::Tutorial);
    Skills().GameInit();  // the tutorial gives the run its skills at its own step
    ClearPickups();
    for (int level = 2; level <= 4; ++level) {
        // Adds only what is missing, so any experience carried over from the last level cannot
        // push the run past the next one.
        Gm().AddExp(Game::RunExperience::Instance->Threshold() - Game::RunExperience::Instance->Exp());
        ASSERT_TRUE(Shown(&Choice()));
        // For level 2 nothing has been heard yet, and one event follows the wait; for level 4 the
        // count goes from two to three.
        EXPECT_EQ(heard.size(), static_cast<size_t>(level - 2));  // after the opening animation
        g.loop.RunRealSeconds(0.25f);
        EXPECT_EQ(heard.size(), static_cast<size_t>(level - 1));
        Choice().SelectSkill(*ShownCards()[0]);
        // The screen must finish closing before the next pass adds experience and expects it to
        // open again.
        g.loop.RunRealSeconds(0.3f);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{Constant::TUT_ON_FIRST_LEVEL_REACH,
                                               Constant::TUT_ON_SECONDS_LEVEL_REACH,
                                               Constant::TUT_ON_THIRD_LEVEL_REACH}));
}

TEST(SkillSlotItem, APassiveShowsOnlyThePartnersThatCanDropOrAreHeld) {
    TestGame g;
    LevelUp(g, GameType::Endless);
    UI::SkillSlotItem& card = *Choice().slotItems[0];
    const auto& data = Skills().dataSkill;
    int checked = 0;
    for (const auto& [passive, partners] : data.DicEvole) {
        SCOPED_TRACE(passive);
        // The card is filled directly, so it can be tried with every passive of the table whatever
        // the screen has offered.
        card.InitSkill(passive, 1, true);
        bool any = false;
        for (size_t j = 0; j < partners.size() && j < card.evoleSkillsIcon.size(); ++j) {
            EActiveSkill active{};
            // The enum value is meaningful only if the conversion succeeds, so the && below must
            // test isActive before Find is dereferenced.
            const bool isActive = Support::Helper::TryToEnum(partners[j], active);
            const bool expected = isActive && (data.ActiveSkillConfigData.Find(active)->IsFreeToDrop ||
                                               Skills().dicStringCurrentSkill.Contains(partners[j]));
            EXPECT_EQ(card.evoleSkillsIcon[j]->GetGameObject().ActiveSelf(), expected) << partners[j];
            any = any || expected;
        }
        // The heading above the partner icons follows them: with no partner to show, it is hidden
        // too.
        EXPECT_EQ(card.evoleCondition->ActiveSelf(), any);
        checked++;
    }
    // Without this an empty evolution table would skip the loop and let the test pass unchecked.
    EXPECT_GT(checked, 0);
}
