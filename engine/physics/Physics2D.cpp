#include "engine/physics/Physics2D.h"
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

constexpr std::uint8_t FlagTrigger = 1;
constexpr std::uint8_t FlagDynamicSolid = 2;
constexpr std::uint8_t FlagBox = 4;
constexpr std::uint8_t PlaceActive = 8;  // alive and enabled; places only, never proxies
constexpr std::uint32_t NoBucket = UINT32_MAX;
// Pairs keep their kind in the two top bits of a body slot.
constexpr std::uint32_t MaxBodies = 1u << 30;
constexpr std::uint32_t LargeBucket = UINT32_MAX - 1;

// Four lanes of floats or integers (GCC and Clang vector extensions: SSE on x86, NEON on ARM).
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using UInt4 = std::uint32_t __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline UInt4 LoadUInt4(const std::uint32_t* p) {
    UInt4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bit i set when lane i of a comparison's result is set.
inline std::uint32_t KeptLanes(Int4 keep) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(keep)));
#else
    const UInt4 bits = reinterpret_cast<UInt4>(keep) & UInt4{1u, 2u, 4u, 8u};
    return bits[0] | bits[1] | bits[2] | bits[3];
#endif
}

// For each set of kept lanes, the kept lanes in order, two bits each, then lane 3 to fill up.
constexpr std::array<std::uint32_t, 16> PackedLaneOrder = [] {
    std::array<std::uint32_t, 16> table{};
    for (std::uint32_t m = 0; m < 16; ++m) {
        std::uint32_t order = 0, n = 0;
        for (std::uint32_t lane = 0; lane < 4; ++lane)
            if ((m >> lane) & 1u) order |= lane << (2 * n++);
        for (; n < 4; ++n) order |= 3u << (2 * n);
        table[m] = order;
    }
    return table;
}();

// The four neighbour cells "ahead" of a cell: with the cell itself they visit each pair of cells once.
constexpr int ForwardCells[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};

