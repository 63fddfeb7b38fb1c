#pragma once
// The boss chest on the chest screen, one template per grade. It falls in and idles while closed; opening
// shakes it until the lid springs open, which is the animation's "open" event: the lid sound's place, the
// burst, the glow behind it off and OnOpenChest raised; then the open chest idles.
//
// The animations are real-time tweens of the chest's picture played by name, each on its track as a
// skeletal animation would be (track 3 plays once, tracks 1 and 2 loop after a delay); events are called
// at their moment in the animation. The skin is the sprite name before "_closed" / "_open".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"

namespace Engine {
class GameObject;
class Image;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIChest : public Engine::Component {
public:
    // Real seconds: the drop, the shake before the lid opens, and the delay before a looping track.
    static constexpr float DropTime = 0.6f;
    static constexpr float OpenEventTime = 0.6f;
    static constexpr float QueueDelay = 1.0f;

    TypeChest chestType = TypeChest::Wooden;
    // The chest's picture (what the skeleton would draw).
    Engine::Image* skelGraphic = nullptr;
    std::string eventOpen = "open";
    std::string animChestDrop = "drop";
    std::string animChestIdle = "idle";
    std::string animChestOpen = "open";
    std::string animChestOpenStand = "open_stand";
    std::string skinWooden = "chest_wooden";
    std::string skinSilver = "chest_silver";
    std::string skinGolden = "chest_golden";
    Engine::GameObject* glowChest = nullptr;
    // The burst shown when the lid opens, and where.
    Engine::UIElement* fxOpen = nullptr;
    Engine::UIElement* fxPos = nullptr;
    // Raised when the lid opens.
    Utils::Signal<> OnOpenChest;

    // Plays the opening.
    void OnClickedOpenChest();
    // The lid opens (the animation's event).
    void Open();
    // An animation event by name.
    void OnAnimationEvent(const std::string& name);

    // What the tracks play now, for tests and tools: the one-shot track's animation while it plays, else
    // the looping one.
    const std::string& CurrentAnimation() const;
    bool IsLidOpen() const { return lidOpen; }

    // The chest template of `type` under `parent`, inactive.
    static UIChest& Build(Engine::World& world, Engine::UIElement& parent, TypeChest type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const std::string& Skin() const;
    void ClearTracks();
    void PlayDrop();
    void PlayIdle();
    void PlayOpen();
    void PlayOpenStand();

    std::string oneShot;
    std::string looping;
    bool lidOpen = false;
    bool listening = false;
    std::vector<Engine::TweenId> tracks;
};

}  // namespace UI
