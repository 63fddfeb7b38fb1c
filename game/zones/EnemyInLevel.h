#pragma once
// One enemy kind of a zone's spawner, with its weight over the zone's progress (0 at the start, 1 when the
// zone time has run out).
#include <string>

#include "engine/core/Curve.h"

namespace Game {

struct EnemyInLevel {
    // The kind's pool key (content/enemies.json).
    std::string enemy;
    Engine::Curve curvePriority;
};

}  // namespace Game
