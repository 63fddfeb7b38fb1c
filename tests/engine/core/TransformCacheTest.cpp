/*
 * Compares the world position and rotation a transform keeps with values worked out again from its
 * parent chain. For each case a new Chain is built, its world values are read, one change is
 * applied, and then each node is checked against FreshPosition and FreshRotation. The second test
 * watches Version() instead, which must move for a changed object and the objects below it and
 * stay put elsewhere. Both depend on the reads before a change, since what a change has to reach
 * depends on what was read since the last one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// The world position worked out afresh from the local values of the whole chain, the way a transform
// without any kept values would.
Vector3 FreshPosition(const Transform& t) {
    // Climbs from the object to the root, taking the point into each parent's space in turn. With
    // n1 at (2.5, 0.25, 0.5) under n0, scaling gives (2.75, 0.225), turning by 17 degrees about
    // (2.56, 1.02), and adding n0's position about (4.06, 1.02, 1.0).
    Vector3 p = t.LocalPosition();
    for (const Transform* a = t.Parent(); a; a = a->Parent()) {
        Vector3 s = a->LocalScale();
        // Scale comes before rotation, and the offset last. The result is compared bit for bit, so
        // even a rearrangement that is equal on paper could round differently and fail the test.
        Vector2 r = Vector2{p.x * s.x, p.y * s.y}.Rotated(a->LocalRotation());
        p = {r.x + a->LocalPosition().x, r.y + a->LocalPosition().y, p.z * s.z + a->LocalPosition().z};
    }
    return p;
}

float FreshRotation(const Transform& t) {
    // Adds angles from the root downwards, an order that matters because float sums depend on it.
    // Nothing is wrapped at 360: the leaf of an untouched chain of eight gives 17 + 34 + ... + 136
    // = 612.
    return t.Parent() ? FreshRotation(*t.Parent()) + t.LocalRotation() : t.LocalRotation();
}

// A chain root -> n1 -> ... -> n(depth-1), each placed, turned and scaled a little, plus a spare root
// to move objects to.
struct Chain {
    World world;
    // Ordered from root to leaf, so an index is a depth. The test loops walk this list, and a case
    // that adds an object must push it here to have it compared.
    std::vector<Transform*> nodes;
    Transform* other = nullptr;

    explicit Chain(int depth) {
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "n%d", i);
            GameObject& go = world.CreateObject(name, parent);
            Transform& t = go.GetTransform();
            t.SetLocalPosition({1.5f + static_cast<float>(i), 0.25f * static_cast<float>(i), 0.5f});
            t.SetLocalRotation(17.0f * static_cast<float>(i + 1));
            // Unequal x and y scales make the order of scaling and turning show in the result.
            t.SetLocalScale({1.1f, 0.9f, 1.0f});
            nodes.push_back(&t);
            parent = &t;
        }
        // Not in nodes, so it is neither read beforehand nor compared itself; it matters through
        // the nodes moved under it.
        other = &world.CreateObject("other").GetTransform();
        other->SetLocalPosition({-7.0f, 3.0f, 0.0f});
        other->SetLocalRotation(-33.0f);
        other->SetLocalScale({2.0f, 2.0f, 1.0f});
    }
    // Needs a depth of at least 1, as back() on an empty vector is undefined.
    Transform& Leaf() { return *nodes.back(); }
};

struct CacheCase {
    const char* name;
    int depth;
    std::function<void(Chain&)> change;
};

}  // namespace

// Every case reads every world value first (so they are kept), changes something, and expects the values
// read afterwards to be exactly those worked out afresh from the local values.
TEST(TransformCache, WorldValuesFollowEveryChangeAboveOrOfTheObject) {
    const std::vector<CacheCase> cases = {
        {"moving the parent moves the child", 2,
         [](Chain& c) {
             c.nodes[0]->SetLocalPosition({4, -2, 1});
         }},
        {"world move of the parent", 3,
         [](Chain& c) {
             c.nodes[1]->SetPosition({9, 9, 0});
         }},
        {"turning the root of a deep chain", 8, [](Chain& c) { c.nodes[0]->SetLocalRotation(123.0f); }},
        {"world turn in the middle of a deep chain", 8, [](Chain& c) { c.nodes[3]->SetRotation(-71.0f); }},
        {"scaling the middle of a deep chain", 8,
         [](Chain& c) {
             c.nodes[4]->SetLocalScale({3, 0.5f, 2});
         }},
        {"moving the object itself in the world", 5,
         [](Chain& c) {
             c.Leaf().SetPosition({1, 2, 3});
         }},
        {"translating the object", 5,
         [](Chain& c) {
             c.Leaf().Translate({0.5f, -0.5f, 0});
         }},
        {"re-parenting keeping local values", 4, [](Chain& c) { c.nodes[2]->SetParent(c.other, false); }},
        {"re-parenting keeping the world place", 4, [](Chain& c) { c.nodes[2]->SetParent(c.other, true); }},
        {"detaching to the root", 4, [](Chain& c) { c.nodes[1]->SetParent(nullptr, false); }},
        {"moving the old parent after re-parenting", 4,
         [](Chain& c) {
             // Takes n3 along with n2. The leaf is then read under its new parent, so the later
             // move of n1 must leave n2 and n3 where they are.
             c.nodes[2]->SetParent(c.other, false);
             (void)c.Leaf().Position();
             c.nodes[1]->SetLocalPosition({50, 50, 0});
         }},
        {"moving the new parent after re-parenting", 4,
         [](Chain& c) {
             c.nodes[2]->SetParent(c.other, false);
             (void)c.Leaf().Position();
             (void)c.Leaf().Rotation();
             c.other->SetLocalPosition({-1, -1, 0});
             c.other->SetLocalRotation(80.0f);
         }},
        // A change reaches the objects under it once until one of them is read: these read some of them
        // between changes.
        {"moving the root again after only the leaf was read", 5,
         [](Chain& c) {
             c.nodes[0]->SetLocalPosition({2, 2, 0});
             (void)c.Leaf().Position();
             // The leaf was read since the first move, so this second one has to reach it again.
             c.nodes[0]->SetLocalPosition({3, 1, 0});
             (void)c.nodes[2]->Rotation();
             c.nodes[0]->SetLocalRotation(40.0f);
         }},
        {"a child given to the leaf after a move reached it, read, then the root moved", 3,
         [](Chain& c) {
             c.nodes[0]->SetLocalPosition({1, 1, 0});
             Transform& added = c.world.CreateObject("added", c.nodes.back()).GetTransform();
             added.SetLocalPosition({0.5f, 0.5f, 0});
             // Makes the new object the leaf, so the final loop also checks that the root's last
             // move reached it.
             c.nodes.push_back(&added);
             (void)added.Position();
             c.nodes[0]->SetLocalPosition({-2, 5, 0});
         }},
        {"moving the middle, reading above it, moving the root", 5,
         [](Chain& c) {
             c.nodes[2]->SetLocalPosition({0, 4, 0});
             (void)c.nodes[1]->Position();
             // The read just before was of n1, above the moved n2, so n2 to n4 are still unread
             // when the root moves.
             c.nodes[0]->SetLocalPosition({-3, 0, 0});
             c.nodes[2]->SetLocalRotation(10.0f);
             (void)c.Leaf().Rotation();
             c.nodes[1]->SetPosition({1, 1, 0});
         }},
    };
    for (const CacheCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Chain c(tc.depth);
        // Without these reads the world values would first be worked out after the change, and a
        // change that failed to reach them would go unnoticed.
        for (Transform* t : c.nodes) {
            (void)t->Position();
            (void)t->Rotation();
        }
        tc.change(c);
        for (Transform* t : c.nodes) {
            SCOPED_TRACE(t->GetGameObject().Name());
            // Starts from the local values as the change left them. After SetPosition this tests
            // agreement with those locals, not arrival at the requested point.
            Vector3 fresh = FreshPosition(*t);
            Vector3 kept = t->Position();
            // Exactly the same bits, not merely close.
            EXPECT_EQ(kept.x, fresh.x);
            EXPECT_EQ(kept.y, fresh.y);
            EXPECT_EQ(kept.z, fresh.z);
            EXPECT_EQ(t->Rotation(), FreshRotation(*t));
            Vector3 local{0.3f, -0.7f, 0.0f};
            Vector3 back = t->InverseTransformPoint(t->TransformPoint(local));
            // Going out to the world and back rounds several times, so this check allows a small
            // difference, unlike the exact ones above.
            EXPECT_NEAR(back.x, local.x, 1e-3f);
            EXPECT_NEAR(back.y, local.y, 1e-3f);
        }
    }
}

TEST(TransformCache, VersionMovesForTheChangedObjectAndEverythingUnderItOnly) {
    Chain c(4);
    for (Transform* t : c.nodes) (void)t->Position();
    std::vector<std::uint64_t> before;
    for (Transform* t : c.nodes) before.push_back(t->Version());
    const std::uint64_t otherBefore = c.other->Version();
    c.nodes[1]->SetLocalRotation(5.0f);
    EXPECT_EQ(c.nodes[0]->Version(), before[0]);
    // Starts at 1 because the turned object itself must get a new version too.
    for (size_t i = 1; i < c.nodes.size(); ++i) EXPECT_NE(c.nodes[i]->Version(), before[i]) << i;

    // Nothing under the turned object was read: turning it again leaves their versions as they are, since
    // they still tell that their places changed.
    for (size_t i = 0; i < c.nodes.size(); ++i) before[i] = c.nodes[i]->Version();
    c.nodes[1]->SetLocalRotation(6.0f);
    EXPECT_NE(c.nodes[1]->Version(), before[1]);
    EXPECT_EQ(c.nodes[2]->Version(), before[2]);
    EXPECT_EQ(c.nodes[3]->Version(), before[3]);
    (void)c.nodes[3]->Position();
    c.nodes[1]->SetLocalRotation(7.0f);
    // Only n3 was read, yet n2 must move on as well: reading an object counts for the parents it
    // depends on.
    EXPECT_NE(c.nodes[2]->Version(), before[2]);
    EXPECT_NE(c.nodes[3]->Version(), before[3]);

    // Re-parenting changes the moved subtree only.
    for (Transform* t : c.nodes) (void)t->Position();
    for (size_t i = 0; i < c.nodes.size(); ++i) before[i] = c.nodes[i]->Version();
    // The world place is kept, but n2 and n3 still get new versions, while the old and new parents
    // keep theirs.
    c.nodes[2]->SetParent(c.other, true);
    EXPECT_EQ(c.other->Version(), otherBefore);
    EXPECT_EQ(c.nodes[1]->Version(), before[1]);
    EXPECT_NE(c.nodes[2]->Version(), before[2]);
    EXPECT_NE(c.nodes[3]->Version(), before[3]);

    // Reading values changes nothing.
    const std::uint64_t leaf = c.Leaf().Version();
    (void)c.Leaf().Position();
    (void)c.Leaf().Rotation();
    EXPECT_EQ(c.Leaf().Version(), leaf);
}
