#include "engine/physics/Physics2D.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine {

namespace {

constexpr std::uint8_t FlagTrigger = 1;
constexpr std::uint8_t FlagDynamicSolid = 2;
constexpr std::uint32_t NoBucket = UINT32_MAX;
constexpr std::uint32_t LargeBucket = UINT32_MAX - 1;

// The four neighbour cells "ahead" of a cell: with the cell itself they visit each pair of cells once.
constexpr int ForwardCells[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};

inline std::uint32_t CellHash(std::int32_t x, std::int32_t y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

inline std::int32_t CellCoord(float v, float invCell) {
    float f = std::floor(v * invCell);
    // Far-off or broken coordinates land in the outermost cells instead of overflowing.
    if (!(f >= -1.0e9f)) f = -1.0e9f;
    if (!(f <= 1.0e9f)) f = 1.0e9f;
    return static_cast<std::int32_t>(f);
}

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Direction in which two circles on the same centre part: fixed by the pair, never by chance.
inline Vector2 CoincidentNormal(std::uint32_t lowBody, std::uint32_t highBody) {
    std::uint32_t h = CellHash(static_cast<std::int32_t>(lowBody), static_cast<std::int32_t>(highBody));
    return Vector2::FromAngle(static_cast<float>(h & 0xFFFFu) * (360.0f / 65536.0f));
}

template <typename S>
inline Geometry2D::Circle AsCircle(const S& s) {
    return {{s.x, s.y}, s.extentX};
}
template <typename S>
inline Geometry2D::OrientedBox AsBox(const S& s) {
    return {{s.x, s.y}, {s.extentX, s.extentY}, {s.axisX, s.axisY}};
}

template <typename S>
inline bool ShapesOverlap(const S& a, const S& b) {
    if (a.kind == ShapeKind::Circle) {
        if (b.kind == ShapeKind::Circle) return Geometry2D::Overlap(AsCircle(a), AsCircle(b));
        return Geometry2D::Overlap(AsCircle(a), AsBox(b));
    }
    if (b.kind == ShapeKind::Circle) return Geometry2D::Overlap(AsCircle(b), AsBox(a));
    return Geometry2D::Overlap(AsBox(a), AsBox(b));
}

template <typename B>
inline bool QueryHits(const Geometry2D::Circle& q, const B& b) {
    if (b.shape.kind == ShapeKind::Circle)
        return Geometry2D::Overlap(q, Geometry2D::Circle{b.center, b.shape.radius});
    return Geometry2D::Overlap(q, Geometry2D::OrientedBox{b.center, b.shape.halfExtents, b.axis});
}
template <typename B>
inline bool QueryHits(const Geometry2D::OrientedBox& q, const B& b) {
    if (b.shape.kind == ShapeKind::Circle)
        return Geometry2D::Overlap(Geometry2D::Circle{b.center, b.shape.radius}, q);
    return Geometry2D::Overlap(q, Geometry2D::OrientedBox{b.center, b.shape.halfExtents, b.axis});
}

inline Vector2 QueryCenter(const Geometry2D::Circle& q) {
    return q.center;
}
inline Vector2 QueryCenter(const Geometry2D::OrientedBox& q) {
    return q.center;
}

ShapeDesc Sanitized(ShapeDesc s) {
    s.radius = std::max(0.0f, s.radius);
    s.halfExtents = {std::max(0.0f, s.halfExtents.x), std::max(0.0f, s.halfExtents.y)};
    return s;
}

const ShapeDesc DefaultShape{};
const std::string NoName{};

}  // namespace

Physics2D::Physics2D(const PhysicsSettings& value) {
    SetSettings(value);
    layerNames[0] = "Default";
    collisionMatrix.fill(~LayerMask{0});
}

void Physics2D::SetSettings(const PhysicsSettings& value) {
    settings = value;
    settings.cellSize = std::max(0.0f, settings.cellSize);
    settings.iterations = std::max(0, settings.iterations);
    settings.margin = std::max(0.0f, settings.margin);
    gridValid = false;
}

// ---- layers ----

int Physics2D::CheckedLayer(int layer) const {
    if (layer >= 0 && layer < MaxPhysicsLayers) return layer;
    spdlog::warn("Physics2D: layer {} is outside 0..{}; using layer 0", layer, MaxPhysicsLayers - 1);
    return 0;
}

void Physics2D::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= MaxPhysicsLayers) {
        spdlog::warn("Physics2D: cannot name layer {} \"{}\"", layer, name);
        return;
    }
    layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& Physics2D::LayerName(int layer) const {
    if (layer < 0 || layer >= MaxPhysicsLayers) return NoName;
    return layerNames[static_cast<std::size_t>(layer)];
}

