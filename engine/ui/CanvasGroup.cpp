/*
 * Tweens a group's alpha through SetAlpha, so values outside 0..1 are clamped on the way.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/World.h"

namespace Engine {

Tween& CanvasGroup::Fade(float to, float duration) {
    return GetWorld()
        .Tweens()
        .To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, to, duration)
        .SetTarget(this);
}

}  // namespace Engine
