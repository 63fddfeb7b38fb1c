/*
 * Drives a Physics2D world through its public calls and checks contact events, overlap queries,
 * the pushing apart of solids and repeatability. The usual path is to create bodies, change them
 * through setters, call Step and read the events, which describe that latest step until the next
 * one; queries, by contrast, must see changes at once. Small scenes run on the PhysicsWorld
 * fixture with positions worked out by hand. Larger ones build their own world from a fixed seed
 * and compare it with brute-force answers or with a second run, down to the bits of the positions.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Engine::BodyDesc;
using Engine::BodyId;
using Engine::BodyType;
using Engine::ContactEvent;
using Engine::ContactEventType;
using Engine::LayerMask;
using Engine::Physics2D;
using Engine::PhysicsSettings;
using Engine::ShapeDesc;
using Engine::ShapeKind;
using Engine::Vector2;
namespace Geo = Engine::Geometry2D;

struct XorShift {
    // Has to be seeded with something other than zero, which the shifts and xors would never
    // leave.
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uses the top 24 bits, which convert to float without rounding, as a fraction from 0 up to
    // but not including 1.
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }
};

// Layer indices, used directly in the matrix and as bit positions in masks: Enemy is bit 2, so its
// mask is 4. Index 0 is left to the layer named "Default".
constexpr int Player = 1, Enemy = 2, PlayerBullet = 3, Obstacle = 4, ImpactZone = 5;

// Makes a recognisable pointer value out of a small number. It is there to be compared and must
// not be dereferenced.
void* Tag(std::uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

class PhysicsWorld : public ::testing::Test {
protected:
    // Tests that loop over several set-ups assign a new world here, which drops the names given in
    // the constructor; those tests refer to layers by index.
    Physics2D physics;

    PhysicsWorld() {
        physics.SetLayerName(Player, "Player");
        physics.SetLayerName(Enemy, "Enemy");
        physics.SetLayerName(PlayerBullet, "PlayerBullet");
        physics.SetLayerName(Obstacle, "Obstacle");
        physics.SetLayerName(ImpactZone, "EnemyImpactZone");
    }

    BodyId Circle(BodyType type, Vector2 pos, float radius, int layer, bool trigger = false,
                  void* user = nullptr, float mass = 1.0f) {
        BodyDesc d;
        d.type = type;
        d.position = pos;
        d.layer = layer;
        d.isTrigger = trigger;
        d.mass = mass;
        d.shape = ShapeDesc::Circle(radius);
        d.userData = user;
        return physics.CreateBody(d);
    }
    BodyId Box(BodyType type, Vector2 pos, Vector2 half, float angle, int layer, bool trigger = false) {
        BodyDesc d;
        d.type = type;
        d.position = pos;
        d.angle = angle;
        d.layer = layer;
        d.isTrigger = trigger;
        d.shape = ShapeDesc::Box(half);
        return physics.CreateBody(d);
    }

    // Events of the last step as (type, a, b).
    std::vector<std::tuple<ContactEventType, BodyId, BodyId>> Events() const {
        // Reduces events to ids and type so that a test can compare the whole list, order
        // included, with a literal. User data is left out and has to be read from
        // physics.Events().
        std::vector<std::tuple<ContactEventType, BodyId, BodyId>> out;
        for (const ContactEvent& e : physics.Events()) out.emplace_back(e.type, e.a, e.b);
        return out;
    }
    std::vector<BodyId> QueryCircle(Vector2 c, float r, LayerMask mask = ~0u) {
        // The query fills at most the size of the buffer, so this helper shows up to 256 hits; the
        // resize then trims it to the number written.
        std::vector<BodyId> out(256);
        out.resize(static_cast<std::size_t>(physics.OverlapCircle(c, r, mask, out)));
        return out;
    }
    std::vector<BodyId> QueryBox(Vector2 c, Vector2 half, float angle, LayerMask mask = ~0u) {
        std::vector<BodyId> out(256);
        out.resize(static_cast<std::size_t>(physics.OverlapBox(c, half, angle, mask, out)));
        return out;
    }
};

using Ev = std::tuple<ContactEventType, BodyId, BodyId>;
constexpr auto Enter = ContactEventType::Enter;
constexpr auto Stay = ContactEventType::Stay;
constexpr auto Exit = ContactEventType::Exit;

// Events name the body with the lower slot index first, whatever part it plays in the test.
// Comparing the index is enough for two live bodies, since they sit in different slots.
std::pair<BodyId, BodyId> Ordered(BodyId a, BodyId b) {
    return a.index < b.index ? std::pair{a, b} : std::pair{b, a};
}

// ---------------------------------------------------------------- layers

TEST_F(PhysicsWorld, LayersAreNamedAndTheirMatrixIsSymmetric) {
    EXPECT_EQ(physics.LayerFromName("Default"), 0);
    EXPECT_EQ(physics.LayerFromName("Enemy"), Enemy);
    // An unknown name gives -1, which is no valid layer index.
    EXPECT_EQ(physics.LayerFromName("Nothing"), -1);
    EXPECT_EQ(physics.LayerFromName(""), -1) << "unnamed slots are not found by an empty name";
    EXPECT_EQ(physics.LayerName(PlayerBullet), "PlayerBullet");
    // A name that matches no layer adds no bit, so the mask is 4 + 16 = 20.
    EXPECT_EQ(physics.GetMask({"Enemy", "Obstacle", "Nothing"}), (1u << Enemy) | (1u << Obstacle));

    EXPECT_TRUE(physics.LayersCollide(Enemy, PlayerBullet)) << "every pair collides until told otherwise";
    // Set in one order and read in both, so a matrix that stored just one half would fail. The
    // next lines check that Enemy with itself is untouched.
    physics.SetLayerCollision(PlayerBullet, Enemy, false);
    EXPECT_FALSE(physics.LayersCollide(Enemy, PlayerBullet));
    EXPECT_FALSE(physics.LayersCollide(PlayerBullet, Enemy));
    EXPECT_TRUE(physics.LayersCollide(Enemy, Enemy));
    physics.SetLayerCollision(Enemy, PlayerBullet, true);
    EXPECT_TRUE(physics.LayersCollide(PlayerBullet, Enemy));
    // Indices outside 0 to 31 collide with nothing, instead of shifting a bit out of range.
    EXPECT_FALSE(physics.LayersCollide(Enemy, 32));
    EXPECT_FALSE(physics.LayersCollide(-1, Enemy));
}

// ---------------------------------------------------------------- contact events

TEST_F(PhysicsWorld, TriggerContactEntersStaysAndExitsOncePerPair) {
    // A trigger reports contacts with whichever body type it meets, static ones included, although
    // neither side of that last pair is dynamic.
    const struct {
        const char* what;
        BodyType otherType;
        bool otherTrigger;
    } kinds[] = {{"trigger and dynamic solid", BodyType::Dynamic, false},
                 {"two triggers", BodyType::Kinematic, true},
                 {"trigger and static solid", BodyType::Static, false}};
    for (const auto& k : kinds) {
        Physics2D fresh;
        physics = fresh;
        // The radii add up to 0.6, which decides each step below: centres 3 apart miss, 0.55 and
        // 0.316 touch, and 0.61 miss again. Being a trigger, the bullet does not push the other
        // body, so these distances hold.
        BodyId other = Circle(k.otherType, {0, 0}, 0.5f, Enemy, k.otherTrigger, Tag(7));
        BodyId bullet = Circle(BodyType::Kinematic, {3, 0}, 0.1f, PlayerBullet, true, Tag(9));
        auto [a, b] = Ordered(other, bullet);

        physics.Step(1 / 60.0f);
        EXPECT_TRUE(Events().empty()) << k.what;

        physics.SetTransform(bullet, {0.55f, 0}, 0);
        physics.Step(1 / 60.0f);
        // Asserted rather than expected, because the next line reads the first event.
        ASSERT_EQ(Events(), (std::vector<Ev>{{Enter, a, b}})) << k.what;
        const ContactEvent& e = physics.Events()[0];
        // The other body can be on either side of the event, so its user data is looked up by
        // side.
        EXPECT_EQ(e.a == other ? e.userDataA : e.userDataB, Tag(7));
        EXPECT_EQ(e.a == bullet ? e.userDataA : e.userDataB, Tag(9));

        // Nothing moved, and the contact is still reported: a Stay comes with each step in which
        // the pair touches.
        physics.Step(1 / 60.0f);
        EXPECT_EQ(Events(), (std::vector<Ev>{{Stay, a, b}})) << k.what;
        physics.SetTransform(bullet, {0.3f, 0.1f}, 0);
        physics.Step(1 / 60.0f);
        EXPECT_EQ(Events(), (std::vector<Ev>{{Stay, a, b}})) << k.what;

        physics.SetTransform(bullet, {0.61f, 0}, 0);
        physics.Step(1 / 60.0f);
        EXPECT_EQ(Events(), (std::vector<Ev>{{Exit, a, b}})) << k.what;
        // Exit is reported for the one step in which the contact ends, then the pair is forgotten.
        physics.Step(1 / 60.0f);
        EXPECT_TRUE(Events().empty()) << k.what;
    }
}

// The circles overlap by 0.5 and 0.4 and get pushed apart, but with no trigger in either pair
// there is nothing to report.
TEST_F(PhysicsWorld, SolidPairsSeparateWithoutEvents) {
    Circle(BodyType::Dynamic, {0, 0}, 0.5f, Enemy);
    Circle(BodyType::Dynamic, {0.5f, 0}, 0.5f, Enemy);
    Circle(BodyType::Static, {-0.6f, 0}, 0.5f, Obstacle);
    physics.Step(1 / 60.0f);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PhysicsWorld, DisablingOrDestroyingEndsContactsAtTheNextStep) {
    for (bool destroy : {false, true}) {
        Physics2D fresh;
        physics = fresh;
        // The zone reaches 1.4 from its centre to the centre of a 0.4 circle, and both enemies are
        // 0.5 away. The two also overlap each other slightly, 0.707 against 0.8, but the push is
        // too small to take either out of the zone.
        BodyId zone = Circle(BodyType::Static, {0, 0}, 1.0f, ImpactZone, true, Tag(1));
        BodyId enemy = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy, false, Tag(2));
        BodyId far = Circle(BodyType::Dynamic, {0.0f, 0.5f}, 0.4f, Enemy, false, Tag(3));
        physics.Step(1 / 60.0f);
        ASSERT_EQ(Events().size(), 2u);

        if (destroy) {
            physics.DestroyBody(enemy);
        } else {
            physics.SetEnabled(enemy, false);
        }
        EXPECT_EQ(Events().size(), 2u) << "the buffer being read does not change before the next step";

        physics.Step(1 / 60.0f);
        // The Exit comes first because events are sorted by pair, not by type, and enemy has a
        // lower index than far.
        ASSERT_EQ(Events(), (std::vector<Ev>{{Exit, zone, enemy}, {Stay, zone, far}}))
            << "destroy=" << destroy;
        EXPECT_EQ(physics.Events()[0].userDataB, Tag(2)) << "the ended contact keeps the body's user data";
        // A disabled body keeps its id and can be switched on again; a destroyed one leaves its id
        // invalid.
        EXPECT_EQ(physics.IsValid(enemy), !destroy);
        physics.Step(1 / 60.0f);
        EXPECT_EQ(Events(), (std::vector<Ev>{{Stay, zone, far}}));
    }
}

TEST_F(PhysicsWorld, ABodyReusedInPlaceBeforeTheNextStepIsSeenAsNew) {
    BodyId zone = Circle(BodyType::Static, {0, 0}, 1.0f, ImpactZone, true);
    BodyId enemy = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy);
    physics.Step(1 / 60.0f);

    // Returned to the pool and taken out again at the same spot.
    physics.SetEnabled(enemy, false);
    // No step runs between switching off and on, so comparing the state of two steps would show an
    // unbroken contact. The world must notice the gap and report the same pair twice, Exit before
    // Enter.
    physics.SetEnabled(enemy, true);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events(), (std::vector<Ev>{{Exit, zone, enemy}, {Enter, zone, enemy}}));

    // Destroyed, and its slot taken by a new body on the same spot.
    physics.DestroyBody(enemy);
    BodyId newcomer = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy);
    // The freed slot is handed to the next body created, so the index alone cannot tell the two
    // apart; the full id must differ. Exit then names the old id and Enter the new one, though
    // both pairs have the same indices.
    ASSERT_EQ(newcomer.index, enemy.index);
    ASSERT_NE(newcomer, enemy);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events(), (std::vector<Ev>{{Exit, zone, enemy}, {Enter, zone, newcomer}}));
}

TEST_F(PhysicsWorld, EventsCarryTheUserDataOfTheLastStepAfterChangesStepAfterStep) {
    BodyId zone = Circle(BodyType::Static, {0, 0}, 1.0f, ImpactZone, true, Tag(1));
    BodyId enemy = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy, false, Tag(2));
    physics.Step(1 / 60.0f);
    // Two changes before one step: the step sees the last, Tag(4), and Tag(3) never shows up in an
    // event.
    physics.SetUserData(enemy, Tag(3));
    physics.SetUserData(enemy, Tag(4));
    physics.Step(1 / 60.0f);
    ASSERT_EQ(Events(), (std::vector<Ev>{{Stay, zone, enemy}})) << "new user data goes on with the contact";
    EXPECT_EQ(physics.Events()[0].userDataB, Tag(4));
    physics.SetUserData(enemy, Tag(5));
    physics.Step(1 / 60.0f);
    EXPECT_EQ(physics.Events()[0].userDataB, Tag(5));

    // Changed again, then destroyed and its slot reused before the next step: the Exit says what the last
    // step saw, not the first nor the latest.
    physics.SetUserData(enemy, Tag(6));
    physics.DestroyBody(enemy);
    BodyId newcomer = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy, false, Tag(7));
    ASSERT_EQ(newcomer.index, enemy.index);
    physics.Step(1 / 60.0f);
    ASSERT_EQ(Events(), (std::vector<Ev>{{Exit, zone, enemy}, {Enter, zone, newcomer}}));
    // Tag(6) was set after the last step and so was never seen by one, and Tag(7) belongs to the
    // slot's new owner. Tag(5) is what the last step reported.
    EXPECT_EQ(physics.Events()[0].userDataB, Tag(5));
    EXPECT_EQ(physics.Events()[1].userDataB, Tag(7));
}

TEST_F(PhysicsWorld, ContactsReportOnlyTheEventTypesEitherSideAsksFor) {
    using Engine::ReportEnter;
    using Engine::ReportExit;
    using Engine::ReportStay;
    BodyId zone = Circle(BodyType::Static, {0, 0}, 1.0f, ImpactZone, true);
    BodyId enemy = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy);
    // An event is reported when either side asks for its type, so the zone's choice is enough
    // while the enemy asks for nothing.
    physics.SetReports(zone, ReportEnter | ReportExit);
    physics.SetReports(enemy, 0);
    EXPECT_EQ(physics.GetReports(enemy), 0);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events(), (std::vector<Ev>{{Enter, zone, enemy}}));
    physics.Step(1 / 60.0f);
    EXPECT_TRUE(Events().empty()) << "no side asks for Stay";
    // The pair went unreported in the step before but was still tracked. Had tracking stopped with
    // reporting, this would come out as an Enter.
    physics.SetReports(enemy, ReportStay);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events(), (std::vector<Ev>{{Stay, zone, enemy}})) << "followed all along: a Stay, not an Enter";
    physics.SetReports(zone, 0);
    // At a distance of 3 the pair is well beyond its reach of 1.4, so the contact really ends
    // here, without an event.
    physics.SetPosition(enemy, {3, 0});
    physics.Step(1 / 60.0f);
    EXPECT_TRUE(Events().empty()) << "no side asks for Exit";

    // A destroyed side's Exit goes by what it asked when the two last touched, not by its slot's newcomer.
    physics.SetReports(enemy, ReportExit);
    physics.SetPosition(enemy, {0.5f, 0});
    physics.Step(1 / 60.0f);
    // The contact begins unreported, as the enemy asks for Exit alone and the zone for nothing.
    // What the enemy asked for is remembered with the contact.
    EXPECT_TRUE(Events().empty());
    physics.DestroyBody(enemy);
    BodyId newcomer = Circle(BodyType::Dynamic, {5, 0}, 0.4f, Enemy);
    // The newcomer in the same slot asks for nothing, so reading the slot's current setting would
    // lose the Exit expected below.
    physics.SetReports(newcomer, 0);
    ASSERT_EQ(newcomer.index, enemy.index);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events(), (std::vector<Ev>{{Exit, zone, enemy}}));
}

TEST_F(PhysicsWorld, LayerMatrixDecidesWhichTriggersTouch) {
    physics.SetLayerCollision(PlayerBullet, PlayerBullet, false);
    BodyId enemy = Circle(BodyType::Dynamic, {0, 0}, 0.4f, Enemy);
    BodyId bullet = Circle(BodyType::Kinematic, {0.3f, 0}, 0.1f, PlayerBullet, true);
    Circle(BodyType::Kinematic, {0.35f, 0}, 0.1f, PlayerBullet, true);  // overlaps the first bullet only
    physics.Step(1 / 60.0f);
    auto pair = Ordered(enemy, bullet);
    ASSERT_EQ(Events().size(), 2u);  // each bullet with the enemy, none between the bullets

    // No body moves; switching the layer pair off is itself enough to end both contacts at the
    // next step.
    physics.SetLayerCollision(Enemy, PlayerBullet, false);
    physics.Step(1 / 60.0f);
    EXPECT_EQ(Events().size(), 2u);
    for (const ContactEvent& e : physics.Events()) EXPECT_EQ(e.type, Exit);

    physics.SetLayerCollision(Enemy, PlayerBullet, true);
    // Both contacts begin again, so that the layer change below has something to end.
    physics.Step(1 / 60.0f);
    physics.SetLayer(bullet, Obstacle);
    physics.SetLayerCollision(Obstacle, Enemy, false);
    physics.Step(1 / 60.0f);
    // Only the first event is checked since others follow: the second bullet stays on the enemy,
    // and the two bullets, now on different layers that collide, begin to touch. The pair of enemy
    // and first bullet has the lowest indices and so comes first.
    EXPECT_EQ(Events()[0], (Ev{Exit, pair.first, pair.second})) << "a layer change ends the contact";
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsWorld, QueriesReturnExactlyTheOverlappingCollidersInIdOrder) {
    BodyId inside = Circle(BodyType::Dynamic, {1, 0}, 0.4f, Enemy);
    BodyId edge = Circle(BodyType::Dynamic, {3.25f, 0}, 0.3f, Enemy);    // reaches to 2.95
    BodyId outside = Circle(BodyType::Dynamic, {3.4f, 0}, 0.3f, Enemy);  // stops at 3.1
    BodyId zone = Circle(BodyType::Static, {0, -2}, 0.5f, ImpactZone, true);
    BodyId wall = Box(BodyType::Static, {0, 3.9f}, {2, 1}, 0, Obstacle);          // face at y = 2.9
    BodyId tilted = Box(BodyType::Static, {-3.6f, -0.2f}, {1, 1}, 45, Obstacle);  // corner at x = -2.186
    BodyId tiltedFar = Box(BodyType::Static, {-4.7f, 0}, {1, 1}, 45, Obstacle);   // corner at x = -3.286
    BodyId off = Circle(BodyType::Dynamic, {-1, 0}, 0.4f, Enemy);
    // Lies well within the circle queried below, so it would show up if disabled bodies were not
    // skipped.
    physics.SetEnabled(off, false);
    BodyId player = Circle(BodyType::Kinematic, {0, 1}, 0.5f, Player);
    (void)outside;
    (void)tiltedFar;

    // Triggers are found as well as solids. No slot has been freed here, so id order is the order
    // of creation.
    EXPECT_EQ(QueryCircle({0, 0}, 3.0f), (std::vector<BodyId>{inside, edge, zone, wall, tilted, player}));
    EXPECT_EQ(QueryCircle({0, 0}, 3.0f, physics.GetMask({"Enemy"})), (std::vector<BodyId>{inside, edge}));
    EXPECT_EQ(QueryCircle({0, 0}, 3.0f, physics.GetMask({"Obstacle", "EnemyImpactZone"})),
              (std::vector<BodyId>{zone, wall, tilted}));

    // A bar along the x axis, then the same bar turned upright.
    EXPECT_EQ(QueryBox({0, 0}, {3.2f, 0.1f}, 0), (std::vector<BodyId>{inside, edge, outside, tilted}));
    // Upright, the bar covers y from -3.2 to 3.2 and reaches the wall's face at 2.9.
    EXPECT_EQ(QueryBox({0, 0}, {3.2f, 0.1f}, 90), (std::vector<BodyId>{zone, wall, player}));
    // A square turned 45 degrees: its corner reaches (1.414, 0) but not the circle beyond it.
    EXPECT_EQ(QueryBox({0, 0}, {1, 1}, 45, physics.GetMask({"Enemy"})), (std::vector<BodyId>{inside}));
    EXPECT_TRUE(QueryCircle({10, 10}, 1.0f).empty());
}

TEST_F(PhysicsWorld, QueryFillsTheBufferUpToItsSizeAndCountsAll) {
    std::vector<BodyId> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Circle(BodyType::Dynamic, {i * 1.0f, 0}, 0.4f, Enemy));
    BodyId buffer[3];
    int total = 0;
    // The return value is the number of ids written, and total is the number of hits whatever the
    // buffer holds. The ids kept are the lowest ones, not the nearest.
    EXPECT_EQ(physics.OverlapCircle({4.5f, 0}, 20, ~0u, buffer, &total), 3);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(buffer[0], ids[0]);
    EXPECT_EQ(buffer[2], ids[2]);
    // An empty buffer writes nothing and still counts, which lets a caller ask for the number
    // alone.
    EXPECT_EQ(physics.OverlapCircle({4.5f, 0}, 20, ~0u, {}, &total), 0);
    EXPECT_EQ(total, 10);
}

TEST_F(PhysicsWorld, QueriesSeeChangesMadeSinceTheLastStep) {
    BodyId moved = Circle(BodyType::Dynamic, {0, 0}, 0.4f, Enemy);
    BodyId destroyed = Circle(BodyType::Dynamic, {5, 0}, 0.4f, Enemy);
    BodyId disabled = Circle(BodyType::Dynamic, {10, 0}, 0.4f, Enemy);
    BodyId relayered = Circle(BodyType::Dynamic, {15, 0}, 0.4f, Enemy);
    BodyId grown = Circle(BodyType::Static, {20, 0}, 0.4f, Obstacle);
    physics.Step(1 / 60.0f);

    // From here to the end no step runs, so any answer taken from the state of the last step would
    // be out of date.
    physics.SetTransform(moved, {30, 0}, 0);
    physics.DestroyBody(destroyed);
    physics.SetEnabled(disabled, false);
    physics.SetLayer(relayered, Obstacle);
    physics.SetCircleRadius(grown, 3.0f);
    BodyId created = Circle(BodyType::Dynamic, {40, 0}, 0.4f, Enemy);

    const LayerMask enemies = 1u << Enemy;
    EXPECT_TRUE(QueryCircle({0, 0}, 1, enemies).empty());
    EXPECT_EQ(QueryCircle({30, 0}, 1, enemies), (std::vector<BodyId>{moved}));
    EXPECT_TRUE(QueryCircle({5, 0}, 1).empty());
    EXPECT_TRUE(QueryCircle({10, 0}, 1).empty());
    EXPECT_TRUE(QueryCircle({15, 0}, 1, enemies).empty());
    EXPECT_EQ(QueryCircle({15, 0}, 1, 1u << Obstacle), (std::vector<BodyId>{relayered}));
    // The body's edge was at x = 20.4 and is now at 23. A query circle at 22.5 finds it only if
    // the new radius is used in the search as well as in the exact test.
    EXPECT_EQ(QueryCircle({22.5f, 0}, 0.2f), (std::vector<BodyId>{grown}));
    EXPECT_EQ(QueryCircle({40, 0}, 1), (std::vector<BodyId>{created}));

    physics.SetEnabled(disabled, true);
    EXPECT_EQ(QueryCircle({10, 0}, 1), (std::vector<BodyId>{disabled}));
}

// Brute-force answers from the public state of the bodies, to check the grid against.
Geo::Circle WorldCircle(const Physics2D& p, BodyId id) {
    // The offset is given in the body's own frame, so it turns with the body before it is added to
    // the position.
    const ShapeDesc& s = p.GetShape(id);
    return {p.GetPosition(id) + s.offset.Rotated(p.GetAngle(id)), s.radius};
}
Geo::OrientedBox WorldBox(const Physics2D& p, BodyId id) {
    const ShapeDesc& s = p.GetShape(id);
    // Rotates the offset with the cosine and sine held in rot: at 90 degrees an offset of (0.2, 0)
    // becomes (0, 0.2). The box's own angle comes on top of the body's, since a shape can be
    // tilted within its body.
    Vector2 rot = Vector2::FromAngle(p.GetAngle(id));
    Vector2 center = p.GetPosition(id) + Vector2{s.offset.x * rot.x - s.offset.y * rot.y,
                                                 s.offset.x * rot.y + s.offset.y * rot.x};
    return Geo::OrientedBox::From({center, s.halfExtents, p.GetAngle(id) + s.angle});
}
template <typename Q>
bool BruteHits(const Physics2D& p, BodyId id, const Q& q) {
    // The query type picks the Overlap overload at compile time and the body's kind picks it at
    // run time, so one function covers all four combinations.
    if (p.GetShape(id).kind == ShapeKind::Circle) return Geo::Overlap(WorldCircle(p, id), q);
    return Geo::Overlap(WorldBox(p, id), q);
}
bool BruteTouch(const Physics2D& p, BodyId a, BodyId b) {
    // Turns the first body into a world-space shape and uses it as a query against the second.
    if (p.GetShape(a).kind == ShapeKind::Circle) return BruteHits(p, b, WorldCircle(p, a));
    return BruteHits(p, b, WorldBox(p, a));
}

TEST(Physics2DGrid, QueriesAndContactsAgreeWithBruteForceWhateverTheCellSize) {
    // Cell size and margin may affect speed but not answers. The list puts cells smaller than most
    // bodies beside large ones, and a tiny margin beside one of 2.
    const struct {
        float cellSize;
        float margin;
    } settings[] = {{0.0f, 0.1f}, {0.3f, 0.1f}, {1.0f, 0.001f}, {6.0f, 0.1f}, {0.0f, 2.0f}};
    for (const auto& setting : settings) {
        PhysicsSettings ps;
        ps.cellSize = setting.cellSize;
        ps.margin = setting.margin;
        Physics2D p(ps);
        p.SetLayerCollision(2, 3, false);
        p.SetLayerCollision(1, 1, false);
        // Seeded anew for each setting, and no draw depends on an answer, so each setting faces
        // the same bodies, moves and queries.
        XorShift rng{777u};
        std::vector<BodyId> ids;
        for (int i = 0; i < 600; ++i) {
            BodyDesc d;
            d.type = static_cast<BodyType>(rng.Next() % 3);
            d.position = {rng.Range(-20, 20), rng.Range(-20, 20)};
            d.angle = rng.Next() % 2 ? rng.Range(0, 360) : 0.0f;
            d.layer = static_cast<int>(rng.Next() % 4);
            d.isTrigger = rng.Next() % 3 == 0;
            // About one body in forty is many times larger than the rest and covers several of the
            // smaller cells, a case the grid must handle without missing or repeating it.
            const bool large = rng.Next() % 40 == 0;
            const float size = large ? rng.Range(2, 8) : rng.Range(0.05f, 0.6f);
            d.shape = rng.Next() % 3 == 0 ? ShapeDesc::Box({size, rng.Range(0.05f, 1.0f) * size},
                                                           {rng.Range(-0.2f, 0.2f), 0}, rng.Range(0, 90))
                                          : ShapeDesc::Circle(size);
            ids.push_back(p.CreateBody(d));
            if (rng.Next() % 10 == 0) p.SetEnabled(ids.back(), false);
        }
        // Shared by successive checkContacts calls, which replace it at the end. The check must
        // therefore run exactly once after each step, or Enter and Stay will be judged against the
        // wrong step.
        std::set<std::pair<BodyId, BodyId>> touching;  // as of the step before
        auto checkContacts = [&](const char* when) {
            std::set<std::pair<BodyId, BodyId>> expected, got;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                for (std::size_t j = i + 1; j < ids.size(); ++j) {
                    BodyId a = ids[i], b = ids[j];
                    if (!p.IsEnabled(a) || !p.IsEnabled(b)) continue;
                    if (!p.IsTrigger(a) && !p.IsTrigger(b)) continue;
                    if (!p.LayersCollide(p.GetLayer(a), p.GetLayer(b))) continue;
                    // Uses the positions left after the step, so the events must describe where
                    // the bodies are once the solids have been pushed apart.
                    if (BruteTouch(p, a, b)) expected.insert(Ordered(a, b));
                }
            }
            // A valid starting value because the lower index comes first in a pair: the smallest
            // possible key is (0, 1). The strict comparison below rejects a repeated pair as well
            // as a wrong order.
            std::pair<std::uint32_t, std::uint32_t> lastKey{0, 0};
            for (const ContactEvent& e : p.Events()) {
                const std::pair<BodyId, BodyId> pair{e.a, e.b};
                const std::pair<std::uint32_t, std::uint32_t> key{e.a.index, e.b.index};
                EXPECT_LT(lastKey, key) << when << ": events come once per pair, in pair order";
                lastKey = key;
                const bool before = touching.count(pair) > 0;
                const bool now = expected.count(pair) > 0;
                // Enter needs a pair that is new, Stay one that touched before and still does,
                // Exit one that touched before and no longer does.
                const bool fits = e.type == ContactEventType::Enter  ? !before && now
                                  : e.type == ContactEventType::Stay ? before && now
                                                                     : before && !now;
                EXPECT_TRUE(fits) << when << ": event " << static_cast<int>(e.type) << " for " << key.first
                                  << "-" << key.second;
                if (e.type != ContactEventType::Exit) got.insert(pair);
            }
            // The loop above can only judge events that were sent; comparing the sets also catches
            // a touching pair for which none was.
            EXPECT_EQ(got, expected) << when << " cell " << setting.cellSize << " margin " << setting.margin;
            touching = expected;
        };
        auto checkQueries = [&](const char* when) {
            for (int q = 0; q < 60; ++q) {
                const Vector2 c{rng.Range(-22, 22), rng.Range(-22, 22)};
                // Every third query takes all layers. The others take two drawn layers, which may
                // turn out to be the same one.
                const LayerMask mask = q % 3 == 0 ? ~0u : (1u << (rng.Next() % 4)) | (1u << (rng.Next() % 4));
                const bool box = q % 2 == 1;
                // Both query shapes are drawn although one is used, so the number of draws does
                // not depend on which.
                const Geo::Circle qc{c, rng.Range(0.1f, 9.0f)};  // up to a hundred hits
                const float angle = rng.Range(0, 360);
                const Geo::OrientedBox qb =
                    Geo::OrientedBox::From({c, {rng.Range(0.1f, 6.0f), rng.Range(0.1f, 2.0f)}, angle});
                // Filled in creation order, which is also id order because this test destroys
                // nothing. The comparison below therefore checks the order of the hits too.
                std::vector<BodyId> want;
                for (BodyId id : ids) {
                    if (!p.IsEnabled(id) || !((mask >> p.GetLayer(id)) & 1u)) continue;
                    if (box ? BruteHits(p, id, qb) : BruteHits(p, id, qc)) want.push_back(id);
                }
                // Room for each body, so no hit can be cut off.
                std::vector<BodyId> out(ids.size());
                int n = box ? p.OverlapBox(qb.center, qb.halfExtents, angle, mask, out)
                            : p.OverlapCircle(qc.center, qc.radius, mask, out);
                out.resize(static_cast<std::size_t>(n));
                ASSERT_EQ(out, want) << when << " query " << q << " cell " << setting.cellSize;
            }
        };
        auto moveSome = [&](std::size_t stride) {
            // A stride of 60 moves 10 of the 600 bodies and a stride of 3 moves 200. Static bodies
            // are moved as well, and disabled ones are switched on at their new place.
            for (std::size_t i = 0; i < ids.size(); i += stride) {
                p.SetTransform(ids[i], p.GetPosition(ids[i]) + Vector2{rng.Range(-1, 1), rng.Range(-1, 1)},
                               rng.Range(0, 360));
                if (!p.IsEnabled(ids[i])) p.SetEnabled(ids[i], true);
            }
        };
        p.Step(1 / 60.0f);
        checkContacts("first step");
        checkQueries("first step");
        // Queries between steps: a few bodies moved (each tested on its own), then many (grid built again).
        moveSome(60);
        checkQueries("a few moved");
        moveSome(3);
        checkQueries("many moved");
        p.Step(1 / 60.0f);
        checkContacts("second step");
        checkQueries("second step");
    }
}

TEST_F(PhysicsWorld, ABodyPlacedAtNotANumberDisturbsNothingElse) {
    BodyId zone = Circle(BodyType::Static, {0, 0}, 1.0f, ImpactZone, true);
    BodyId enemy = Circle(BodyType::Dynamic, {0.5f, 0}, 0.4f, Enemy);
    BodyId other = Circle(BodyType::Dynamic, {0.9f, 0}, 0.4f, Enemy);
    physics.Step(1 / 60.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BodyId broken = Circle(BodyType::Dynamic, {nan, 0.5f}, 0.4f, Enemy);
    // Several steps, so that a NaN passed on through one push would have time to spread to the
    // neighbours.
    for (int i = 0; i < 3; ++i) physics.Step(1 / 60.0f);
    // The two enemies push each other from 0.4 to about 0.8 apart, ending near x = 0.3 and 1.1,
    // both still within the zone's reach of 1.4. The broken body appears in no event.
    EXPECT_EQ(Events(), (std::vector<Ev>{{Stay, zone, enemy}, {Stay, zone, other}}));
    EXPECT_EQ(QueryCircle({0, 0}, 2), (std::vector<BodyId>{zone, enemy, other}));
    EXPECT_TRUE(std::isfinite(physics.GetPosition(enemy).x) && std::isfinite(physics.GetPosition(other).x));
    (void)broken;
}

// ---------------------------------------------------------------- separation

float WorstOverlap(const Physics2D& p, const std::vector<BodyId>& ids, float radius) {
    // Goes through each pair of equal circles and keeps the deepest overlap; the result stays zero
    // when none overlap.
    float worst = 0.0f;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            float d = Vector2::Distance(p.GetPosition(ids[i]), p.GetPosition(ids[j]));
            worst = std::max(worst, 2 * radius - d);
        }
    }
    return worst;
}

TEST_F(PhysicsWorld, CrowdDroppedOnOnePointSpreadsOut) {
    XorShift rng{99u};
    std::vector<BodyId> crowd;
    // The identical positions matter most: with a centre distance of zero there is no direction to
    // push along, so the world has to come up with one.
    for (int i = 0; i < 100; ++i) {
        // A few land exactly on the same spot; the rest within a hundredth of it.
        Vector2 at =
            i < 5 ? Vector2{2, 3} : Vector2{2 + rng.Range(-0.01f, 0.01f), 3 + rng.Range(-0.01f, 0.01f)};
        crowd.push_back(Circle(BodyType::Dynamic, at, 0.4f, Enemy));
    }
    for (int step = 0; step < 30; ++step) physics.Step(1 / 60.0f);
    // A fortieth of the 0.8 diameter, which lets a packed crowd be nearly but not perfectly
    // settled after half a second.
    EXPECT_LT(WorstOverlap(physics, crowd, 0.4f), 0.02f);
    Vector2 mean{};
    // The divisor must match the number of bodies created above.
    for (BodyId id : crowd) mean += physics.GetPosition(id) / 100.0f;
    EXPECT_LT(Vector2::Distance(mean, {2, 3}), 0.3f) << "the crowd spreads around where it fell";
}

TEST_F(PhysicsWorld, DynamicCircleIsPushedOutOfSolidsThatDoNotMove) {
    const struct {
        const char* what;
        BodyType type;
        Vector2 half;
        float angle;
        float cellSize;
    } blockers[] = {{"static box", BodyType::Static, {1, 1}, 0, 0.0f},
                    {"kinematic rotated box", BodyType::Kinematic, {1, 0.5f}, 30, 0.0f},
                    {"wall spanning many cells", BodyType::Static, {40, 25}, 10, 1.0f}};
    for (const auto& k : blockers) {
        // The last blocker is 80 by 50 units with cells of size 1. The ball must still be pushed
        // once, by the whole depth, however many cells the two share.
        PhysicsSettings settings;
        settings.cellSize = k.cellSize;
        Physics2D fresh(settings);
        physics = fresh;
        const Vector2 boxPos{5, -2};
        BodyId box = Box(k.type, boxPos, k.half, k.angle, Obstacle);
        // Just inside the box's top face, measured in the box's frame.
        const Vector2 up = Vector2{0, 1}.Rotated(k.angle);
        // The centre is 0.1 beyond the top face, so a ball of radius 0.4 reaches 0.3 into the box.
        // That is the push expected below, made in a single step.
        const Vector2 start = boxPos + up * (k.half.y + 0.1f);
        BodyId ball = Circle(BodyType::Dynamic, start, 0.4f, Enemy);
        physics.Step(1 / 60.0f);

        EXPECT_EQ(physics.GetPosition(box), boxPos) << k.what;
        const Vector2 moved = physics.GetPosition(ball) - start;
        EXPECT_NEAR(Vector2::Dot(moved, up), 0.3f, 1e-4f) << k.what << ": out through the nearest face";
        // The cross product with up measures sideways movement, which a push straight through the
        // face must not have.
        EXPECT_NEAR(Vector2::Cross(up, moved), 0.0f, 1e-4f) << k.what;
        // Touching counts as overlap, so the ball is tested a thousandth smaller to keep rounding
        // from deciding the answer.
        EXPECT_FALSE(
            Geo::Overlap(Geo::Circle{physics.GetPosition(ball), 0.399f}, Geo::Box{boxPos, k.half, k.angle}))
            << k.what;
    }
}

TEST_F(PhysicsWorld, PushesAreSharedByMassBetweenDynamicBodies) {
    BodyId light = Circle(BodyType::Dynamic, {0, 0}, 0.5f, Enemy, false, nullptr, 1.0f);
    BodyId heavy = Circle(BodyType::Dynamic, {0.6f, 0}, 0.5f, Enemy, false, nullptr, 3.0f);
    physics.Step(1 / 60.0f);
    // The overlap is 1 - 0.6 = 0.4, split in inverse proportion to mass: the light body takes
    // three quarters, 0.3, and the heavy one a quarter, 0.1.
    EXPECT_NEAR(physics.GetPosition(light).x, -0.3f, 1e-5f);
    EXPECT_NEAR(physics.GetPosition(heavy).x, 0.7f, 1e-5f);
    EXPECT_EQ(physics.GetPosition(light).y, 0.0f);
}

TEST_F(PhysicsWorld, TriggersAndLayersThatDoNotCollideDoNotPush) {
    physics.SetLayerCollision(Enemy, Player, false);
    BodyId enemy = Circle(BodyType::Dynamic, {0, 0}, 0.5f, Enemy);
    Circle(BodyType::Kinematic, {0.2f, 0}, 0.5f, Player);
    Circle(BodyType::Static, {-0.2f, 0}, 0.5f, ImpactZone, true);
    BodyId ghost = Circle(BodyType::Dynamic, {0, 0.2f}, 0.5f, Enemy, true);
    physics.Step(1 / 60.0f);
    // Compared exactly: three bodies overlap this one, and each is ruled out for its layer or for
    // being a trigger, so not even a tiny push may be applied.
    EXPECT_EQ(physics.GetPosition(enemy), Vector2(0, 0));
    EXPECT_EQ(physics.GetPosition(ghost), Vector2(0, 0.2f)) << "a dynamic trigger is never pushed";
}

// ---------------------------------------------------------------- determinism

struct RunRecord {
    // Positions are those after the last step, while events gather over all steps, so a difference
    // that later evens out still shows.
    std::vector<Vector2> positions;
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> events;
};

RunRecord RunHorde() {
    Physics2D p;
    p.SetLayerCollision(PlayerBullet, PlayerBullet, false);
    XorShift rng{4242u};
    std::vector<BodyId> enemies, bullets;
    for (int i = 0; i < 400; ++i) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        d.layer = Enemy;
        d.position = {rng.Range(-12, 12), rng.Range(-12, 12)};
        d.shape = ShapeDesc::Circle(0.4f);
        // Uneven masses make the split of each push depend on which body is which.
        d.mass = rng.Range(0.5f, 2.0f);
        enemies.push_back(p.CreateBody(d));
    }
    for (int i = 0; i < 100; ++i) {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.layer = PlayerBullet;
        d.isTrigger = true;
        d.position = {rng.Range(-3, 3), rng.Range(-3, 3)};
        d.shape = ShapeDesc::Circle(0.1f);
        bullets.push_back(p.CreateBody(d));
    }
    RunRecord r;
    for (int step = 0; step < 60; ++step) {
        // Pulling each enemy 0.03 towards the centre every step keeps the crowd pressed together,
        // so the solver has work to do throughout.
        for (BodyId e : enemies) {
            Vector2 pos = p.GetPosition(e);
            p.SetTransform(e, Vector2::MoveTowards(pos, {0, 0}, 0.03f), 0);
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            // 3.6 degrees times 100 bullets spreads their directions over a full circle.
            Vector2 dir = Vector2::FromAngle(static_cast<float>(i) * 3.6f);
            p.SetTransform(bullets[i], p.GetPosition(bullets[i]) + dir * 0.2f, 0);
        }
        p.Step(1 / 60.0f);
        for (const ContactEvent& e : p.Events()) {
            r.events.emplace_back(static_cast<int>(e.type), e.a.index, e.b.index);
            if (e.type == ContactEventType::Enter) {
                // Exactly one side is a trigger: bullets do not collide with each other, and
                // enemies are solid.
                BodyId bullet = p.IsTrigger(e.a) ? e.a : e.b;
                // The events steer the run: each Enter draws a new position, so a change in their
                // order or number alters everything after it. Moving a body inside the loop is
                // possible because the event list does not change before the next step.
                p.SetTransform(bullet, {rng.Range(-3, 3), rng.Range(-3, 3)}, 0);
            }
        }
    }
    for (BodyId e : enemies) r.positions.push_back(p.GetPosition(e));
    return r;
}

TEST(Physics2DDeterminism, SameCallsGiveBitIdenticalResults) {
    RunRecord first = RunHorde();
    RunRecord second = RunHorde();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    // Compares bits, which is stricter than ==: 0 and -0 count as different. The sizes were
    // asserted equal first, so neither buffer is read past its end.
    EXPECT_EQ(std::memcmp(first.positions.data(), second.positions.data(),
                          first.positions.size() * sizeof(Vector2)),
              0);
    EXPECT_EQ(first.events, second.events);
    // Two empty lists would be equal too and prove nothing.
    EXPECT_FALSE(first.events.empty());
}

}  // namespace

namespace {

// A crowd of solids (circles, boxes, a few large ones, static and kinematic ones among them) and triggers
// walking to the middle, its bodies dealt over `layers` layers that all meet each other.
std::vector<Vector2> RunMixedCrowd(int layers) {
    Physics2D p;
    XorShift rng{99u};
    std::vector<BodyId> ids;
    for (int i = 0; i < 500; ++i) {
        BodyDesc d;
        d.type = i % 10 == 0 ? BodyType::Static : i % 10 == 1 ? BodyType::Kinematic : BodyType::Dynamic;
        // One layer puts all bodies on layer 1; five deal them over 1 to 5. The matrix is left
        // alone, so the layer must not influence the result, and no random draw depends on it.
        d.layer = 1 + i % layers;
        d.isTrigger = i % 7 == 0;
        d.position = {rng.Range(-8, 8), rng.Range(-8, 8)};
        // Ten of the 500 bodies, numbers 0, 53 and so on up to 477, get the large size.
        const float size = i % 53 == 0 ? 3.0f : rng.Range(0.2f, 0.5f);
        d.shape =
            i % 5 == 0 ? ShapeDesc::Box({size, size * 0.5f}, {}, rng.Range(0, 90)) : ShapeDesc::Circle(size);
        d.mass = rng.Range(0.5f, 2.0f);
        ids.push_back(p.CreateBody(d));
    }
    std::vector<Vector2> out;
    for (int step = 0; step < 30; ++step) {
        // Static and kinematic bodies are moved too, so the obstacles shift under the crowd. The
        // angle is set to 0 each time, and a box keeps the tilt stored in its shape.
        for (BodyId id : ids) p.SetTransform(id, Vector2::MoveTowards(p.GetPosition(id), {0, 0}, 0.05f), 0);
        p.Step(1 / 60.0f);
        for (const ContactEvent& e : p.Events()) {
            // Stores the pair's indices as floats so that events and positions fit one list;
            // numbers this small convert exactly.
            out.push_back({static_cast<float>(e.a.index), static_cast<float>(e.b.index)});
        }
    }
    for (BodyId id : ids) out.push_back(p.GetPosition(id));
    return out;
}

}  // namespace

TEST(Physics2DDeterminism, LayersThatAllMeetMoveACrowdBitForBitAsOneLayerDoes) {
    // Bodies on several layers are filed apart; solids must still be resolved in the same order.
    const std::vector<Vector2> one = RunMixedCrowd(1);
    for (int layers : {2, 5}) {
        const std::vector<Vector2> many = RunMixedCrowd(layers);
        ASSERT_EQ(one.size(), many.size()) << layers << " layers";
        EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(Vector2)), 0)
            << layers << " layers";
    }
}

namespace {

// A crowd walking in across cells, triggers of two kinds flying through it, bodies switched off and on,
// destroyed and made again, one body sent far out and back, and queries between the steps. Each step's
// events, query results and positions go into the record. `fresh` lays the grid out anew before every step
// and query.
std::vector<std::uint32_t> RunCrowdThroughCells(bool fresh) {
    Physics2D p;
    // Bullets ignore bullets and zones ignore zones, but a bullet and a zone still touch, so
    // contacts between two triggers occur as well.
    p.SetLayerCollision(PlayerBullet, PlayerBullet, false);
    p.SetLayerCollision(ImpactZone, ImpactZone, false);
    XorShift rng{7u};
    // Each call also draws a mass, so making a body moves the random sequence on.
    auto make = [&](BodyType type, Vector2 pos, ShapeDesc shape, int layer, bool trigger) {
        BodyDesc d;
        d.type = type;
        d.position = pos;
        d.shape = shape;
        d.layer = layer;
        d.isTrigger = trigger;
        d.mass = rng.Range(0.5f, 2.0f);
        return p.CreateBody(d);
    };
    std::vector<BodyId> crowd, flyers;
    std::vector<Vector2> headings;
    const BodyId player = make(BodyType::Kinematic, {}, ShapeDesc::Circle(0.5f), Player, false);
    for (int i = 0; i < 300; ++i) {
        const Vector2 at{rng.Range(-10, 10), rng.Range(-10, 10)};
        crowd.push_back(make(BodyType::Dynamic, at,
                             i % 25 == 0 ? ShapeDesc::Box({0.35f, 0.2f}, {}, rng.Range(0, 90))
                                         : ShapeDesc::Circle(rng.Range(0.3f, 0.45f)),
                             Enemy, false));
    }
    for (int i = 0; i < 140; ++i) {
        // Gives 20 box-shaped zones and 120 round bullets.
        const bool zone = i % 7 == 0;
        flyers.push_back(
            make(BodyType::Kinematic, {rng.Range(-3, 3), rng.Range(-3, 3)},
                 zone ? ShapeDesc::Box({0.3f, 0.15f}, {}, rng.Range(0, 90)) : ShapeDesc::Circle(0.1f),
                 zone ? ImpactZone : PlayerBullet, true));
        // Runs parallel to flyers: entry i is the step that flyer i takes each time.
        headings.push_back(Vector2::FromAngle(rng.Range(0, 360)) * rng.Range(0.1f, 0.3f));
    }

    std::vector<std::uint32_t> record;
    // Keeps the exact bit pattern of both coordinates, so that even the smallest difference in a
    // position shows in the record.
    auto bits = [&](Vector2 v) {
        record.push_back(std::bit_cast<std::uint32_t>(v.x));
        record.push_back(std::bit_cast<std::uint32_t>(v.y));
    };
    std::array<BodyId, 256> hits{};
    for (int step = 0; step < 90; ++step) {
        // Four degrees a step takes the player once round a circle of radius 1 in the 90 steps.
        p.SetTransform(player, Vector2::FromAngle(static_cast<float>(step) * 4.0f), 0.0f);
        for (BodyId e : crowd) p.SetTransform(e, Vector2::MoveTowards(p.GetPosition(e), {}, 0.04f), 0.0f);
        for (std::size_t i = 0; i < flyers.size(); ++i) {
            Vector2 at = p.GetPosition(flyers[i]) + headings[i];
            // A flyer more than 9 units out starts again near the middle, which is a jump across
            // many cells rather than a short move.
            if (at.Magnitude() > 9.0f) at = {rng.Range(-3, 3), rng.Range(-3, 3)};
            p.SetTransform(flyers[i], at, 0.0f);
        }
        // True at steps 3, 10, 17 and so on up to 87, so disabling, destroying and creating fall
        // between ordinary steps in which bodies merely move.
        if (step % 7 == 3) {
            for (std::size_t i = static_cast<std::size_t>(step) % 5; i < flyers.size(); i += 9)
                p.SetEnabled(flyers[i], !p.IsEnabled(flyers[i]));
            const std::size_t gone = static_cast<std::size_t>(step) % crowd.size();
            p.DestroyBody(crowd[gone]);
            // The new id replaces the destroyed one in the same place, so crowd keeps 300 valid
            // ids for the loops around it.
            crowd[gone] = make(BodyType::Dynamic, {rng.Range(-10, 10), rng.Range(-10, 10)},
                               ShapeDesc::Circle(0.4f), Enemy, false);
        }
        // Far outside the region of about 10 units where the rest move, for one step only. A kept
        // grid has to take in the distant body and then cope with its return.
        if (step == 40) p.SetTransform(crowd[5], {60.0f, 60.0f}, 0.0f);
        if (step == 41) p.SetTransform(crowd[5], {}, 0.0f);

        // Hands the world its own settings, so nothing changes except that the grid is laid out
        // anew. It is done again before the step so that the step does not use what the query left
        // behind.
        if (fresh) p.SetSettings(p.Settings());
        const int found = p.OverlapCircle(p.GetPosition(player), 3.0f, ~LayerMask{0}, hits);
        for (int k = 0; k < found; ++k) record.push_back(hits[static_cast<std::size_t>(k)].index);
        if (fresh) p.SetSettings(p.Settings());
        p.Step(1 / 60.0f);
        for (const ContactEvent& e : p.Events()) {
            // The type is recorded with both indices, so an Enter in one run and a Stay in the
            // other for the same pair counts as a difference.
            record.push_back(static_cast<std::uint32_t>(e.type));
            record.push_back(e.a.index);
            record.push_back(e.b.index);
        }
        for (BodyId e : crowd) bits(p.GetPosition(e));
    }
    return record;
}

}  // namespace

TEST(Physics2DGrid, AGridKeptFromStepToStepGivesWhatAFreshOneGives) {
    // Bodies that stay in their cell keep their place in the grid; the pairs, the order the solids are
    // resolved in, the events and the queries must be those of a grid laid out anew.
    const std::vector<std::uint32_t> kept = RunCrowdThroughCells(false);
    const std::vector<std::uint32_t> fresh = RunCrowdThroughCells(true);
    // Positions alone make 54000 entries, two for each of 300 bodies in 90 steps. Anything beyond
    // that comes from events and hits, without which the comparison would cover positions only.
    EXPECT_GT(kept.size(), 90u * 300u * 2u);  // events and query hits besides the positions
    // Vector equality also compares lengths, so an extra event or hit in one run fails here as
    // well.
    EXPECT_TRUE(kept == fresh);
}
