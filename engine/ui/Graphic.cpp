/*
 * Finds the element beside a graphic, null if there is none, and fades the graphic by tweening its
 * colour's alpha, leaving red, green and blue alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIElement.h"

namespace Engine {

UIElement* Graphic::Element() const {
    return GetGameObject().GetComponent<UIElement>();
}

Tween& Graphic::Fade(float to, float duration) {
    return GetWorld()
        .Tweens()
        .To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, to, duration)
        .SetTarget(this);
}

}  // namespace Engine
