/*
 * Throws bursts of particles, steps them and reports when the last one has died. Configure puts
 * the ranges in order and reserves the storage, Play fills it, and Update ages, moves and compacts
 * it in place. Particles hold offsets from the object, and WorldPosition adds its position and
 * scale when asked, so a moving object carries its burst along.
 */
#include "engine/render/ParticleSystem.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

void ParticleSystem::Configure(Settings settings) {
    settings.burst = std::clamp(settings.burst, 0, 4096);
    // A lifetime above zero matters to ColorOf and SizeOf, which divide by it. Each maximum is
    // raised to its minimum, so the ranges are never reversed.
    settings.lifetimeMin = std::max(settings.lifetimeMin, 0.01f);
    settings.lifetimeMax = std::max(settings.lifetimeMax, settings.lifetimeMin);
    settings.speedMin = std::max(settings.speedMin, 0.0f);
    settings.speedMax = std::max(settings.speedMax, settings.speedMin);
    settings.drag = std::max(settings.drag, 0.0f);
    settings_ = std::move(settings);
    particles_.clear();
    particles_.reserve(static_cast<size_t>(settings_.burst));
}

void ParticleSystem::Play() {
    particles_.clear();
    const Vector3 at = GetTransform().Position();
    // The play count starts at bit 40, above the 32 bits of y, so repeated bursts from one spot
    // get different seeds.
    random_.Seed(std::bit_cast<uint32_t>(at.x) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint32_t>(at.y) ^
                 (++plays_ << 40));
    const Settings& s = settings_;
    for (int i = 0; i < s.burst; ++i) {
        Particle p;
        // Direction 90 with spread 60 gives angles from 60 to 120.
        const float angle = s.direction + random_.Range(-0.5f, 0.5f) * s.spread;
        p.velocity = Vector2::FromAngle(angle) * random_.Range(s.speedMin, s.speedMax);
        p.lifetime = random_.Range(s.lifetimeMin, s.lifetimeMax);
        p.rotation = random_.Range(0.0f, 360.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() {
    particles_.clear();
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
    const Vector3 at = GetTransform().Position();
    return Vector2{at.x, at.y} + p.position * std::fabs(GetTransform().LossyScale().x);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(settings_.colorStart, settings_.colorEnd, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Mathf::Lerp(settings_.sizeStart, settings_.sizeEnd, p.age / p.lifetime);
}

void ParticleSystem::Update() {
    if (particles_.empty()) return;
    const float dt = GetWorld().GetTime().deltaTime;
    if (dt <= 0.0f) return;
    // Drag 2 at a step of 0.1 keeps 0.8 of the velocity. The floor at 0 stops a long step from
    // turning particles around.
    const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep;
        p.velocity.y -= settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        // Survivors move down over the dead ones, keeping their order; alive never passes the
        // particle being read, so nothing unread is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);
    // Comes last, with the list already empty, so IsPlaying is false inside the callback and it
    // can start a new burst.
    if (alive == 0 && onStopped_) onStopped_();
}

void ParticleSystem::SetSortingLayer(std::string_view name) {
    const int index = RenderRegistry::Of(GetWorld()).SortingLayerIndex(name);
    if (index < 0) {
        Log::Error("unknown sorting layer \"{}\" on object \"{}\"", name, GetGameObject().Name());
        return;
    }
    sortingLayer_ = index;
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(GetWorld()).Add(this);
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Of(GetWorld()).Remove(this);
    particles_.clear();
}

}  // namespace Engine
