/*
 * Reads values from the configuration held by the bootstrap. Without a bootstrap the default is
 * returned here; otherwise it is passed on for the configuration to fall back to.
 */
#include "game/ads/RemoteConfigLookup.h"

#include "game/ads/SDKVellManager.h"

namespace Orrin::SDK {

bool GetBoolConfig(const std::string& key, bool defaultValue) {
    const SDKVellManager* sdk = SDKVellManager::Get();
    if (!sdk) return defaultValue;
    return sdk->Config().GetBool(key, defaultValue);
}

std::string GetStringConfig(const std::string& key, const std::string& defaultValue) {
    const SDKVellManager* sdk = SDKVellManager::Get();
    if (!sdk) return defaultValue;
    return sdk->Config().GetString(key, defaultValue);
}

}  // namespace Orrin::SDK
