/*
 * Keeps, for one world, the lists of what is drawn and looks up sorting layers by name. Sprites,
 * texts and particle systems store their own index in their list, so AddIndexed and EraseIndexed
 * need no search but do not keep order. Cameras are searched and do keep their order, because the
 * front one is the main camera. The lists hold plain pointers, so an object must be removed before
 * it is destroyed.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

RenderRegistry& RenderRegistry::Of(World& world) {
    if (auto* r = world.GetService<RenderRegistry>()) return *r;
    return world.AddService(std::make_unique<RenderRegistry>());
}

int RenderRegistry::SortingLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

// Renderers know their place in their list: adding and removing one is constant time.
template <class T>
void RenderRegistry::AddIndexed(std::vector<T*>& v, T* x) {
    // An index of 0 or more means already listed, so a second Add changes nothing.
    if (x->registryIndex_ >= 0) return;
    x->registryIndex_ = static_cast<int>(v.size());
    v.push_back(x);
}
template <class T>
void RenderRegistry::EraseIndexed(std::vector<T*>& v, T* x) {
    const int at = x->registryIndex_;
    if (at < 0 || static_cast<size_t>(at) >= v.size() || v[static_cast<size_t>(at)] != x) return;
    // Swap-remove: drawing sorts by layer and order anyway.
    v[static_cast<size_t>(at)] = v.back();
    // Removing A from [A, B, C] leaves [C, B] with C at 0. If x is itself the last, this writes
    // its own index, so the reset to -1 must come after.
    v[static_cast<size_t>(at)]->registryIndex_ = at;
    v.pop_back();
    x->registryIndex_ = -1;
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
}  // namespace

void RenderRegistry::Add(SpriteRenderer* r) {
    AddIndexed(sprites_, r);
}
void RenderRegistry::Remove(SpriteRenderer* r) {
    EraseIndexed(sprites_, r);
}
void RenderRegistry::Add(TextRenderer* t) {
    AddIndexed(texts_, t);
}
void RenderRegistry::Remove(TextRenderer* t) {
    EraseIndexed(texts_, t);
}
void RenderRegistry::Add(ParticleSystem* p) {
    AddIndexed(particles_, p);
}
void RenderRegistry::Remove(ParticleSystem* p) {
    EraseIndexed(particles_, p);
}
void RenderRegistry::Add(Camera* c) {
    AddUnique(cameras_, c);
}
void RenderRegistry::Remove(Camera* c) {
    // Closes the gap without reordering, so the next camera added becomes the main one when the
    // front leaves.
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

}  // namespace Engine
