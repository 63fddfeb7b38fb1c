#pragma once
// The analytics service: named events with typed parameters, written by the sink as one JSON line each:
//   {"service":"analytics","seq":3,"utc":"2026-01-31T12:00:00Z","realTime":12.5,
//    "event":"level_win","params":{"level":2,"time":184.0}}
// It accepts events only once its initialisation has finished (a short real-time delay after
// Initialise); an event sent before that is dropped and counted, never queued.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class JsonLinesSink;
class World;

using AnalyticsValue = std::variant<int, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

class AnalyticsService {
public:
    struct Settings {
        std::string appKey;        // the account key; from settings, never shipped in the code
        float initSeconds = 1.0f;  // real seconds the initialisation takes
    };

    AnalyticsService(World& world, JsonLinesSink& sink) : world_(world), sink_(sink) {}

    void Configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& GetSettings() const { return settings_; }

    // Starts the initialisation; when it is done the service is initialised and `onInitialised` runs.
    // A second call while initialising or initialised does nothing.
    void Initialise(std::function<void()> onInitialised);
    bool IsInitialised() const { return initialised_; }
    bool IsInitialising() const { return initialising_; }
    // Forgets the callback of Initialise (its owner is going away).
    void ClearInitialisedCallback() { onInitialised_ = {}; }

    // Sends an event; false (and dropped) before the service is initialised or when the line could not
    // be written.
    bool LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

    int SentCount() const { return sent_; }
    int DroppedCount() const { return dropped_; }

private:
    World& world_;
    JsonLinesSink& sink_;
    Settings settings_;
    std::function<void()> onInitialised_;
    bool initialising_ = false;
    bool initialised_ = false;
    int sent_ = 0;
    int dropped_ = 0;
};

}  // namespace Engine
