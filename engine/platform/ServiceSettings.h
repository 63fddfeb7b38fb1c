#pragma once
// The settings of the advertising, analytics and attribution services, read from the "services" section
// of the remote configuration. Account keys are not shipped: the content leaves them empty and they come
// from the data folder's remote_config.json or from the environment (HOLDOUT_ADS_SDK_KEY,
// HOLDOUT_ANALYTICS_KEY, HOLDOUT_ATTRIBUTION_DEV_KEY), the environment winning.
#include <functional>
#include <string>

#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AttributionService.h"

namespace Engine {

class RemoteConfig;

struct ServiceSettings {
    using EnvLookup = std::function<const char*(const char*)>;

    std::string adsSdkKey;
    std::string rewardedAdUnitId;
    int typeAdsUse = 0;  // advertisement format flags to set up
    AdService::Settings ads;
    AnalyticsService::Settings analytics;
    AttributionService::Settings attribution;

    // `env` reads a variable (the process environment by default).
    static ServiceSettings From(const RemoteConfig& config, const EnvLookup& env = {});
};

}  // namespace Engine
