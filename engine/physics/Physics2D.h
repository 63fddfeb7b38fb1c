#pragma once
// Engine::Physics2D — data-oriented 2D collision for a horde game: circle and box colliders on a uniform
// grid, named layers with a collision matrix, trigger contacts, overlap queries, and positional crowd
// separation.
//
// It has no velocities, forces or gravity: the game moves things by setting positions, and a step only
// pushes overlapping solids apart and reports which triggers touch what.
//
// How a frame's fixed step uses it (the component wrapper does this):
//   1. Sync in. For every collider whose transform moved since the last step, SetTransform(id, pos, angle).
//      A dynamic body's position set here is where its separation starts.
//   2. Step(dt), which in order:
//        a. files every enabled body into the grid and gathers the pairs whose layers collide;
//        b. resolves solids: for `iterations` passes, every overlapping pair of solids with at least one
//           dynamic body is pushed apart along the shortest way out; two dynamic bodies share the move by
//           mass (the lighter moves more), static and kinematic bodies never move;
//        c. tests triggers at the resolved positions: a trigger touches any enabled collider, trigger or
//           solid, whose layer collides with its own (triggers themselves are never pushed, whatever their
//           type);
//        d. writes the contact events (below) into the buffer that Events() shows.
//   3. Read back. GetPosition(id) of each dynamic body, written to its transform.
//   4. Dispatch Events() to both sides of each pair (OnTriggerEnter / Stay / Exit).
//
// Contact events. A pair that has at least one trigger gets Enter on the first step the two touch, Stay on
// every later step while they touch, and Exit on the first step they no longer do. Each pair is reported
// once, with a.index < b.index. Solid-solid pairs only separate and report nothing. Events are ordered by
// (a.index, b.index); for one pair an Exit comes before an Enter.
// Disabling or destroying a body ends its contacts: their Exit events come at the NEXT Step, never
// immediately, so bodies may be disabled, destroyed, moved or created while the buffer is being read; the
// buffer only changes in Step. The Exit of a destroyed body carries its old (now stale) BodyId and the
// userData it had. A body disabled and enabled again between two steps gets Exit then Enter for a pair that
// still touches, so a pooled object that is reused in place is seen as new. A body moved by SetTransform
// keeps its contacts where it lands on the same partner (Stay), as if it had travelled there.
// A body may ask for fewer event types (SetReports): an event is written when either side of its pair asks
// for its type (an Exit: as the sides asked when they last touched, or now if both are still the same
// bodies). Contacts are followed the same whatever is asked, so what a pair reports later is as if all had
// been.
//
// Queries see every change made so far (moves, creations, disables, shape and layer changes), also between
// steps, and include triggers. Results are in ascending BodyId order and written into the caller's buffer;
// the return value is the count written (at most the buffer's size), `total` (optional) the count found.
//
// Determinism: the same calls in the same order give bit-identical positions, events and query results. Work
// is ordered by grid cell and body index; nothing depends on addresses. After warm-up a step and a query
// allocate no memory. Cost is linear in the number of enabled colliders: the grid's cell fits 95 % of them
// (PhysicsSettings::cellSize can fix it instead), bigger ones are searched over every cell they cover.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class Physics2D {
public:
    explicit Physics2D(const PhysicsSettings& settings = {});

    const PhysicsSettings& Settings() const { return settings; }
    void SetSettings(const PhysicsSettings& value);

    // ---- layers: 32 slots; layer 0 is "Default"; every pair of layers collides until told otherwise ----
    void SetLayerName(int layer, std::string name);
    const std::string& LayerName(int layer) const;
    // -1 for a name no layer has.
    int LayerFromName(std::string_view name) const;
    // Mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    void SetLayerCollision(int a, int b, bool collide);  // symmetric
    bool LayersCollide(int a, int b) const;
    // The layers that collide with `layer`.
    LayerMask CollisionMask(int layer) const;

    // ---- bodies. Calls with a null or stale id do nothing (getters return defaults). ----
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;
    int BodyCount() const { return aliveCount; }

    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    void SetTransform(BodyId id, Vector2 position, float angleDeg);
    void SetPosition(BodyId id, Vector2 position);
    Vector2 GetPosition(BodyId id) const;
    float GetAngle(BodyId id) const;
    void SetShape(BodyId id, const ShapeDesc& shape);
    const ShapeDesc& GetShape(BodyId id) const;
    void SetCircleRadius(BodyId id, float radius);
    void SetBoxHalfExtents(BodyId id, Vector2 halfExtents);
    void SetLayer(BodyId id, int layer);
    int GetLayer(BodyId id) const;
    void SetTrigger(BodyId id, bool isTrigger);
    bool IsTrigger(BodyId id) const;
    void SetType(BodyId id, BodyType type);
    BodyType GetType(BodyId id) const;
    void SetMass(BodyId id, float mass);
    void SetUserData(BodyId id, void* userData);
    void* GetUserData(BodyId id) const;
    void SetReports(BodyId id, ContactReports reports);
    ContactReports GetReports(BodyId id) const;

    // ---- step ----
    // `dt` is the fixed step; separation is positional and does not depend on it.
    void Step(float dt);
    // Contacts of the last step; valid until the next Step.
    std::span<const ContactEvent> Events() const { return std::span(events).first(eventCount); }

    // ---- queries: every enabled collider on `mask` overlapping the shape ----
    int OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<BodyId> out,
                      int* total = nullptr);
    int OverlapBox(Vector2 center, Vector2 halfExtents, float angleDeg, LayerMask mask, std::span<BodyId> out,
                   int* total = nullptr);

