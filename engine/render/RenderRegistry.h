#pragma once
// What the drawing backend draws: every enabled sprite, world text and particle system of a world, the
// sorting layers in drawing order and the main camera. A world service; renderers join it while active and
// enabled.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SpriteRenderer;
class TextRenderer;
class ParticleSystem;
class Camera;
class World;

class RenderRegistry {
public:
    // The registry of a world, created on first use.
    static RenderRegistry& Of(World& world);

    // Sorting layers, back to front.
    void SetSortingLayers(std::vector<std::string> names) { layers_ = std::move(names); }
    const std::vector<std::string>& SortingLayers() const { return layers_; }
    // Index of a named layer, or -1.
    int SortingLayerIndex(std::string_view name) const;

    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(TextRenderer* t);
    void Remove(TextRenderer* t);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Camera* c);
    void Remove(Camera* c);

    const std::vector<SpriteRenderer*>& Sprites() const { return sprites_; }
    const std::vector<TextRenderer*>& Texts() const { return texts_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
    // The first enabled camera, or null.
    Camera* MainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

private:
    template <class T>
    static void AddIndexed(std::vector<T*>& v, T* x);
    template <class T>
    static void EraseIndexed(std::vector<T*>& v, T* x);

    std::vector<std::string> layers_{"Default"};
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextRenderer*> texts_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Camera*> cameras_;
};

}  // namespace Engine
