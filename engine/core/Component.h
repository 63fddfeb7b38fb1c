#pragma once
// A behaviour attached to a game object. The world calls the lifecycle methods in the order a scripting
// engine gives its scripts: Awake once when first active, OnEnable/OnDisable as activity changes, Start
// before the first Update, then FixedUpdate/Update/LateUpdate every frame, OnDestroy when destroyed.
#include <cstdint>

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider2D;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const { return *transform_; }
    World& GetWorld() const { return *world_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, not destroyed, and its object active in the hierarchy; kept current as any of these changes.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    bool IsDestroyed() const { return destroyed_; }

    // Lower runs earlier within each phase of the frame (the game's clock runs first).
    virtual int ExecutionOrder() const { return 0; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A class that does not override a per-frame method is skipped after the first call.
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDestroy() {}

public:
    // Contacts of trigger colliders, delivered to the components of both objects after each physics step.
    // Like the per-frame methods, one a class does not override is not called again after the first time.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) { noTrigger_ |= TriggerEnter; }
    virtual void OnTriggerStay2D(Collider2D& /*other*/) { noTrigger_ |= TriggerStay; }
    virtual void OnTriggerExit2D(Collider2D& /*other*/) { noTrigger_ |= TriggerExit; }

    // One bit per contact callback, in the order of the physics' contact event types.
    static constexpr std::uint8_t TriggerEnter = 1;
    static constexpr std::uint8_t TriggerStay = 2;
    static constexpr std::uint8_t TriggerExit = 4;
    static constexpr std::uint8_t AllTriggers = TriggerEnter | TriggerStay | TriggerExit;
    // The contact callbacks this component may answer: those it overrides and those not called yet.
    std::uint8_t TriggerCallbacks() const { return static_cast<std::uint8_t>(AllTriggers & ~noTrigger_); }

private:
    friend class GameObject;
    friend class World;

    void RefreshActiveAndEnabled();

    GameObject* gameObject_ = nullptr;
    // Those of the object, kept here so reaching them needs no look at the object.
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noLateUpdate_ = false;
    bool activeAndEnabled_ = false;
    std::uint8_t noTrigger_ = 0;  // contact callbacks found not overridden
    // Kept by the world: ExecutionOrder() read once as it takes the component in, the component's place
    // among those of its order (in the order taken in), whether it is taken in, the phase lists it belongs
    // to, and those it still stands in (having left since the list was last tidied).
    int executionOrder_ = 0;
    std::uint64_t sequence_ = 0;
    bool merged_ = false;
    std::uint8_t inPhases_ = 0;
    std::uint8_t listedPhases_ = 0;
};

}  // namespace Engine
