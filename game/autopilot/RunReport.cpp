/*
 * Formats one finished run either as a line for reading or as a JSON object; both work from the
 * same fields and change none of them.
 */
#include "game/autopilot/RunReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Game {

namespace {

// Game time with one decimal, printed the same way on every machine.
std::string OneDecimal(double seconds) {
    // Ample for a run's seconds; snprintf cuts a longer number short instead of writing past the
    // end.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

std::string RunReport::ToText() const {
    std::string line = mode + " zone " + std::to_string(zone) + " seed " + std::to_string(seed) + ": " +
                       (win ? "win" : "lose") + ", clock " + std::to_string(clock) + " s (played " +
                       OneDecimal(gameSeconds) + " s), kills " + std::to_string(kills) + ", level " +
                       std::to_string(level) + ", coins " + std::to_string(coins) + ", skills [";
    for (size_t i = 0; i < skills.size(); ++i) {
        if (i > 0) line += ", ";
        line += skills[i].first + " " + std::to_string(skills[i].second);
    }
    line += "], ended by " + endReason + ", peak enemies " + std::to_string(peakEnemies);
    return line;
}

std::string RunReport::ToJson() const {
    // The ordered type keeps keys as inserted, and Career's own JSON line copies them in that same
    // order.
    nlohmann::ordered_json j;
    j["result"] = win ? "win" : "lose";
    j["mode"] = mode;
    j["zone"] = zone;
    j["seed"] = seed;
    j["clock"] = clock;
    // Rounded but still a number: 93.26 becomes 932.6, then 933, then 93.3.
    j["game_seconds"] = std::round(gameSeconds * 10.0) / 10.0;
    j["kills"] = kills;
    j["level"] = level;
    j["coins"] = coins;
    // Created as an object so that a run without skills gives {} and not null.
    nlohmann::ordered_json held = nlohmann::ordered_json::object();
    for (const auto& [code, skillLevel] : skills) held[code] = skillLevel;
    j["skills"] = held;
    j["end_reason"] = endReason;
    j["peak_enemies"] = peakEnemies;
    return j.dump();
}

}  // namespace Game