inline std::uint32_t MixBits(std::int32_t x, std::int32_t y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

inline std::int32_t CellCoord(float v, float invCell) {
    float f = v * invCell;
    // Far-off or broken coordinates land in the outermost cells instead of overflowing.
    if (!(f >= -1.0e9f)) f = -1.0e9f;
    if (!(f <= 1.0e9f)) f = 1.0e9f;
    // Rounded down: truncated, then one less where that went up (negative fractions). Both bounds are whole,
    // so this is the floor of the unbounded value, bounded.
    const std::int32_t t = static_cast<std::int32_t>(f);
    return t - (static_cast<float>(t) > f ? 1 : 0);
}

// How far from `at` a search across tables looks: a body's half size and the other table's largest, a little
// wider than the sum, so that rounding never leaves a touching pair unseen.
inline float SearchReach(float half, float reach, float at) {
    return (half + reach) * 1.001f + 1.0e-6f * (1.0f + std::fabs(at));
}

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Direction in which two circles on the same centre part: fixed by the pair, never by chance.
inline Vector2 CoincidentNormal(std::uint32_t lowBody, std::uint32_t highBody) {
    std::uint32_t h = MixBits(static_cast<std::int32_t>(lowBody), static_cast<std::int32_t>(highBody));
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
inline bool QueryHits(const Geometry2D::Circle& q, const B& b, bool box) {
    if (!box) return Geometry2D::Overlap(q, Geometry2D::Circle{b.center, b.extent.x});
    return Geometry2D::Overlap(q, Geometry2D::OrientedBox{b.center, b.extent, b.axis});
}
template <typename B>
inline bool QueryHits(const Geometry2D::OrientedBox& q, const B& b, bool box) {
    if (!box) return Geometry2D::Overlap(Geometry2D::Circle{b.center, b.extent.x}, q);
    return Geometry2D::Overlap(q, Geometry2D::OrientedBox{b.center, b.extent, b.axis});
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

// Sorts pair keys in place by radix, 12 bits at a time. Body indices fill only the low bits of both halves of
// a key, so the two halves are first packed side by side (the order stays the same), and the digits that are
// the same in every key are skipped: up to 4,096 bodies take two passes. `scratch` is resized as needed.
void RadixSort(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
    if (keys.size() < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::uint32_t lowOr = 0;
    for (std::uint64_t k : keys) lowOr |= static_cast<std::uint32_t>(k);
    const int lowBits = std::bit_width(lowOr);
    const std::uint64_t lowMask = (std::uint64_t{1} << lowBits) - 1;
    std::uint64_t allOr = 0, allAnd = ~std::uint64_t{0};
    for (std::uint64_t& k : keys) {
        k = ((k >> 32) << lowBits) | (k & lowMask);
        allOr |= k;
        allAnd &= k;
    }
    const std::uint64_t varying = allOr ^ allAnd;
    scratch.resize(keys.size());
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    const std::size_t n = keys.size();
    for (int shift = 0; shift < 64; shift += 12) {
        if (((varying >> shift) & 0xFFFu) == 0) continue;
        std::array<std::uint32_t, 4096> count{};
        for (std::size_t i = 0; i < n; ++i) ++count[(from[i] >> shift) & 0xFFFu];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < n; ++i) to[count[(from[i] >> shift) & 0xFFFu]++] = from[i];
        std::swap(from, to);
    }
    for (std::size_t i = 0; i < n; ++i) keys[i] = ((from[i] >> lowBits) << 32) | (from[i] & lowMask);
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
    // Some slack always, so that pairs that just touch are never lost to rounding.
    settings.margin = std::max(0.001f, settings.margin);
    gridValid = false;
    gridKept = false;
}

// ---- layers ----

int Physics2D::CheckedLayer(int layer) const {
    if (layer >= 0 && layer < MaxPhysicsLayers) return layer;
    Log::Warn("Physics2D: layer {} is outside 0..{}; using layer 0", layer, MaxPhysicsLayers - 1);
    return 0;
}

void Physics2D::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= MaxPhysicsLayers) {
        Log::Warn("Physics2D: cannot name layer {} \"{}\"", layer, name);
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
        Log::Warn("Physics2D: no collision setting for layers {} and {}", a, b);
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

Physics2D::Side& Physics2D::ChangeSide(std::uint32_t index) {
    Side& s = sides[index];
    if (s.changedAt != contactPass) {
        sidesBefore[index] = s;
        s.changedAt = contactPass;
    }
    return s;
}

void Physics2D::MarkDirty(std::uint32_t index) {
    BodyPlace& p = places[index];
    if (p.dirty) return;
    p.dirty = true;
    dirtyList.push_back(index);
}

void Physics2D::RefreshFlags(std::uint32_t index) {
    const Body& b = bodies[index];
    BodyPlace& p = places[index];
    const bool dynamicSolid = b.type == BodyType::Dynamic && !b.trigger;
    p.flags = static_cast<std::uint8_t>(
        (b.alive && b.enabled ? PlaceActive : 0) | (b.trigger ? FlagTrigger : 0) |
        (dynamicSolid ? FlagDynamicSolid : 0) | (b.shape.kind == ShapeKind::Box ? FlagBox : 0));
    p.solverInvMass = dynamicSolid ? b.invMass : 0.0f;
}

void Physics2D::RefreshRotation(std::uint32_t index) {
    Body& b = bodies[index];
    BodyPlace& p = places[index];
    Vector2 rot = b.angle == 0.0f ? Vector2{1.0f, 0.0f} : Vector2::FromAngle(b.angle);
    const Vector2 o = b.shape.offset;
    p.worldOffset = {o.x * rot.x - o.y * rot.y, o.x * rot.y + o.y * rot.x};
    if (b.shape.kind == ShapeKind::Box) {
        float a = b.angle + b.shape.angle;
        p.axis = a == 0.0f ? Vector2{1.0f, 0.0f} : Vector2::FromAngle(a);
        p.extent = b.shape.halfExtents;
        p.aabbHalf = Geometry2D::AabbHalfExtents({{}, b.shape.halfExtents, p.axis});
    } else {
        p.axis = {1.0f, 0.0f};
        p.extent = {b.shape.radius, b.shape.radius};
        p.aabbHalf = p.extent;
    }
}

void Physics2D::RefreshCenter(std::uint32_t index) {
    places[index].center = places[index].position + places[index].worldOffset;
}

BodyId Physics2D::CreateBody(const BodyDesc& desc) {
    std::uint32_t index;
    if (freeList.empty() && bodies.size() >= MaxBodies) {
        Log::Error("Physics2D: no room for more than {} bodies", MaxBodies);
        return {};
    }
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
        places.emplace_back();
        sides.emplace_back();
        sidesBefore.emplace_back();
    }
    Body& b = bodies[index];
    Side& side = ChangeSide(index);
    side.userData = desc.userData;
    side.generation = b.generation;
    side.reports = desc.reports;
    b.shape = Sanitized(desc.shape);
    b.angle = desc.angle;
    b.invMass = desc.mass > 0.0f ? 1.0f / desc.mass : 1.0f;
    b.type = desc.type;
    b.alive = true;
    b.enabled = desc.enabled;
    b.trigger = desc.isTrigger;
    places[index].position = desc.position;
    places[index].layer = static_cast<std::uint8_t>(CheckedLayer(desc.layer));
    RefreshFlags(index);
    RefreshRotation(index);
    RefreshCenter(index);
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
    Side& side = ChangeSide(id.index);
    side.generation = b->generation;
    ++side.epoch;
    RefreshFlags(id.index);
    freeList.push_back(id.index);
    --aliveCount;
}

void Physics2D::SetEnabled(BodyId id, bool enabled) {
    Body* b = Find(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    RefreshFlags(id.index);
    if (enabled) {
        MarkDirty(id.index);
    } else {
        ++ChangeSide(id.index).epoch;
    }
}

bool Physics2D::IsEnabled(BodyId id) const {
    const Body* b = Find(id);
    return b && b->enabled;
}

void Physics2D::SetTransform(BodyId id, Vector2 position, float angleDeg) {
    Body* b = Find(id);
    if (!b) return;
    places[id.index].position = position;
    if (angleDeg != b->angle) {
        b->angle = angleDeg;
        RefreshRotation(id.index);
    }
    RefreshCenter(id.index);
    MarkDirty(id.index);
}

void Physics2D::SetPosition(BodyId id, Vector2 position) {
    if (!Find(id)) return;
    places[id.index].position = position;
    RefreshCenter(id.index);
    MarkDirty(id.index);
}

Vector2 Physics2D::GetPosition(BodyId id) const {
    return Find(id) ? places[id.index].position : Vector2{};
}

float Physics2D::GetAngle(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->angle : 0.0f;
}

void Physics2D::SetShape(BodyId id, const ShapeDesc& shape) {
    Body* b = Find(id);
    if (!b) return;
    b->shape = Sanitized(shape);
    RefreshFlags(id.index);
    RefreshRotation(id.index);
    RefreshCenter(id.index);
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
    if (!Find(id)) return;
    places[id.index].layer = static_cast<std::uint8_t>(CheckedLayer(layer));
    MarkDirty(id.index);
}

int Physics2D::GetLayer(BodyId id) const {
    return Find(id) ? places[id.index].layer : 0;
}

void Physics2D::SetTrigger(BodyId id, bool isTrigger) {
    if (Body* b = Find(id)) {
        b->trigger = isTrigger;
        RefreshFlags(id.index);
    }
}

bool Physics2D::IsTrigger(BodyId id) const {
    const Body* b = Find(id);
    return b && b->trigger;
}

void Physics2D::SetType(BodyId id, BodyType type) {
    if (Body* b = Find(id)) {
        b->type = type;
        RefreshFlags(id.index);
    }
}

BodyType Physics2D::GetType(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->type : BodyType::Static;
}

void Physics2D::SetMass(BodyId id, float mass) {
    if (Body* b = Find(id)) {
        b->invMass = mass > 0.0f ? 1.0f / mass : 1.0f;
        RefreshFlags(id.index);
    }
}

void Physics2D::SetUserData(BodyId id, void* userData) {
    if (Find(id)) ChangeSide(id.index).userData = userData;
}

void* Physics2D::GetUserData(BodyId id) const {
    return Find(id) ? sides[id.index].userData : nullptr;
}

void Physics2D::SetReports(BodyId id, ContactReports reports) {
    if (Find(id)) ChangeSide(id.index).reports = static_cast<ContactReports>(reports & ReportAll);
}

ContactReports Physics2D::GetReports(BodyId id) const {
    return Find(id) ? sides[id.index].reports : ReportAll;
}

// ---- grid ----

// Picks the cell size and lays the grid over the enabled bodies. The cell fits the widened bounds of 95 % of
// them; the bigger rest is kept apart. The sizes are counted in a histogram of quarter octaves, and the cell
// is the largest size in the quarter where 95 % is reached. Cells are numbered row by row across the bodies'
// extent, so neighbouring cells sit next to each other in memory; beyond the table's size the numbering wraps
// (cells then share buckets and are told apart by their coordinates).
bool Physics2D::LayOutGrid(float halfMargin) {
    std::array<std::uint32_t, 1024> histogram{};
    std::array<float, 1024> largestInBin{};
    std::uint32_t count = 0;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool unplaced = false;  // a centre that is not a number lands in no cell of the extent
    LayerMask solidLayers = 0, triggerLayers = 0;
    for (const BodyPlace& b : places) {
        if (!(b.flags & PlaceActive)) continue;
        (b.flags & FlagTrigger ? triggerLayers : solidLayers) |= LayerMask{1} << b.layer;
        unplaced |= !(b.center.x == b.center.x) || !(b.center.y == b.center.y);
        if (count == 0) {
            minX = maxX = b.center.x;
            minY = maxY = b.center.y;
        } else {
            minX = std::min(minX, b.center.x);
            maxX = std::max(maxX, b.center.x);
            minY = std::min(minY, b.center.y);
            maxY = std::max(maxY, b.center.y);
        }
        const float d = 2.0f * (std::max(b.aabbHalf.x, b.aabbHalf.y) + halfMargin);
        const std::uint32_t bin = (std::bit_cast<std::uint32_t>(d) >> 21) & 1023u;
        ++histogram[bin];
        largestInBin[bin] = std::max(largestInBin[bin], d);
        ++count;
    }
    float cell = settings.cellSize;
    if (cell <= 0.0f) {
        const std::uint32_t wanted = count - count / 20;
        std::uint32_t seen = 0, bin = 0;
        for (; bin < 1023; ++bin) {
            seen += histogram[bin];
            if (seen >= wanted) break;
        }
        cell = count == 0 ? 1.0f : largestInBin[bin];
        if (!(cell >= 0.01f)) cell = 0.01f;
        if (!(cell <= 1.0e6f)) cell = 1.0e6f;
    }
    const float invCell = 1.0f / cell;
    // One empty cell of border on every side.
    const std::int32_t x0 = CellCoord(minX, invCell) - 1;
    const std::int32_t y0 = CellCoord(minY, invCell) - 1;
    const std::int64_t width = static_cast<std::int64_t>(CellCoord(maxX, invCell)) - x0 + 2;
    const std::int64_t height = static_cast<std::int64_t>(CellCoord(maxY, invCell)) - y0 + 2;
    const std::uint64_t wanted = std::max<std::uint64_t>(16u, 2u * bodies.size());
    const std::uint64_t cells = static_cast<std::uint64_t>(width * height);
    // A dense table (a bucket for every cell) while it costs at most eight buckets a body.
    const bool dense = !unplaced && cells <= 4u * wanted;
    // A dense grid keeps a table of cells for the solids and one for the triggers of each layer, while that
    // costs at most 16 buckets a body, so that layers that never meet are never compared. The solids share
    // one table so that their pairs, which are resolved one after the other, come in the order of one table.
    const std::uint64_t tables =
        static_cast<std::uint64_t>(std::popcount(triggerLayers)) + (solidLayers != 0 ? 1u : 0u);
    const std::uint32_t tableCount =
        dense && tables > 1 && tables * cells <= 8u * wanted ? static_cast<std::uint32_t>(tables) : 1u;
    std::array<std::uint8_t, MaxPhysicsLayers> tableOfLayer{};
    std::array<LayerMask, MaxPhysicsLayers + 1> tableLayers;
    tableLayers.fill(~LayerMask{0});
    if (tableCount > 1) {
        std::uint32_t k = 0;
        if (solidLayers != 0) tableLayers[k++] = solidLayers;
        for (int layer = 0; layer < MaxPhysicsLayers; ++layer) {
            if (!((triggerLayers >> layer) & 1u)) continue;
            tableOfLayer[static_cast<std::size_t>(layer)] = static_cast<std::uint8_t>(k);
            tableLayers[k++] = LayerMask{1} << layer;
        }
    }

    // Dense grids are numbered row by row, so a wider one orders the cells the same: the grid of the last
    // build serves while its cells and tables are those this one would have and every body lies inside it.
    const bool keep = gridKept && dense && denseGrid && cell == cellSize && halfMargin == gridHalfMargin &&
                      tableCount == classCount && tableOfLayer == classOfLayer &&
                      tableLayers == classLayers && x0 >= originX && y0 >= originY &&
                      x0 + width <= std::int64_t{originX} + gridWidth &&
                      y0 + height <= std::int64_t{originY} + gridHeight;
    if (!keep) {
        cellSize = cell;
        invCellSize = invCell;
        gridHalfMargin = halfMargin;
        denseGrid = dense;
        std::int64_t left = x0, bottom = y0, w = width, h = height;
        if (dense) {
            // Room for the bodies to spread a little before the grid must be laid out again.
            const std::int64_t roomX = 2 + width / 32, roomY = 2 + height / 32;
            left -= roomX;
            bottom -= roomY;
            w += 2 * roomX;
            h += 2 * roomY;
        }
        originX = static_cast<std::int32_t>(left);
        originY = static_cast<std::int32_t>(bottom);
        gridWidth = static_cast<std::uint32_t>(w);
        gridHeight = static_cast<std::uint32_t>(h);
        const std::uint64_t gridCells = static_cast<std::uint64_t>(w * h);
        const std::uint64_t tableSize = std::bit_ceil(dense ? std::max(wanted, gridCells) : wanted);
        bucketMask = static_cast<std::uint32_t>(tableSize - 1);
        classCount = tableCount;
        classCells = dense ? static_cast<std::uint32_t>(gridCells) : static_cast<std::uint32_t>(tableSize);
        classOfLayer = tableOfLayer;
        classLayers = tableLayers;
        solidClass = 0;
    }
    for (std::uint32_t k = 0; k < classCount; ++k) {
        classMeets[k] = 0;
        for (int layer = 0; layer < MaxPhysicsLayers; ++layer)
            if ((classLayers[k] >> layer) & 1u)
                classMeets[k] |= collisionMatrix[static_cast<std::size_t>(layer)];
    }
    return keep;
}

Physics2D::ShapeView Physics2D::ViewOf(std::uint32_t slot) const {
    const SolverCircle& c = solverCircles[slot];
    if (!(proxies[slot].flags & FlagBox))
        return {c.x, c.y, c.radius, c.radius, 1.0f, 0.0f, ShapeKind::Circle};
    const SolverBoxPart& x = solverBoxes[slot];
    return {c.x, c.y, c.radius, x.extentY, x.axisX, x.axisY, x.kind};
}

void Physics2D::BuildGrid(float margin) {
    const float halfMargin = margin * 0.5f;
    const bool keep = LayOutGrid(halfMargin);
    const std::uint32_t n = static_cast<std::uint32_t>(bodies.size());
    const std::uint32_t buckets = classCount * classCells;
    const bool classes = classCount > 1;
    // While few bodies change buckets, those that stay keep their order and the others are sorted in;
    // else all are dealt out to their buckets again (which gives the same order). The buckets are then
    // counted from the sorted slots (in the order of memory), or first.
    const bool inPlace = keep && std::uint64_t{lastMoved} * 4 <= smallCount;
    lastMoved = 0;
    if (inPlace)
        bucketStart.resize(static_cast<std::size_t>(buckets) + 1);
    else
        bucketStart.assign(static_cast<std::size_t>(buckets) + 1, 0);
    bodyBucket.resize(n);
    bodyCell.resize(n);
    // Sized with the bodies, so that a step or query that first needs them does not allocate.
    bodyStamp.resize(n, 0u);
    hitBits.resize((static_cast<std::size_t>(n) + 63) / 64, 0u);
    if (classes) {
        for (std::uint32_t k = 0; k < classCount; ++k) classLayerCount[k].fill(0);
        classBoxes.fill(0);
    }
    // Filed now, or not to be found.
    for (std::uint32_t i : dirtyList) places[i].dirty = false;

    const float limit = cellSize * 0.5f;
    std::uint32_t small = 0, large = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const BodyPlace& b = places[i];
        if (!(b.flags & PlaceActive)) {
            bodyBucket[i] = NoBucket;
            continue;
        }
        if (b.aabbHalf.x + halfMargin <= limit && b.aabbHalf.y + halfMargin <= limit) {
            const std::int32_t cellX = CellCoord(b.center.x, invCellSize);
            const std::int32_t cellY = CellCoord(b.center.y, invCellSize);
            bodyCell[i] = {cellX, cellY};
            const std::uint32_t cell = BucketOf(cellX, cellY);
            const std::uint32_t bucket = ClassOf(b) * classCells + cell;
            bodyBucket[i] = bucket;
            if (!inPlace) ++bucketStart[bucket + 1];
            if (classes) {
                ++classLayerCount[ClassOf(b)][b.layer];
                classBoxes[ClassOf(b)] += (b.flags & FlagBox) ? 1u : 0u;
            }
            ++small;
        } else {
            bodyBucket[i] = LargeBucket;
            ++large;
        }
    }
    if (!inPlace)
        for (std::uint32_t k = 0; k < buckets; ++k) bucketStart[k + 1] += bucketStart[k];

    // Small proxies in the order of (bucket, body), large ones in the order of their bodies.
    const std::uint32_t keptSmall = smallCount;
    std::uint32_t stayed = 0;
    if (inPlace) {
        // The bodies still in the bucket they were filed in last time are in that order already.
        if (++stamp == 0) {
            std::fill(bodyStamp.begin(), bodyStamp.end(), 0u);
            stamp = 1;
        }
        stayers.resize(keptSmall + 1);
        for (std::uint32_t slot = 0; slot < keptSmall; ++slot) {
            const std::uint32_t i = slotBody[slot];
            const bool stays = bodyBucket[i] == slotBucket[slot];
            stayers[stayed] = (static_cast<std::uint64_t>(slotBucket[slot]) << 32) | i;
            stayed += stays ? 1u : 0u;
            bodyStamp[i] = stays ? stamp : 0u;
        }
        stayers[stayed] = UINT64_MAX;
    }
    smallCount = small;
    proxies.resize(small + large);
    solverCircles.resize(small + large);
    solverBoxes.resize(small + large);
    // Room for a last group of four read past the end.
    for (auto* lane : {&laneX, &laneY, &laneHalfX, &laneHalfY}) lane->resize(small + large + 4);
    laneLayerBit.resize(small + large + 4);
    laneFlags.resize(small + large + 4);
    laneRadius.resize(small + large + 4);
    slotBody.resize(small + large + 4);  // as the lanes
    slotBucket.resize(small);
    std::uint32_t largeSlot = small;
    if (inPlace) {
        // The others are sorted in.
        moverKeys.resize(static_cast<std::size_t>(small) + 1);
        std::uint32_t moved = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t bucket = bodyBucket[i];
            if (bucket == LargeBucket) slotBody[largeSlot++] = i;
            moverKeys[moved] = (static_cast<std::uint64_t>(bucket) << 32) | i;
            moved += bucket < LargeBucket && bodyStamp[i] != stamp ? 1u : 0u;
        }
        lastMoved = moved;
        if (moved < 1024) {
            std::sort(moverKeys.begin(), moverKeys.begin() + moved);
        } else {
            moverKeys.resize(moved);
            RadixSort(moverKeys, sortScratch);
            moverKeys.resize(static_cast<std::size_t>(moved) + 1);
        }
        moverKeys[moved] = UINT64_MAX;
        const std::uint64_t* st = stayers.data();
        const std::uint64_t* mv = moverKeys.data();
        for (std::uint32_t slot = 0; slot < small; ++slot) {
            const bool fromStayers = *st < *mv;
            const std::uint64_t key = fromStayers ? *st : *mv;
            st += fromStayers ? 1 : 0;
            mv += fromStayers ? 0 : 1;
            slotBucket[slot] = static_cast<std::uint32_t>(key >> 32);
            slotBody[slot] = static_cast<std::uint32_t>(key);
        }
        // Each bucket starts at the first slot of a bucket at or after it: runs of empty buckets are filled
        // at once.
        std::uint32_t* const start = bucketStart.data();
        std::uint32_t filled = 0;
        for (std::uint32_t slot = 0; slot < small; ++slot) {
            const std::uint32_t bucket = slotBucket[slot];
            if (bucket < filled) continue;
            std::fill(start + filled, start + bucket + 1, slot);
            filled = bucket + 1;
        }
        std::fill(start + filled, start + buckets + 1, small);
    } else {
        // Each body's slot first, then the slots filled in order: reading bodies here and there costs less
        // than writing a dozen arrays here and there.
        bucketCursor.assign(bucketStart.begin(), bucketStart.end() - 1);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t bucket = bodyBucket[i];
            if (bucket == NoBucket) continue;
            if (bucket == LargeBucket) {
                slotBody[largeSlot++] = i;
                continue;
            }
            const std::uint32_t slot = bucketCursor[bucket]++;
            slotBody[slot] = i;
            slotBucket[slot] = bucket;
        }
    }
    // The bodies are read in the order of their cells, here and there in memory: each is fetched a few slots
    // ahead.
    // The arrays are held in locals: the stores of one would otherwise have the others' starts read again.
    constexpr std::uint32_t Ahead = 12;
    const BodyPlace* const place = places.data();
    const std::array<std::int32_t, 2>* const cellOf = bodyCell.data();
    const std::uint32_t* const bodyOf = slotBody.data();
    Proxy* const proxyOut = proxies.data();
    SolverCircle* const circleOut = solverCircles.data();
    SolverBoxPart* const boxOut = solverBoxes.data();
    float* const xOut = laneX.data();
    float* const yOut = laneY.data();
    float* const halfXOut = laneHalfX.data();
    float* const halfYOut = laneHalfY.data();
    std::uint32_t* const layerBitOut = laneLayerBit.data();
    std::uint32_t* const flagsOut = laneFlags.data();
    float* const radiusOut = laneRadius.data();
    for (std::uint32_t slot = 0; slot < small + large; ++slot) {
        if (slot + Ahead < small + large) __builtin_prefetch(&place[bodyOf[slot + Ahead]]);
        const std::uint32_t bodyIndex = bodyOf[slot];
        const BodyPlace& b = place[bodyIndex];
        // The small ones' cells were found above.
        const std::array<std::int32_t, 2> cell =
            slot < small ? cellOf[bodyIndex]
                         : std::array<std::int32_t, 2>{CellCoord(b.center.x, invCellSize),
                                                       CellCoord(b.center.y, invCellSize)};
        const std::uint8_t flags =
            static_cast<std::uint8_t>(b.flags & (FlagTrigger | FlagDynamicSolid | FlagBox));
        circleOut[slot] = {b.center.x, b.center.y, b.extent.x, b.solverInvMass};
        if (b.flags & FlagBox) boxOut[slot] = {b.extent.y, b.axis.x, b.axis.y, ShapeKind::Box};
        xOut[slot] = b.center.x;
        yOut[slot] = b.center.y;
        halfXOut[slot] = b.aabbHalf.x + halfMargin;
        halfYOut[slot] = b.aabbHalf.y + halfMargin;
        radiusOut[slot] = b.extent.x;
        layerBitOut[slot] = 1u << b.layer;
        flagsOut[slot] = flags;
        proxyOut[slot] = {cell[0], cell[1], bodyIndex, b.layer, flags};
    }

    // Each table's largest small proxy, which bounds how far the cells of another table look into it.
    classMaxHalf.fill(0.0f);
    if (denseGrid)
        for (std::uint32_t k = 0; k < classCount; ++k)
            for (std::uint32_t slot = bucketStart[k * classCells], e = bucketStart[(k + 1) * classCells];
                 slot < e; ++slot)
                classMaxHalf[k] = std::max(classMaxHalf[k], std::max(laneHalfX[slot], laneHalfY[slot]));

    // Large bodies sorted along x for their sweep against each other.
    largeOrder.clear();
    for (std::uint32_t slot = small; slot < small + large; ++slot) largeOrder.push_back(slot);
    std::sort(largeOrder.begin(), largeOrder.end(), [this](std::uint32_t l, std::uint32_t r) {
        const float lx = laneX[l] - laneHalfX[l], rx = laneX[r] - laneHalfX[r];
        return lx < rx || (lx == rx && l < r);
    });

    dirtyList.clear();
    gridValid = true;
    gridKept = denseGrid;
    ReserveForBodies(small + large);
}

