#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/common/Enums.h"

namespace Skill {

// Which way a support drone and its target circle the vehicle: A counter-clockwise, B clockwise.
enum class DroneType : std::int32_t { A = 0, B = 1 };

}  // namespace Skill

template <>
struct Utils::EnumTable<Skill::DroneType> {
    static constexpr std::array<std::string_view, 2> Names{"A", "B"};
};
