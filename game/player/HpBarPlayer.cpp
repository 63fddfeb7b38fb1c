/*
 * Keeps the hit-point bar in step with the player through one OnHpChange subscription. Init
 * subscribes and shows the bar, each signal redraws it, and Despawn or OnDestroy unsubscribes; a
 * listener id of 0 means not subscribed.
 */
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
    Player* player = Player::Get();
    // The id check keeps a second Init without a Despawn from subscribing twice.
    if (player && !listener) listener = player->OnHpChange.Add([this] { OnHpChange(); });
    GetGameObject().SetActive(true);
}

void HpBarPlayer::Despawn() {
    Player* player = Player::Get();
    if (player && listener) player->OnHpChange.Remove(listener);
    listener = 0;
    GetGameObject().SetActive(false);
}

void HpBarPlayer::OnDestroy() {
    // The world is being torn down: the player may be gone already, and its listeners with it.
    if (Player::Instance && listener) Player::Instance->OnHpChange.Remove(listener);
    listener = 0;
}

void HpBarPlayer::OnHpChange() {
    const Player* player = Player::Get();
    if (!bar || !player) return;
    const float max = player->MaxHp();
    // With 29 of 100 points, f is 0.29: the low sprite at 29 % width. A maximum of 0 gives an
    // empty bar instead of a division by zero.
    const float f = max > 0.0f ? player->CurrentHp() / max : 0.0f;
    bar->SetSprite(f < 0.3f ? lowHpSprite : fullHpSprite);
    bar->GetTransform().SetLocalScale({f, 1.0f, 1.0f});
}

}  // namespace Unit
