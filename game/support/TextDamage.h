#pragma once
// One floating number: the damage of a hit, or a heal, rising from where it happened. Pooled: it plays
// once (about twice the pooler's fadeTime) and returns itself. Its colours, sizes and timing are the
// pooler's settings. A number may take in later hits nearby (Add), so that a crowd of hits shows as a few
// growing numbers instead of a wall of text.
#include "engine/core/Math.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class TextRenderer;
}

namespace Game {

class TextDamage : public Pooling::PoolingObject {
public:
    // Text sizes are pixels at the world's 100 pixels per unit.
    static constexpr float PixelsPerUnit = 100.0f;

    Engine::TextRenderer* textDamage = nullptr;

    // Shows `value` truncated toward zero: white at 0.6 opacity and half the normal size, then moving to
    // its place plus a rise and a random offset while it takes its kind's colour and size and grows opaque;
    // then FadeOut. A critical hit outranks a heal (no plus sign).
    void InitText(float value, bool isCrit, bool isHeal);
    // Back to 0.6 opacity over fadeTime, then back to the pool.
    void FadeOut();
    void Despawn() override;

    // A later hit taken into this number: the shown value grows by `value`.
    void Add(float value);

    float Value() const { return value_; }
    bool IsCrit() const { return isCrit_; }
    bool IsHeal() const { return isHeal_; }
    // Where the number was spawned (it moves away from there).
    Engine::Vector3 Origin() const { return origin_; }

protected:
    void OnDestroy() override;

private:
    void ShowValue();
    void SetAlpha(float a);
    void SetSize(float pixels);

    float value_ = 0.0f;
    bool isCrit_ = false;
    bool isHeal_ = false;
    Engine::Vector3 origin_;
};

}  // namespace Game