// Room for the lists of a step in proportion to the bodies filed, so that a scene whose contacts grow
// as its crowd packs tighter does not keep growing them step after step.
void Physics2D::ReserveForBodies(std::size_t filed) {
    if (filed <= reservedFor) return;
    reservedFor = filed + filed / 2;
    const std::size_t n = reservedFor;
    if (foundPairs.size() < 4 * n) foundPairs.resize(4 * n);
    if (circlePairs.size() < 3 * n) circlePairs.resize(3 * n);
    if (laneOrder.size() < 3 * n) laneOrder.resize(3 * n);
    if (triggerPairs.size() < n) triggerPairs.resize(n);
    if (shapePairs.size() < n / 4) shapePairs.resize(n / 4);
    // The contact lists end in a marker, and the events have room for every old contact ending and every
    // touching pair beginning in the same step.
    touchingKeys.reserve(n + 1);
    sortScratch.reserve(n);
    stayers.reserve(n + 1);
    moverKeys.reserve(n + 1);
    contactKeys.reserve(n + 1);
    events.reserve(2 * n);
    queryHits.reserve(n / 8 + 64);
    farMovers.reserve(n / 8 + 64);
    dirtyList.reserve(n);
}

// Where FindPairs writes, held in locals while it runs so the count stays in a register. Every kept pair goes
// to one list, its kind in the two top bits of `b`; SortPairs deals them out afterwards.
struct Physics2D::PairSink {
    ProxyPair* out;
    std::size_t count;
};

