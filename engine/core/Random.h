#pragma once
// The world's seeded random generator (PCG32). Our own, so a seed gives the same run on every standard
// library; every random draw of the game goes through it.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, 1).
    float Value();
    // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);
    // True with probability p (0..1).
    bool Chance(float p) { return Value() < p; }
    // A point inside the unit circle, uniformly.
    Vector2 InsideUnitCircle();
    // A unit vector at a uniformly random angle.
    Vector2 OnUnitCircle();

    uint64_t State() const { return state_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace Engine
