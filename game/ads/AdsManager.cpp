/*
 * Keeps the rewarded advertisement service running from start-up to reward. RetryInit waits for
 * the network and calls Init once; the service's initialised callback then registers the rewarded
 * callbacks and asks for the first load. After that the hidden, display-failed and load-failed
 * callbacks each lead back to LoadRewardedAd, so screens need not ask for the next advertisement.
 * ShowRewardedAd leaves the caller's action in _actionReward, where the reward callback picks it
 * up. Waits are game timers, one slot for each kind, and OnDestroy cancels those still pending.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/ads/Analytics.h"
#include "game/ads/AttributionManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/run/GameplayManager.h"

namespace Orrin::SDK {

// The clamp bounds the exponent: attempt 3 gives 8 s, attempt 9 is cut to 6 and gives 64 s, and
// zero or a negative attempt gives 1 s.
float AdsManager::RetryDelay(int attempt) {
    return std::exp2(static_cast<float>(std::clamp(attempt, 0, 6)));
}

Engine::AdService& AdsManager::Service() const {
    return Engine::PlatformServices::Of(GetWorld()).Ads();
}

bool AdsManager::NetworkReachable() const {
    return Engine::PlatformServices::Of(GetWorld()).Network().IsReachable();
}

// The timer keeps a reference to the slot, so `slot` must be a member that lives as long as the
// timer, not a local variable.
void AdsManager::After(Engine::TimerId& slot, float seconds, void (AdsManager::*action)()) {
    if (slot != 0) return;  // one pending call of each kind
    slot = GetWorld().GetTimers().After(seconds, [this, &slot, action] {
        // Cleared before the action runs, because the action may book the same slot again:
        // RetryInit does so while the network is still down, and a slot still in use would end the
        // waiting.
        slot = 0;
        (this->*action)();
    });
}

void AdsManager::OnDestroy() {
    // Pending timers hold `this` and one of its slots, so they must not fire after the component
    // is gone.
    Engine::Timers& timers = GetWorld().GetTimers();
    for (Engine::TimerId id : {initTimer, retryTimer, networkTimer})
        if (id) timers.Cancel(id);
    // The service outlives the gateway; it must not call back into it.
    if (_isInited) {
        // Init and the callbacks it leads to are what hook the service, so there is nothing to
        // clear before _isInited is set.
        Service().SetInitialisedCallback({});
        Service().ClearRewardedCallbacks();
    }
}

void AdsManager::InitInfo() {
    RetryInit();
}

// Waits for the network in steps of two seconds of game time, then starts the service once.
void AdsManager::RetryInit() {
    if (_isInited) return;
    if (!NetworkReachable()) {
        After(initTimer, NetworkWaitSeconds, &AdsManager::RetryInit);
        return;
    }
    // Means that the start was requested, not that the service has finished; later calls to
    // RetryInit or InitInfo then return at once.
    _isInited = true;
    Init();
}

void AdsManager::Init() {
    Engine::AdService& service = Service();
    // Hooked before Initialise, so the completion is caught however soon it comes.
    service.SetInitialisedCallback([this] { OnSdkInitialized(); });
    SDKVellManager* sdk = SDKVellManager::Get();
    // Stays empty when there is no bootstrap or attribution component. SDKVellManager initialises
    // attribution before it calls RetryInit, so the identifier can be read here.
    std::string attributionId =
        sdk && sdk->AttributionManager() ? sdk->AttributionManager()->AttributionId() : std::string();
    service.SetUserId(attributionId);
    service.SetSdkKey(AdsSdkKey);
    service.Initialise();
    _attributionId = attributionId;
}

void AdsManager::OnSdkInitialized() {
    // TypeAdsUse is a set of bits: 4 sets up rewarded advertisements alone, while 6 sets them up
    // and also logs the remaining 2.
    if (TypeAdsUse & RewardedFormat) InitializeRewardedAds();
    if (TypeAdsUse & ~RewardedFormat)
        Engine::Log::Warn("ads: formats {} are not shown by this game; only rewarded ({}) is set up",
                          TypeAdsUse & ~RewardedFormat, RewardedFormat);
}

void AdsManager::InitializeRewardedAds() {
    Engine::AdService::RewardedCallbacks callbacks;
    callbacks.loaded = [this](const std::string&) { OnRewardedAdLoaded(); };
    callbacks.loadFailed = [this](const std::string&, int code) { OnRewardedAdLoadFailed(code); };
    callbacks.displayFailed = [this](const std::string&, int code) { OnRewardedAdDisplayFailed(code); };
    callbacks.displayed = [](const std::string&) {};
    callbacks.clicked = [this](const std::string&) { OnRewardedAdClicked(); };
    callbacks.hidden = [this](const std::string&) { OnRewardedAdHidden(); };
    callbacks.rewardReceived = [this](const std::string&) { OnRewardedAdReceivedReward(); };
    callbacks.revenuePaid = [](const std::string&, double) {};
    Service().SetRewardedCallbacks(std::move(callbacks));
    // Must be set before the call below, since LoadRewardedAd does nothing until the callbacks are
    // registered.
    rewardedSetUp = true;
    LoadRewardedAd();
}

bool AdsManager::IsLoadRewardedAd() const {
    return Service().IsRewardedAdReady(RewardedAdUnitId);
}

bool AdsManager::IsShowingRewardedAd() const {
    return Service().IsShowing();
}

void AdsManager::LoadRewardedAd() {
    // A call that comes too early can be dropped, because InitializeRewardedAds makes the first
    // request itself. An advertisement that is already loaded is kept.
    if (!rewardedSetUp || IsLoadRewardedAd()) return;
    // Without the network nothing would load and nothing would ask again, so look again shortly.
    if (!NetworkReachable()) {
        After(networkTimer, NetworkWaitSeconds, &AdsManager::LoadRewardedAd);
        return;
    }
    Service().LoadRewardedAd(RewardedAdUnitId);
}

void AdsManager::ShowRewardedAd(std::function<void()> actionReward, const std::string& placement,
                                std::function<void(int)> actionError) {
    // An unknown placement is only logged; the request goes on.
    if (std::find(Placements.begin(), Placements.end(), placement) == Placements.end())
        Engine::Log::Warn("ads: \"{}\" is not a placement of the game", placement);
    // The reward is granted inside this call, before the network or the service is consulted.
    if (testerMode) {
        if (actionReward) actionReward();
        return;
    }
    // Stored before the advertisement is shown, because the reward callback reads it from here.
    _actionReward = std::move(actionReward);
    if (!actionError) actionError = [this](int code) { ShowTextAds(code); };
    // Read once, so that the decision to show and the choice of notice below rest on the same
    // answer.
    const bool reachable = NetworkReachable();
    if (reachable && IsLoadRewardedAd()) {
        Service().ShowRewardedAd(RewardedAdUnitId, placement);
        const Manager::GameplayManager* gm = Manager::GameplayManager::Get();
        // The event carries level 0 when there is no run manager.
        int level = gm ? gm->CurrentMap() : 0;
        Analytics::LogRewardedVideoShow(level, placement);
        return;
    }
    // Without the network the notice is 0 even if an advertisement is loaded; 1 means reachable
    // with nothing ready.
    actionError(reachable ? NoticeNoAds : NoticeNoInternet);
}

void AdsManager::ShowTextAds(int id) {
    if (showTextAds) {
        showTextAds(id);
        return;
    }
    Engine::Log::Info("ads: notice {} ({})", id, id == NoticeNoInternet ? "no internet" : "no advertisement");
}

void AdsManager::OnRewardedAdLoaded() {
    // The next failure starts again from the 2 s delay.
    _rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailed(int errorCode) {
    // Counted before the delay is worked out, so the first failure waits 2 s and the third 8 s.
    // The count may pass 6; RetryDelay caps the wait. If a retry is already pending, After keeps
    // that one and its time.
    _rewardedRetryAttempt += 1;
    float delay = RetryDelay(_rewardedRetryAttempt);
    Engine::Log::Debug("ads: load failed ({}); trying again in {} s", errorCode, delay);
    After(retryTimer, delay, &AdsManager::LoadRewardedAd);
}

void AdsManager::OnRewardedAdDisplayFailed(int errorCode) {
    Engine::Log::Debug("ads: display failed ({})", errorCode);
    LoadRewardedAd();
}

// The advertisement has been used, so the next one is requested now. No reward is given here:
// closing the advertisement is not proof of watching it.
void AdsManager::OnRewardedAdHidden() {
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedReward() {
    // A copy: the action may ask for another advertisement, which replaces _actionReward.
    std::function<void()> action = _actionReward;
    if (action) action();
}

void AdsManager::OnRewardedAdClicked() {
    SDKVellManager* sdk = SDKVellManager::Get();
    if (sdk && sdk->AttributionManager())
        sdk->AttributionManager()->SendEvent("event_video_reward_clicked",
                                             {{"clicked_video", "clicked_video"}});
}

}  // namespace Orrin::SDK