int Physics2D::LayerFromName(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < MaxPhysicsLayers; ++i) {
        if (layerNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

LayerMask Physics2D::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view n : names) {
        int layer = LayerFromName(n);
        if (layer >= 0) mask |= LayerMask{1} << layer;
    }
    return mask;
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= MaxPhysicsLayers || b < 0 || b >= MaxPhysicsLayers) {
        spdlog::warn("Physics2D: no collision setting for layers {} and {}", a, b);
        return;
    }
    auto& rowA = collisionMatrix[static_cast<std::size_t>(a)];
    auto& rowB = collisionMatrix[static_cast<std::size_t>(b)];
    if (collide) {
        rowA |= LayerMask{1} << b;
        rowB |= LayerMask{1} << a;
    } else {
        rowA &= ~(LayerMask{1} << b);
        rowB &= ~(LayerMask{1} << a);
    }
}

bool Physics2D::LayersCollide(int a, int b) const {
    if (a < 0 || a >= MaxPhysicsLayers || b < 0 || b >= MaxPhysicsLayers) return false;
    return (collisionMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

LayerMask Physics2D::CollisionMask(int layer) const {
    if (layer < 0 || layer >= MaxPhysicsLayers) return 0;
    return collisionMatrix[static_cast<std::size_t>(layer)];
}

// ---- bodies ----

Physics2D::Body* Physics2D::Find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    Body& b = bodies[id.index];
    return (b.alive && b.generation == id.generation) ? &b : nullptr;
}

const Physics2D::Body* Physics2D::Find(BodyId id) const {
    if (id.index >= bodies.size()) return nullptr;
    const Body& b = bodies[id.index];
    return (b.alive && b.generation == id.generation) ? &b : nullptr;
}

bool Physics2D::IsValid(BodyId id) const {
    return Find(id) != nullptr;
}

void Physics2D::MarkDirty(std::uint32_t index) {
    Body& b = bodies[index];
    if (b.dirty) return;
    b.dirty = true;
    dirtyList.push_back(index);
}

void Physics2D::RefreshRotation(Body& b) {
    Vector2 rot = b.angle == 0.0f ? Vector2{1.0f, 0.0f} : Vector2::FromAngle(b.angle);
    const Vector2 o = b.shape.offset;
    b.worldOffset = {o.x * rot.x - o.y * rot.y, o.x * rot.y + o.y * rot.x};
    if (b.shape.kind == ShapeKind::Box) {
        float a = b.angle + b.shape.angle;
        b.axis = a == 0.0f ? Vector2{1.0f, 0.0f} : Vector2::FromAngle(a);
        b.aabbHalf = Geometry2D::AabbHalfExtents({{}, b.shape.halfExtents, b.axis});
    } else {
        b.axis = {1.0f, 0.0f};
        b.aabbHalf = {b.shape.radius, b.shape.radius};
    }
}

void Physics2D::RefreshCenter(Body& b) {
    b.center = b.position + b.worldOffset;
}

BodyId Physics2D::CreateBody(const BodyDesc& desc) {
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
    }
    Body& b = bodies[index];
    b.shape = Sanitized(desc.shape);
    b.position = desc.position;
    b.angle = desc.angle;
    b.userData = desc.userData;
    b.invMass = desc.mass > 0.0f ? 1.0f / desc.mass : 1.0f;
    b.type = desc.type;
    b.layer = static_cast<std::uint8_t>(CheckedLayer(desc.layer));
    b.alive = true;
    b.enabled = desc.enabled;
    b.trigger = desc.isTrigger;
    RefreshRotation(b);
    RefreshCenter(b);
    MarkDirty(index);
    ++aliveCount;
    return {index, b.generation};
}