constexpr std::uint32_t PairTriggerBit = 1u << 31;
constexpr std::uint32_t PairBoxBit = 1u << 30;
constexpr std::uint32_t PairIndexMask = PairBoxBit - 1;

// Keeps a pair whose layers collide, whose widened bounds overlap and that needs work: a trigger pair, or a
// pair of solids with a dynamic one. Branch-free: the pair is always written at the end of the list and kept
// by advancing the count, so room for it must be made first.
inline void Physics2D::ConsiderPair(std::uint32_t a, std::uint32_t b, std::uint32_t sameCell,
                                    LayerMask collides, PairSink& sink) const {
    const std::uint32_t layersCollide = (collides >> proxies[b].layer) & 1u;
    const float dx = laneX[b] - laneX[a], dy = laneY[b] - laneY[a];
    const float sx = laneHalfX[a] + laneHalfX[b], sy = laneHalfY[a] + laneHalfY[b];
    const std::uint32_t flags = laneFlags[a] | laneFlags[b];
    const std::uint32_t box = (flags >> 2) & 1u;
    // Widened bounds overlap, and for two circles the widened circles too.
    const std::uint32_t overlap = static_cast<std::uint32_t>(std::fabs(dx) <= sx) &
                                  static_cast<std::uint32_t>(std::fabs(dy) <= sy) &
                                  (static_cast<std::uint32_t>(dx * dx + dy * dy <= sx * sx) | box);
    const std::uint32_t trigger = flags & FlagTrigger;
    const std::uint32_t needed = trigger | ((flags >> 1) & 1u);  // a trigger, or a dynamic solid
    sink.out[sink.count] = {a, b | (trigger << 31) | (box << 30)};
    sink.count += layersCollide & overlap & sameCell & needed;
}

// ConsiderPair for `a` against the proxies [q0, q1), four at a time. `Triggers`: every pair of the range is a
// trigger pair (two tables apart), written without its trigger bit straight to the trigger list's sink.
// `LayersMeet`: every proxy of the range is on a layer that collides with `a`'s.
template <bool Triggers, bool LayersMeet>
inline void Physics2D::ConsiderRange(std::uint32_t a, std::uint32_t q0, std::uint32_t q1,
                                     PairSink& sink) const {
    const Float4 ax = Float4{} + laneX[a], ay = Float4{} + laneY[a];
    const Float4 ahx = Float4{} + laneHalfX[a], ahy = Float4{} + laneHalfY[a];
    const UInt4 collides = UInt4{} + collisionMatrix[proxies[a].layer];
    const UInt4 aFlags = UInt4{} + laneFlags[a];
    const Int4 absMask = Int4{} + 0x7FFFFFFF;
    const Int4 end = Int4{} + static_cast<std::int32_t>(q1);
    for (std::uint32_t q = q0; q < q1; q += 4) {
        const Float4 dx = LoadFloat4(&laneX[q]) - ax, dy = LoadFloat4(&laneY[q]) - ay;
        const Float4 sx = LoadFloat4(&laneHalfX[q]) + ahx, sy = LoadFloat4(&laneHalfY[q]) + ahy;
        const Float4 adx = reinterpret_cast<Float4>(reinterpret_cast<Int4>(dx) & absMask);
        const Float4 ady = reinterpret_cast<Float4>(reinterpret_cast<Int4>(dy) & absMask);
        const UInt4 flags = LoadUInt4(&laneFlags[q]) | aFlags;
        const UInt4 box = (flags >> 2) & 1u;
        const Int4 index = Int4{0, 1, 2, 3} + static_cast<std::int32_t>(q);
        Int4 keep =
            (adx <= sx) & (ady <= sy) & ((dx * dx + dy * dy <= sx * sx) | (box != 0u)) & (index < end);
        if constexpr (!LayersMeet) keep &= (LoadUInt4(&laneLayerBit[q]) & collides) != 0u;
        UInt4 code = reinterpret_cast<UInt4>(index) | (box << 30);
        if constexpr (!Triggers) {
            keep &= (flags & 3u) != 0u;
            code |= (flags & 1u) << 31;
        }
        // Most groups keep nothing; the others write their kept lanes packed, in lane order.
        const std::uint32_t kept = KeptLanes(keep);
        if (kept == 0) continue;
        const std::uint32_t order = PackedLaneOrder[kept];
        ProxyPair* const out = sink.out + sink.count;
        for (std::uint32_t lane = 0; lane < 4; ++lane) out[lane] = {a, code[(order >> (2 * lane)) & 3u]};
        // The number of kept lanes, looked up four bits a mask (without the popcount instruction, which the
        // build does not assume, std::popcount is a library call).
        sink.count += static_cast<std::uint32_t>((0x4332322132212110ull >> (4 * kept)) & 0xFu);
    }
}