private:
    // A body as the game describes it.
    struct Body {
        ShapeDesc shape;
        float angle = 0.0f;
        float invMass = 1.0f;
        std::uint32_t generation = 0;
        BodyType type = BodyType::Static;
        bool alive = false;
        bool enabled = false;
        bool trigger = false;
    };
    // What a contact event says of a body, by body index, apart from the rest so that the contacts' pass
    // reads one small record a side.
    struct Side {
        void* userData = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t epoch = 0;  // bumped on disable and destroy: ends the body's contacts
        ContactReports reports = ReportAll;
        // Equal to contactPass when the side has changed since the last step's contacts were made:
        // sidesBefore then holds it as they saw it.
        std::uint32_t changedAt = 0;
    };
    // What steps and queries read of a body, kept apart from the rest so that their passes over every body
    // stream little memory. Kept current with the body's position, angle, shape and state.
    struct BodyPlace {
        Vector2 position;
        Vector2 worldOffset;  // the shape's offset, rotated with the body
        Vector2 center;       // position plus worldOffset
        Vector2 aabbHalf;
        Vector2 extent;              // circle: radius, radius; box: half extents
        Vector2 axis{1.0f, 0.0f};    // boxes: local x axis in the world
        float solverInvMass = 0.0f;  // 0 unless a dynamic solid
        std::uint8_t layer = 0;
        std::uint8_t flags = 0;
        bool dirty = false;  // changed since the grid was built: queries test it directly
    };
    // Broad-phase entry, one per enabled body, grouped by grid bucket.
    struct Proxy {
        std::int32_t cellX, cellY;
        std::uint32_t body;
        std::uint8_t layer;
        std::uint8_t flags;
    };
    // Narrow-phase form of a proxy's shape, in two parts so that the crowd solver reads 16 bytes a body.
    // The solver moves x, y.
    struct SolverCircle {
        float x, y;
        float radius;   // boxes: half extent along the box's x
        float invMass;  // 0 unless a dynamic solid
    };
    struct SolverBoxPart {  // filled for boxes only
        float extentY;
        float axisX, axisY;
        ShapeKind kind;
    };
    struct ShapeView {
        float x, y, extentX, extentY, axisX, axisY;
        ShapeKind kind;
    };
    struct ProxyPair {
        std::uint32_t a, b;
    };

    Body* Find(BodyId id);
    const Body* Find(BodyId id) const;
    int CheckedLayer(int layer) const;
    void MarkDirty(std::uint32_t index);
    // Before what a contact keeps of a body changes: the first change since the last step's contacts keeps
    // the side as they saw it.
    Side& ChangeSide(std::uint32_t index);
    void RefreshFlags(std::uint32_t index);
    void RefreshRotation(std::uint32_t index);
    void RefreshCenter(std::uint32_t index);

    bool LayOutGrid(float halfMargin);
    std::uint32_t ClassOf(const BodyPlace& b) const {
        return classCount == 1 ? 0u : (b.flags & 1u) ? classOfLayer[b.layer] : solidClass;  // 1: a trigger
    }
    std::uint32_t BucketOf(std::int32_t cellX, std::int32_t cellY) const {
        return ((static_cast<std::uint32_t>(cellY) - static_cast<std::uint32_t>(originY)) * gridWidth +
                (static_cast<std::uint32_t>(cellX) - static_cast<std::uint32_t>(originX))) &
               bucketMask;
    }
    // Cuts a rectangle of cells to a dense grid's extent; false when nothing of it is left.
    bool ClipToGrid(std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const {
        x0 = std::max(x0, originX);
        y0 = std::max(y0, originY);
        x1 = static_cast<std::int32_t>(std::min<std::int64_t>(x1, std::int64_t{originX} + gridWidth - 1));
        y1 = static_cast<std::int32_t>(std::min<std::int64_t>(y1, std::int64_t{originY} + gridHeight - 1));
        return x0 <= x1 && y0 <= y1;
    }
    template <typename Visit>
    void ForEachInCells(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, LayerMask layers,
                        Visit&& visit) const;
    void BuildGrid(float margin);
    std::uint32_t MeetingCount(std::uint32_t k, std::uint32_t other) const;
    // Whether small proxy `p` comes before `q` in the order one table for all would give: by cell (row by
    // row), then by body.
    bool FiledBefore(std::uint32_t p, std::uint32_t q) const {
        const Proxy& a = proxies[p];
        const Proxy& b = proxies[q];
        if (a.cellY != b.cellY) return a.cellY < b.cellY;
        if (a.cellX != b.cellX) return a.cellX < b.cellX;
        return a.body < b.body;
    }
    void FindPairs();
    struct PairSink;
    void ConsiderPair(std::uint32_t a, std::uint32_t b, std::uint32_t sameCell, LayerMask collides,
                      PairSink& sink) const;
    template <bool Triggers, bool LayersMeet>
    void ConsiderRange(std::uint32_t a, std::uint32_t q0, std::uint32_t q1, PairSink& sink) const;
    void MakePairRoom(PairSink& sink, std::size_t extra);
    void MakeTriggerRoom(PairSink& sink, std::size_t extra);
    void SortPairs(std::size_t found, std::size_t directTriggers);
    void ReserveForBodies(std::size_t filed);
    ShapeView ViewOf(std::uint32_t slot) const;
    void ResolveSolids();
    void ResolveShapes(std::uint32_t a, std::uint32_t b);
    void WriteBackDynamics(float halfMargin);
    void CollectSolidTriggerContacts();
    void AddFarMoverTriggerPairs();
    void CollectTriggerContacts();
    void EmitEvents();

    void SortHits();
    template <typename Shape>
    int RunQuery(const Shape& shape, Vector2 aabbHalf, LayerMask mask, std::span<BodyId> out, int* total);

    PhysicsSettings settings;
    std::array<std::string, MaxPhysicsLayers> layerNames;
    std::array<LayerMask, MaxPhysicsLayers> collisionMatrix;

    std::vector<Body> bodies;
    std::vector<BodyPlace> places;  // by body index, like bodies
    std::vector<Side> sides;        // by body index, like bodies
    std::vector<Side> sidesBefore;  // of the sides changed since the last step: as its contacts saw them
    std::uint32_t contactPass = 1;  // counts the steps' contact passes
    std::vector<std::uint32_t> freeList;
    std::vector<std::uint32_t> dirtyList;
    int aliveCount = 0;

    // Grid: proxies [0, smallCount) are filed by the cell of their centre; the rest are large and kept apart.
    bool gridValid = false;
    float cellSize = 1.0f;
    float invCellSize = 1.0f;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::uint32_t gridWidth = 1;
    std::uint32_t gridHeight = 1;
    bool denseGrid = false;
    std::uint32_t bucketMask = 0;
    // Dense grids file the solids in one table and the triggers of each layer in one of their own:
    // classCount tables of classCells buckets.
    std::uint32_t classCount = 1;
    std::uint32_t classCells = 1;
    std::uint32_t solidClass = 0;
    std::array<std::uint8_t, MaxPhysicsLayers> classOfLayer{};  // the table of a layer's triggers
    std::array<LayerMask, MaxPhysicsLayers + 1> classLayers{};  // the layers a table may hold
    std::array<LayerMask, MaxPhysicsLayers + 1> classMeets{};   // the layers they collide with
    std::array<float, MaxPhysicsLayers + 1> classMaxHalf{};  // the largest widened half size of a small one
    // How many small proxies of each layer a table holds.
    std::array<std::array<std::uint32_t, MaxPhysicsLayers>, MaxPhysicsLayers + 1> classLayerCount{};
    std::array<std::uint32_t, MaxPhysicsLayers + 1> classBoxes{};  // how many small boxes each table holds
    std::uint32_t smallCount = 0;
    // A dense grid is laid out with room around the bodies and kept from build to build while its cells and
    // tables stay the same and the bodies stay inside it; bodies that stay in their bucket then keep their
    // order, and only the others are sorted in.
    bool gridKept = false;
    float gridHalfMargin = 0.0f;
    std::vector<std::uint32_t> slotBucket;  // the bucket of each small proxy
    std::vector<std::uint64_t> stayers;     // (bucket << 32) | body of the bodies that stay in their bucket
    std::vector<std::uint64_t> moverKeys;   // and of the others
    std::uint32_t lastMoved = 0;            // how many changed buckets in the last build that kept the grid
    std::vector<std::uint32_t> bodyStamp;
    std::uint32_t stamp = 0;
    std::vector<std::uint32_t> bucketStart;  // bucket b holds proxies [bucketStart[b], bucketStart[b + 1])
    std::vector<std::uint32_t> bucketCursor;
    std::vector<std::uint32_t> bodyBucket;
    std::vector<std::array<std::int32_t, 2>> bodyCell;  // the cell of each small one's centre
    std::vector<std::uint32_t> slotBody;
    std::vector<Proxy> proxies;
    std::vector<SolverCircle> solverCircles;
    std::vector<SolverBoxPart> solverBoxes;
    // The proxies' bounds (centre and half size, widened by half the margin), layer bits and flags, one array
    // each so that the pair search can take four at a time.
    std::vector<float> laneX, laneY, laneHalfX, laneHalfY;
    std::vector<std::uint32_t> laneLayerBit, laneFlags;
    std::vector<float> laneRadius;  // of a circle (boxes: half extent along the box's x), as the solver's
    std::vector<std::uint32_t> largeOrder;

    // Pair lists are kept at their largest size; the counts say how much of them is this step's.
    std::size_t reservedFor = 0;
    std::vector<ProxyPair> foundPairs;    // as gathered, kinds mixed
    std::vector<ProxyPair> circlePairs;   // two solid circles
    std::vector<ProxyPair> shapePairs;    // two solids, one a box at least
    std::vector<ProxyPair> laneOrder;     // circlePairs in the order the solver takes them
    std::vector<ProxyPair> triggerPairs;  // b keeps the pair's box bit
    std::size_t circleCount = 0;
    std::size_t shapeCount = 0;
    std::size_t triggerCount = 0;
    std::size_t foundTriggerCount = 0;  // the trigger pairs from the grid; far movers add theirs after
    std::vector<std::uint32_t> farMovers;
    std::vector<std::uint64_t> touchingKeys;
    // The trigger tables that the solids' table meets, searched once the solids are solved; the touching
    // keys found there.
    std::array<std::uint32_t, MaxPhysicsLayers + 1> afterSolve{};
    std::uint32_t afterSolveCount = 0;
    std::size_t directCount = 0;
    std::vector<std::uint64_t> sortScratch;
    // The keys of the last step's contacts in order, and a marker after them. Every side of them was then
    // what `sides` holds unless changed since.
    std::vector<std::uint64_t> contactKeys{UINT64_MAX};
    // Kept at its largest size; the count says how much is this step's.
    std::vector<ContactEvent> events;
    std::size_t eventCount = 0;
    std::vector<std::uint32_t> queryHits;
    std::vector<std::uint64_t> hitBits;  // one bit per body, all clear between queries
};

}  // namespace Engine
