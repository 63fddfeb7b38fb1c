#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/World.h"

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

namespace {
template <class T>
void AddUnique(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    // Swap-remove: drawing sorts by layer and order anyway.
    *it = v.back();
    v.pop_back();
}
}  // namespace

void RenderRegistry::Add(SpriteRenderer* r) {
    AddUnique(sprites_, r);
}
void RenderRegistry::Remove(SpriteRenderer* r) {
    Erase(sprites_, r);
}
void RenderRegistry::Add(TextRenderer* t) {
    AddUnique(texts_, t);
}
void RenderRegistry::Remove(TextRenderer* t) {
    Erase(texts_, t);
}
void RenderRegistry::Add(Camera* c) {
    AddUnique(cameras_, c);
}
void RenderRegistry::Remove(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

}  // namespace Engine
