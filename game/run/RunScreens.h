#pragma once
// The screens as the run manager and the timer system drive them. The screen manager implements it and
// the scene hands it to them; the run never includes a screen.
#include "engine/core/Routine.h"

namespace Game {

class RunScreens {
public:
    virtual ~RunScreens() = default;
    // At scene start: the home screen, or the tutorial run.
    virtual void Init() = 0;
    virtual void StartGame() = 0;
    virtual void ReturnHome() = 0;
    virtual void ShowPopupWin() = 0;
    virtual void ShowPopupLose() = 0;
    virtual void ShowPopupSelectSkill() = 0;
    virtual void ShowPopupOpenChestBoss() = 0;
    // The boss warning, for `t` seconds.
    virtual void Warning(float t) = 0;
    // The white flash of a bomb.
    virtual Engine::RoutineId IEFlash() = 0;
};

}  // namespace Game
