/*
 * Builds the platform services as one object owned by the world and wires them to a shared sink
 * and network state. Install creates it with chosen options, while Of creates it with defaults
 * when none exists, so Install has to run before the first Of for its options to count.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UserDataDir.h"

namespace Engine {

namespace {
std::unique_ptr<JsonLinesSink> MakeSink(const std::filesystem::path& dataDir) {
    if (dataDir.empty() || !UserDataDir::Ensure(dataDir)) return JsonLinesSink::InMemory();
    return JsonLinesSink::ToFile(dataDir / PlatformServices::AnalyticsFileName);
}
}  // namespace

// Members are initialised in the order of their declaration, so sink_ and network_ must be
// declared before the services that take them. When the sink fell back to memory, attribution gets
// an empty folder and keeps no identifier on disk.
PlatformServices::PlatformServices(World& world, const Options& options)
    : dataDir_(options.dataDir),
      sink_(MakeSink(options.dataDir)),
      network_(options.networkReachable),
      ads_(world, network_),
      analytics_(world, *sink_),
      attribution_(world, *sink_, sink_->IsInMemory() ? std::filesystem::path() : options.dataDir) {
    ads_.SetShowPolicy(options.adShowPolicy);
    ads_.SetFailLoads(options.failAdLoads);
}

PlatformServices& PlatformServices::Install(World& world, const Options& options) {
    if (auto* s = world.GetService<PlatformServices>()) {
        Log::Warn("platform services are installed already; keeping them");
        return *s;
    }
    return world.AddService(std::make_unique<PlatformServices>(world, options));
}

PlatformServices& PlatformServices::Of(World& world) {
    if (auto* s = world.GetService<PlatformServices>()) return *s;
    return world.AddService(std::make_unique<PlatformServices>(world, Options{}));
}

}  // namespace Engine
