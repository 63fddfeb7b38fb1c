/*
 * Runs colliders through whole world steps and checks what comes back: contact callbacks on
 * components, positions pushed apart, and overlap queries. InstallLayers sets up the physics
 * system and the layer pairs that meet, and small components record or count the callbacks they
 * receive. Tests change transforms, layers or components between steps, and the effects are looked
 * for after the next World::Step, which carries the changes to the bodies and delivers the
 * contacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

using namespace Engine;

namespace {
// Enter and exit go as text into a log owned by the test, which several objects may share, so the
// order between objects can be checked too. Stays are only counted, as they repeat with each step
// a contact lasts.
struct ContactLog : Component {
    std::vector<std::string>* out;
    explicit ContactLog(std::vector<std::string>* o) : out(o) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        out->push_back(Name() + " enter " + other.GetGameObject().Name());
    }
    void OnTriggerStay2D(Collider2D&) override { stays++; }
    void OnTriggerExit2D(Collider2D& other) override {
        out->push_back(Name() + " exit " + other.GetGameObject().Name());
    }
    std::string Name() const { return GetGameObject().Name(); }
    int stays = 0;
};

// Enemies meet players, player bullets and one another. The player and bullet pair is not switched
// on here.
PhysicsSystem& InstallLayers(World& world) {
    PhysicsSystem& ps = PhysicsSystem::Install(world);
    ps.Physics().SetLayerName(0, "Player");
    ps.Physics().SetLayerName(1, "Enemy");
    ps.Physics().SetLayerName(2, "PlayerBullet");
    ps.Physics().SetLayerCollision(0, 1, true);
    ps.Physics().SetLayerCollision(1, 2, true);
    ps.Physics().SetLayerCollision(1, 1, true);
    return ps;
}
}  // namespace

TEST(Collider2D, TriggerContactsReachBothObjectsAndEndOnDeactivation) {
    World world;
    InstallLayers(world);
    std::vector<std::string> log;
    GameObject& bullet = world.CreateObject("bullet");
    bullet.SetLayer(2);
    bullet.AddComponent<CircleCollider2D>(0.1f).SetTrigger(true);
    auto& bulletLog = bullet.AddComponent<ContactLog>(&log);
    GameObject& enemy = world.CreateObject("enemy");
    enemy.SetLayer(1);
    enemy.GetTransform().SetPosition({5, 0, 0});
    enemy.AddComponent<CircleCollider2D>(0.5f);
    enemy.AddComponent<ContactLog>(&log);
    GameObject& player = world.CreateObject("player");  // layer 0 never touches bullets
    player.AddComponent<CircleCollider2D>(0.5f).SetTrigger(true);
    player.AddComponent<ContactLog>(&log);
    player.GetTransform().SetPosition({-5, 0, 0});

    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(log.empty());
    // The centres are now 0.3 apart and the radii add up to 0.6, so the two overlap.
    bullet.GetTransform().SetPosition({4.7f, 0, 0});
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet enter enemy", "enemy enter bullet"}));
    // Of the two steps, the first reports the enter and the second the stay.
    EXPECT_EQ(bulletLog.stays, 1);
    bullet.SetActive(false);  // back to its pool
    world.Step(1.0f / 60.0f);
    // Switching the bullet off must end the contact for both sides, so two exits join the two
    // enters, and the bullet hears its own although it is inactive.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "bullet exit enemy");
    EXPECT_EQ(log[3], "enemy exit bullet");
    bullet.SetActive(true);  // reused in place: a new contact
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(log.back(), "enemy enter bullet");
}

namespace {
// This and StayCounter each override a single callback, so the reports a body asks for can be
// traced to one component.
struct EnterCounter : Component {
    void OnTriggerEnter2D(Collider2D&) override { enters++; }
    int enters = 0;
};
struct StayCounter : Component {
    void OnTriggerStay2D(Collider2D&) override { stays++; }
    int stays = 0;
};
}  // namespace

TEST(Collider2D, BodiesAskOnlyForTheCallbacksTheirComponentsAnswer) {
    World world;
    PhysicsSystem& ps = InstallLayers(world);
    GameObject& bullet = world.CreateObject("bullet");
    bullet.SetLayer(2);
    auto& bulletBody = bullet.AddComponent<CircleCollider2D>(0.1f);
    bulletBody.SetTrigger(true);
    auto& bulletEnters = bullet.AddComponent<EnterCounter>();
    GameObject& enemy = world.CreateObject("enemy");
    enemy.SetLayer(1);
    auto& enemyBody = enemy.AddComponent<CircleCollider2D>(0.5f);

    // Each callback a component does not override is found out at its first call.
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    // At 3 units the radii, 0.6 together, no longer reach. Coming back to the origin makes the
    // second enter; the first came in the warm-up steps, when both objects lay at the origin.
    bullet.GetTransform().SetPosition({3, 0, 0});
    world.Step(1.0f / 60.0f);
    bullet.GetTransform().SetPosition({0, 0, 0});
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(bulletEnters.enters, 2);
    EXPECT_EQ(ps.Physics().GetReports(bulletBody.Body()), ReportEnter);
    EXPECT_EQ(ps.Physics().GetReports(enemyBody.Body()), 0) << "no component of the enemy answers a contact";
    EXPECT_TRUE(ps.Physics().Events().empty()) << "nobody answers Stay";

    // A component added later is asked for at the next step, and the contact goes on as a Stay.
    auto& enemyStays = enemy.AddComponent<StayCounter>();
    // Both steps count as stays, and the bullet's enters remain at 2 because the contact was never
    // broken.
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(enemyStays.stays, 2);
    EXPECT_EQ(bulletEnters.enters, 2);
    // Tests the one bit rather than the whole value, since other reports may also be set after a
    // component is added.
    EXPECT_TRUE(ps.Physics().GetReports(enemyBody.Body()) & ReportStay);
}

TEST(Collider2D, CrowdedEnemiesArePushedApartThroughTheirTransforms) {
    World world;
    PhysicsSystem& ps = InstallLayers(world);
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 20; ++i) {
        GameObject& e = world.CreateObject("e");
        e.SetLayer(1);
        // The x offsets differ for each enemy, so no two centres coincide and each pair has a
        // direction to part in. All twenty start within 0.2 of the origin, deeply overlapped.
        e.GetTransform().SetPosition({0.01f * static_cast<float>(i), 0.005f * static_cast<float>(i % 3), 0});
        auto& c = e.AddComponent<CircleCollider2D>(0.4f);
        // A dynamic body's position is read back into its transform, which is where the distances
        // below are measured.
        c.SetType(BodyType::Dynamic);
        enemies.push_back(&e);
    }
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    float worst = 0;
    for (size_t a = 0; a < enemies.size(); ++a)
        for (size_t b = a + 1; b < enemies.size(); ++b) {
            float d = Vector3::Distance(enemies[a]->GetTransform().Position(),
                                        enemies[b]->GetTransform().Position());
            // Two radii of 0.4 just touch at 0.8, so this is the remaining overlap: a distance of
            // 0.77 gives 0.03 and passes. Pairs further apart give negative values, which the
            // starting 0 hides.
            worst = std::max(worst, 0.8f - d);
        }
    EXPECT_LT(worst, 0.05f);
    Collider2D* found[32];
    int n = ps.OverlapCircle({0, 0}, 10.0f, ps.Mask({"Enemy"}), found);
    EXPECT_EQ(n, 20);
    // The same circle with another mask finds nothing, so the layer decides and not the place.
    EXPECT_EQ(ps.OverlapCircle({0, 0}, 10.0f, ps.Mask({"Player"}), found), 0);
}

// The step only looks at the colliders whose transforms or objects changed since the last one: every kind of
// change must still reach it.
TEST(Collider2D, TheStepFollowsEveryChangeOfAColliderItsObjectOrItsParents) {
    World world;
    PhysicsSystem& ps = InstallLayers(world);
    ps.Physics().SetLayerCollision(3, 1, false);
    std::vector<std::string> log;
    GameObject& holder = world.CreateObject("holder");
    GameObject& bullet = world.CreateObject("bullet", &holder.GetTransform());
    bullet.SetLayer(2);
    auto& bulletBody = bullet.AddComponent<CircleCollider2D>(0.1f);
    bulletBody.SetTrigger(true);
    bullet.AddComponent<ContactLog>(&log);
    GameObject& enemy = world.CreateObject("enemy");
    enemy.SetLayer(1);
    enemy.GetTransform().SetPosition({5, 0, 0});
    enemy.AddComponent<CircleCollider2D>(0.5f);
    // Centred at (5, -2) with radius 0.2, it reaches up to y = -1.8, while the bullet at y = 0
    // reaches down only to -0.1.
    auto& enemyFeet = enemy.AddComponent<CircleCollider2D>(0.2f, Vector2{0, -2});  // clear of the bullet
    enemyFeet.SetType(BodyType::Dynamic);
    // Clears the log first and returns a copy, so each expectation sees one step's contacts. Only
    // the bullet carries a ContactLog, hence one line per contact.
    auto step = [&] {
        log.clear();
        world.Step(1.0f / 60.0f);
        return log;
    };
    using Log = std::vector<std::string>;

    EXPECT_EQ(step(), Log{});
    holder.GetTransform().SetPosition({5, 0, 0});  // the parent moves, the bullet with it
    EXPECT_EQ(step(), Log{"bullet enter enemy"});
    // Nothing moves here; the layer change alone has to end the contact.
    bullet.SetLayer(3);  // a layer that does not meet the enemies
    EXPECT_EQ(step(), Log{"bullet exit enemy"});
    // The collider's override wins over its object's layer 3, so the bullet meets enemies again.
    bulletBody.SetLayerOverride(2);
    EXPECT_EQ(step(), Log{"bullet enter enemy"});

    // Both colliders of an object follow its moves; the dynamic one is read back, and stops being once
    // it is made kinematic.
    enemy.GetTransform().SetPosition({9, 0, 0});
    EXPECT_EQ(step(), Log{"bullet exit enemy"});
    // The offset has no x part, so the body's x equals the object's. A value of 5 would mean the
    // old body position had won over the move.
    EXPECT_EQ(ps.Physics().GetPosition(enemyFeet.Body()).x, 9.0f);
    enemyFeet.SetType(BodyType::Kinematic);
    enemy.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(step(), Log{"bullet enter enemy"});
    EXPECT_EQ(ps.Physics().GetPosition(enemyFeet.Body()).x, 5.0f);

    // Objects destroyed right after they moved leave nothing behind for the step.
    holder.GetTransform().SetPosition({0, 3, 0});
    enemy.GetTransform().SetPosition({0, 3, 0});
    // Destroying outside a frame takes effect at once, so both objects are gone before the step
    // could handle their moves.
    world.Destroy(holder);
    world.Destroy(enemy);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    Collider2D* found[4];
    // Searches the spot both were moved to, with both of their layers in the mask, so a body left
    // behind would be found.
    EXPECT_EQ(ps.OverlapCircle({0, 3}, 1.0f, ps.Mask({"PlayerBullet", "Enemy"}), found), 0);
}
