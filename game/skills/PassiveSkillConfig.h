#pragma once

namespace Data {

// One passive skill: what each level adds to its stat, how far it rises and how often it is offered.
struct PassiveSkillConfig {
    float ValuePerLevel = 0.0f;
    int MaxLevel = 1;
    int Priority = 0;

    friend bool operator==(const PassiveSkillConfig&, const PassiveSkillConfig&) = default;
};

}  // namespace Data
