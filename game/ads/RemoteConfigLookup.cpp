#include "game/ads/RemoteConfigLookup.h"

#include "game/ads/SDKVellManager.h"

namespace Orrin::SDK {

bool GetBoolConfig(const std::string& key, bool defaultValue) {
    if (!SDKVellManager::Instance) return defaultValue;
    return SDKVellManager::Instance->Config().GetBool(key, defaultValue);
}

std::string GetStringConfig(const std::string& key, const std::string& defaultValue) {
    if (!SDKVellManager::Instance) return defaultValue;
    return SDKVellManager::Instance->Config().GetString(key, defaultValue);
}

}  // namespace Orrin::SDK
