#pragma once
// One row of the drop table: what an item kind is worth when it drops.
#include <string>

namespace Data {

struct ChestDropItemConfig {
    // A label for the designers ("Coin", "Item"); the game does not read it.
    std::string dropType;
    // Coins for the coin kinds, percent of the vehicle's maximum hit points for Heal, and the value carried
    // by every pickup the table drops.
    int Quantity = 0;
    // Kept with the row for the designers; the game does not read it.
    float Priority = 0.0f;
};

}  // namespace Data