void Physics2D::MakePairRoom(PairSink& sink, std::size_t extra) {
    if (sink.count + extra > foundPairs.size()) {
        foundPairs.resize(std::max(sink.count + extra, foundPairs.size() * 2));
    }
    sink.out = foundPairs.data();
}

void Physics2D::MakeTriggerRoom(PairSink& sink, std::size_t extra) {
    if (sink.count + extra > triggerPairs.size()) {
        triggerPairs.resize(std::max(sink.count + extra, triggerPairs.size() * 2));
    }
    sink.out = triggerPairs.data();
}

// Deals the found pairs out to the trigger, circle and shape lists; the trigger list already holds
// `directTriggers` pairs.
void Physics2D::SortPairs(std::size_t found, std::size_t directTriggers) {
    const std::span<const ProxyPair> pairs = std::span(foundPairs).first(found);
    std::size_t triggers = 0, others = 0;
    for (const ProxyPair& p : pairs) {
        const std::uint32_t trigger = p.b >> 31;
        triggers += trigger;
        others += ((p.b >> 30) & 1u) & (trigger ^ 1u);
    }
    auto room = [](std::vector<ProxyPair>& list, std::size_t used) {
        if (list.size() < used) list.resize(std::max(used, list.size() * 2));
    };
    room(triggerPairs, directTriggers + triggers);
    room(shapePairs, others);
    room(circlePairs, found - triggers - others);
    triggers = directTriggers;
    others = 0;
    std::size_t circles = 0;
    for (const ProxyPair& p : pairs) {
        const ProxyPair pair{p.a, p.b & PairIndexMask};
        if (p.b & PairTriggerBit) {
            triggerPairs[triggers++] = {p.a, p.b & ~PairTriggerBit};  // the box bit stays
        } else if (p.b & PairBoxBit) {
            shapePairs[others++] = pair;
        } else {
            circlePairs[circles++] = pair;
        }
    }
    triggerCount = triggers;
    foundTriggerCount = triggers;
    circleCount = circles;
    shapeCount = others;
}

template <typename Visit>
inline void Physics2D::ForEachInCells(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      LayerMask layers, Visit&& visit) const {
    // With tables apart, only those that may hold `layers` are visited; else every proxy of the cells.
    auto wanted = [&](std::uint32_t k) { return (layers & classLayers[k]) != 0; };
    if (denseGrid) {
        // Every small proxy lies inside the grid's extent, one bucket per cell and table.
        if (!ClipToGrid(x0, y0, x1, y1)) return;
    }
    const std::int64_t cells =
        (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(y1) - y0 + 1);
    if (cells > static_cast<std::int64_t>(smallCount)) {
        // Wider than there are bodies to find: look at every one.
        for (std::uint32_t k = 0; k < classCount; ++k) {
            if (!wanted(k)) continue;
            const std::uint32_t qEnd = classCount == 1 ? smallCount : bucketStart[(k + 1) * classCells];
            for (std::uint32_t q = classCount == 1 ? 0 : bucketStart[k * classCells]; q < qEnd; ++q) visit(q);
        }
        return;
    }
    if (denseGrid) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::uint32_t cell = BucketOf(x, y);
                for (std::uint32_t k = 0; k < classCount; ++k) {
                    if (!wanted(k)) continue;
                    const std::uint32_t bucket = k * classCells + cell;
                    for (std::uint32_t q = bucketStart[bucket], qEnd = bucketStart[bucket + 1]; q < qEnd; ++q)
                        visit(q);
                }
            }
        }
        return;
    }
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const std::uint32_t bucket = BucketOf(x, y);
            for (std::uint32_t q = bucketStart[bucket], qEnd = bucketStart[bucket + 1]; q < qEnd; ++q) {
                if (proxies[q].cellX == x && proxies[q].cellY == y) visit(q);
            }
        }
    }
}

// The small proxies of table `k` whose layers collide with some layer table `other` may hold.
std::uint32_t Physics2D::MeetingCount(std::uint32_t k, std::uint32_t other) const {
    std::uint32_t n = 0;
    for (int layer = 0; layer < MaxPhysicsLayers; ++layer)
        if (collisionMatrix[static_cast<std::size_t>(layer)] & classLayers[other])
            n += classLayerCount[k][static_cast<std::size_t>(layer)];
    return n;
}

