#pragma once
// The advertising gateway: the only component that talks to the advertising service. Screens ask it for
// a rewarded advertisement with a literal placement name and a completion action; the reward is granted
// only in that action, which runs when the service reports that the advertisement was watched to the end.
//
//   SDKVellManager::Instance->AdsManager()->ShowRewardedAd([this] { Player::Instance->Revival(); },
//                                                          "rewarded_video_Revive");
//
// It keeps one advertisement loaded, retrying failed loads after 2, 4, 8, 16, 32 and then 64 seconds of
// game time; when none can be shown the player gets the no-internet (0) or no-advertisement (1) notice
// and the caller's screen stays as it was.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Timers.h"

namespace Engine {
class AdService;
}

namespace Orrin::SDK {

class AdsManager : public Engine::Component {
public:
    // Format flags of TypeAdsUse; the game shows rewarded advertisements only.
    static constexpr int RewardedFormat = 4;
    static constexpr int NoticeNoInternet = 0;
    static constexpr int NoticeNoAds = 1;
    // Seconds of game time between looks at the network while it is unreachable.
    static constexpr float NetworkWaitSeconds = 2.0f;

    // Every placement the game shows advertisements for.
    static constexpr std::array<std::string_view, 10> Placements = {
        "rewarded_video_Revive",      "rewarded_video_EndGameCoin", "rewarded_video_PlayEndless",
        "rewarded_video_ReRollSkill", "rewarded_video_BossChest",   "rewarded_video_UpgradeTalent",
        "rewarded_video_UpgradeCar",  "rewarded_video_UnlockCar",   "rewarded_video_luckyWheel",
        "rewarded_video_shopCoin1"};

    // Scene configuration (from the service settings).
    int TypeAdsUse = RewardedFormat;
    std::string AdsSdkKey;
    std::string RewardedAdUnitId;
    // Shows notice `id` to the player (UIManager.ShowTextAds); the default error action. Set by the scene;
    // while unset, notices go to the developer log.
    std::function<void(int id)> showTextAds;

    // Shows a rewarded advertisement for `placement`. `actionReward` runs when the reward is granted;
    // `actionError` (the notice by default) gets 0 when the network is unreachable, 1 when no
    // advertisement is ready. Each request replaces the completion action of the previous one.
    void ShowRewardedAd(std::function<void()> actionReward, const std::string& placement,
                        std::function<void(int)> actionError = {});
    bool IsLoadRewardedAd() const;
    // A rewarded advertisement is on screen now (from its showing until the service reports it hidden).
    bool IsShowingRewardedAd() const;
    void LoadRewardedAd();
    void InitInfo();
    void RetryInit();

    // Tester mode: every request grants its reward at once, without an advertisement.
    void SetTesterMode(bool on) { testerMode = on; }
    bool IsTesterMode() const { return testerMode; }

    bool IsInited() const { return _isInited; }
    int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    const std::string& AttributionId() const { return _attributionId; }
    // Seconds before the reload that follows the attempt-th consecutive failure: 2^min(6, attempt).
    static float RetryDelay(int attempt);

protected:
    void OnDestroy() override;

private:
    Engine::AdService& Service() const;
    bool NetworkReachable() const;
    void Init();
    void OnSdkInitialized();
    void InitializeRewardedAds();
    void ShowTextAds(int id);
    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed(int errorCode);
    void OnRewardedAdDisplayFailed(int errorCode);
    void OnRewardedAdHidden();
    void OnRewardedAdReceivedReward();
    void OnRewardedAdClicked();
    void After(Engine::TimerId& slot, float seconds, void (AdsManager::*action)());

    std::function<void()> _actionReward;
    int _rewardedRetryAttempt = 0;
    std::string _attributionId;
    bool _isInited = false;
    bool testerMode = false;
    bool rewardedSetUp = false;
    Engine::TimerId initTimer = 0;
    Engine::TimerId retryTimer = 0;
    Engine::TimerId networkTimer = 0;
};

}  // namespace Orrin::SDK
