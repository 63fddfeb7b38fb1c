/*
 * Keeps the colliders of game objects in step with the bodies of a Physics2D world. Enabling a
 * collider installs the world's PhysicsSystem if needed and creates or reawakens its body;
 * disabling parks that body, and destruction removes it. The setters store the value in the
 * collider first, so one called without a body takes effect at registration. Step pushes changed
 * transforms into the physics, runs it, writes dynamic positions back, then delivers contact
 * events to both objects. The synced fields record what the physics was last told, and the order
 * of these stages depends on them.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

// Listener masks go to the physics as its report masks without conversion, so the bits must agree.
static_assert(Component::TriggerEnter == ReportEnter && Component::TriggerStay == ReportStay &&
              Component::TriggerExit == ReportExit);

// ---- Collider2D ----

int Collider2D::Layer() const {
    // A negative override means none; 0 is a real layer and wins over the object's.
    return layerOverride_ >= 0 ? layerOverride_ : GetGameObject().Layer();
}

void Collider2D::SetLayerOverride(int layer) {
    layerOverride_ = layer;
    if (!body_.IsNull()) GetTransform().NoteChange();  // the next step syncs the layer
}

void Collider2D::SetType(BodyType t) {
    type_ = t;
    if (auto* ps = body_.IsNull() ? nullptr : PhysicsSystem::Of(GetWorld())) {
        ps->Physics().SetType(body_, t);
        // A disabled collider stays off the dynamic list here; Register lists it when it is
        // enabled again.
        if (inPhysics_) {
            if (t == BodyType::Dynamic)
                ps->ListDynamic(*this);
            else
                ps->UnlistDynamic(*this);
        }
    }
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (auto* ps = body_.IsNull() ? nullptr : PhysicsSystem::Of(GetWorld()))
        ps->Physics().SetTrigger(body_, trigger);
}

void Collider2D::SetMass(float m) {
    mass_ = m;
    // For a mass of zero or less Physics2D solves with 1 instead; a mass of 4 gives an inverse
    // mass of 0.25.
    if (auto* ps = body_.IsNull() ? nullptr : PhysicsSystem::Of(GetWorld())) ps->Physics().SetMass(body_, m);
}

void Collider2D::SetShape(const ShapeDesc& shape) {
    shape_ = shape;
    // The derived constructors set the shape before a body exists, so this returns before the
    // world is asked for.
    if (body_.IsNull()) return;
    if (auto* ps = PhysicsSystem::Of(GetWorld())) ps->Physics().SetShape(body_, shape);
}

void CircleCollider2D::SetRadius(float r) {
    ShapeDesc s = Shape();
    s.radius = r;
    SetShape(s);
}

void BoxCollider2D::SetSize(Vector2 size) {
    ShapeDesc s = Shape();
    s.halfExtents = size * 0.5f;
    SetShape(s);
}

void Collider2D::OnEnable() {
    PhysicsSystem::Install(GetWorld()).Register(*this);
}

void Collider2D::OnDisable() {
    if (auto* ps = PhysicsSystem::Of(GetWorld())) {
        // The body keeps its id and its entry in byBodyIndex_, so the Exit events caused by
        // disabling it can still find this collider.
        if (!body_.IsNull()) ps->Physics().SetEnabled(body_, false);
        ps->Deactivate(*this);
    }
}

void Collider2D::OnDestroy() {
    if (auto* ps = PhysicsSystem::Of(GetWorld())) ps->Unregister(*this);
}

// ---- PhysicsSystem ----

PhysicsSystem& PhysicsSystem::Install(World& world) {
    if (auto* ps = world.GetService<PhysicsSystem>()) return *ps;
    auto& ps = world.AddService(std::make_unique<PhysicsSystem>());
    ps.world_ = &world;
    // The lambda refers to the service object, not to the local name, so it outlives this call but
    // needs the world to keep the service.
    world.SetPhysicsStep([&ps](float dt) { ps.Step(dt); });
    return ps;
}

PhysicsSystem* PhysicsSystem::Of(World& world) {
    return world.GetService<PhysicsSystem>();
}

void PhysicsSystem::Register(Collider2D& c) {
    Transform& t = c.GetTransform();
    c.syncedPosition_ = t.Position().XY();
    c.syncedAngle_ = t.Rotation();
    c.syncedVersion_ = t.Version();
    c.syncedLayer_ = c.Layer();
    c.syncedReports_ = c.GetGameObject().TriggerListeners();
    if (c.body_.IsNull() || !physics_.IsValid(c.body_)) {
        BodyDesc d;
        d.type = c.type_;
        d.position = c.syncedPosition_;
        d.angle = c.syncedAngle_;
        d.layer = c.syncedLayer_;
        d.isTrigger = c.isTrigger_;
        d.mass = c.mass_;
        d.shape = c.shape_;
        d.userData = &c;
        d.reports = c.syncedReports_;
        c.body_ = physics_.CreateBody(d);
        // Body indices are reused, so the table follows the highest one: index 5 in a table of 3
        // grows it to 6, with null in the gaps.
        if (byBodyIndex_.size() <= c.body_.index) byBodyIndex_.resize(c.body_.index + 1, nullptr);
        byBodyIndex_[c.body_.index] = &c;
        c.slot_ = colliders_.size();
        colliders_.push_back(&c);
    } else {
        // Step skips disabled colliders, so place, layer and reports may be outdated and are
        // passed on before the body is enabled.
        physics_.SetTransform(c.body_, c.syncedPosition_, c.syncedAngle_);
        physics_.SetLayer(c.body_, c.syncedLayer_);
        physics_.SetReports(c.body_, c.syncedReports_);
        physics_.SetEnabled(c.body_, true);
    }
    Watch(c);
    c.inPhysics_ = true;
    if (c.type_ == BodyType::Dynamic) ListDynamic(c);
}

// Removing A from [A, B, C] gives [C, B] with C's slot set to 0. The slot of `c` is reset last
// because `c` may itself be the last entry. SIZE_MAX fails the range test, so removing an unlisted
// collider changes nothing.
void PhysicsSystem::SwapOut(std::vector<Collider2D*>& list, Collider2D& c, size_t Collider2D::*slot) {
    const size_t at = c.*slot;
    if (at < list.size() && list[at] == &c) {
        list[at] = list.back();
        list[at]->*slot = at;
        list.pop_back();
    }
    c.*slot = SIZE_MAX;
}

void PhysicsSystem::Deactivate(Collider2D& c) {
    c.inPhysics_ = false;
    UnlistDynamic(c);
}

void PhysicsSystem::ListDynamic(Collider2D& c) {
    // Setting the type to Dynamic twice must not list the collider twice, or SwapOut would leave
    // one entry behind.
    if (c.dynamicSlot_ != SIZE_MAX) return;
    c.dynamicSlot_ = dynamic_.size();
    dynamic_.push_back(&c);
}

void PhysicsSystem::UnlistDynamic(Collider2D& c) {
    SwapOut(dynamic_, c, &Collider2D::dynamicSlot_);
}

void PhysicsSystem::Watch(Collider2D& c) {
    if (c.watching_) return;
    Transform& t = c.GetTransform();
    // The current first watcher is saved before `c` replaces it; the other way round the rest of
    // the chain would be lost.
    c.nextWatching_ = static_cast<Collider2D*>(t.Watcher());
    t.Watch(&changed_, &c);
    c.watching_ = true;
}

void PhysicsSystem::Unwatch(Collider2D& c) {
    if (!c.watching_) return;
    Transform& t = c.GetTransform();
    if (t.Watcher() == &c) {
        // With no next collider this passes null, which ends the watching of the transform.
        t.Watch(&changed_, c.nextWatching_);
    } else {
        for (auto* w = static_cast<Collider2D*>(t.Watcher()); w; w = w->nextWatching_) {
            if (w->nextWatching_ == &c) {
                w->nextWatching_ = c.nextWatching_;
                break;
            }
        }
    }
    c.nextWatching_ = nullptr;
    c.watching_ = false;
}

void PhysicsSystem::Unregister(Collider2D& c) {
    Deactivate(c);
    Unwatch(c);
    if (c.body_.IsNull()) return;
    // The table entry is cleared while body_ still holds the index; the id is reset only after the
    // body is destroyed.
    if (c.body_.index < byBodyIndex_.size() && byBodyIndex_[c.body_.index] == &c)
        byBodyIndex_[c.body_.index] = nullptr;
    physics_.DestroyBody(c.body_);
    c.body_ = BodyId{};
    SwapOut(colliders_, c, &Collider2D::slot_);
}

Collider2D* PhysicsSystem::ColliderOf(BodyId id) const {
    if (id.IsNull() || id.index >= byBodyIndex_.size()) return nullptr;
    Collider2D* c = byBodyIndex_[id.index];
    // An index may by now belong to a later body, so the ids are compared and an outdated one
    // gives null.
    return c && c->body_ == id ? c : nullptr;
}

void PhysicsSystem::Sync(Collider2D& c) {
    // A transform that has not changed since the last sync is where the body is.
    Transform& t = c.GetTransform();
    if (t.Version() != c.syncedVersion_) {
        Vector2 p = t.Position().XY();
        float a = t.Rotation();
        // The write-back in Step also moves the version on; when the place still equals the synced
        // one, the body is not disturbed.
        if (p != c.syncedPosition_ || a != c.syncedAngle_) {
            physics_.SetTransform(c.body_, p, a);
            c.syncedPosition_ = p;
            c.syncedAngle_ = a;
        }
        c.syncedVersion_ = t.Version();
    }
    int layer = c.Layer();
    if (layer != c.syncedLayer_) {
        physics_.SetLayer(c.body_, layer);
        c.syncedLayer_ = layer;
    }
    const ContactReports reports = c.GetGameObject().TriggerListeners();
    if (reports != c.syncedReports_) {
        physics_.SetReports(c.body_, reports);
        c.syncedReports_ = reports;
    }
}

void PhysicsSystem::Deliver(Collider2D& self, Collider2D& other, ContactEventType type) {
    GameObject& go = self.GetGameObject();
    const std::uint8_t bit = ReportOf(type);
    if (!(go.TriggerListeners() & bit)) return;
    bool learned = false;
    // By index: a callback may add components.
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Component& comp = *go.Components()[i];
        if (comp.IsDestroyed() || !(comp.TriggerCallbacks() & bit)) continue;
        switch (type) {
            case ContactEventType::Enter:
                comp.OnTriggerEnter2D(other);
                break;
            case ContactEventType::Stay:
                comp.OnTriggerStay2D(other);
                break;
            case ContactEventType::Exit:
                comp.OnTriggerExit2D(other);
                break;
        }
        // A callback bit that is gone after the call means the component does not answer this
        // type; the object's mask is then gathered once, after the loop.
        learned |= !(comp.TriggerCallbacks() & bit);
    }
    if (learned) go.RefreshTriggerListeners();
}

void PhysicsSystem::Step(float dt) {
    // Only the colliders whose transforms changed (or whose object's layer or listeners did) are looked at;
    // a pile of pickups on the ground costs nothing. The transforms lie apart in memory: each is fetched a
    // few turns ahead, and its first collider when the transform itself has come in.
    constexpr std::size_t Ahead = 8;
    const std::size_t n = changed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Entry 20, for example, has its transform fetched at turn 4, its first collider at turn
        // 12, and is handled at turn 20.
        if (i + 2 * Ahead < n && changed_[i + 2 * Ahead]) __builtin_prefetch(changed_[i + 2 * Ahead]);
        if (i + Ahead < n && changed_[i + Ahead]) __builtin_prefetch(changed_[i + Ahead]->Watcher());
        Transform* t = changed_[i];
        if (!t) continue;
        t->Unlist();
        for (auto* c = static_cast<Collider2D*>(t->Watcher()); c; c = c->nextWatching_)
            if (c->inPhysics_ && c->IsActiveAndEnabled()) Sync(*c);
    }
    // Cleared before the read-back below, whose newly listed transforms belong to the next step.
    changed_.clear();
    physics_.Step(dt);
    // Reading the places back lists the transforms that moved, for the next step.
    for (Collider2D* c : dynamic_) {
        if (!c->IsActiveAndEnabled()) continue;
        Vector2 p = physics_.GetPosition(c->body_);
        // Bodies at rest leave their transform untouched, so they are not listed for the next
        // sync.
        if (p == c->syncedPosition_) continue;
        Transform& t = c->GetTransform();
        Vector3 cur = t.Position();
        t.SetPosition({p.x, p.y, cur.z});
        // The transform's version moved on, so the next sync still compares (the position read back through
        // a parent may differ from p in the last bit).
        c->syncedPosition_ = p;
    }
    const auto& events = physics_.Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The colliders of a later event are fetched meanwhile (a stale address is only a wasted fetch).
        if (i + Ahead < events.size()) {
            __builtin_prefetch(events[i + Ahead].userDataA);
            __builtin_prefetch(events[i + Ahead].userDataB);
        }
        const ContactEvent& e = events[i];
        Collider2D* a = ColliderOf(e.a);
        Collider2D* b = ColliderOf(e.b);
        // An earlier callback may have destroyed either collider; the event is then dropped for
        // both sides.
        if (!a || !b) continue;
        Deliver(*a, *b, e.type);
        // The first side's callback may have destroyed the second.
        if (ColliderOf(e.b) == b && ColliderOf(e.a) == a) Deliver(*b, *a, e.type);
    }
}

// The size of `out` caps the hits. Physics2D returns them in order of body index, so a short span
// keeps the lowest indices, not the nearest bodies.
int PhysicsSystem::OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<Collider2D*> out) {
    if (queryScratch_.size() < out.size()) queryScratch_.resize(out.size());
    int n = physics_.OverlapCircle(center, radius, mask, std::span<BodyId>(queryScratch_.data(), out.size()));
    int w = 0;
    for (int i = 0; i < n; ++i)
        if (Collider2D* c = ColliderOf(queryScratch_[static_cast<size_t>(i)]))
            out[static_cast<size_t>(w++)] = c;
    return w;
}

// Takes half extents, not a full size, and degrees; negative extents count as zero. Capping and
// packing work as in OverlapCircle, through the same scratch list.
int PhysicsSystem::OverlapBox(Vector2 center, Vector2 halfExtents, float angleDeg, LayerMask mask,
                              std::span<Collider2D*> out) {
    if (queryScratch_.size() < out.size()) queryScratch_.resize(out.size());
    int n = physics_.OverlapBox(center, halfExtents, angleDeg, mask,
                                std::span<BodyId>(queryScratch_.data(), out.size()));
    int w = 0;
    for (int i = 0; i < n; ++i)
        if (Collider2D* c = ColliderOf(queryScratch_[static_cast<size_t>(i)]))
            out[static_cast<size_t>(w++)] = c;
    return w;
}

}  // namespace Engine
