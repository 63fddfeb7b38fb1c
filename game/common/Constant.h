#pragma once

#include <array>
#include <string_view>

namespace Utils {

// A boolean read from the remote configuration service, with the value used while the service has none.
struct RemoteFlag {
    const char* Key;
    bool Default;
};

// Shared limits, keys and names. Event names equal the names of their members.
class Constant {
public:
    Constant() = delete;

    // ---- Limits and numbers ----
    // Critical-hit multiplier in percent, applied as CRIT_MULTIPLE / 100 in whole numbers (so x2).
    static constexpr int CRIT_MULTIPLE = 200;
    // Slots of the run's skill set: at most 6 active plus evolved skills, and at most 6 passives.
    static constexpr int MAX_SKILL_STLOT = 6;
    // Real seconds before a run-end screen reveals its decline button.
    static constexpr int TIME_DELAY_NO_THANKS = 3;
    // Hours from one free lucky-wheel spin to the next.
    static constexpr float LUCKY_WHEEL_COOLDOWN = 1.0f;
    // Rewarded advertisements per day that earn the shop's free coin pack.
    static constexpr int COIN_PACK_ADS_DAILY = 3;

    // ---- Storage and remote keys ----
    // Key of the whole profile document in the encrypted preference store.
    static constexpr const char* PLAYER_DATA = "HQONCP_EJMV_CYNK_8";
    // The joystick's base follows the finger once the drag passes the joystick's radius.
    static constexpr RemoteFlag MOVING_JOYSTICK{"MOVING_JOYSTICK", true};
    // The joystick's base stays where it is laid out instead of jumping to the touch point.
    static constexpr RemoteFlag STATIC_JOYSTICK{"STATIC_JOYSTICK", false};

    // ---- Reward codes of the skill choice and chest screens ----
    static constexpr const char* HP_CHEST = "Hp_Chest";
    static constexpr const char* COIN_CHEST = "Coin_Chest";

    // ---- Sorting layers ----
    static constexpr const char* SORTING_LAYER_BackGround = "BackGround";
    static constexpr const char* SORTING_LAYER_OBSTACLE = "Obstacle";
    static constexpr const char* SORTING_LAYER_Object = "Object";
    static constexpr const char* SORTING_LAYER_Bullet = "Bullet";
    static constexpr const char* SORTING_LAYER_Fx = "Fx";
    static constexpr const char* SORTING_LAYER_TopObstacle = "TopObstacle";
    static constexpr const char* SORTING_LAYER_Flying = "Flying";
    static constexpr const char* SORTING_LAYER_FxFlying = "FxFlying";
    static constexpr const char* SORTING_LAYER_UI = "UI";
    // The sorting layers in their declared order, back to front.
    static const std::array<std::string_view, 9> SortingLayers;

    // ---- Physics layers ----
    static constexpr const char* LAYER_Player = "Player";
    static constexpr const char* LAYER_ENEMY = "Enemy";
    static constexpr const char* LAYER_EnemyBullet = "EnemyBullet";
    static constexpr const char* LAYER_PlayerBullet = "PlayerBullet";
    static constexpr const char* LAYER_Obstacle = "Obstacle";
    static constexpr const char* LAYER_EnemyImpactZone = "EnemyImpactZone";
    static constexpr const char* LAYER_BlockPlayerAndEnemy = "BlockPlayerAndEnemy";
    static constexpr const char* LAYER_FlyingEnemy = "FlyingEnemy";
    // Pickups on the ground meet only the vehicle.
    static constexpr const char* LAYER_Pickup = "Pickup";
    // The physics layers in their declared order.
    static const std::array<std::string_view, 9> PhysicsLayers;

    // ---- Event names ----
    static constexpr const char* TIMER_TICK_EVENT = "TIMER_TICK_EVENT";
    static constexpr const char* GAME_TICK_EVENT = "GAME_TICK_EVENT";
    static constexpr const char* TIMER_UPDATE_EVENT = "TIMER_UPDATE_EVENT";
    static constexpr const char* ON_ENEMY_DIE = "ON_ENEMY_DIE";
    static constexpr const char* ON_RECEVICE_EXP = "ON_RECEVICE_EXP";
    static constexpr const char* ON_COINS_CHANGE_IN_GAME = "ON_COINS_CHANGE_IN_GAME";
    static constexpr const char* ON_COINS_CHANGE = "ON_COINS_CHANGE";
    static constexpr const char* ON_CHANGE_ZONE = "ON_CHANGE_ZONE";
    static constexpr const char* ON_ADD_GLOBAL_UPGRADE = "ON_ADD_GLOBAL_UPGRADE";
    static constexpr const char* ON_SOUND_SETTING_CHANGE = "ON_SOUND_SETTING_CHANGE";
    // The screens have switched to another language (the settings' choice).
    static constexpr const char* ON_LANGUAGE_CHANGE = "ON_LANGUAGE_CHANGE";
    static constexpr const char* ON_SKILL_CHANGE = "ON_SKILL_CHANGE";
    static constexpr const char* TUT_ON_FIRST_ENEMY_IN_SCENE = "TUT_ON_FIRST_ENEMY_IN_SCENE";
    static constexpr const char* TUT_ON_FIRST_ENEMY_DIE = "TUT_ON_FIRST_ENEMY_DIE";
    static constexpr const char* TUT_ON_FIRST_LEVEL_REACH = "TUT_ON_FIRST_LEVEL_REACH";
    static constexpr const char* TUT_ON_SECONDS_LEVEL_REACH = "TUT_ON_SECONDS_LEVEL_REACH";
    static constexpr const char* TUT_ON_THIRD_LEVEL_REACH = "TUT_ON_THIRD_LEVEL_REACH";
    static constexpr const char* TUT_ON_FIRST_SKILL_MAX = "TUT_ON_FIRST_SKILL_MAX";
    static constexpr const char* TUT_ON_LEVEL_TUT_END = "TUT_ON_LEVEL_TUT_END";
    static constexpr const char* TUT_ON_UI_INIT_DONE = "TUT_ON_UI_INIT_DONE";
    static constexpr const char* TUT_ON_QUIT_TUT = "TUT_ON_QUIT_TUT";
    // Every event name above, in the order of the list.
    static const std::array<std::string_view, 20> EventNames;
};

}  // namespace Utils
