#pragma once
// An enemy skill that acts on a timer: every `interval` seconds, or, with randomInterval, after one interval
// drawn in [minInterval, maxInterval] when the enemy starts and then again and again at that same interval
// for the enemy's whole life.
#include "engine/core/Timers.h"
#include "game/enemies/EnemyAttackSkill.h"

namespace SkillEnemy {

class EnemyTimerAttackSkill : public EnemyAttackSkill {
public:
    bool randomInterval = false;
    float interval = 3.0f;
    float minInterval = 1.0f;
    float maxInterval = 5.0f;

    void OnInit() override { StartTimer(); }
    // Replaces the running timer (and, with randomInterval, draws the interval).
    virtual void StartTimer();
    // ExcuteSkill(), then, with randomInterval, the next one after the same interval.
    virtual void OnInterval();
    void ExcuteSkill() override {}

private:
    Engine::TimerId timer = 0;
};

}  // namespace SkillEnemy
