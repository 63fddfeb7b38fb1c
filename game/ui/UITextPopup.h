#pragma once
// A short fading notice ("Not enough coins"): its background and text fade in, then out over a given
// time, and are hidden when the fade has ended. The fades run on real time, so a notice raised while the
// game is stopped (a re-roll advertisement that cannot be shown) still shows.
#include "engine/core/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class UITextPopup : public Engine::Component {
public:
    Engine::Text* text = nullptr;
    Engine::Image* bg = nullptr;

    // Shows the notice and lets it fade out over `t` seconds.
    void Show(float t);
    void Fade(float t);

    bool IsShowing() const;
};
