#pragma once
// The simulated platform services of one world: network reachability, the rewarded-advertisement service,
// the store's review flow and web addresses, analytics, install attribution and vibration. A world
// service: the application installs it with its options before the scene is built; otherwise the first use
// installs the defaults (network reachable, showings that complete, nothing written to disk), which is what
// tests get.
//
//   Engine::PlatformServices::Options options;
//   options.dataDir = dataDir;                      // analytics.jsonl and install_id go here
//   options.adShowPolicy = Engine::AdShowPolicy::Overlay;
//   Engine::PlatformServices::Install(world, options);
#include <filesystem>
#include <memory>

#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/JsonLinesSink.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/StoreServices.h"
#include "engine/platform/VibrationService.h"

namespace Engine {

class World;

class PlatformServices {
public:
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";

    struct Options {
        // The user data folder; empty keeps analytics in memory and the install identifier per run.
        std::filesystem::path dataDir;
        bool networkReachable = true;
        AdShowPolicy adShowPolicy = AdShowPolicy::Complete;
        bool failAdLoads = false;
    };

    // Installs the services with `options`; when the world has them already, they stay as they are
    // (logged).
    static PlatformServices& Install(World& world, const Options& options);
    static PlatformServices& Of(World& world);

    PlatformServices(World& world, const Options& options);
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    const std::filesystem::path& DataDir() const { return dataDir_; }
    NetworkReachability& Network() { return network_; }
    AdService& Ads() { return ads_; }
    AnalyticsService& Analytics() { return analytics_; }
    AttributionService& Attribution() { return attribution_; }
    VibrationService& Vibration() { return vibration_; }
    ReviewService& Review() { return review_; }
    UrlOpener& Url() { return url_; }
    JsonLinesSink& Sink() { return *sink_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<JsonLinesSink> sink_;
    NetworkReachability network_;
    AdService ads_;
    AnalyticsService analytics_;
    AttributionService attribution_;
    VibrationService vibration_;
    ReviewService review_;
    UrlOpener url_{network_};
};

}  // namespace Engine