void Physics2D::FindPairs() {
    afterSolveCount = 0;
    PairSink sink{nullptr, 0};
    MakePairRoom(sink, 0);
    // Pairs from two tables apart hold a trigger: they go straight to the trigger list.
    PairSink triggerSink{nullptr, 0};
    MakeTriggerRoom(triggerSink, 0);
    const Proxy* const px = proxies.data();
    const std::uint32_t* const starts = bucketStart.data();
    const std::uint32_t small = smallCount;
    const std::uint32_t total = static_cast<std::uint32_t>(proxies.size());

    if (denseGrid) {
        // One bucket per cell (and table), row by row, with an empty border: the cell to the right is the
        // next bucket and the three cells of the row above are three buckets in a row, so both are plain
        // ranges of proxies. A table meets itself through the cells ahead, another table through all nine
        // around.
        const std::uint32_t w = gridWidth;
        const std::uint32_t cells = classCells;
        for (std::uint32_t ka = 0; ka < classCount; ++ka) {
            if (classMeets[ka] & classLayers[ka]) {
                for (std::uint32_t s = starts[ka * cells], sEnd = starts[(ka + 1) * cells]; s < sEnd;) {
                    const std::uint32_t b = ka * cells + BucketOf(px[s].cellX, px[s].cellY);
                    const std::uint32_t e = starts[b + 1];
                    const std::uint32_t right = starts[b + 2];
                    const std::uint32_t aboveStart = starts[b + w - 1], aboveEnd = starts[b + w + 2];
                    MakePairRoom(
                        sink, static_cast<std::size_t>(e - s) * ((right - s) + (aboveEnd - aboveStart)) + 4);
                    for (std::uint32_t a = s; a < e; ++a) {
                        ConsiderRange<false, false>(a, a + 1, right, sink);
                        ConsiderRange<false, false>(a, aboveStart, aboveEnd, sink);
                    }
                    s = e;
                }
            }
            for (std::uint32_t kb = ka + 1; kb < classCount; ++kb) {
                if (!(classMeets[ka] & classLayers[kb])) continue;
                // From the table with fewer proxies that may meet the other: the solids' table holds the
                // whole crowd, of which only the vehicle meets its own triggers or the pickups.
                const std::uint32_t na = MeetingCount(ka, kb), nb = MeetingCount(kb, ka);
                const std::uint32_t from = na <= nb ? ka : kb, to = na <= nb ? kb : ka;
                // From the solids, the search waits for them to be solved (CollectSolidTriggerContacts).
                if (from == solidClass) {
                    afterSolve[afterSolveCount++] = to;
                    continue;
                }
                // Each proxy looks at the cells of the other table where a proxy's centre can lie if their
                // bounds are to overlap: its own half size and the other table's largest, about two cells
                // across rather than three (bullets packed into a crowd are many to a cell).
                const float reach = classMaxHalf[to];
                const std::uint32_t base = to * cells;
                // A table of one layer's triggers: every proxy in it meets those looking at it.
                const bool oneLayer = std::popcount(classLayers[to]) == 1;
                for (std::uint32_t a = starts[from * cells], aEnd = starts[(from + 1) * cells]; a < aEnd;
                     ++a) {
                    // The solids' table holds every solid layer: most of them may never meet this table
                    // (the crowd and the pickups), and only the vehicle's row needs looking at.
                    if (!(collisionMatrix[px[a].layer] & classLayers[to])) continue;
                    const float ax = laneX[a], ay = laneY[a];
                    const float rx = SearchReach(laneHalfX[a], reach, ax);
                    const float ry = SearchReach(laneHalfY[a], reach, ay);
                    std::int32_t x0 = CellCoord(ax - rx, invCellSize), y0 = CellCoord(ay - ry, invCellSize);
                    std::int32_t x1 = CellCoord(ax + rx, invCellSize), y1 = CellCoord(ay + ry, invCellSize);
                    if (!ClipToGrid(x0, y0, x1, y1)) continue;
                    for (std::int32_t y = y0; y <= y1; ++y) {
                        const std::uint32_t q0 = starts[base + BucketOf(x0, y)];
                        const std::uint32_t q1 = starts[base + BucketOf(x1, y) + 1];
                        MakeTriggerRoom(triggerSink, static_cast<std::size_t>(q1 - q0) + 4);
                        if (oneLayer)
                            ConsiderRange<true, true>(a, q0, q1, triggerSink);
                        else
                            ConsiderRange<true, false>(a, q0, q1, triggerSink);
                    }
                }
            }
        }
    } else {
        // Cells share buckets: each candidate is checked for the cell it is really in.
        for (std::uint32_t a = 0; a < small; ++a) {
            const Proxy pa = px[a];
            const LayerMask collides = collisionMatrix[pa.layer];
            const std::int32_t cx = pa.cellX, cy = pa.cellY;
            const std::uint32_t end = starts[BucketOf(cx, cy) + 1];
            MakePairRoom(sink, end - a);
            for (std::uint32_t q = a + 1; q < end; ++q) {
                const std::uint32_t same = static_cast<std::uint32_t>(px[q].cellX == cx && px[q].cellY == cy);
                ConsiderPair(a, q, same, collides, sink);
            }
            for (const auto& d : ForwardCells) {
                const std::int32_t nx = cx + d[0], ny = cy + d[1];
                const std::uint32_t bucket = BucketOf(nx, ny);
                const std::uint32_t qStart = starts[bucket], qEnd = starts[bucket + 1];
                MakePairRoom(sink, qEnd - qStart);
                for (std::uint32_t q = qStart; q < qEnd; ++q) {
                    const std::uint32_t same =
                        static_cast<std::uint32_t>(px[q].cellX == nx && px[q].cellY == ny);
                    ConsiderPair(a, q, same, collides, sink);
                }
            }
        }
    }

    // Large against small: every cell a small body touching it can be filed in.
    const float reach = cellSize * 0.5f;
    for (std::uint32_t l = small; l < total; ++l) {
        const Proxy pl = px[l];
        const LayerMask collides = collisionMatrix[pl.layer];
        const float lx = laneX[l], ly = laneY[l];
        const float rx = laneHalfX[l] + reach, ry = laneHalfY[l] + reach;
        std::int32_t x0 = CellCoord(lx - rx, invCellSize), y0 = CellCoord(ly - ry, invCellSize);
        std::int32_t x1 = CellCoord(lx + rx, invCellSize), y1 = CellCoord(ly + ry, invCellSize);
        if (!denseGrid) {
            ForEachInCells(x0, y0, x1, y1, collides, [&](std::uint32_t q) {
                MakePairRoom(sink, 1);
                ConsiderPair(l, q, 1u, collides, sink);
            });
            continue;
        }
        // The same proxies in the same order as ForEachInCells visits them, taken a table's row of cells at a
        // time: the solids, whose order counts, share one table.
        if (!ClipToGrid(x0, y0, x1, y1)) continue;
        const std::int64_t cells =
            (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(y1) - y0 + 1);
        const bool everyOne = cells > static_cast<std::int64_t>(small);
        for (std::uint32_t k = 0; k < classCount; ++k) {
            if (!(collides & classLayers[k])) continue;
            const std::uint32_t base = k * classCells;
            if (everyOne) {
                const std::uint32_t q0 = classCount == 1 ? 0 : starts[base];
                const std::uint32_t q1 = classCount == 1 ? small : starts[base + classCells];
                MakePairRoom(sink, static_cast<std::size_t>(q1 - q0) + 4);
                ConsiderRange<false, false>(l, q0, q1, sink);
                continue;
            }
            for (std::int32_t y = y0; y <= y1; ++y) {
                const std::uint32_t q0 = starts[base + BucketOf(x0, y)];
                const std::uint32_t q1 = starts[base + BucketOf(x1, y) + 1];
                MakePairRoom(sink, static_cast<std::size_t>(q1 - q0) + 4);
                ConsiderRange<false, false>(l, q0, q1, sink);
            }
        }
    }

    // Large against large: sweep along x.
    for (std::size_t i = 0; i < largeOrder.size(); ++i) {
        const Proxy pa = px[largeOrder[i]];
        const LayerMask collides = collisionMatrix[pa.layer];
        const float maxX = laneX[largeOrder[i]] + laneHalfX[largeOrder[i]];
        for (std::size_t j = i + 1;
             j < largeOrder.size() && laneX[largeOrder[j]] - laneHalfX[largeOrder[j]] <= maxX; ++j) {
            MakePairRoom(sink, 1);
            ConsiderPair(largeOrder[i], largeOrder[j], 1u, collides, sink);
        }
    }
    SortPairs(sink.count, triggerSink.count);
}

// Relaxation of the solids: each overlapping pair is moved apart along the shortest way out, the move shared
// by inverse mass. Pairs of circles, nearly all of them in a crowd, have their own loop.
void Physics2D::ResolveSolids() {
    // Pairs are gathered body by body, so neighbours in the list share a body and each would wait for the
    // one before. Dealt out in four interleaved lanes, consecutive pairs lie far apart and overlap in time.
    constexpr std::size_t Lanes = 4;
    const std::size_t lane = (circleCount + Lanes - 1) / Lanes;
    if (laneOrder.size() < circleCount) laneOrder.resize(circlePairs.size());
    std::size_t dealt = 0;
    for (std::size_t i = 0; i < lane; ++i) {
        for (std::size_t l = 0; l < Lanes; ++l) {
            const std::size_t from = l * lane + i;
            if (from < circleCount) laneOrder[dealt++] = circlePairs[from];
        }
    }
    SolverCircle* bodiesOut = solverCircles.data();
    for (int it = 0; it < settings.iterations; ++it) {
        for (const ProxyPair& p : std::span(laneOrder).first(circleCount)) {
            SolverCircle& a = bodiesOut[p.a];
            SolverCircle& b = bodiesOut[p.b];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float r = a.radius + b.radius;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= r * r) continue;
            const float d = std::sqrt(d2);
            const float wa = a.invMass, wb = b.invMass;
            if (d > 0.0f) {
                // Normal (dx, dy) / d, depth r - d, shared by the weights.
                const float k = (r - d) / (d * (wa + wb));
                a.x -= dx * k * wa;
                a.y -= dy * k * wa;
                b.x += dx * k * wb;
                b.y += dy * k * wb;
            } else {
                const std::uint32_t ba = proxies[p.a].body, bb = proxies[p.b].body;
                const Vector2 n = ba < bb ? CoincidentNormal(ba, bb) : -CoincidentNormal(bb, ba);
                const float k = r / (wa + wb);
                a.x -= n.x * k * wa;
                a.y -= n.y * k * wa;
                b.x += n.x * k * wb;
                b.y += n.y * k * wb;
            }
        }
        for (const ProxyPair& p : std::span(shapePairs).first(shapeCount)) ResolveShapes(p.a, p.b);
    }
}

void Physics2D::ResolveShapes(std::uint32_t a, std::uint32_t b) {
    const ShapeView sa = ViewOf(a), sb = ViewOf(b);
    Geometry2D::Penetration pen;
    if (sa.kind == ShapeKind::Circle) {
        if (!Geometry2D::Penetrate(AsCircle(sa), AsBox(sb), pen)) return;
    } else if (sb.kind == ShapeKind::Circle) {
        if (!Geometry2D::Penetrate(AsBox(sa), AsCircle(sb), pen)) return;
    } else {
        if (!Geometry2D::Penetrate(AsBox(sa), AsBox(sb), pen)) return;
    }
    SolverCircle& ca = solverCircles[a];
    SolverCircle& cb = solverCircles[b];
    const float wa = ca.invMass, wb = cb.invMass;
    const float share = pen.depth / (wa + wb);
    ca.x -= pen.normal.x * share * wa;
    ca.y -= pen.normal.y * share * wa;
    cb.x += pen.normal.x * share * wb;
    cb.y += pen.normal.y * share * wb;
}

