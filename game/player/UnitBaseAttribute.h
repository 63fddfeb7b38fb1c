#pragma once

namespace Unit {

// A main attribute (attack, maximum hit points, movement speed, reward factor): a base amount scaled by the
// global-upgrade percentage and, independently, by the run's passive percentage. The two percentages
// multiply: 100 with +10 % global and +20 % local is 132.
class UnitBaseAttribute {
public:
    // ValueCount x ValuePercent, computed on every read.
    float Value() const { return valueCount * ValuePercent(); }
    // (1 + global / 100) x (1 + local / 100).
    float ValuePercent() const {
        return (1.0f + valuePercentGlobal / 100.0f) * (1.0f + valuePercentLocal / 100.0f);
    }

    float ValueCount() const { return valueCount; }
    float ValuePercentGlobal() const { return valuePercentGlobal; }
    float ValuePercentLocal() const { return valuePercentLocal; }
    // Plain writes; unlike SetValueCount these do not clamp.
    void ValueCount(float v) { valueCount = v; }
    void ValuePercentGlobal(float v) { valuePercentGlobal = v; }
    void ValuePercentLocal(float v) { valuePercentLocal = v; }

    // The base amount never goes below 0 through these two.
    void SetValueCount(float v);
    void AddValueCount(float v);
    void SetValuePercentGlobal(float v) { valuePercentGlobal = v; }
    void AddValuePercentGlobal(float v) { valuePercentGlobal += v; }
    void SetValuePercentLocal(float v) { valuePercentLocal = v; }
    void AddValuePercentLocal(float v) { valuePercentLocal += v; }

private:
    float valueCount = 0.0f;
    float valuePercentGlobal = 0.0f;
    float valuePercentLocal = 0.0f;
};

}  // namespace Unit
