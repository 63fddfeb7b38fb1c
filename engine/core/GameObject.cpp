#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"

namespace Engine {

void Component::RefreshActiveAndEnabled() {
    const bool now = enabled_ && !destroyed_ && gameObject_ && gameObject_->ActiveInHierarchy();
    if (now == activeAndEnabled_) return;
    activeAndEnabled_ = now;
    // The world's phase lists hold only components that can run.
    if (merged_) world_->OnActiveChanged(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshActiveAndEnabled();
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyed_) return;
    if (enabled)
        GameObject::Activate(*this);
    else
        GameObject::Deactivate(*this);
}

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    c.transform_ = &transform_;
    c.world_ = world_;
    c.RefreshActiveAndEnabled();
    if (const std::uint8_t listeners = triggerListeners_ | c.TriggerCallbacks();
        listeners != triggerListeners_) {
        triggerListeners_ = listeners;
        transform_.NoteChange();  // colliders ask their physics for what the object's components answer
    }
    components_.push_back(std::move(component));
    found_ = {};  // a "none" may now be this one
    world_->RegisterComponent(c);
    if (activeInHierarchy_) Activate(c);
}

void GameObject::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::Deactivate(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void GameObject::RefreshTriggerListeners() {
    std::uint8_t listeners = 0;
    for (const auto& c : components_)
        if (!c->destroyed_) listeners |= c->TriggerCallbacks();
    if (listeners == triggerListeners_) return;
    triggerListeners_ = listeners;
    transform_.NoteChange();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_.Parent();
    bool now = activeSelf_ && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (const auto& c : components_) c->RefreshActiveAndEnabled();
    // Components may add components while they wake up, so walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (now)
            Activate(*components_[i]);
        else
            Deactivate(*components_[i]);
    }
    // A snapshot of the children, since waking components may reparent; a few fit on the stack, so pooled
    // objects going in and out of play do not allocate.
    const std::vector<Transform*>& live = transform_.Children();
    constexpr size_t Few = 8;
    if (live.size() <= Few) {
        std::array<Transform*, Few> children{};
        const size_t n = live.size();
        std::copy(live.begin(), live.end(), children.begin());
        for (size_t i = 0; i < n; ++i) children[i]->GetGameObject().RefreshActiveInHierarchy();
        return;
    }
    std::vector<Transform*> children = live;
    for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy();
}

}  // namespace Engine
