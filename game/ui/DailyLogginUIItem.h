#pragma once
// One day of the daily-login calendar: its gift of coins, pressable only while it is today's gift and not
// yet taken (then it pulses and is framed), and marked once taken.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class DailyLogginUIItem : public Engine::Component {
public:
    static constexpr const char* AttentionAnim = "Attention";

    int dayId = 1;
    int coinValue = 0;
    Engine::Button* btn = nullptr;
    Engine::UIStateAnimator* baseAnim = nullptr;
    Engine::GameObject* border = nullptr;
    Engine::GameObject* recivedObj = nullptr;
    Engine::Text* textCoin = nullptr;

    void Init();
    void CheckStatus(bool active, bool received);
    // Takes today's gift: the coins and the mark are saved together, then the coins fly to the counter.
    void OnClick();
    bool CanTake() const;

    static DailyLogginUIItem& Build(Engine::World& world, Engine::UIElement& parent, int day, int coins,
                                    Engine::Vector2 center, Engine::Vector2 size);
};

}  // namespace UI
