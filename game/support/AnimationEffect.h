#pragma once
// A short pooled effect that plays a list of sprite frames once and returns itself to its pool (a puff, a
// flash), or throws a burst of particles and goes back when the last has died (useAnimator false), or
// loops its frames until its owner returns it; a looping one may instead fade out after a while and go
// back by itself. Weapons fit it to their shot with PlayTime: a pass through all frames takes that long.
// It also serves as a looping picture on a child of a pooled body (a burning enemy's fire), restarted with
// PlayFx and stopped when the body goes back to its pool.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Timers.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class SpriteRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Effect {

class AnimationEffect : public Pooling::PoolingObject {
public:
    // ---- Configuration ----
    // True: a sprite-frame animation; false: the particle system plays instead.
    bool useAnimator = true;
    // The particle effect, or null.
    Engine::ParticleSystem* particles = nullptr;
    // The frames repeat instead of ending.
    bool loopAnim = false;
    // A looping effect fades out after timeStay seconds, over timefade seconds, then goes back.
    bool fadeDie = false;
    float timeStay = 1.0f;
    float timefade = 1.0f;
    // Where the frames are shown.
    Engine::SpriteRenderer* spr = nullptr;
    // The frames, in order.
    std::vector<std::string> spriteSet;
    // Seconds one pass through every frame takes.
    float playTime = 0.5f;
    // The frame shown last (-1 before the first step).
    int spId = -1;
    // Starts playing whenever its object becomes active (a picture on a pooled body, not pooled itself).
    bool playOnEnable = false;

    float PlayTime() const { return playTime; }
    // A new pass length: the effect starts again from its first frame with it.
    void PlayTime(float seconds);

    void OnSpawn() override;
    // Starts playing from the first frame.
    virtual void PlayFx();
    void SetFlipX(bool flip);
    // No frame timer, no fade, no particles; the first frame shown again.
    virtual void Stop();
    void Despawn() override;

    // Reads "loopAnim", "fadeDie", "timeStay", "timefade" and "playTime"; faults go to the node's list.
    void Configure(const Engine::JsonNode& node);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Step();
    void ShowFrame(int index);
    void StartFade();
    Engine::TimerGroup& Frames();

    std::unique_ptr<Engine::TimerGroup> frames;
    bool particlesHooked = false;
};

}  // namespace Effect
