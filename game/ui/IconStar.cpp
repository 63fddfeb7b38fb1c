/*
 * Builds one star of a level row and switches its two effects. The empty star stays visible while
 * InitIcon shows or hides the fill laid over it, and StarBlink starts an endless pulse. The two
 * are independent: hiding the fill does not stop a running blink.
 */
#include "game/ui/IconStar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ui/UIKit.h"

namespace UI {

void IconStar::InitIcon(bool show) {
    if (IconShow) IconShow->GetGameObject().SetActive(show);
}

void IconStar::StarBlink() {
    if (anim) anim->Play(StarBlinkAnim);
}

bool IconStar::IsFilled() const {
    // Tests the whole parent chain, so a filled star on a hidden card counts as not filled.
    return IconShow && IconShow->GetGameObject().ActiveInHierarchy();
}

IconStar& IconStar::Build(Engine::World& world, Engine::UIElement& parent, int index, Engine::Vector2 at,
                          float size) {
    Engine::UIElement& star = Kit::Anchored(world, "Star" + std::to_string(index), &parent, {0.0f, 0.5f},
                                            {0.0f, 0.5f}, at, {size, size});
    star.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_star_empty")
        .SetRaycastTarget(false);
    auto& icon = star.GetGameObject().AddComponent<IconStar>();
    Engine::UIElement& fill = Kit::Fill(world, "Fill", &star);
    icon.IconShow = &fill.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_star_full");
    icon.IconShow->SetRaycastTarget(false);
    // The blink runs in real time: the choice screen shows it while the game is stopped.
    icon.anim = &star.GetGameObject().AddComponent<Engine::UIStateAnimator>();
    Engine::UIAnimState blink;
    // One way takes 0.35 seconds, so growing to 1.25 and shrinking back takes 0.7.
    blink.duration = 0.35f;
    blink.ease = Engine::Ease::InOutSine;
    blink.scaleFrom = 1.0f;
    blink.scaleTo = 1.25f;
    blink.alphaTo = 1.0f;
    blink.loops = -1;
    blink.loopType = Engine::LoopType::Yoyo;
    icon.anim->AddState(StarBlinkAnim, blink);
    return icon;
}

}  // namespace UI