void Physics2D::DestroyBody(BodyId id) {
    Body* b = Find(id);
    if (!b) return;
    b->alive = false;
    b->enabled = false;
    ++b->generation;
    ++b->epoch;
    freeList.push_back(id.index);
    --aliveCount;
}

void Physics2D::SetEnabled(BodyId id, bool enabled) {
    Body* b = Find(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        MarkDirty(id.index);
    } else {
        ++b->epoch;
    }
}

bool Physics2D::IsEnabled(BodyId id) const {
    const Body* b = Find(id);
    return b && b->enabled;
}

void Physics2D::SetTransform(BodyId id, Vector2 position, float angleDeg) {
    Body* b = Find(id);
    if (!b) return;
    b->position = position;
    if (angleDeg != b->angle) {
        b->angle = angleDeg;
        RefreshRotation(*b);
    }
    RefreshCenter(*b);
    MarkDirty(id.index);
}

void Physics2D::SetPosition(BodyId id, Vector2 position) {
    Body* b = Find(id);
    if (!b) return;
    b->position = position;
    RefreshCenter(*b);
    MarkDirty(id.index);
}

Vector2 Physics2D::GetPosition(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->position : Vector2{};
}

float Physics2D::GetAngle(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->angle : 0.0f;
}

void Physics2D::SetShape(BodyId id, const ShapeDesc& shape) {
    Body* b = Find(id);
    if (!b) return;
    b->shape = Sanitized(shape);
    RefreshRotation(*b);
    RefreshCenter(*b);
    MarkDirty(id.index);
}

const ShapeDesc& Physics2D::GetShape(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->shape : DefaultShape;
}

void Physics2D::SetCircleRadius(BodyId id, float radius) {
    const Body* b = Find(id);
    if (!b) return;
    ShapeDesc s = b->shape;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    SetShape(id, s);
}

void Physics2D::SetBoxHalfExtents(BodyId id, Vector2 halfExtents) {
    const Body* b = Find(id);
    if (!b) return;
    ShapeDesc s = b->shape;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    SetShape(id, s);
}

void Physics2D::SetLayer(BodyId id, int layer) {
    Body* b = Find(id);
    if (!b) return;
    b->layer = static_cast<std::uint8_t>(CheckedLayer(layer));
    MarkDirty(id.index);
}

int Physics2D::GetLayer(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->layer : 0;
}

void Physics2D::SetTrigger(BodyId id, bool isTrigger) {
    if (Body* b = Find(id)) b->trigger = isTrigger;
}

bool Physics2D::IsTrigger(BodyId id) const {
    const Body* b = Find(id);
    return b && b->trigger;
}

void Physics2D::SetType(BodyId id, BodyType type) {
    if (Body* b = Find(id)) b->type = type;
}

BodyType Physics2D::GetType(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->type : BodyType::Static;
}

void Physics2D::SetMass(BodyId id, float mass) {
    if (Body* b = Find(id)) b->invMass = mass > 0.0f ? 1.0f / mass : 1.0f;
}

void Physics2D::SetUserData(BodyId id, void* userData) {
    if (Body* b = Find(id)) b->userData = userData;
}

void* Physics2D::GetUserData(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->userData : nullptr;
}

// ---- grid ----

// The cell fits the widened bounds of 95 % of the enabled bodies; the bigger rest is kept apart. The size is
// read from a histogram of quarter octaves, so it is one of a few fixed values and rarely changes.
float Physics2D::ChooseCellSize(float halfMargin) {
    if (settings.cellSize > 0.0f) return settings.cellSize;
    std::array<std::uint32_t, 1024> histogram{};
    std::uint32_t count = 0;
    for (const Body& b : bodies) {
        if (!b.alive || !b.enabled) continue;
        float d = 2.0f * (std::max(b.aabbHalf.x, b.aabbHalf.y) + halfMargin);
        std::uint32_t bits = std::bit_cast<std::uint32_t>(d);
        ++histogram[(bits >> 21) & 1023u];
        ++count;
    }
    if (count == 0) return 1.0f;
    std::uint32_t wanted = count - count / 20, seen = 0;
    std::uint32_t bin = 0;
    for (; bin < 1023; ++bin) {
        seen += histogram[bin];
        if (seen >= wanted) break;
    }
    float upper = std::bit_cast<float>((bin + 1) << 21);
    if (!(upper >= 0.01f)) upper = 0.01f;
    if (!(upper <= 1.0e6f)) upper = 1.0e6f;
    return upper;
}

