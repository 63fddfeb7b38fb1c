#include "game/autopilot/SkillPreference.h"

#include <string_view>

#include "game/common/Constant.h"
#include "game/common/Enums.h"

namespace Game {

namespace {

int HeldLevel(const std::string& code, const std::map<std::string, int>& held) {
    const auto it = held.find(code);
    return it == held.end() ? 0 : it->second;
}

// What a device around the vehicle is worth on top of a new weapon, from what it gives: area (how much of
// the crowd it reaches), uptime (how much of the time it works) and safety (how well it keeps the vehicle
// whole; counted twice while the vehicle is badly hurt). The guns score nothing extra.
struct DeviceValue {
    std::string_view code;
    int area;
    int uptime;
    int safety;
};
constexpr DeviceValue Devices[] = {
    {"Shock_Zone_Support", 3, 4, 2},   // always on, all round the vehicle
    {"Saw_Blade_Support", 2, 3, 3},    // a ring of blades that keeps the nearest enemies off
    {"Shock_Wave_Support", 3, 2, 3},   // wide rings that push the crowd back
    {"Gravity_Tower_Support", 4, 2, 1},  // large pull zones, away from the vehicle
    {"EVA_Shield", 0, 1, 5},           // no damage, but the vehicle cannot be hurt for a while
};

int DeviceBonus(const std::string& code, float hpFraction) {
    for (const DeviceValue& d : Devices) {
        if (code != d.code) continue;
        const int safety = hpFraction < 0.5f ? 2 * d.safety : d.safety;
        return 5 * (d.area + d.uptime + safety);
    }
    return 0;
}

}  // namespace

int SkillPreference::Score(const std::string& code, const std::map<std::string, int>& held, float hpFraction,
                           const std::set<std::string>& partners) {
    const int level = HeldLevel(code, held);
    if (Utils::ParseEnum<EEvoleSkill>(code)) return 1000;
    if (Utils::ParseEnum<EActiveSkill>(code)) return level > 0 ? 800 + level : 600 + DeviceBonus(code, hpFraction);
    if (Utils::ParseEnum<EPassiveSkill>(code)) {
        // One level of the partner is all an evolution asks for: taken before a new weapon or device, so a
        // weapon at its top level does not wait on it; further levels count as any held passive's.
        if (partners.count(code) > 0) return level > 0 ? 500 + level : 700;
        return level > 0 ? 400 + level : 300;
    }
    if (code == Utils::Constant::HP_CHEST) return hpFraction < 0.6f ? 200 : 100;
    if (code == Utils::Constant::COIN_CHEST) return 150;
    return 0;
}

int SkillPreference::Choose(const std::vector<std::string>& offered, const std::map<std::string, int>& held,
                            float hpFraction, const std::set<std::string>& partners) {
    int best = -1;
    int bestScore = -1;
    for (int i = 0; i < static_cast<int>(offered.size()); ++i) {
        const int score = Score(offered[static_cast<size_t>(i)], held, hpFraction, partners);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Game
