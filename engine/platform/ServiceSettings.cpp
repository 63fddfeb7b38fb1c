/*
 * Builds the service settings from a RemoteConfig in one pass. Account keys go through KeyFrom,
 * which asks the environment first, and durations through Seconds, which enforces a range;
 * identifiers are taken as they are.
 */
#include "engine/platform/ServiceSettings.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfig.h"

namespace Engine {

namespace {
std::string KeyFrom(const ServiceSettings::EnvLookup& env, const char* variable, std::string fallback) {
    // An empty `env` can't be called, so the process environment is read instead.
    const char* v = env ? env(variable) : std::getenv(variable);
    // A variable set to empty text counts as unset and can't blank a configured key.
    return v && *v ? std::string(v) : fallback;
}

float Seconds(const RemoteConfig& config, const char* key, float fallback) {
    float s = config.ServiceNumber(key, fallback);
    // Both limits are allowed, and a NaN fails the comparisons too. The fallback itself isn't
    // checked.
    if (s >= 0.0f && s <= 3600.0f) return s;
    Log::Warn("service settings: \"{}\" must be 0 to 3600 seconds, not {}; using {}", key, s, fallback);
    return fallback;
}
}  // namespace

ServiceSettings ServiceSettings::From(const RemoteConfig& config, const EnvLookup& env) {
    ServiceSettings s;
    s.adsSdkKey = KeyFrom(env, "HOLDOUT_ADS_SDK_KEY", config.ServiceString("adsSdkKey", ""));
    s.rewardedAdUnitId = config.ServiceString("rewardedAdUnitId", "");
    float flags = config.ServiceNumber("typeAdsUse", 0.0f);
    // The range is tested before the cast because converting a float that doesn't fit an int is
    // undefined. Fractions are cut off: 3.7 gives 3, while 65536 gives 0.
    s.typeAdsUse = flags >= 0.0f && flags < 65536.0f ? static_cast<int>(flags) : 0;
    // The field's initial value serves as the fallback, so it is read before being overwritten.
    s.ads.initSeconds = Seconds(config, "adInitSeconds", s.ads.initSeconds);
    s.ads.loadSeconds = Seconds(config, "adLoadSeconds", s.ads.loadSeconds);
    s.ads.adSeconds = Seconds(config, "adSeconds", s.ads.adSeconds);
    s.ads.headlessAdSeconds = Seconds(config, "headlessAdSeconds", s.ads.headlessAdSeconds);
    s.analytics.appKey = KeyFrom(env, "HOLDOUT_ANALYTICS_KEY", config.ServiceString("analyticsKey", ""));
    s.analytics.initSeconds = Seconds(config, "analyticsInitSeconds", s.analytics.initSeconds);
    s.attribution.appId = config.ServiceString("attributionAppId", "");
    s.attribution.devKey =
        KeyFrom(env, "HOLDOUT_ATTRIBUTION_DEV_KEY", config.ServiceString("attributionDevKey", ""));
    if (s.rewardedAdUnitId.empty()) Log::Warn("service settings: no \"rewardedAdUnitId\" set");
    return s;
}

}  // namespace Engine