void Physics2D::FillProxy(std::uint32_t slot, std::uint32_t bodyIndex, float halfMargin) {
    const Body& b = bodies[bodyIndex];
    Proxy& p = proxies[slot];
    p.minX = b.center.x - b.aabbHalf.x - halfMargin;
    p.minY = b.center.y - b.aabbHalf.y - halfMargin;
    p.maxX = b.center.x + b.aabbHalf.x + halfMargin;
    p.maxY = b.center.y + b.aabbHalf.y + halfMargin;
    p.cellX = CellCoord(b.center.x, invCellSize);
    p.cellY = CellCoord(b.center.y, invCellSize);
    p.body = bodyIndex;
    p.layer = b.layer;
    bool dynamicSolid = b.type == BodyType::Dynamic && !b.trigger;
    p.flags =
        static_cast<std::uint8_t>((b.trigger ? FlagTrigger : 0) | (dynamicSolid ? FlagDynamicSolid : 0));
    SolverShape& s = shapes[slot];
    s.x = b.center.x;
    s.y = b.center.y;
    s.kind = b.shape.kind;
    if (b.shape.kind == ShapeKind::Circle) {
        s.extentX = s.extentY = b.shape.radius;
    } else {
        s.extentX = b.shape.halfExtents.x;
        s.extentY = b.shape.halfExtents.y;
    }
    s.axisX = b.axis.x;
    s.axisY = b.axis.y;
    s.invMass = dynamicSolid ? b.invMass : 0.0f;
}

void Physics2D::BuildGrid(float margin) {
    const float halfMargin = margin * 0.5f;
    cellSize = ChooseCellSize(halfMargin);
    invCellSize = 1.0f / cellSize;
    const std::uint32_t n = static_cast<std::uint32_t>(bodies.size());
    const std::uint32_t tableSize = std::bit_ceil(std::max<std::uint32_t>(16u, 2u * n));
    bucketMask = tableSize - 1;
    bucketStart.assign(tableSize + 1, 0);
    bodyBucket.resize(n);

    const float limit = cellSize * 0.5f;
    std::uint32_t small = 0, large = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Body& b = bodies[i];
        if (!b.alive || !b.enabled) {
            bodyBucket[i] = NoBucket;
            continue;
        }
        if (b.aabbHalf.x + halfMargin <= limit && b.aabbHalf.y + halfMargin <= limit) {
            std::uint32_t bucket =
                CellHash(CellCoord(b.center.x, invCellSize), CellCoord(b.center.y, invCellSize)) & bucketMask;
            bodyBucket[i] = bucket;
            ++bucketStart[bucket + 1];
            ++small;
        } else {
            bodyBucket[i] = LargeBucket;
            ++large;
        }
    }
    for (std::uint32_t k = 0; k < tableSize; ++k) bucketStart[k + 1] += bucketStart[k];
    bucketCursor.assign(bucketStart.begin(), bucketStart.end() - 1);

    smallCount = small;
    proxies.resize(small + large);
    shapes.resize(small + large);
    std::uint32_t largeSlot = small;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t bucket = bodyBucket[i];
        if (bucket == NoBucket) continue;
        std::uint32_t slot = bucket == LargeBucket ? largeSlot++ : bucketCursor[bucket]++;
        FillProxy(slot, i, halfMargin);
    }

    // Large bodies sorted along x for their sweep against each other.
    largeOrder.clear();
    for (std::uint32_t slot = small; slot < small + large; ++slot) largeOrder.push_back(slot);
    std::sort(largeOrder.begin(), largeOrder.end(), [this](std::uint32_t l, std::uint32_t r) {
        const float lx = proxies[l].minX, rx = proxies[r].minX;
        return lx < rx || (lx == rx && l < r);
    });

    for (std::uint32_t i : dirtyList) bodies[i].dirty = false;
    dirtyList.clear();
    gridValid = true;
}

