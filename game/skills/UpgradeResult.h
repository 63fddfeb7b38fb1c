#pragma once

#include <string>

namespace Manager {

// One reward of a boss chest: a skill code (or "Coin_Chest") and the level the skill reaches with it
// (1 for an evolution and for the coin reward).
struct UpgradeResult {
    std::string key;
    int level = 1;

    friend bool operator==(const UpgradeResult&, const UpgradeResult&) = default;
};

}  // namespace Manager
