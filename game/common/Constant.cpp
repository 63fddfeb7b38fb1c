/*
 * Defines the ordered name tables that the class only declares, built from its own string
 * constants so that a spelling is written once and the tables hold views of those literals.
 */
#include "game/common/Constant.h"

namespace Utils {

// The fixed size guards one way only: a tenth entry would not compile, while a missing one would
// leave an empty name at the end.
const std::array<std::string_view, 9> Constant::SortingLayers{
    SORTING_LAYER_BackGround, SORTING_LAYER_OBSTACLE, SORTING_LAYER_Object,
    SORTING_LAYER_Bullet,     SORTING_LAYER_Fx,       SORTING_LAYER_TopObstacle,
    SORTING_LAYER_Flying,     SORTING_LAYER_FxFlying, SORTING_LAYER_UI,
};

const std::array<std::string_view, 9> Constant::PhysicsLayers{
    LAYER_Player,   LAYER_ENEMY,           LAYER_EnemyBullet,         LAYER_PlayerBullet,
    LAYER_Obstacle, LAYER_EnemyImpactZone, LAYER_BlockPlayerAndEnemy, LAYER_FlyingEnemy,
    LAYER_Pickup,
};

const std::array<std::string_view, 20> Constant::EventNames{
    TIMER_TICK_EVENT,
    GAME_TICK_EVENT,
    TIMER_UPDATE_EVENT,
    ON_ENEMY_DIE,
    ON_RECEVICE_EXP,
    ON_COINS_CHANGE_IN_GAME,
    ON_COINS_CHANGE,
    ON_CHANGE_ZONE,
    ON_ADD_GLOBAL_UPGRADE,
    ON_SOUND_SETTING_CHANGE,
    ON_SKILL_CHANGE,
    TUT_ON_FIRST_ENEMY_IN_SCENE,
    TUT_ON_FIRST_ENEMY_DIE,
    TUT_ON_FIRST_LEVEL_REACH,
    TUT_ON_SECONDS_LEVEL_REACH,
    TUT_ON_THIRD_LEVEL_REACH,
    TUT_ON_FIRST_SKILL_MAX,
    TUT_ON_LEVEL_TUT_END,
    TUT_ON_UI_INIT_DONE,
    TUT_ON_QUIT_TUT,
};

}  // namespace Utils