template <bool Solids>
void Physics2D::ConsiderPair(std::uint32_t a, std::uint32_t b) {
    const Proxy& pa = proxies[a];
    const Proxy& pb = proxies[b];
    if (!((collisionMatrix[pa.layer] >> pb.layer) & 1u)) return;
    const std::uint8_t flags = pa.flags | pb.flags;
    if (!Solids && !(flags & FlagTrigger)) return;
    if (!(flags & (FlagTrigger | FlagDynamicSolid))) return;
    if (pa.maxX < pb.minX || pb.maxX < pa.minX || pa.maxY < pb.minY || pb.maxY < pa.minY) return;
    if (flags & FlagTrigger) {
        triggerPairs.push_back({a, b});
    } else if (Solids) {
        solidPairs.push_back({a, b});
    }
}

template <bool Solids>
void Physics2D::FindPairs() {
    solidPairs.clear();
    triggerPairs.clear();
    const std::uint32_t small = smallCount;
    const std::uint32_t total = static_cast<std::uint32_t>(proxies.size());

    for (std::uint32_t a = 0; a < small; ++a) {
        const std::int32_t cx = proxies[a].cellX, cy = proxies[a].cellY;
        std::uint32_t end = bucketStart[(CellHash(cx, cy) & bucketMask) + 1];
        for (std::uint32_t q = a + 1; q < end; ++q) {
            if (proxies[q].cellX == cx && proxies[q].cellY == cy) ConsiderPair<Solids>(a, q);
        }
        for (const auto& d : ForwardCells) {
            const std::int32_t nx = cx + d[0], ny = cy + d[1];
            const std::uint32_t bucket = CellHash(nx, ny) & bucketMask;
            for (std::uint32_t q = bucketStart[bucket], qEnd = bucketStart[bucket + 1]; q < qEnd; ++q) {
                if (proxies[q].cellX == nx && proxies[q].cellY == ny) ConsiderPair<Solids>(a, q);
            }
        }
    }

    // Large against small: every cell a small body touching it can be filed in.
    const float reach = cellSize * 0.5f;
    for (std::uint32_t l = small; l < total; ++l) {
        const Proxy& pl = proxies[l];
        const std::int32_t x0 = CellCoord(pl.minX - reach, invCellSize),
                           x1 = CellCoord(pl.maxX + reach, invCellSize);
        const std::int32_t y0 = CellCoord(pl.minY - reach, invCellSize),
                           y1 = CellCoord(pl.maxY + reach, invCellSize);
        const std::int64_t cells =
            (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(y1) - y0 + 1);
        if (cells > static_cast<std::int64_t>(small)) {
            for (std::uint32_t q = 0; q < small; ++q) ConsiderPair<Solids>(l, q);
            continue;
        }
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::uint32_t bucket = CellHash(x, y) & bucketMask;
                for (std::uint32_t q = bucketStart[bucket], qEnd = bucketStart[bucket + 1]; q < qEnd; ++q) {
                    if (proxies[q].cellX == x && proxies[q].cellY == y) ConsiderPair<Solids>(l, q);
                }
            }
        }
    }

    // Large against large: sweep along x.
    for (std::size_t i = 0; i < largeOrder.size(); ++i) {
        const std::uint32_t a = largeOrder[i];
        const float maxX = proxies[a].maxX;
        for (std::size_t j = i + 1; j < largeOrder.size() && proxies[largeOrder[j]].minX <= maxX; ++j) {
            ConsiderPair<Solids>(a, largeOrder[j]);
        }
    }
}

