/*
 * Runs ExcuteSkill again and again, on one repeating timer for a fixed interval or on a chain of
 * one-shot timers for a drawn one.
 */
#include "game/enemies/EnemyTimerAttackSkill.h"

#include "engine/core/World.h"

namespace SkillEnemy {

void EnemyTimerAttackSkill::StartTimer() {
    Timers().Dispose();
    if (randomInterval) {
        interval = GetWorld().GetRandom().Range(minInterval, maxInterval);
        timer = Timers().After(interval, [this] { OnInterval(); });
    } else {
        timer = Timers().Every(interval, [this] { OnInterval(); });
    }
}

void EnemyTimerAttackSkill::OnInterval() {
    ExcuteSkill();
    // ExcuteSkill may have switched this component off, and then no further timer is started.
    if (!randomInterval || !IsActiveAndEnabled()) return;
    // The interval drawn when the timer started is kept.
    GetWorld().GetTimers().Cancel(timer);
    timer = Timers().After(interval, [this] { OnInterval(); });
}

}  // namespace SkillEnemy
