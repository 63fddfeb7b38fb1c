/*
 * Gives the game's events their names and parameters and passes them all through Send, which drops
 * them until the analytics service is ready.
 */
#include "game/ads/Analytics.h"

#include <vector>

#include "game/ads/AnalyticsManager.h"
#include "game/ads/SDKVellManager.h"

namespace Orrin::SDK {

namespace {
// The IsLog test also proves that the bootstrap and its analytics component exist, so the next
// statement can use both without checks of its own. Keep the test first.
void Send(const std::string& name, const std::vector<Engine::AnalyticsParameter>& parameters) {
    if (!Analytics::IsLog()) return;
    SDKVellManager::Instance->AnalyticsManager()->LogEvent(name, parameters);
}
}  // namespace

bool Analytics::IsLog() {
    // Get returns null without a bootstrap, and the chain below stops at the first missing link.
    SDKVellManager* sdk = SDKVellManager::Get();
    return sdk && sdk->AnalyticsManager() && sdk->AnalyticsManager()->IsInited();
}

void Analytics::LogLevelStart(int level) {
    Send("level_start", {{"level", level}});
}

void Analytics::LogLevelWin(int level, float time) {
    Send("level_win", {{"level", level}, {"time", static_cast<double>(time)}});
}

void Analytics::LogLevelLose(int level, float time) {
    Send("level_lose", {{"level", level}, {"time", static_cast<double>(time)}});
}

void Analytics::LogRewardedVideoShow(int level, const std::string& placement) {
    Send("rewarded_video_show", {{"level", level}, {"placement", placement}});
}

void Analytics::LogEventByName(const std::string& name) {
    Send(name, {});
}

}  // namespace Orrin::SDK