void Physics2D::ResolvePair(std::uint32_t a, std::uint32_t b) {
    SolverShape& sa = shapes[a];
    SolverShape& sb = shapes[b];
    Geometry2D::Penetration pen;
    if (sa.kind == ShapeKind::Circle && sb.kind == ShapeKind::Circle) {
        const float dx = sb.x - sa.x, dy = sb.y - sa.y;
        const float r = sa.extentX + sb.extentX;
        const float d2 = dx * dx + dy * dy;
        if (d2 >= r * r) return;
        const float d = std::sqrt(d2);
        if (d > 0.0f) {
            pen.normal = {dx / d, dy / d};
        } else {
            const std::uint32_t ba = proxies[a].body, bb = proxies[b].body;
            pen.normal = ba < bb ? CoincidentNormal(ba, bb) : -CoincidentNormal(bb, ba);
        }
        pen.depth = r - d;
    } else if (sa.kind == ShapeKind::Circle) {
        if (!Geometry2D::Penetrate(AsCircle(sa), AsBox(sb), pen)) return;
    } else if (sb.kind == ShapeKind::Circle) {
        if (!Geometry2D::Penetrate(AsBox(sa), AsCircle(sb), pen)) return;
    } else {
        if (!Geometry2D::Penetrate(AsBox(sa), AsBox(sb), pen)) return;
    }
    const float wa = sa.invMass, wb = sb.invMass;
    const float share = pen.depth / (wa + wb);
    sa.x -= pen.normal.x * share * wa;
    sa.y -= pen.normal.y * share * wa;
    sb.x += pen.normal.x * share * wb;
    sb.y += pen.normal.y * share * wb;
}

// Moves the bodies by what the solver moved their shapes; returns the largest move along an axis. The
// shape's centre is then taken from the body again, so a body's centre is always its position plus offset.
float Physics2D::WriteBackDynamics() {
    float largest = 0.0f;
    for (std::size_t slot = 0; slot < proxies.size(); ++slot) {
        if (!(proxies[slot].flags & FlagDynamicSolid)) continue;
        SolverShape& s = shapes[slot];
        Body& b = bodies[proxies[slot].body];
        const float dx = s.x - b.center.x, dy = s.y - b.center.y;
        if (dx == 0.0f && dy == 0.0f) continue;
        largest = std::max(largest, std::max(std::fabs(dx), std::fabs(dy)));
        b.position.x += dx;
        b.position.y += dy;
        RefreshCenter(b);
        s.x = b.center.x;
        s.y = b.center.y;
    }
    return largest;
}

void Physics2D::CollectTriggerContacts() {
    touchingKeys.clear();
    for (const ProxyPair& p : triggerPairs) {
        if (ShapesOverlap(shapes[p.a], shapes[p.b]))
            touchingKeys.push_back(PairKey(proxies[p.a].body, proxies[p.b].body));
    }
    std::sort(touchingKeys.begin(), touchingKeys.end());
}

void Physics2D::PushContact(std::uint64_t key) {
    const std::uint32_t lo = static_cast<std::uint32_t>(key >> 32), hi = static_cast<std::uint32_t>(key);
    const Body& a = bodies[lo];
    const Body& b = bodies[hi];
    nextContacts.push_back(
        {key, {lo, a.generation}, {hi, b.generation}, a.epoch, b.epoch, a.userData, b.userData});
}

void Physics2D::EmitEvents() {
    nextContacts.clear();
    std::size_t i = 0, j = 0;
    auto exitOf = [this](const Contact& c) {
        events.push_back({ContactEventType::Exit, c.a, c.b, c.userDataA, c.userDataB});
    };
    auto enter = [this](std::uint64_t key) {
        PushContact(key);
        const Contact& c = nextContacts.back();
        events.push_back({ContactEventType::Enter, c.a, c.b, c.userDataA, c.userDataB});
    };
    while (i < contacts.size() || j < touchingKeys.size()) {
        if (j == touchingKeys.size() || (i < contacts.size() && contacts[i].key < touchingKeys[j])) {
            exitOf(contacts[i++]);
        } else if (i == contacts.size() || touchingKeys[j] < contacts[i].key) {
            enter(touchingKeys[j++]);
        } else {
            const Contact& old = contacts[i++];
            const std::uint64_t key = touchingKeys[j++];
            const Body& a = bodies[old.a.index];
            const Body& b = bodies[old.b.index];
            if (a.epoch == old.epochA && b.epoch == old.epochB) {
                PushContact(key);
                const Contact& c = nextContacts.back();
                events.push_back({ContactEventType::Stay, c.a, c.b, c.userDataA, c.userDataB});
            } else {
                // One side was disabled or replaced since: the old contact ends and a new one begins.
                exitOf(old);
                enter(key);
            }
        }
    }
    std::swap(contacts, nextContacts);
}

