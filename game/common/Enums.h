#pragma once

// The game-wide enumerations. Enumerator names are data as much as code: skill codes, effect keys of the
// skill upgrade texts, drop-table keys and profile map keys are the exact enumerator spellings, so every
// enumeration here carries a name table generated from its own declaration (no second list to drift).
// Values are contiguous from 0 in declaration order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Utils {

// Specialised once per enumeration by HOLDOUT_NAMED_ENUM; `Names[i]` is the name of the enumerator of value
// i.
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = requires {
    EnumTable<E>::Names;
};

namespace Detail {

constexpr bool IsNameSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

constexpr std::size_t CountEnumNames(std::string_view list) {
    std::size_t n = 1;
    for (char c : list) n += c == ',' ? 1 : 0;
    return n;
}

// Splits the stringised enumerator list "A, B, C" into its names.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitEnumNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i == list.size() || list[i] == ',') {
            std::string_view item = list.substr(start, i - start);
            while (!item.empty() && IsNameSpace(item.front())) item.remove_prefix(1);
            while (!item.empty() && IsNameSpace(item.back())) item.remove_suffix(1);
            names[index++] = item;
            start = i + 1;
        }
    }
    return names;
}

}  // namespace Detail

// Number of enumerators of E.
template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumTable<E>::Names.size();
}

// The exact name of an enumerator; empty for a value outside the enumeration.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<std::int64_t>(value);
    if (index < 0 || index >= static_cast<std::int64_t>(EnumCount<E>())) return {};
    return EnumTable<E>::Names[static_cast<std::size_t>(index)];
}

// The enumerator whose name is exactly `name` (case and underscores included); nothing otherwise.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
        if (EnumTable<E>::Names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every enumerator of E in value order.
template <NamedEnum E>
constexpr std::array<E, EnumTable<E>::Names.size()> EnumValues() {
    std::array<E, EnumTable<E>::Names.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
    return values;
}

// True when `value` is one of the enumerators (a stored integer may be anything).
template <NamedEnum E>
constexpr bool IsEnumValue(std::int64_t value) {
    return value >= 0 && value < static_cast<std::int64_t>(EnumCount<E>());
}

}  // namespace Utils

// Declares `enum class Name : int32_t { ... }` and its name table. Enumerators take no explicit values.
#define HOLDOUT_NAMED_ENUM(Name, ...)                                                 \
    enum class Name : std::int32_t { __VA_ARGS__ };                                   \
    template <>                                                                       \
    struct Utils::EnumTable<Name> {                                                   \
        static constexpr std::string_view List = #__VA_ARGS__;                        \
        static constexpr auto Names =                                                 \
            Utils::Detail::SplitEnumNames<Utils::Detail::CountEnumNames(List)>(List); \
    }

// ---- Run state and kind ----
HOLDOUT_NAMED_ENUM(GameState, MainUi, Gameplay, Pause);
HOLDOUT_NAMED_ENUM(GameType, Campaign, Tutorial, Endless);

// ---- Vehicles ----
HOLDOUT_NAMED_ENUM(EVehicleType, Machine_Gun_Vehicle, Flame_Gun_Vehicle, Rocket_Gun_Vehicle,
                   Canon_Gun_Vehicle, Short_Gun_Vehicle, Blade_Saw_Gun_Vehicle, Lazer_Gun_Vehicle);
HOLDOUT_NAMED_ENUM(EUnlockType, Coin, Kill_Count, Spend_Coin, Level_Reach, Ads);
HOLDOUT_NAMED_ENUM(EAnimationState, None, Idle, Move);
HOLDOUT_NAMED_ENUM(EVehicleBaseMainAtribute, Base_Hp, Base_Attack, Base_Move_Speed);
HOLDOUT_NAMED_ENUM(EVehicleUpgrade, Hp_Increase, Attack_Increase);

// ---- Skills and skill upgrades (the names are the skill codes) ----
HOLDOUT_NAMED_ENUM(EActiveSkill, Lightning_Support, Machine_Gun, Rocket_Gun, Short_Gun, Gravity_Tower_Support,
                   Molotov_Support, Cannon_Gun, Lazer_Gun, Flame_Gun, Shock_Zone_Support, EVA_Shield,
                   Saw_Blade_Support, Zeus_Spear, Tesla_Coil_Support, Blade_Saw_Gun, Shock_Wave_Support,
                   Drone_Type_A_Support, Drone_Type_B_Support);
HOLDOUT_NAMED_ENUM(EEvoleSkill, Lightning_Support_Evole, Machine_Gun_Evole, Rocket_Gun_Evole, Short_Gun_Evole,
                   Gravity_Tower_Support_Evole, Molotov_Support_Evole, Cannon_Gun_Evole, Lazer_Gun_Evole,
                   Flame_Gun_Evole, Shock_Zone_Support_Evole, EVA_Shield_Evole, Saw_Blade_Support_Evole,
                   Zeus_Spear_Evole, Tesla_Coil_Support_Evole, Blade_Saw_Gun_Evole, Shock_Wave_Support_Evole,
                   Drone_Support_Evole);
HOLDOUT_NAMED_ENUM(EPassiveSkill, Cooldown_Increase, Bullet_Speed_Increase, Bullet_Damage_Increase,
                   Max_Hp_Increase, Exp_Increase, Item_Absorb_Range_Increase, Effect_Area_Increase,
                   Effect_Duration_Increase, Coin_Value_Increase, Hp_Recovery_Increase,
                   Damage_Reviced_Reduction_Increase, Luck_Increase, Projectile_Number_Increase,
                   Move_Speed_Increase, Crit_Incease, Push_Back_Force_Increase, Revival);
HOLDOUT_NAMED_ENUM(ELevelUpEffect, Add_Projectile, Reduce_Cooldown, Increase_Damage,
                   Increase_Projectile_Speed, Increase_Effect_Radius, Increase_Effect_Duration,
                   Increase_Hit_Per_Sec, Increase_Number_Of_Effect, Increase_Push_Back_Force);

// ---- Rewards and items (the names are the drop-table keys) ----
HOLDOUT_NAMED_ENUM(EItemInGame, Small_Coin, Normal_Coin, Big_Coin, Magnetic, Bomb, Heal, Exp, Boss_Chest,
                   EndlessKey);
HOLDOUT_NAMED_ENUM(TypeChest, Wooden, Silver, Golden);
HOLDOUT_NAMED_ENUM(GolobalUpgrade, Hp_Increase, Attack_Increase, Reward_Increase);
