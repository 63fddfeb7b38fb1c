#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Manager {

// One bit per active and passive skill, used to mark the featured skills of the smart offer. The member
// names are the skill codes. There are 35 skills and only 31 positive bits: the last four passives reuse the
// bits of the first four actives, so featuring Move_Speed_Increase also features Lightning_Support (and
// Crit_Incease / Machine_Gun, Push_Back_Force_Increase / Rocket_Gun, Revival / Short_Gun). Evolutions have
// no flag.
enum class EskillFlags : std::int32_t {
    Lightning_Support = 1,
    Machine_Gun = 2,
    Rocket_Gun = 4,
    Short_Gun = 8,
    Gravity_Tower_Support = 16,
    Molotov_Support = 32,
    Cannon_Gun = 64,
    Lazer_Gun = 128,
    Flame_Gun = 256,
    Shock_Zone_Support = 512,
    EVA_Shield = 1024,
    Saw_Blade_Support = 2048,
    Zeus_Spear = 4096,
    Tesla_Coil_Support = 8192,
    Blade_Saw_Gun = 16384,
    Shock_Wave_Support = 32768,
    Drone_Type_A_Support = 65536,
    Drone_Type_B_Support = 131072,
    Cooldown_Increase = 262144,
    Bullet_Speed_Increase = 524288,
    Bullet_Damage_Increase = 1048576,
    Max_Hp_Increase = 2097152,
    Exp_Increase = 4194304,
    Item_Absorb_Range_Increase = 8388608,
    Effect_Area_Increase = 16777216,
    Effect_Duration_Increase = 33554432,
    Coin_Value_Increase = 67108864,
    Hp_Recovery_Increase = 134217728,
    Damage_Reviced_Reduction_Increase = 268435456,
    Luck_Increase = 536870912,
    Projectile_Number_Increase = 1073741824,
    Move_Speed_Increase = 1,
    Crit_Incease = 2,
    Push_Back_Force_Increase = 4,
    Revival = 8,
};

constexpr EskillFlags operator|(EskillFlags a, EskillFlags b) {
    return static_cast<EskillFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr EskillFlags operator&(EskillFlags a, EskillFlags b) {
    return static_cast<EskillFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr EskillFlags& operator|=(EskillFlags& a, EskillFlags b) {
    return a = a | b;
}

// True when every bit of `flag` is set in `mask`.
constexpr bool HasFlags(EskillFlags mask, EskillFlags flag) {
    return (mask & flag) == flag;
}

// Every member with its name, in declaration order (names are unique, values are not).
inline constexpr std::array<std::pair<std::string_view, EskillFlags>, 35> SkillFlagNames{{
    {"Lightning_Support", EskillFlags::Lightning_Support},
    {"Machine_Gun", EskillFlags::Machine_Gun},
    {"Rocket_Gun", EskillFlags::Rocket_Gun},
    {"Short_Gun", EskillFlags::Short_Gun},
    {"Gravity_Tower_Support", EskillFlags::Gravity_Tower_Support},
    {"Molotov_Support", EskillFlags::Molotov_Support},
    {"Cannon_Gun", EskillFlags::Cannon_Gun},
    {"Lazer_Gun", EskillFlags::Lazer_Gun},
    {"Flame_Gun", EskillFlags::Flame_Gun},
    {"Shock_Zone_Support", EskillFlags::Shock_Zone_Support},
    {"EVA_Shield", EskillFlags::EVA_Shield},
    {"Saw_Blade_Support", EskillFlags::Saw_Blade_Support},
    {"Zeus_Spear", EskillFlags::Zeus_Spear},
    {"Tesla_Coil_Support", EskillFlags::Tesla_Coil_Support},
    {"Blade_Saw_Gun", EskillFlags::Blade_Saw_Gun},
    {"Shock_Wave_Support", EskillFlags::Shock_Wave_Support},
    {"Drone_Type_A_Support", EskillFlags::Drone_Type_A_Support},
    {"Drone_Type_B_Support", EskillFlags::Drone_Type_B_Support},
    {"Cooldown_Increase", EskillFlags::Cooldown_Increase},
    {"Bullet_Speed_Increase", EskillFlags::Bullet_Speed_Increase},
    {"Bullet_Damage_Increase", EskillFlags::Bullet_Damage_Increase},
    {"Max_Hp_Increase", EskillFlags::Max_Hp_Increase},
    {"Exp_Increase", EskillFlags::Exp_Increase},
    {"Item_Absorb_Range_Increase", EskillFlags::Item_Absorb_Range_Increase},
    {"Effect_Area_Increase", EskillFlags::Effect_Area_Increase},
    {"Effect_Duration_Increase", EskillFlags::Effect_Duration_Increase},
    {"Coin_Value_Increase", EskillFlags::Coin_Value_Increase},
    {"Hp_Recovery_Increase", EskillFlags::Hp_Recovery_Increase},
    {"Damage_Reviced_Reduction_Increase", EskillFlags::Damage_Reviced_Reduction_Increase},
    {"Luck_Increase", EskillFlags::Luck_Increase},
    {"Projectile_Number_Increase", EskillFlags::Projectile_Number_Increase},
    {"Move_Speed_Increase", EskillFlags::Move_Speed_Increase},
    {"Crit_Incease", EskillFlags::Crit_Incease},
    {"Push_Back_Force_Increase", EskillFlags::Push_Back_Force_Increase},
    {"Revival", EskillFlags::Revival},
}};

// The flag of a skill code, by exact name; nothing for an evolution or any other text.
constexpr std::optional<EskillFlags> ParseSkillFlag(std::string_view code) {
    for (const auto& [name, flag] : SkillFlagNames) {
        if (name == code) return flag;
    }
    return std::nullopt;
}

}  // namespace Manager
