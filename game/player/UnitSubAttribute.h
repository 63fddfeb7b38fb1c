#pragma once

namespace Unit {

// A secondary attribute: one whole number raised only by passives. Its reader decides whether it is a
// percentage or a count.
class UnitSubAttribute {
public:
    int Value() const { return value; }
    void Value(int v) { value = v; }
    // Adds `val` truncated toward zero: 2.9 adds 2, -2.9 adds -2, so 7.5 twice gives 14.
    void AddValue(float val);

private:
    int value = 0;
};

}  // namespace Unit
