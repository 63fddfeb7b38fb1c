/*
 * Gates events behind a timed start-up and turns each accepted one into a JSON object for the
 * sink. Initialise arms a timer on the world, the timer's callback flips the state flags, and
 * LogEvent tests them before it builds a line. The sequence number is the sent count plus one, so
 * a failed write leaves the number free for the next event.
 */
#include "engine/platform/AnalyticsService.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/JsonLinesSink.h"

namespace Engine {

void AnalyticsService::Initialise(std::function<void()> onInitialised) {
    if (initialising_ || initialised_) return;
    initialising_ = true;
    onInitialised_ = std::move(onInitialised);
    if (settings_.appKey.empty())
        Log::Debug("analytics: no account key set; events are recorded locally only");
    world_.GetTimers().After(
        settings_.initSeconds,
        [this] {
            initialising_ = false;
            initialised_ = true;
            Log::Debug("analytics: initialised");
            // Emptying the member before the call means the callback can clear or replace it
            // without destroying the function that is running.
            std::function<void()> done = std::exchange(onInitialised_, {});
            if (done) done();
        },
        true);
}

bool AnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!initialised_) {
        ++dropped_;
        Log::Debug("analytics: \"{}\" dropped, the service is not initialised", name);
        return false;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A parameter name given twice keeps its last value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line = {
        {"service", "analytics"},         {"seq", sent_ + 1},
        {"utc", JsonLinesSink::UtcNow()}, {"realTime", world_.GetTime().unscaledTime},
        {"event", std::string(name)},     {"params", std::move(params)}};
    if (!sink_.Write(line)) return false;
    ++sent_;
    return true;
}

}  // namespace Engine
