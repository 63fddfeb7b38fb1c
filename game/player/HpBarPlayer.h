#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/common/Signal.h"

namespace Engine {
class SpriteRenderer;
}

namespace Unit {

// The hit-point bar drawn with the vehicle: its fill is the bar's horizontal scale, and it turns to the low
// sprite under 30 %.
class HpBarPlayer : public Engine::Component {
public:
    // ---- Scene configuration ----
    Engine::SpriteRenderer* bar = nullptr;
    std::string fullHpSprite = "hp_bar_full";
    std::string lowHpSprite = "hp_bar_low";

    // Full bar, listening to the player, shown.
    void Init();
    // Stops listening; hidden.
    void Despawn();
    void OnHpChange();

protected:
    void OnDestroy() override;

private:
    Utils::Signal<>::Id listener = 0;
};

}  // namespace Unit