// Moves the bodies by what the solver moved their shapes. The shape's centre is then taken from the body
// again, so a body's centre is always its position plus offset. Bodies that moved further than half the
// margin are listed: the pairs gathered before the move may miss some of their contacts.
void Physics2D::WriteBackDynamics(float halfMargin) {
    farMovers.clear();
    // A proxy's lanes hold the centre its body had when it was filed, which is still the body's, so only the
    // bodies that moved are read; those lie here and there in memory and are fetched a few slots ahead.
    const std::uint32_t n = static_cast<std::uint32_t>(proxies.size());
    constexpr std::uint32_t Ahead = 12;
    for (std::uint32_t slot = 0; slot < n; ++slot) {
        if (const std::uint32_t next = slot + Ahead;
            next < n && (proxies[next].flags & FlagDynamicSolid) &&
            (solverCircles[next].x != laneX[next] || solverCircles[next].y != laneY[next])) {
            __builtin_prefetch(&places[proxies[next].body]);
        }
        if (!(proxies[slot].flags & FlagDynamicSolid)) continue;
        SolverCircle& s = solverCircles[slot];
        const float dx = s.x - laneX[slot], dy = s.y - laneY[slot];
        if (dx == 0.0f && dy == 0.0f) continue;
        const std::uint32_t index = proxies[slot].body;
        BodyPlace& b = places[index];
        b.position.x += dx;
        b.position.y += dy;
        RefreshCenter(index);
        s.x = b.center.x;
        s.y = b.center.y;
        if (std::fabs(dx) > halfMargin || std::fabs(dy) > halfMargin) farMovers.push_back(slot);
    }
}

// The solids' table against a table of triggers, once the solids are solved: each solid looks at the cells
// where a trigger touching it can lie, where it was filed and where it is now. Two circles are tested as
// they touch now, and the keys of those that do are written at the start of the touching keys; pairs with a
// box are kept as the gathered pairs would have them (bounds widened by the margin overlapping where the
// solid was filed) and tested with them.
void Physics2D::CollectSolidTriggerContacts() {
    directCount = 0;
    if (afterSolveCount == 0) return;
    const std::uint32_t cells = classCells;
    const std::uint32_t* const starts = bucketStart.data();
    const Proxy* const px = proxies.data();
    const std::uint32_t* const bodyOf = slotBody.data();
    const Int4 absMask = Int4{} + 0x7FFFFFFF;
    for (std::uint32_t t = 0; t < afterSolveCount; ++t) {
        const std::uint32_t to = afterSolve[t];
        if (classLayerCount[to] == std::array<std::uint32_t, MaxPhysicsLayers>{}) continue;  // empty
        const float reach = classMaxHalf[to];
        const std::uint32_t base = to * cells;
        const bool oneLayer = std::popcount(classLayers[to]) == 1;
        for (std::uint32_t a = starts[solidClass * cells], aEnd = starts[(solidClass + 1) * cells]; a < aEnd;
             ++a) {
            const LayerMask collides = collisionMatrix[px[a].layer];
            if (!(collides & classLayers[to])) continue;
            const SolverCircle& solved = solverCircles[a];
            const float filedX = laneX[a], filedY = laneY[a];
            auto span = [&](float at, float half, std::int32_t& lo, std::int32_t& hi) {
                const float r = SearchReach(half, reach, at);
                lo = std::min(lo, CellCoord(at - r, invCellSize));
                hi = std::max(hi, CellCoord(at + r, invCellSize));
            };
            std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
            span(filedX, laneHalfX[a], x0, x1);
            span(solved.x, laneHalfX[a], x0, x1);
            span(filedY, laneHalfY[a], y0, y1);
            span(solved.y, laneHalfY[a], y0, y1);
            if (!ClipToGrid(x0, y0, x1, y1)) continue;
            const Float4 fx = Float4{} + filedX, fy = Float4{} + filedY;
            const Float4 ahx = Float4{} + laneHalfX[a], ahy = Float4{} + laneHalfY[a];
            const Float4 sx = Float4{} + solved.x, sy = Float4{} + solved.y, sr = Float4{} + solved.radius;
            const UInt4 layers = UInt4{} + collides;
            const UInt4 aFlags = UInt4{} + laneFlags[a];
            // Most often neither the solid nor any trigger of the table is a box.
            const bool boxes = classBoxes[to] != 0 || (laneFlags[a] & FlagBox);
            const std::uint32_t aBody = bodyOf[a];
            for (std::int32_t y = y0; y <= y1; ++y) {
                const std::uint32_t q0 = starts[base + BucketOf(x0, y)];
                const std::uint32_t q1 = starts[base + BucketOf(x1, y) + 1];
                if (touchingKeys.size() < directCount + (q1 - q0) + 4)
                    touchingKeys.resize(std::max(directCount + (q1 - q0) + 4, touchingKeys.size() * 2));
                if (triggerPairs.size() < triggerCount + (q1 - q0) + 4)
                    triggerPairs.resize(std::max(triggerCount + (q1 - q0) + 4, triggerPairs.size() * 2));
                std::uint64_t* const keys = touchingKeys.data();
                ProxyPair* const pairs = triggerPairs.data();
                const Int4 end = Int4{} + static_cast<std::int32_t>(q1);
                for (std::uint32_t q = q0; q < q1; q += 4) {
                    const Int4 index = Int4{0, 1, 2, 3} + static_cast<std::int32_t>(q);
                    Int4 meet = index < end;
                    if (!oneLayer) meet &= (LoadUInt4(&laneLayerBit[q]) & layers) != 0u;
                    const Int4 box =
                        boxes ? reinterpret_cast<Int4>((LoadUInt4(&laneFlags[q]) | aFlags) & FlagBox)
                              : Int4{};
                    // Two circles: touching where the solid is now (triggers do not move in a step).
                    const Float4 qx = LoadFloat4(&laneX[q]), qy = LoadFloat4(&laneY[q]);
                    const Float4 dx = qx - sx, dy = qy - sy, r = sr + LoadFloat4(&laneRadius[q]);
                    const std::uint32_t touch = KeptLanes(meet & (box == 0) & (dx * dx + dy * dy <= r * r));
                    if (touch != 0) {
                        const std::uint32_t order = PackedLaneOrder[touch];
                        for (std::uint32_t lane = 0; lane < 4; ++lane)
                            keys[directCount + lane] =
                                PairKey(aBody, bodyOf[q + ((order >> (2 * lane)) & 3u)]);
                        directCount += (0x4332322132212110ull >> (4 * touch)) & 0xFu;
                    }
                    // With a box: the widened bounds overlap where the solid was filed.
                    if (!boxes || KeptLanes(box != 0) == 0) continue;
                    const Float4 ex = qx - fx, ey = qy - fy;
                    const Float4 wx = LoadFloat4(&laneHalfX[q]) + ahx, wy = LoadFloat4(&laneHalfY[q]) + ahy;
                    const Float4 aex = reinterpret_cast<Float4>(reinterpret_cast<Int4>(ex) & absMask);
                    const Float4 aey = reinterpret_cast<Float4>(reinterpret_cast<Int4>(ey) & absMask);
                    const std::uint32_t boxLanes = KeptLanes(meet & (box != 0) & (aex <= wx) & (aey <= wy));
                    for (std::uint32_t m = boxLanes; m != 0; m &= m - 1)
                        pairs[triggerCount++] = {a, (q + std::countr_zero(m)) | PairBoxBit};
                }
            }
        }
    }
    foundTriggerCount = triggerCount;
}

// Triggers never move in a step, so a contact the gathered pairs can miss is between a trigger and a solid
// that moved far: look for triggers around each such solid where it is now. Its grid entry is stale from here
// on, so queries test it directly.
void Physics2D::AddFarMoverTriggerPairs() {
    const float reach = cellSize * 0.5f;
    for (std::uint32_t slot : farMovers) {
        const SolverCircle& s = solverCircles[slot];
        const BodyPlace& b = places[proxies[slot].body];
        const float minX = s.x - b.aabbHalf.x, maxX = s.x + b.aabbHalf.x;
        const float minY = s.y - b.aabbHalf.y, maxY = s.y + b.aabbHalf.y;
        const LayerMask collides = collisionMatrix[proxies[slot].layer];
        auto consider = [&](std::uint32_t q) {
            const Proxy& pq = proxies[q];
            if (!(pq.flags & FlagTrigger) || !((collides >> pq.layer) & 1u)) return;
            if (maxX < laneX[q] - laneHalfX[q] || laneX[q] + laneHalfX[q] < minX ||
                maxY < laneY[q] - laneHalfY[q] || laneY[q] + laneHalfY[q] < minY) {
                return;
            }
            if (triggerCount == triggerPairs.size()) triggerPairs.resize(triggerPairs.size() * 2 + 16);
            const std::uint32_t box = ((proxies[slot].flags | pq.flags) & FlagBox) ? PairBoxBit : 0u;
            triggerPairs[triggerCount++] = {slot, q | box};
        };
        ForEachInCells(CellCoord(minX - reach, invCellSize), CellCoord(minY - reach, invCellSize),
                       CellCoord(maxX + reach, invCellSize), CellCoord(maxY + reach, invCellSize), collides,
                       consider);
        for (std::uint32_t q = smallCount; q < proxies.size(); ++q) consider(q);
        MarkDirty(proxies[slot].body);
    }
}

