#include "game/ui/CommonButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void CommonButton::OnEnable() {
    if (!currentButton) currentButton = GetGameObject().GetComponent<Engine::Button>();
    if (currentButton) currentButton->AddListener([this] { OnClick(); }, this);
}

void CommonButton::OnDisable() {
    if (currentButton) currentButton->RemoveListeners(this);
}

void CommonButton::OnClick() {
    // The button sound (buttonSfx, once) is played here by the sound manager.
}