void Physics2D::Step(float dt) {
    (void)dt;
    events.clear();
    const float margin = settings.iterations > 0 ? settings.margin : 0.0f;
    BuildGrid(margin);
    FindPairs<true>();
    for (int it = 0; it < settings.iterations; ++it) {
        for (const ProxyPair& p : solidPairs) ResolvePair(p.a, p.b);
    }
    const float moved = WriteBackDynamics();
    if (moved > margin * 0.5f) {
        // A body moved further than the gathered pairs allow for: gather the trigger pairs again.
        BuildGrid(0.0f);
        FindPairs<false>();
    }
    CollectTriggerContacts();
    EmitEvents();
}

// ---- queries ----

template <typename Shape>
int Physics2D::RunQuery(const Shape& shape, Vector2 aabbHalf, LayerMask mask, std::span<BodyId> out,
                        int* total) {
    // Many bodies changed since the grid was built: build it again rather than test each one.
    if (!gridValid || (dirtyList.size() > 64 && dirtyList.size() * 8 > bodies.size())) BuildGrid(0.0f);

    queryHits.clear();
    const Vector2 c = QueryCenter(shape);
    const float minX = c.x - aabbHalf.x, maxX = c.x + aabbHalf.x;
    const float minY = c.y - aabbHalf.y, maxY = c.y + aabbHalf.y;
    auto test = [&](std::uint32_t index) {
        const Body& b = bodies[index];
        if (!b.alive || !b.enabled || !((mask >> b.layer) & 1u)) return;
        if (b.center.x + b.aabbHalf.x < minX || b.center.x - b.aabbHalf.x > maxX ||
            b.center.y + b.aabbHalf.y < minY || b.center.y - b.aabbHalf.y > maxY) {
            return;
        }
        if (QueryHits(shape, b)) queryHits.push_back(index);
    };
    auto testFiled = [&](std::uint32_t slot) {
        const std::uint32_t index = proxies[slot].body;
        if (!bodies[index].dirty) test(index);
    };

    const float reach = cellSize * 0.5f;
    const std::int32_t x0 = CellCoord(minX - reach, invCellSize), x1 = CellCoord(maxX + reach, invCellSize);
    const std::int32_t y0 = CellCoord(minY - reach, invCellSize), y1 = CellCoord(maxY + reach, invCellSize);
    const std::int64_t cells =
        (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(y1) - y0 + 1);
    if (cells > static_cast<std::int64_t>(smallCount)) {
        for (std::uint32_t slot = 0; slot < smallCount; ++slot) testFiled(slot);
    } else {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::uint32_t bucket = CellHash(x, y) & bucketMask;
                for (std::uint32_t q = bucketStart[bucket], qEnd = bucketStart[bucket + 1]; q < qEnd; ++q) {
                    if (proxies[q].cellX == x && proxies[q].cellY == y) testFiled(q);
                }
            }
        }
    }
    for (std::uint32_t slot = smallCount; slot < proxies.size(); ++slot) testFiled(slot);
    for (std::uint32_t index : dirtyList) test(index);

    std::sort(queryHits.begin(), queryHits.end());
    const std::size_t n = std::min(queryHits.size(), out.size());
    for (std::size_t k = 0; k < n; ++k) out[k] = {queryHits[k], bodies[queryHits[k]].generation};
    if (total) *total = static_cast<int>(queryHits.size());
    return static_cast<int>(n);
}

int Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<BodyId> out,
                             int* total) {
    radius = std::max(0.0f, radius);
    return RunQuery(Geometry2D::Circle{center, radius}, {radius, radius}, mask, out, total);
}

int Physics2D::OverlapBox(Vector2 center, Vector2 halfExtents, float angleDeg, LayerMask mask,
                          std::span<BodyId> out, int* total) {
    halfExtents = {std::max(0.0f, halfExtents.x), std::max(0.0f, halfExtents.y)};
    const Geometry2D::OrientedBox box = Geometry2D::OrientedBox::From({center, halfExtents, angleDeg});
    return RunQuery(box, Geometry2D::AabbHalfExtents(box), mask, out, total);
}

}  // namespace Engine
