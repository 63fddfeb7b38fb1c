/*
 * Plays a chest's life as chained real-time tweens: enabling it drops it in and later idles it, a
 * click rattles it until a timed event opens the lid, and an open idle follows. Tweens of the
 * picture and the delayed calls are kept by id in one list, which is emptied before each new
 * sequence and on disabling, so two sequences never move the picture together. The burst is kept
 * apart, under its own tween target. Two strings hold the names of what plays, without driving
 * anything.
 */
#include "game/ui/UIChest.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/common/SoundEffects.h"
#include "game/ui/UIKit.h"

namespace UI {

namespace {
constexpr float DropHeight = 420.0f;
constexpr float ShakeAngle = 7.0f;
constexpr float ShakeStep = 0.075f;
}  // namespace

const std::string& UIChest::Skin() const {
    switch (chestType) {
        case TypeChest::Silver:
            return skinSilver;
        case TypeChest::Golden:
            return skinGolden;
        case TypeChest::Wooden:
            break;
    }
    // Wooden leaves the switch and lands here, as would a value outside the listed grades. The
    // callers add the state: "chest_wooden" becomes "chest_wooden_closed" or "chest_wooden_open".
    return skinWooden;
}

void UIChest::OnEnable() {
    // Created: the closed chest of its grade with its glow drops in, then idles.
    lidOpen = false;
    if (skelGraphic) skelGraphic->SetSprite(Skin() + "_closed");
    if (glowChest) glowChest->SetActive(true);
    if (fxOpen) fxOpen->GetGameObject().SetActive(false);
    listening = true;
    // Has to come before PlayDrop(), since it would kill the new drop and wipe its name.
    ClearTracks();
    PlayDrop();
    // The drop takes 0.6 s and the idle starts at 1.0 s, so the chest rests for 0.4 s, during
    // which CurrentAnimation() is empty.
    tracks.push_back(
        GetWorld().Tweens().DelayedCall(QueueDelay, [this] { PlayIdle(); }).SetUpdate(true).Id());
}

void UIChest::OnDisable() {
    listening = false;
    ClearTracks();
    // The burst's tweens are not in tracks, so ClearTracks() does not reach them; they are found
    // by their target.
    if (fxOpen) GetWorld().Tweens().Kill(fxOpen);
}

// Also cancels delayed calls still waiting, such as the idle when the chest is clicked early.
// Rotation and scale return to neutral, but the anchored position is left where the tween had it.
void UIChest::ClearTracks() {
    auto& tweens = GetWorld().Tweens();
    for (Engine::TweenId id : tracks) tweens.Kill(id);
    tracks.clear();
    oneShot.clear();
    looping.clear();
    if (!skelGraphic) return;
    Engine::Transform& t = skelGraphic->GetTransform();
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UIChest::PlayDrop() {
    oneShot = animChestDrop;
    if (!skelGraphic) return;
    auto* picture = skelGraphic->GetGameObject().GetComponent<Engine::UIElement>();
    if (!picture) return;
    picture->SetAnchoredPosition({0.0f, DropHeight});
    tracks.push_back(picture->MoveAnchored({0.0f, 0.0f}, DropTime)
                         .SetEase(Engine::Ease::OutBounce)
                         .SetUpdate(true)
                         .OnComplete([this] { oneShot.clear(); })
                         .Id());
}

// Breathes between 1.0 and 1.05, 0.7 s each way, until ClearTracks() kills it; the endless loop
// never completes by itself.
void UIChest::PlayIdle() {
    looping = animChestIdle;
    if (!skelGraphic) return;
    tracks.push_back(GetWorld()
                         .Tweens()
                         .Scale(skelGraphic->GetTransform(), 1.05f, 0.7f)
                         .SetEase(Engine::Ease::InOutSine)
                         .SetLoops(-1, Engine::LoopType::Yoyo)
                         .SetUpdate(true)
                         .Id());
}

void UIChest::OnClickedOpenChest() {
    ClearTracks();
    PlayOpen();
    tracks.push_back(
        GetWorld().Tweens().DelayedCall(QueueDelay, [this] { PlayOpenStand(); }).SetUpdate(true).Id());
}

void UIChest::PlayOpen() {
    oneShot = animChestOpen;
    auto& tweens = GetWorld().Tweens();
    if (skelGraphic) {
        Engine::Transform& t = skelGraphic->GetTransform();
        // A click during the drop leaves the picture in mid-air, so it is put on its resting place
        // first.
        if (auto* picture = skelGraphic->GetGameObject().GetComponent<Engine::UIElement>())
            picture->SetAnchoredPosition({0.0f, 0.0f});
        // It rattles and swells until the lid gives way.
        t.SetLocalRotation(-ShakeAngle);
        // 0.6 / 0.075 gives 8 swings between -7 and 7 degrees, filling the time up to the event.
        // An even number of yoyo swings ends back at -7, hence the reset on completion.
        tracks.push_back(tweens.Rotate(t, ShakeAngle, ShakeStep)
                             .SetEase(Engine::Ease::InOutSine)
                             .SetLoops(static_cast<int>(OpenEventTime / ShakeStep), Engine::LoopType::Yoyo)
                             .SetUpdate(true)
                             .OnComplete([&t] { t.SetLocalRotation(0.0f); })
                             .Id());
        tracks.push_back(
            tweens.Scale(t, 1.15f, OpenEventTime).SetEase(Engine::Ease::InQuad).SetUpdate(true).Id());
    }
    // Stands outside the picture check, so the lid event comes even for a chest without a picture.
    tracks.push_back(
        tweens.DelayedCall(OpenEventTime, [this] { OnAnimationEvent(eventOpen); }).SetUpdate(true).Id());
}

// Runs 1.0 s after the click, 0.4 s after the lid event, and starts its slower breathing from a
// neutral pose.
void UIChest::PlayOpenStand() {
    oneShot.clear();
    looping = animChestOpenStand;
    if (!skelGraphic) return;
    Engine::Transform& t = skelGraphic->GetTransform();
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    tracks.push_back(GetWorld()
                         .Tweens()
                         .Scale(t, 1.03f, 1.2f)
                         .SetEase(Engine::Ease::InOutSine)
                         .SetLoops(-1, Engine::LoopType::Yoyo)
                         .SetUpdate(true)
                         .Id());
}

// listening is true only between OnEnable() and OnDisable(), so an event that arrives for a
// disabled chest opens nothing.
void UIChest::OnAnimationEvent(const std::string& name) {
    if (listening && name == eventOpen) Open();
}

void UIChest::Open() {
    lidOpen = true;
    Game::SoundEffects::Play(Game::SoundEffects::Cue::OpenChest);
    if (skelGraphic) {
        skelGraphic->SetSprite(Skin() + "_open");
        // Undoes the swell to 1.15, so the open sprite appears at its normal size.
        skelGraphic->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    // The burst: a flash that swells and fades where the lid was.
    if (fxOpen) {
        auto& tweens = GetWorld().Tweens();
        // A burst still running is ended first, or its fade could switch off the one started here.
        tweens.Kill(fxOpen);
        if (fxPos) fxOpen->GetTransform().SetParent(&fxPos->GetTransform(), false);
        fxOpen->GetGameObject().SetActive(true);
        fxOpen->GetTransform().SetLocalScale({0.3f, 0.3f, 1.0f});
        // Scale and fade share fxOpen as target and last 0.5 s each, so a single Kill(fxOpen) ends
        // both.
        tweens.Scale(fxOpen->GetTransform(), 1.6f, 0.5f)
            .SetEase(Engine::Ease::OutCubic)
            .SetTarget(fxOpen)
            .SetUpdate(true);
        if (auto* image = fxOpen->GetGameObject().GetComponent<Engine::Image>()) {
            image->SetAlpha(1.0f);
            image->Fade(0.0f, 0.5f).SetTarget(fxOpen).SetUpdate(true).OnComplete([this] {
                if (fxOpen) fxOpen->GetGameObject().SetActive(false);
            });
        }
    }
    if (glowChest) glowChest->SetActive(false);
    // Raised last, so listeners find the lid open, the open sprite set and the glow off.
    OnOpenChest.Invoke();
}

const std::string& UIChest::CurrentAnimation() const {
    return oneShot.empty() ? looping : oneShot;
}

UIChest& UIChest::Build(Engine::World& world, Engine::UIElement& parent, TypeChest type) {
    Engine::UIElement& root = Kit::Fill(world, std::string(Utils::EnumName(type)) + "Chest", &parent);
    Engine::GameObject& go = root.GetGameObject();
    // Switched off before the component is added, so that OnEnable() does not start the drop
    // before the grade, picture and burst are set.
    go.SetActive(false);
    auto& chest = go.AddComponent<UIChest>();
    chest.chestType = type;

    Engine::UIElement& glow = Kit::Element(world, "Glow", &root, {0, 10}, {560, 560});
    Kit::Panel(glow, {1.0f, 0.86f, 0.45f, 0.22f}, 280.0f);
    chest.glowChest = &glow.GetGameObject();

    Engine::UIElement& picture = Kit::Element(world, "Picture", &root, {0, 0}, {460, 460});
    chest.skelGraphic = &picture.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White());
    chest.skelGraphic->SetRaycastTarget(false);

    Engine::UIElement& fxPlace = Kit::Element(world, "FxPos", &root, {0, 40}, {10, 10});
    chest.fxPos = &fxPlace;
    Engine::UIElement& burst = Kit::Element(world, "FxOpen", &fxPlace, {0, 0}, {520, 520});
    burst.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "fx_chest_explode_1")
        .SetRaycastTarget(false);
    burst.GetGameObject().SetActive(false);
    chest.fxOpen = &burst;
    return chest;
}

}  // namespace UI
