#pragma once
// The rewards of the home screen's popups, authored in content/scene.json ("rewards"): the seven gifts of
// the daily-login calendar, the lucky wheel's segments and spin, and the base of the shop's coin pack.
#include <array>
#include <vector>

namespace Engine {
class JsonNode;
}

namespace UI {

// One segment of the lucky wheel: its prize before the zone bonus and its weight in the draw.
struct WheelReward {
    int value = 0;
    float rate = 0.0f;
};

struct HomeRewards {
    static constexpr int WheelSegments = 8;

    // Coins of day 1 ... 7.
    std::array<int, 7> dailyGifts{100, 150, 200, 250, 300, 400, 600};
    // In segment order, clockwise from the segment under the pointer at rest.
    std::vector<WheelReward> wheel = std::vector<WheelReward>(WheelSegments, WheelReward{100, 1.0f});
    // Real seconds a spin lasts and the whole turns it makes before the prize.
    float timeRoll = 4.0f;
    float circleRoll = 5.0f;
    // The shop's coin pack before the zone bonus.
    int coinPackBase = 500;

    // Reads the section; errors name the key and the value expected.
    static HomeRewards FromJson(const Engine::JsonNode& node);
};

}  // namespace UI
