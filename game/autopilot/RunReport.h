#pragma once
// What one simulated run came to, as the autoplay command prints it: one line of text or one JSON object.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Game {

struct RunReport {
    bool win = false;
    std::string mode = "campaign";
    int zone = 1;
    uint64_t seed = 1;
    // The run clock (it stops at the zone's time while the last wave is fought) and the game time played.
    int clock = 0;
    double gameSeconds = 0.0;
    int kills = 0;
    int level = 1;
    int coins = 0;
    // Held skills with their levels: weapons in the order taken, then passives.
    std::vector<std::pair<std::string, int>> skills;
    // "victory", "destroyed", "revival_declined" or "time_limit".
    std::string endReason;
    // The most enemies alive at once during the run.
    int peakEnemies = 0;

    std::string ToText() const;
    // One JSON object on one line; keys in a fixed order.
    std::string ToJson() const;
};

}  // namespace Game
