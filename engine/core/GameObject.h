#pragma once
// A thing in the scene: a name, a layer, an active flag, a transform and components. Owned by the world;
// created with World::CreateObject and destroyed with World::Destroy (at the end of the frame).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;

// One address per type, told apart by GameObject::GetComponent's answers.
template <class T>
inline constexpr char componentTypeKey = 0;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        transform_.NoteChange();  // colliders follow their object's layer
    }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    // The first component that is a T. The last few answers are remembered (components are only ever added,
    // which forgets them): hits ask their target the same question many times a frame, and a cast across
    // an enemy's dozen components costs more than the hit.
    template <class T>
    T* GetComponent() const {
        const void* const key = &componentTypeKey<T>;
        for (const FoundComponent& f : found_)
            if (f.key == key) return static_cast<T*>(f.component);
        T* answer = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                answer = t;
                break;
            }
        found_[foundNext_++ % found_.size()] = {key, answer};
        return answer;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Searches this object first, then its children depth first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children()) {
            GameObject& go = child->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) continue;
            if (T* t = go.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The contact callbacks (Component::TriggerEnter...) that some component of the object may answer.
    std::uint8_t TriggerListeners() const { return triggerListeners_; }
    // Takes the callbacks found not overridden out of TriggerListeners.
    void RefreshTriggerListeners();

private:
    friend class Transform;
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    static void Activate(Component& c);
    static void Deactivate(Component& c);

    World* world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::uint8_t triggerListeners_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    struct FoundComponent {
        const void* key = nullptr;
        void* component = nullptr;  // the T* itself (T may be an interface apart from Component)
    };
    mutable std::array<FoundComponent, 4> found_{};
    mutable std::uint8_t foundNext_ = 0;
};

}  // namespace Engine
