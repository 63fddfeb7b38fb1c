/*
 * Fills a HomeRewards from JSON, starting from the defaults in the struct and replacing what the
 * section provides. With no section at all the defaults are returned as they are.
 */
#include "game/ui/HomeRewards.h"

#include <string>

#include "engine/content/ContentReader.h"

namespace UI {

HomeRewards HomeRewards::FromJson(const Engine::JsonNode& node) {
    HomeRewards r;
    if (!node.Exists()) return r;
    const Engine::JsonNode gifts = node.Array("dailyLogin");
    if (gifts.IsArray()) {
        if (gifts.Size() != r.dailyGifts.size()) gifts.Error("expected the coins of 7 days");
        // Both bounds are needed when the count is wrong: a list of five gifts leaves days 6 and 7
        // at their default 400 and 600.
        for (size_t i = 0; i < r.dailyGifts.size() && i < gifts.Size(); ++i)
            r.dailyGifts[i] = gifts[i].AsInt(r.dailyGifts[i], 0, 1'000'000);
    }
    const Engine::JsonNode wheel = node.Object("luckyWheel");
    if (wheel.IsObject()) {
        r.timeRoll = wheel.Float("timeRoll", r.timeRoll, true, 0.1f, 30.0f);
        r.circleRoll = wheel.Float("circleRoll", r.circleRoll, true, 0.0f, 50.0f);
        const Engine::JsonNode segments = wheel.Array("segments");
        if (segments.IsArray()) {
            if (segments.Size() != WheelSegments) segments.Error("expected 8 segments");
            float total = 0.0f;
            for (size_t i = 0; i < r.wheel.size() && i < segments.Size(); ++i) {
                // A listed segment falls back to 0 for both keys, not to the struct's 100 coins
                // and weight 1, which remain only for segments left off the list.
                r.wheel[i].value = segments[i].Int("value", 0, true, 0, 1'000'000);
                r.wheel[i].rate = segments[i].Float("rate", 0.0f, true, 0.0f, 1'000'000.0f);
                total += r.wheel[i].rate;
            }
            if (total <= 0.0f) segments.Error("expected at least one segment with a rate above 0");
        }
    }
    r.coinPackBase = node.Object("shop").Int("coinPackBase", r.coinPackBase, true, 0, 1'000'000);
    return r;
}

}  // namespace UI
