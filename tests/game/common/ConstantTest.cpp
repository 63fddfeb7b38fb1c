/*
 * Shared constants are compared with literal values written out here, so a changed constant fails
 * until both sides agree. The event names are checked against their own identifiers through a
 * macro, and against the EventNames list in both directions. The layer lists are compared whole,
 * which makes their order part of the check.
 */
#include "game/common/Constant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Utils::Constant;

TEST(Constant, EveryEventNameEqualsItsMemberName) {
    struct Case {
        const char* value;
        const char* member;
    };
// Builds one row from one identifier: the constant's value, and the identifier itself turned into
// text by the preprocessor. A constant whose text differs from its name therefore shows up as two
// unequal strings.
#define HOLDOUT_EVENT(name)   \
    Case {                    \
        Constant::name, #name \
    }
    const Case cases[] = {
        HOLDOUT_EVENT(TIMER_TICK_EVENT),
        HOLDOUT_EVENT(GAME_TICK_EVENT),
        HOLDOUT_EVENT(TIMER_UPDATE_EVENT),
        HOLDOUT_EVENT(ON_ENEMY_DIE),
        HOLDOUT_EVENT(ON_RECEVICE_EXP),
        HOLDOUT_EVENT(ON_COINS_CHANGE_IN_GAME),
        HOLDOUT_EVENT(ON_COINS_CHANGE),
        HOLDOUT_EVENT(ON_CHANGE_ZONE),
        HOLDOUT_EVENT(ON_ADD_GLOBAL_UPGRADE),
        HOLDOUT_EVENT(ON_SOUND_SETTING_CHANGE),
        HOLDOUT_EVENT(ON_SKILL_CHANGE),
        HOLDOUT_EVENT(TUT_ON_FIRST_ENEMY_IN_SCENE),
        HOLDOUT_EVENT(TUT_ON_FIRST_ENEMY_DIE),
        HOLDOUT_EVENT(TUT_ON_FIRST_LEVEL_REACH),
        HOLDOUT_EVENT(TUT_ON_SECONDS_LEVEL_REACH),
        HOLDOUT_EVENT(TUT_ON_THIRD_LEVEL_REACH),
        HOLDOUT_EVENT(TUT_ON_FIRST_SKILL_MAX),
        HOLDOUT_EVENT(TUT_ON_LEVEL_TUT_END),
        HOLDOUT_EVENT(TUT_ON_UI_INIT_DONE),
        HOLDOUT_EVENT(TUT_ON_QUIT_TUT),
    };
#undef HOLDOUT_EVENT
    // A set drops duplicates, so a name entered twice in EventNames makes it smaller than the
    // list.
    std::set<std::string> listed(Constant::EventNames.begin(), Constant::EventNames.end());
    EXPECT_EQ(listed.size(), Constant::EventNames.size());
    // With equal sizes, no duplicates and every row found in the set, the table and EventNames
    // hold exactly the same names. A new event has to be added to both.
    ASSERT_EQ(std::size(cases), Constant::EventNames.size());
    for (const Case& c : cases) {
        EXPECT_STREQ(c.value, c.member);
        EXPECT_EQ(listed.count(c.member), 1u) << c.member << " missing from EventNames";
    }
}

TEST(Constant, LimitsKeysAndRewardCodes) {
    // The multiplier is a percentage: 200 / 100 gives the factor 2. A value such as 250 would also
    // give 2 in whole numbers, which is why the raw value is checked too.
    EXPECT_EQ(Constant::CRIT_MULTIPLE, 200);
    // Whole-number division: a critical hit is exactly twice the damage.
    EXPECT_EQ(Constant::CRIT_MULTIPLE / 100, 2);
    EXPECT_EQ(Constant::MAX_SKILL_STLOT, 6);
    EXPECT_EQ(Constant::TIME_DELAY_NO_THANKS, 3);
    EXPECT_FLOAT_EQ(Constant::LUCKY_WHEEL_COOLDOWN, 1.0f);
    EXPECT_EQ(Constant::COIN_PACK_ADS_DAILY, 3);
    EXPECT_STREQ(Constant::PLAYER_DATA, "HQONCP_EJMV_CYNK_8");
    EXPECT_STREQ(Constant::HP_CHEST, "Hp_Chest");
    EXPECT_STREQ(Constant::COIN_CHEST, "Coin_Chest");
}

TEST(Constant, JoystickFlagsDefaultToAFollowingBaseThatJumpsToTheTouch) {
    EXPECT_STREQ(Constant::MOVING_JOYSTICK.Key, "MOVING_JOYSTICK");
    EXPECT_TRUE(Constant::MOVING_JOYSTICK.Default);
    EXPECT_STREQ(Constant::STATIC_JOYSTICK.Key, "STATIC_JOYSTICK");
    EXPECT_FALSE(Constant::STATIC_JOYSTICK.Default);
}

TEST(Constant, LayersInDeclaredOrder) {
    // Array equality goes element by element, so swapping two layers fails even though the same
    // names remain.
    const std::array<std::string_view, 9> sorting{"BackGround",  "Obstacle", "Object",   "Bullet", "Fx",
                                                  "TopObstacle", "Flying",   "FxFlying", "UI"};
    EXPECT_EQ(Constant::SortingLayers, sorting);
    // The single constants must spell the entries as the list does, including case:
    // SORTING_LAYER_OBSTACLE holds "Obstacle".
    EXPECT_STREQ(Constant::SORTING_LAYER_Bullet, "Bullet");
    EXPECT_STREQ(Constant::SORTING_LAYER_OBSTACLE, "Obstacle");
    EXPECT_STREQ(Constant::SORTING_LAYER_UI, "UI");

    const std::array<std::string_view, 9> physics{
        "Player",   "Enemy",           "EnemyBullet",         "PlayerBullet",
        "Obstacle", "EnemyImpactZone", "BlockPlayerAndEnemy", "FlyingEnemy", "Pickup"};
    EXPECT_EQ(Constant::PhysicsLayers, physics);
    EXPECT_STREQ(Constant::LAYER_ENEMY, "Enemy");
    EXPECT_STREQ(Constant::LAYER_EnemyImpactZone, "EnemyImpactZone");
}

}  // namespace
