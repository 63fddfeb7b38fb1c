#pragma once
// One segment of the lucky wheel: the coins it pays now and the wheel's turn that brings it under the
// pointer.
#include "engine/core/Component.h"

namespace Engine {
class Text;
}

namespace UI {

class LuckyWheelUIItem : public Engine::Component {
public:
    Engine::Text* textCoin = nullptr;
    int rewardValue = 0;
    float wheelAngle = 0.0f;

    void UpdateText(int coint);
    // The wheel has stopped here: the coins (saved as the spin started) are shown and fly to the counter.
    void ReceiveReward();
};

}  // namespace UI
