#include "game/enemies/EnemySpriteController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

void EnemySpriteController::Init(Unit::Enemy& owner) {
    if (Owner && hitListener) Owner->OnTakeDamage.Remove(hitListener);
    Owner = &owner;
    spritesEnabled = -1;
    hitListener =
        owner.OnTakeDamage.Add([this](bool shocked, bool showHit) { TakeDamage(shocked, showHit); });
    idSp = 0;
    MakeRoomForFlashes();
    flashSpriteShown = hitSpr && hitSpr->Sprite() == owner.spriteFlash;
    RunCustomAnimator();
    HideFlash();
}

void EnemySpriteController::MakeRoomForFlashes() {
    if (!hitSpr || !Owner) return;
    // The flash picture shows the flash sprite or any shock frame. Its text is given room for the longest
    // name now, so that the first shock of each enemy in a crowd does not allocate.
    const std::string* longest = &Owner->spriteFlash;
    if (const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get())
        for (const std::string& frame : pooler->ElectricShockSprite)
            if (frame.size() > longest->size()) longest = &frame;
    if (hitSpr->Sprite().capacity() >= longest->size()) return;
    const std::string shown = hitSpr->Sprite();
    hitSpr->SetSprite(*longest);
    hitSpr->SetSprite(shown);
}

void EnemySpriteController::RunCustomAnimator() {
    Engine::Timers& timers = GetWorld().GetTimers();
    if (animTimer) timers.Cancel(animTimer);
    animTimer = 0;
    if (!Owner) return;
    if (Owner->animFrameRate <= 0.0f) {
        Engine::Log::Error("{}Anim Loop Interval Can't be lower than 0", GetGameObject().Name());
        return;
    }
    animTimer = timers.Every(Owner->animFrameRate, [this] { ChangeSprite(); });
}

void EnemySpriteController::ChangeSprite() {
    // Lower on the screen is drawn in front.
    const int order = static_cast<int>(-100.0f * GetTransform().Position().y);
    if (spr) spr->SetSortingOrder(order);
    if (hitSpr) hitSpr->SetSortingOrder(order + 1);
    if (!Owner || !Owner->GetGameObject().ActiveInHierarchy() || Owner->spriteSet.empty()) return;
    if (idSp >= Owner->spriteSet.size()) idSp = 0;
    if (spr) spr->SetSprite(Owner->spriteSet[idSp]);
    idSp = idSp + 1 >= Owner->spriteSet.size() ? 0 : idSp + 1;
}

void EnemySpriteController::EnableSprite(bool enable) {
    // Asked every frame while nearly always the same: the renderers, which lie elsewhere in memory, are only
    // reached for a change. Only this controller turns them on and off.
    if (spritesEnabled == static_cast<int>(enable)) return;
    spritesEnabled = static_cast<int>(enable);
    if (spr) spr->SetEnabled(enable);
    if (hitSpr) hitSpr->SetEnabled(enable);
}

void EnemySpriteController::FlipX(bool flip) {
    if (spr) spr->SetFlipX(flip);
    if (hitSpr) hitSpr->SetFlipX(flip);
}

bool EnemySpriteController::IsFlipped() const {
    return spr && spr->FlipX();
}

void EnemySpriteController::TakeDamage(bool shocked, bool /*showHit*/) {
    if (!Owner || !hitSpr) return;
    // Two calls rather than one choice of text, which would copy the flash sprite's name on every hit.
    if (shocked)
        hitSpr->SetSprite(Support::Helper::GetElectricShockSprite(GetWorld().GetRandom()));
    else if (!flashSpriteShown)
        hitSpr->SetSprite(Owner->spriteFlash);
    flashSpriteShown = !shocked;
    hitSpr->GetGameObject().SetActive(true);
    // A flash under way starts over (as a new timer would); otherwise a new one begins.
    Engine::Timers& timers = GetWorld().GetTimers();
    const float seconds = Owner->IsBoss() ? 0.01f : Owner->flashTime;
    if (flashTimer) flashTimer = timers.Restart(flashTimer, seconds);
    if (!flashTimer) {
        flashTimer = timers.After(seconds, [this] {
            flashTimer = 0;
            HideFlash();
        });
    }
}

bool EnemySpriteController::IsFlashing() const {
    return hitSpr && hitSpr->GetGameObject().ActiveSelf();
}

void EnemySpriteController::HideFlash() {
    if (hitSpr && &hitSpr->GetGameObject() != &GetGameObject()) hitSpr->GetGameObject().SetActive(false);
}

void EnemySpriteController::StopTimers() {
    Engine::Timers& timers = GetWorld().GetTimers();
    if (animTimer) timers.Cancel(animTimer);
    if (flashTimer) timers.Cancel(flashTimer);
    animTimer = flashTimer = 0;
}

void EnemySpriteController::OnDisable() {
    if (Owner && hitListener) Owner->OnTakeDamage.Remove(hitListener);
    hitListener = 0;
    StopTimers();
}
