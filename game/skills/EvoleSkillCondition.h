#pragma once

#include <string>

namespace Data {

// When an evolution becomes available: both codes held, the first at valueCondition1 or above and the second
// at valueCondition2 or above. Taking the evolution retires the active codes and keeps the passive ones.
struct EvoleSkillCondition {
    std::string keyCondition1;
    std::string keyCondition2;
    int valueCondition1 = 0;
    int valueCondition2 = 0;

    friend bool operator==(const EvoleSkillCondition&, const EvoleSkillCondition&) = default;
};

}  // namespace Data
