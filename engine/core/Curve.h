#pragma once
// Keyframed curves (cubic Hermite between keys, held flat outside them), as used by spawner and effect
// curves. In content a curve is written as [[time, value], ...] (tangents follow the neighbouring slopes,
// so straight runs stay straight) or [{"t":..,"v":..,"in":..,"out":..}, ...] with explicit tangents.
#include <vector>

#include "engine/content/ContentReader.h"

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // Keys joined by straight lines.
    static Curve Linear(std::vector<std::pair<float, float>> points);
    static Curve Constant(float value) { return Linear({{0.0f, value}}); }

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // Reads a curve from content; errors are recorded at the node's path.
    static Curve FromJson(const JsonNode& node);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
