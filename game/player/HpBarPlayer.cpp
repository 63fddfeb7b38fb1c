#include "game/player/HpBarPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"

namespace Unit {

void HpBarPlayer::Init() {
    if (bar) {
        bar->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        bar->SetSprite(fullHpSprite);
    }
    if (Player::Instance && !listener) listener = Player::Instance->OnHpChange.Add([this] { OnHpChange(); });
    GetGameObject().SetActive(true);
}

void HpBarPlayer::Despawn() {
    if (Player::Instance && listener) Player::Instance->OnHpChange.Remove(listener);
    listener = 0;
    GetGameObject().SetActive(false);
}

void HpBarPlayer::OnDestroy() {
    if (Player::Instance && listener) Player::Instance->OnHpChange.Remove(listener);
    listener = 0;
}

void HpBarPlayer::OnHpChange() {
    if (!bar || !Player::Instance) return;
    const float max = Player::Instance->MaxHp();
    const float f = max > 0.0f ? Player::Instance->CurrentHp() / max : 0.0f;
    bar->SetSprite(f < 0.3f ? lowHpSprite : fullHpSprite);
    bar->GetTransform().SetLocalScale({f, 1.0f, 1.0f});
}

}  // namespace Unit
