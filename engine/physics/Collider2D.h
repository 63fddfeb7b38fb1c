#pragma once
// Colliders as components, over Physics2D. A collider is a body of the world's physics while it is active
// and enabled; its object's transform places it (and a dynamic collider's resolved position is written back
// to the transform after each step). Trigger contacts are delivered after each fixed step to every
// component of both objects: OnTriggerEnter2D, OnTriggerStay2D (every step while they touch) and
// OnTriggerExit2D (also when either side is deactivated or returned to its pool).
// Only components that override a callback are called for it (each is found out at its first call), and a
// body asks its physics only for the event types that some component of its object may answer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace Engine {

class Collider2D : public Component {
public:
    BodyType Type() const { return type_; }
    void SetType(BodyType t);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    float Mass() const { return mass_; }
    void SetMass(float m);
    // The physics layer; by default the object's layer.
    int Layer() const;
    void SetLayerOverride(int layer);

    const ShapeDesc& Shape() const { return shape_; }
    void SetShape(const ShapeDesc& shape);

    BodyId Body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    ShapeDesc shape_{};
    BodyType type_ = BodyType::Kinematic;
    bool isTrigger_ = false;
    float mass_ = 1.0f;
    int layerOverride_ = -1;
    BodyId body_{};
    Vector2 syncedPosition_{};
    float syncedAngle_ = 0.0f;
    std::uint64_t syncedVersion_ = UINT64_MAX;  // the transform's version when its place was last synced
    int syncedLayer_ = -1;
    ContactReports syncedReports_ = ReportAll;
    size_t slot_ = SIZE_MAX;         // index in the system's collider list
    size_t dynamicSlot_ = SIZE_MAX;  // index in its list of enabled dynamic colliders
    // The colliders of one object watch its transform together: the first is its watcher, each names the
    // next.
    Collider2D* nextWatching_ = nullptr;
    bool watching_ = false;
    bool inPhysics_ = false;  // enabled in the physics
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vector2 offset = {}) {
        SetShape(ShapeDesc::Circle(radius, offset));
    }
    float Radius() const { return Shape().radius; }
    void SetRadius(float r);
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vector2 size = {1, 1}, Vector2 offset = {}) {
        SetShape(ShapeDesc::Box(size * 0.5f, offset));
    }
    Vector2 Size() const { return Shape().halfExtents * 2.0f; }
    void SetSize(Vector2 size);
};

// The world's physics: installed once per world; runs the physics step of every fixed step.
class PhysicsSystem {
public:
    // Installs (or returns) the physics of a world.
    static PhysicsSystem& Install(World& world);
    static PhysicsSystem* Of(World& world);

    Physics2D& Physics() { return physics_; }
    const Physics2D& Physics() const { return physics_; }

    int LayerFromName(std::string_view name) const { return physics_.LayerFromName(name); }
    LayerMask Mask(std::initializer_list<std::string_view> names) const { return physics_.GetMask(names); }

    // Every enabled collider on `mask` overlapping the shape, written to `out`; returns how many.
    int OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<Collider2D*> out);
    int OverlapBox(Vector2 center, Vector2 halfExtents, float angleDeg, LayerMask mask,
                   std::span<Collider2D*> out);

    // The collider of a body, or null once it is gone.
    Collider2D* ColliderOf(BodyId id) const;

    void Step(float dt);

private:
    friend class Collider2D;
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void Deactivate(Collider2D& c);
    void Watch(Collider2D& c);
    void Unwatch(Collider2D& c);
    void ListDynamic(Collider2D& c);
    void UnlistDynamic(Collider2D& c);
    // Takes a collider out of a list in which it keeps its index in `slot`: the last one takes its place.
    static void SwapOut(std::vector<Collider2D*>& list, Collider2D& c, size_t Collider2D::*slot);
    void Sync(Collider2D& c);
    static void Deliver(Collider2D& self, Collider2D& other, ContactEventType type);

    World* world_ = nullptr;
    Physics2D physics_;
    std::vector<Collider2D*> colliders_;  // every collider with a body
    std::vector<Collider2D*> dynamic_;    // those enabled in the physics and dynamic: read back after a step
    std::vector<Collider2D*> byBodyIndex_;  // body index -> collider
    // The colliders' transforms changed (or whose object's layer or listeners changed) since the last step:
    // only their colliders are synced. Entries of transforms that stopped being watched are null.
    std::vector<Transform*> changed_;
    std::vector<BodyId> queryScratch_;
};

}  // namespace Engine
