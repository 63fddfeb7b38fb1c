/*
 * Every draw is built on NextU32, which advances one shared state, so repeating a run needs the
 * same seed and the same order of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask avoids an undefined shift by 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling so that every value is equally likely.
    uint32_t threshold = (0u - span) % span;
    // For a span of 6 the threshold is 4.
    uint32_t r = NextU32();
    while (r < threshold) r = NextU32();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + (r % span));
}

float Random::Range(float min, float max) {
    float t = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
    return min + (max - min) * t;
}

Vector2 Random::InsideUnitCircle() {
    float angle = Value() * 2.0f * Mathf::PI;
    // Without the root, points would crowd the centre.
    float r = std::sqrt(Value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector2 Random::OnUnitCircle() {
    float angle = Value() * 2.0f * Mathf::PI;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace Engine
