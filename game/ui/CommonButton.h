#pragma once
// Sits on every button of the screens and gives it the button sound on click.
#include "engine/core/Component.h"

namespace Engine {
class Button;
}

class CommonButton : public Engine::Component {
public:
    // The button of the same object, looked up when the component is enabled.
    Engine::Button* currentButton = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();
};