void Physics2D::CollectTriggerContacts() {
    // Every pair's key is written and kept by advancing the count, so the half of the pairs that do not touch
    // cost no missed branch. The pairs carry their box bit, and the bodies are read from the slots' own list.
    touchingKeys.resize(directCount + triggerCount);
    std::uint64_t* const keys = touchingKeys.data();
    const std::uint32_t* const bodyOf = slotBody.data();
    std::size_t kept = directCount;
    for (std::size_t i = 0; i < triggerCount; ++i) {
        const std::uint32_t pa = triggerPairs[i].a, pb = triggerPairs[i].b & PairIndexMask;
        bool touching;
        if (!(triggerPairs[i].b & PairBoxBit)) {
            const SolverCircle& a = solverCircles[pa];
            const SolverCircle& b = solverCircles[pb];
            const float dx = b.x - a.x, dy = b.y - a.y, r = a.radius + b.radius;
            touching = dx * dx + dy * dy <= r * r;
        } else {
            // Turned as one table for all would have them, which two boxes may tell apart.
            // (The far movers' pairs, listed after the found ones, are taken as they are.)
            const bool turn = i < foundTriggerCount && classCount > 1 && pa < smallCount && pb < smallCount &&
                              FiledBefore(pb, pa);
            touching = turn ? ShapesOverlap(ViewOf(pb), ViewOf(pa)) : ShapesOverlap(ViewOf(pa), ViewOf(pb));
        }
        keys[kept] = PairKey(bodyOf[pa], bodyOf[pb]);
        kept += touching ? 1u : 0u;
    }
    touchingKeys.resize(kept);
    RadixSort(touchingKeys, sortScratch);
    // A far-moved solid's contact may have been found twice (the grid finds each pair once).
    if (triggerCount > foundTriggerCount)
        touchingKeys.erase(std::unique(touchingKeys.begin(), touchingKeys.end()), touchingKeys.end());
}

// Merges last step's contacts with the touching pairs, both in key order and ending in a marker; the touching
// pairs are this step's contacts from then on. Every event is written and kept by advancing the count.
void Physics2D::EmitEvents() {
    const std::size_t touching = touchingKeys.size();
    touchingKeys.push_back(UINT64_MAX);
    const std::size_t mostEvents = (contactKeys.size() - 1) + touching;
    if (events.size() < mostEvents) events.resize(std::max(mostEvents, events.size() * 2));

    const std::uint64_t* old = contactKeys.data();
    const std::uint64_t* key = touchingKeys.data();
    const Side* const now = sides.data();
    const Side* const before = sidesBefore.data();
    const std::uint32_t pass = contactPass;
    ContactEvent* ev = events.data();
    auto write = [&ev](ContactEventType type, std::uint32_t lo, const Side& a, std::uint32_t hi,
                       const Side& b, ContactReports asked) {
        *ev = {type, {lo, a.generation}, {hi, b.generation}, a.userData, b.userData};
        ev += (asked & ReportOf(type)) ? 1 : 0;
    };
    // A side as the last step's contacts saw it.
    auto seen = [&](std::uint32_t i) -> const Side& { return now[i].changedAt == pass ? before[i] : now[i]; };
    auto exitOf = [&](std::uint32_t lo, std::uint32_t hi) {
        const Side& a = seen(lo);
        const Side& b = seen(hi);
        // A side that is still the same body asks as it does now.
        const ContactReports ra =
            now[lo].generation == a.generation && now[lo].epoch == a.epoch ? now[lo].reports : a.reports;
        const ContactReports rb =
            now[hi].generation == b.generation && now[hi].epoch == b.epoch ? now[hi].reports : b.reports;
        write(ContactEventType::Exit, lo, a, hi, b, static_cast<ContactReports>(ra | rb));
    };
    for (;;) {
        const std::uint64_t oldKey = *old, newKey = *key;
        if (oldKey == newKey) {
            if (oldKey == UINT64_MAX) break;
            const std::uint32_t lo = static_cast<std::uint32_t>(oldKey >> 32),
                                hi = static_cast<std::uint32_t>(oldKey);
            const Side& a = now[lo];
            const Side& b = now[hi];
            // Unless a side was disabled or replaced since the two last touched, the contact goes on.
            if ((a.changedAt != pass && b.changedAt != pass) ||
                (seen(lo).epoch == a.epoch && seen(hi).epoch == b.epoch)) {
                write(ContactEventType::Stay, lo, a, hi, b,
                      static_cast<ContactReports>(a.reports | b.reports));
            } else {
                exitOf(lo, hi);
                write(ContactEventType::Enter, lo, a, hi, b,
                      static_cast<ContactReports>(a.reports | b.reports));
            }
            ++old;
            ++key;
        } else if (oldKey < newKey) {
            exitOf(static_cast<std::uint32_t>(oldKey >> 32), static_cast<std::uint32_t>(oldKey));
            ++old;
        } else {
            const std::uint32_t lo = static_cast<std::uint32_t>(newKey >> 32),
                                hi = static_cast<std::uint32_t>(newKey);
            write(ContactEventType::Enter, lo, now[lo], hi, now[hi],
                  static_cast<ContactReports>(now[lo].reports | now[hi].reports));
            ++key;
        }
    }
    eventCount = static_cast<std::size_t>(ev - events.data());
    std::swap(contactKeys, touchingKeys);
    // From here every side is what this step's contacts saw, until it changes again.
    if (++contactPass == 0) {
        for (Side& side : sides) side.changedAt = 0;
        contactPass = 1;
    }
}

void Physics2D::Step(float dt) {
    (void)dt;
    eventCount = 0;
    const float margin = settings.margin;
    BuildGrid(margin);
    FindPairs();
    ResolveSolids();
    WriteBackDynamics(margin * 0.5f);
    CollectSolidTriggerContacts();
    AddFarMoverTriggerPairs();
    CollectTriggerContacts();
    EmitEvents();
}

// ---- queries ----

template <typename Shape>
int Physics2D::RunQuery(const Shape& shape, Vector2 aabbHalf, LayerMask mask, std::span<BodyId> out,
                        int* total) {
    // Many bodies changed since the grid was built: build it again rather than test each one (with the step's
    // margin, so that the step after finds the same grid and keeps it).
    if (!gridValid || (dirtyList.size() > 64 && dirtyList.size() * 8 > bodies.size()))
        BuildGrid(settings.margin);

    queryHits.clear();
    const Vector2 c = QueryCenter(shape);
    const float minX = c.x - aabbHalf.x, maxX = c.x + aabbHalf.x;
    const float minY = c.y - aabbHalf.y, maxY = c.y + aabbHalf.y;
    auto test = [&](std::uint32_t index) {
        const BodyPlace& b = places[index];
        if (!(b.flags & PlaceActive) || !((mask >> b.layer) & 1u)) return;
        if (b.center.x + b.aabbHalf.x < minX || b.center.x - b.aabbHalf.x > maxX ||
            b.center.y + b.aabbHalf.y < minY || b.center.y - b.aabbHalf.y > maxY) {
            return;
        }
        if (QueryHits(shape, b, (b.flags & FlagBox) != 0)) queryHits.push_back(index);
    };
    auto testFiled = [&](std::uint32_t slot) {
        const std::uint32_t index = proxies[slot].body;
        if (!places[index].dirty) test(index);
    };

    const float reach = cellSize * 0.5f;
    ForEachInCells(CellCoord(minX - reach, invCellSize), CellCoord(minY - reach, invCellSize),
                   CellCoord(maxX + reach, invCellSize), CellCoord(maxY + reach, invCellSize), mask,
                   testFiled);
    for (std::uint32_t slot = smallCount; slot < proxies.size(); ++slot) testFiled(slot);
    for (std::uint32_t index : dirtyList) test(index);

    SortHits();
    const std::size_t n = std::min(queryHits.size(), out.size());
    for (std::size_t k = 0; k < n; ++k) out[k] = {queryHits[k], bodies[queryHits[k]].generation};
    if (total) *total = static_cast<int>(queryHits.size());
    return static_cast<int>(n);
}

// Each body is found once. Many hits among few bodies are put in order through one bit per body (the bits are
// cleared as they are read); a few hits are sorted.
void Physics2D::SortHits() {
    const std::size_t words = (bodies.size() + 63) / 64;
    if (queryHits.size() < 32 || queryHits.size() * 8 < words) {
        std::sort(queryHits.begin(), queryHits.end());
        return;
    }
    hitBits.resize(std::max(hitBits.size(), words), 0u);
    for (std::uint32_t index : queryHits) hitBits[index >> 6] |= std::uint64_t{1} << (index & 63u);
    std::size_t k = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = hitBits[w];
        if (bits == 0) continue;
        hitBits[w] = 0;
        for (; bits != 0; bits &= bits - 1)
            queryHits[k++] =
                static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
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
