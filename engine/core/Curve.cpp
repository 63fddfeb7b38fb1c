/*
 * Builds keyframe lists sorted by time and evaluates them with cubic Hermite interpolation.
 * FromJson hands pairs to Linear, which turns slopes into tangents, while explicit keys go
 * straight to the constructor. Evaluate finds its segment by binary search, so it depends on the
 * constructor's sort.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace Engine {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(std::vector<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    // Sorted first because the tangents come from neighbouring points; two points at the same time
    // get slope 0, not a division by zero.
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < points.size(); ++i) {
        Keyframe k{points[i].first, points[i].second, 0.0f, 0.0f};
        if (i > 0) {
            float dt = points[i].first - points[i - 1].first;
            k.inTangent = dt > 0 ? (points[i].second - points[i - 1].second) / dt : 0.0f;
        }
        if (i + 1 < points.size()) {
            float dt = points[i + 1].first - points[i].first;
            k.outTangent = dt > 0 ? (points[i + 1].second - points[i].second) / dt : 0.0f;
        }
        keys.push_back(k);
    }
    return Curve(std::move(keys));
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after time, so a.time <= time < b.time. With [0,0], [1,5], [1,8], [2,8], time
    // 1 gives 8, the later of the equal keys.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor dt. From (0, 0) to (2, 10) with
    // slopes 5, time 1 gives 1.25 + 5 - 1.25 = 5.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::FromJson(const JsonNode& node) {
    if (!node.IsArray() || node.Size() == 0) {
        node.Error("expected a curve: a non-empty array of [time, value] pairs or {t, v, in, out} keys");
        return {};
    }
    // The first element decides the form of the whole array; entries of another form are reported
    // and left out.
    bool explicitTangents = node[0].IsObject();
    if (!explicitTangents) {
        std::vector<std::pair<float, float>> points;
        node.ForEach([&](const JsonNode& k) {
            if (!k.IsArray() || k.Size() != 2) {
                k.Error("expected a [time, value] pair");
                return;
            }
            points.emplace_back(k[0].AsFloat(), k[1].AsFloat());
        });
        return Linear(std::move(points));
    }
    std::vector<Keyframe> keys;
    node.ForEach([&](const JsonNode& k) {
        if (!k.IsObject()) {
            k.Error("expected a key {t, v, in, out}");
            return;
        }
        keys.push_back({k.Float("t", 0, true), k.Float("v", 0, true), k.Float("in", 0), k.Float("out", 0)});
    });
    return Curve(std::move(keys));
}

}  // namespace Engine
