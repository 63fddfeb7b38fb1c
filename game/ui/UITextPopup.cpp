/*
 * Fades a notice in and out: Show switches it on, and its finished fade-in calls Fade, which
 * switches it off at the end.
 */
#include "game/ui/UITextPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UITextPopup::Show(float t) {
    if (!text || !bg) return;
    text->GetGameObject().SetActive(true);
    bg->GetGameObject().SetActive(true);
    auto& tweens = GetWorld().Tweens();
    // Stops fades of an earlier notice from working against this one.
    tweens.Kill(text);
    tweens.Kill(bg);
    bg->Fade(0.5f, 0.1f).SetUpdate(true);
    // Both fades last 0.1 seconds; only the text's starts the fade-out.
    text->Fade(1.0f, 0.1f).SetUpdate(true).OnComplete([this, t] { Fade(t); });
}

void UITextPopup::Fade(float t) {
    if (!text || !bg) return;
    auto& tweens = GetWorld().Tweens();
    tweens.Kill(text);
    tweens.Kill(bg);
    text->Fade(0.0f, t).SetUpdate(true);
    bg->Fade(0.0f, t).SetUpdate(true).OnComplete([this] {
        text->GetGameObject().SetActive(false);
        bg->GetGameObject().SetActive(false);
    });
}

bool UITextPopup::IsShowing() const {
    return text && text->GetGameObject().ActiveInHierarchy();
}
