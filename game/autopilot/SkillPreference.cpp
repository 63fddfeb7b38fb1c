#include "game/autopilot/SkillPreference.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/common/Constant.h"
#include "game/common/Enums.h"

namespace Game {

namespace {

int HeldLevel(const std::string& code, const std::map<std::string, int>& held) {
    const auto it = held.find(code);
    return it == held.end() ? 0 : it->second;
}

// What a weapon is worth on top of a new weapon or an evolution, from what it gives: area (how much of the
// crowd it reaches), uptime (how much of the time it works) and safety (how well it keeps the vehicle whole;
// counted twice while the vehicle is badly hurt). Every weapon and every evolution has its line; a gun's
// three add up to less than any device's, so a device around the vehicle comes before a gun.
struct DeviceValue {
    std::string_view code;
    int area;
    int uptime;
    int safety;
};
constexpr DeviceValue Devices[] = {
    // ---- guns: they hit what they are aimed at ----
    {"Machine_Gun", 1, 2, 2},          // a quick burst along the barrel
    {"Rocket_Gun", 2, 1, 2},           // rockets that blow up on the first enemy
    {"Cannon_Gun", 2, 1, 2},           // a heavy shell, a blast where it hits
    {"Short_Gun", 1, 2, 1},            // a fan of pellets, short range
    {"Blade_Saw_Gun", 2, 2, 1},        // a saw that hovers at the end of its flight and comes back
    {"Flame_Gun", 2, 2, 1},            // a burning circle just ahead of the muzzle
    {"Lazer_Gun", 1, 2, 2},            // beams through the crowd, part of the time
    {"Machine_Gun_Evole", 2, 3, 3},
    {"Rocket_Gun_Evole", 3, 2, 3},
    {"Cannon_Gun_Evole", 3, 2, 3},
    {"Short_Gun_Evole", 2, 3, 2},
    {"Blade_Saw_Gun_Evole", 3, 3, 2},
    {"Flame_Gun_Evole", 3, 4, 1},
    {"Lazer_Gun_Evole", 3, 4, 3},
    // ---- devices around the vehicle ----
    {"Shock_Zone_Support", 3, 4, 2},   // always on, all round the vehicle
    {"Saw_Blade_Support", 2, 3, 3},    // a ring of blades that keeps the nearest enemies off
    {"Shock_Wave_Support", 3, 2, 3},   // wide rings that push the crowd back
    {"Gravity_Tower_Support", 4, 2, 1},  // large pull zones, away from the vehicle
    {"EVA_Shield", 0, 1, 5},           // no damage, but the vehicle cannot be hurt for a while
    {"Shock_Zone_Support_Evole", 4, 4, 3},
    {"Saw_Blade_Support_Evole", 3, 4, 4},
    {"Shock_Wave_Support_Evole", 4, 3, 4},
    {"Gravity_Tower_Support_Evole", 4, 3, 2},
    {"EVA_Shield_Evole", 2, 2, 5},     // the shield that also blasts the crowd away
    // ---- drones and spears ----
    {"Drone_Type_A_Support", 3, 2, 2},   // bombs a wide circle a few units out, two thirds of the time
    {"Drone_Type_B_Support", 3, 2, 2},   // the same, circling the other way
    {"Zeus_Spear", 3, 3, 2},             // spears round the vehicle, their lightning lines across the crowd
    {"Drone_Support_Evole", 4, 3, 3},    // two targets, bombing most of the time
    {"Zeus_Spear_Evole", 4, 4, 3},       // more and longer-standing spears, each also shocking round itself
    // ---- lightning, fire bottles, tesla ball ----
    {"Lightning_Support", 3, 2, 2},    // wide strikes, but on random points of the screen
    {"Molotov_Support", 3, 4, 3},      // burning patches round the vehicle most of the time
    {"Tesla_Coil_Support", 2, 2, 2},   // a small ball across the screen, shocking a line of the crowd
    {"Lightning_Support_Evole", 4, 3, 3},
    {"Molotov_Support_Evole", 4, 4, 3},
    {"Tesla_Coil_Support_Evole", 3, 4, 2},
};

int DeviceBonus(const std::string& code, float hpFraction) {
    for (const DeviceValue& d : Devices) {
        if (code != d.code) continue;
        const int safety = hpFraction < 0.5f ? 2 * d.safety : d.safety;
        return 5 * (d.area + d.uptime + safety);
    }
    return 0;
}

// What a passive is worth to a gun of these traits, beyond what every weapon gets from it.
float Gain(EPassiveSkill passive, const GunTraits& w) {
    switch (passive) {
        // The flame's burst and the beams last their duration: a longer one fills more of the cooldown.
        case EPassiveSkill::Effect_Duration_Increase:
            return 1.0f - w.uptime;
        // A shorter cooldown, and more damage ticks a second.
        case EPassiveSkill::Cooldown_Increase:
            return 1.0f - w.uptime + 0.5f;
        case EPassiveSkill::Effect_Area_Increase:
            return w.areaPassiveWidensHits ? 1.0f - w.area + 0.5f : 0.0f;
        // A gun that kills close to the vehicle lets the crowd touch it.
        case EPassiveSkill::Max_Hp_Increase:
        case EPassiveSkill::Hp_Recovery_Increase:
        case EPassiveSkill::Damage_Reviced_Reduction_Increase:
            return 1.0f - w.safety;
        default:
            return 0.0f;
    }
}

// Points per unit of gain, and the most a passive gains this way: below the next tier of the scale.
constexpr float GainPoints = 60.0f;
constexpr int MaxGainPoints = 90;

// True when the weapons held are all known guns that kill close to the vehicle.
bool HeldArsenalIsClose(const std::map<std::string, int>& held) {
    bool anyWeapon = false;
    for (const auto& [code, level] : held) {
        if (!Utils::ParseEnum<EActiveSkill>(code) && !Utils::ParseEnum<EEvoleSkill>(code)) continue;
        anyWeapon = true;
        const std::optional<GunTraits> t = SkillPreference::Traits(code);
        if (!t || t->safety >= 0.5f) return false;
    }
    return anyWeapon;
}

}  // namespace

bool SkillPreference::Knows(const std::string& weapon) {
    return std::any_of(std::begin(Devices), std::end(Devices), [&](const DeviceValue& d) { return d.code == weapon; });
}

std::optional<GunTraits> SkillPreference::Traits(const std::string& gun) {
    // The flame: a circle 1.5 units wide 1.65 ahead of the muzzle, burning 2 of every 3 seconds; its
    // circle is sized when taken. Evolved, its burst outlasts its cooldown.
    // The laser: a line 7 units long through the crowd, lit 1.5 of every 2.5 seconds. Evolved, three
    // sweeping lines lit all the time.
    static const std::map<std::string, GunTraits, std::less<>> known{
        {"Flame_Gun", {.area = 0.6f, .uptime = 0.65f, .safety = 0.25f, .areaPassiveWidensHits = false}},
        {"Flame_Gun_Evole", {.area = 0.7f, .uptime = 1.0f, .safety = 0.3f, .areaPassiveWidensHits = false}},
        {"Lazer_Gun", {.area = 0.4f, .uptime = 0.6f, .safety = 0.8f, .areaPassiveWidensHits = true}},
        {"Lazer_Gun_Evole", {.area = 0.7f, .uptime = 1.0f, .safety = 0.85f, .areaPassiveWidensHits = true}},
        // ---- lightning, fire bottles, tesla ball ----
        // Strikes 3 units wide anywhere on the screen, a flash every 2 seconds; evolved, seven strikes every
        // 1.4 seconds.
        {"Lightning_Support", {.area = 0.5f, .uptime = 0.3f, .safety = 0.8f, .areaPassiveWidensHits = true}},
        {"Lightning_Support_Evole", {.area = 0.8f, .uptime = 0.5f, .safety = 0.85f, .areaPassiveWidensHits = true}},
        // Patches 3 units wide on a ring 3 units out, burning 3 of every 3 seconds; evolved, a full ring
        // burning longer than its cooldown.
        {"Molotov_Support", {.area = 0.5f, .uptime = 0.85f, .safety = 0.6f, .areaPassiveWidensHits = true}},
        {"Molotov_Support_Evole", {.area = 0.75f, .uptime = 1.0f, .safety = 0.65f, .areaPassiveWidensHits = true}},
        // A small ball on long legs across the screen; the area passive does not grow it.
        {"Tesla_Coil_Support", {.area = 0.3f, .uptime = 0.6f, .safety = 0.6f, .areaPassiveWidensHits = false}},
        {"Tesla_Coil_Support_Evole", {.area = 0.5f, .uptime = 1.0f, .safety = 0.7f, .areaPassiveWidensHits = false}},
    };
    const auto it = known.find(gun);
    if (it == known.end()) return std::nullopt;
    return it->second;
}

int SkillPreference::Score(const std::string& code, const std::map<std::string, int>& held, float hpFraction,
                           const std::set<std::string>& partners) {
    const int level = HeldLevel(code, held);
    // Among evolutions, the one worth more around the vehicle first.
    if (Utils::ParseEnum<EEvoleSkill>(code)) return 1000 + DeviceBonus(code, hpFraction) / 5;
    if (Utils::ParseEnum<EActiveSkill>(code)) return level > 0 ? 800 + level : 600 + DeviceBonus(code, hpFraction);
    if (const std::optional<EPassiveSkill> passive = Utils::ParseEnum<EPassiveSkill>(code)) {
        // One level of the partner is all an evolution asks for: taken before a new weapon or device, so a
        // weapon at its top level does not wait on it; further levels count as any held passive's.
        if (partners.count(code) > 0) return level > 0 ? 500 + level : 700;
        float gain = 0.0f;
        for (const auto& [weapon, weaponLevel] : held)
            if (const std::optional<GunTraits> t = Traits(weapon)) gain += Gain(*passive, *t);
        const int bonus = std::min(MaxGainPoints, static_cast<int>(std::lround(gain * GainPoints)));
        return (level > 0 ? 400 + level : 300) + bonus;
    }
    // A vehicle that kills only up close heals sooner.
    const float hurt = HeldArsenalIsClose(held) ? 0.8f : 0.6f;
    if (code == Utils::Constant::HP_CHEST) return hpFraction < hurt ? 200 : 100;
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
