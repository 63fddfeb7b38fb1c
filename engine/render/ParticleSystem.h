#pragma once
// A burst of small sprites thrown from its object's position: each particle flies at a random speed in a
// random direction of a cone, slows by drag, falls by gravity, and shrinks and fades from its start size
// and colour to its end ones over its lifetime. It plays only when asked (Play) and reports once, when the
// last particle of a burst has died, that it has stopped. The particles live in storage reserved when the
// system is configured, so playing and stepping allocate nothing. Drawn by the window backend like a
// sprite renderer, on its sorting layer and order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    struct Settings {
        std::string sprite;
        int burst = 8;  // particles thrown at Play
        float lifetimeMin = 0.3f, lifetimeMax = 0.5f;
        float speedMin = 1.0f, speedMax = 3.0f;  // world units per second, times the object's scale
        float direction = 90.0f;                 // degrees, counter-clockwise from +x
        float spread = 360.0f;                   // degrees of the cone around `direction`
        float sizeStart = 1.0f, sizeEnd = 0.3f;  // the sprite's scale, times the object's scale
        Color colorStart{1.0f, 1.0f, 1.0f, 1.0f};
        Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
        float gravity = 0.0f;  // world units per second squared, downward
        float drag = 0.0f;     // share of the speed lost per second (0-1 and more)
    };

    struct Particle {
        Vector2 position;  // from the object, in world units before the object's scale
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;  // degrees
    };

    // Takes the settings (clamped to sane ranges) and reserves room for one burst.
    void Configure(Settings settings);
    const Settings& GetSettings() const { return settings_; }

    // Throws a new burst from the object's position; a burst still flying is replaced.
    void Play();
    // Clears the particles at once, without reporting a stop.
    void Stop();
    bool IsPlaying() const { return !particles_.empty(); }
    // Called once when the last particle of a burst has died (not on Stop).
    void SetOnStopped(std::function<void()> callback) { onStopped_ = std::move(callback); }

    const std::vector<Particle>& Particles() const { return particles_; }
    // Where a particle is: the object's position plus its offset times the object's scale, so that an
    // effect scaled after it started still flies at its size.
    Vector2 WorldPosition(const Particle& p) const;
    // A particle's colour and sprite scale (before the object's scale) at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    int SortingLayer() const { return sortingLayer_; }
    // By name; an unknown name is logged and leaves the layer unchanged.
    void SetSortingLayer(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderRegistry;
    int registryIndex_ = -1;
    Settings settings_;
    std::vector<Particle> particles_;
    std::function<void()> onStopped_;
    // Its own generator: the look of a burst never changes the game's random draws. Seeded from where and
    // how often it has played, so a seeded run looks the same each time.
    Random random_;
    uint64_t plays_ = 0;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace Engine
