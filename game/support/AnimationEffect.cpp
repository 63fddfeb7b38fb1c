/*
 * Plays an effect as sprite frames on a repeating timer or as a particle burst. PlayFx starts
 * either kind; Step moves through the frames and despawns after the last one unless the effect
 * loops, and StartFade can end a loop. Frame timers have a group of their own, while the fade's
 * tweens are tied to this object, so Stop has to end both.
 */
#include "game/support/AnimationEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Effect {

Engine::TimerGroup& AnimationEffect::Frames() {
    // Made on first use; Stop and OnDestroy test the pointer instead of creating a group just to
    // empty it.
    if (!frames) frames = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    return *frames;
}

void AnimationEffect::PlayTime(float seconds) {
    playTime = seconds;
    Stop();
    PlayFx();
}

void AnimationEffect::OnSpawn() {
    Pooling::PoolingObject::OnSpawn();
    // An earlier fade ends at alpha 0.2, so a reused effect must be made opaque again.
    if (fadeDie && spr) spr->SetAlpha(1.0f);
    PlayFx();
}

void AnimationEffect::PlayFx() {
    Frames().Dispose();
    if (!useAnimator) {
        if (particles == nullptr) return;
        if (!particlesHooked) {
            // The effect goes back to its pool when its burst is over.
            particles->SetOnStopped([this] { Despawn(); });
            particlesHooked = true;
        }
        particles->Play();
        return;
    }
    // Effects lower on the screen draw in front.
    if (spr) spr->SetSortingOrder(static_cast<int>(std::trunc(-100.0f * GetTransform().Position().y)));
    if (playTime <= 0.0f) {
        Engine::Log::Info("{} frameRate Cannot lower than 0", GetGameObject().Name());
        return;
    }
    spId = -1;
    const size_t count = spriteSet.empty() ? 1 : spriteSet.size();
    // With playTime 0.5 and 5 frames, Step runs every 0.1 seconds; spId starts at -1, so the first
    // step shows frame 0 and the sixth ends the pass. An empty list counts as one frame, which
    // avoids dividing by zero.
    Frames().Every(playTime / static_cast<float>(count), [this] { Step(); });
    if (loopAnim && fadeDie) StartFade();
}

void AnimationEffect::Step() {
    spId += 1;
    if (spId >= 0 && static_cast<size_t>(spId) < spriteSet.size()) {
        ShowFrame(spId);
        return;
    }
    if (loopAnim) {
        spId = 0;
        ShowFrame(0);
        return;
    }
    Despawn();
}

void AnimationEffect::ShowFrame(int index) {
    // The range check also covers an empty list, for which Stop and a looping Step still ask for
    // frame 0.
    if (spr && index >= 0 && static_cast<size_t>(index) < spriteSet.size())
        spr->SetSprite(spriteSet[static_cast<size_t>(index)]);
}

void AnimationEffect::StartFade() {
    Engine::TweenManager& tweens = GetWorld().Tweens();
    tweens.Kill(this);
    auto fade = [this] {
        // Read when the fade begins, which may be timeStay seconds after it was scheduled.
        const float from = spr ? spr->Alpha() : 1.0f;
        GetWorld()
            .Tweens()
            .Value(from, 0.2f, timefade,
                   [this](float a) {
                       if (spr) spr->SetAlpha(a);
                   })
            .SetEase(Engine::Ease::Linear)
            .SetTarget(this)
            .OnComplete([this] { Despawn(); });
    };
    if (timeStay <= 0.0f) {
        fade();
    } else {
        tweens.DelayedCall(timeStay, fade).SetTarget(this);
    }
}

void AnimationEffect::SetFlipX(bool flip) {
    if (spr) spr->SetFlipX(flip);
}

void AnimationEffect::Stop() {
    if (frames) frames->Dispose();
    if (particles) particles->Stop();
    ShowFrame(0);
    if (fadeDie) GetWorld().Tweens().Kill(this);
}

void AnimationEffect::Despawn() {
    // Timers and tweens end before the return, or one of them could despawn an effect already in
    // its pool.
    Stop();
    Pooling::PoolingObject::Despawn();
}

void AnimationEffect::OnEnable() {
    if (playOnEnable) PlayFx();
}

void AnimationEffect::OnDisable() {
    Stop();
}

void AnimationEffect::OnDestroy() {
    if (frames) frames->Dispose();
    GetWorld().Tweens().Kill(this);
    Pooling::PoolingObject::OnDestroy();
}

void AnimationEffect::Configure(const Engine::JsonNode& node) {
    loopAnim = node.Bool("loopAnim", loopAnim);
    fadeDie = node.Bool("fadeDie", fadeDie);
    timeStay = node.Float("timeStay", timeStay, false, 0.0f, 3600.0f);
    timefade = node.Float("timefade", timefade, false, 0.0f, 3600.0f);
    playTime = node.Float("playTime", playTime, false, 0.0f, 3600.0f);
}

}  // namespace Effect
