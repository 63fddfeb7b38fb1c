/*
 * Plays the shared click sound while enabled; the listener carries this component as its owner, so
 * OnDisable can remove it and enabling again does not double the sound.
 */
#include "game/ui/CommonButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/run/SoundManager.h"

void CommonButton::OnEnable() {
    if (!currentButton) currentButton = GetGameObject().GetComponent<Engine::Button>();
    if (currentButton) currentButton->AddListener([this] { OnClick(); }, this);
}

void CommonButton::OnDisable() {
    if (currentButton) currentButton->RemoveListeners(this);
}

void CommonButton::OnClick() {
    if (Manager::SoundManager* s = Manager::SoundManager::Get()) s->PlaySoundFx(s->buttonSfx);
}
