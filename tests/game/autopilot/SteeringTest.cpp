/*
 * These tests pin which way the steering sends a vehicle for a given position and surroundings.
 * Each table row names a situation, the rows run through one loop that calls Steering::Direction
 * with default settings, and the result is compared per component with a unit vector or zero.
 * Later tests vary the pickup limit and add shots, which arrive as a further argument after the
 * settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autopilot/Steering.h"

using Engine::Vector2;
using Game::Steering;

namespace {

struct Case {
    std::string name;
    Vector2 position;
    std::vector<Steering::Threat> threats;
    std::vector<Steering::Pickup> pickups;
    // The other rows expect a vector of length 1, so the strength of the pull or push is not part
    // of the result.
    Vector2 expected;  // zero: the finger lifts
};

}  // namespace

TEST(Steering, KitesAwayFromTheCrowdTowardsPickupsAndBackHome) {
    // The weights decide several rows under the inverse square named below. In the boss row the
    // ordinary enemy pushes down with 1/4 and the boss pushes up with 6/9, so up wins. In the
    // heavier pickup row the pulls are 1/4 to the right and 4/9 to the left.
    const std::vector<Case> cases{
        {"one enemy on the right pushes left", {0, 0}, {{{2, 0}, 1}}, {}, {-1, 0}},
        {"the nearer of two opposite enemies wins (1/d^2)", {0, 0}, {{{0, 1}, 1}, {{0, -2}, 1}}, {}, {0, -1}},
        {"equal pushes from both sides cancel", {0, 0}, {{{3, 0}, 1}, {{-3, 0}, 1}}, {}, {}},
        {"an enemy out of reach is ignored", {0, 0}, {{{7.5f, 0}, 1}}, {}, {}},
        {"a boss outweighs a nearer ordinary enemy", {0, 0}, {{{0, 2}, 1}, {{0, -3}, 6}}, {}, {0, 1}},
        {"a pickup pulls when nothing threatens", {1, 1}, {}, {{{1, 5}}}, {0, 1}},
        {"a heavier pickup outweighs a nearer light one", {0, 0}, {}, {{{2, 0}, 1}, {{-3, 0}, 4}}, {-1, 0}},
        {"an enemy next to the vehicle outweighs the pickup behind it",
         {0, 0},
         {{{1, 0}, 1}},
         {{{3, 0}}},
         {-1, 0}},
        {"far from the middle the vehicle is drawn back", {40, 0}, {}, {}, {-1, 0}},
        {"with nothing near, the nearest pickup however far", {0, 0}, {}, {{{0, 30}}, {{12, 0}}}, {1, 0}},
        {"a pickup out of reach does not outweigh an enemy", {0, 0}, {{{0, 3}, 1}}, {{{0, 10}, 6}}, {0, -1}},
    };
    const Steering::Settings settings;
    for (const Case& c : cases) {
        const Vector2 d = Steering::Direction(c.position, c.threats, c.pickups, settings);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.name;
    }
}

TEST(Steering, OnlyTheNearestPickupsPull) {
    Steering::Settings settings;
    settings.pickupCount = 1;
    // Two pickups up and to the right; three farther ones to the left would outweigh them if all pulled.
    const std::vector<Steering::Pickup> pickups{{{-4, 0}}, {{0, 2}}, {{-4.2f, 0}}, {{-4.4f, 0}}};
    // The pickup at (0, 2) is the nearest but second in the list, so taking the first entry
    // instead of the nearest would give (-1, 0).
    const Vector2 d = Steering::Direction({0, 0}, {}, pickups, settings);
    EXPECT_NEAR(d.x, 0.0f, 1e-4f);
    EXPECT_NEAR(d.y, 1.0f, 1e-4f);
    settings.pickupCount = 4;
    // Only the sign of x is checked, because the pickup above still pulls and the result is a
    // slant.
    EXPECT_LT(Steering::Direction({0, 0}, {}, pickups, settings).x, 0.0f);
}

TEST(Steering, StepsOutOfTheLaneOfAShotComingAtTheVehicle) {
    struct ShotCase {
        std::string name;
        Steering::Shot shot;
        Vector2 expected;  // zero: the shot leaves the vehicle alone
    };
    // Shots flying left along y = offset towards the vehicle at the origin.
    const std::vector<ShotCase> cases{
        {"a shot passing just above pushes down", {{4, 0.3f}, {-1, 0}, {-6, 0.3f}}, {0, -1}},
        {"a shot passing just below pushes up", {{4, -0.3f}, {-1, 0}, {-6, -0.3f}}, {0, 1}},
        {"a shot dead on steps to its left", {{4, 0}, {-1, 0}, {-6, 0}}, {0, -1}},
        {"a shot well wide is ignored", {{4, 2}, {-1, 0}, {-6, 2}}, {}},
        {"a shot already past is ignored", {{-1, 0}, {-1, 0}, {-6, 0}}, {}},
        {"a shot that stops short is ignored", {{5, 0}, {-1, 0}, {2, 0}}, {}},
        {"a shot too far off is ignored", {{9, 0}, {-1, 0}, {-6, 0}}, {}},
    };
    const Steering::Settings settings;
    for (const ShotCase& c : cases) {
        const Vector2 d = Steering::Direction({0, 0}, {}, {}, settings, {c.shot});
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.name;
    }
    // A shot about to arrive outweighs the push of an enemy two units off.
    const Vector2 d =
        Steering::Direction({0, 0}, {{{0, -2}, 1}}, {}, settings, {{{2, 0.2f}, {-1, 0}, {-6, 0.2f}}});
    // The enemy below pushes up while the shot passing above pushes down, so a negative y means
    // the shot won.
    EXPECT_LT(d.y, 0.0f);
}
