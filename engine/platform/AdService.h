#pragma once
// The rewarded-advertisement service the game's advertising gateway talks to: initialise with an account
// key and a user identifier, load a rewarded unit, tell whether it is ready, show it with a placement
// name, and report what happens through callbacks (loaded, load failed, display failed, displayed,
// clicked, hidden, reward received, revenue paid), always from the frame loop on the main thread.
//
// It is simulated: initialisation and loading take a short real-time delay; a load fails when the network
// is unreachable at its end, or always while failLoads is set (no fill). What a showing does is the show
// policy:
//   Overlay   a full-screen panel over everything with "Advertisement", a countdown and a close button
//             (drawn through the interface layer); watched to the end it reports the reward and closes,
//             closed early it reports only that it was hidden; "Learn more" reports a click;
//   Complete  (headless) displayed, revenue, reward, hidden;
//   Decline   (headless) displayed, hidden: the player closed it early;
//   Fail      (headless) display failed.
// A showing uses up the loaded advertisement.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Timers.h"

namespace Engine {

class Canvas;
class NetworkReachability;
class Text;
class World;

enum class AdShowPolicy { Overlay, Complete, Decline, Fail };
const char* ToString(AdShowPolicy policy);
// "overlay", "complete", "decline" or "fail".
std::optional<AdShowPolicy> ParseAdShowPolicy(std::string_view text);

class AdService {
public:
    static constexpr const char* OverlayName = "AdOverlay";
    // Error codes of the failure reports.
    static constexpr int ErrorNoFill = 204;
    static constexpr int ErrorNoNetwork = -1009;
    static constexpr int ErrorNotInitialised = -1;
    static constexpr int ErrorNotReady = -24;

    struct Settings {
        float initSeconds = 0.5f;        // real seconds the initialisation takes
        float loadSeconds = 2.0f;        // real seconds a load takes
        float adSeconds = 5.0f;          // length of an advertisement in the overlay
        float headlessAdSeconds = 0.0f;  // real seconds before a headless showing reports its end
    };

    struct RewardedCallbacks {
        std::function<void(const std::string& unitId)> loaded;
        std::function<void(const std::string& unitId, int errorCode)> loadFailed;
        std::function<void(const std::string& unitId, int errorCode)> displayFailed;
        std::function<void(const std::string& unitId)> displayed;
        std::function<void(const std::string& unitId)> clicked;
        std::function<void(const std::string& unitId)> hidden;
        std::function<void(const std::string& unitId)> rewardReceived;
        std::function<void(const std::string& unitId, double revenue)> revenuePaid;
    };

    AdService(World& world, NetworkReachability& network) : world_(world), network_(network) {}
    ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    void Configure(Settings settings) { settings_ = settings; }
    const Settings& GetSettings() const { return settings_; }
    void SetShowPolicy(AdShowPolicy policy) { policy_ = policy; }
    AdShowPolicy ShowPolicy() const { return policy_; }
    // While set, every load fails with no fill.
    void SetFailLoads(bool fail) { failLoads_ = fail; }
    bool FailLoads() const { return failLoads_; }

    void SetInitialisedCallback(std::function<void()> onInitialised) {
        onInitialised_ = std::move(onInitialised);
    }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    const std::string& UserId() const { return userId_; }
    // Starts the initialisation; the initialised callback runs when it is done. Once only.
    void Initialise();
    bool IsInitialised() const { return initialised_; }

    void SetRewardedCallbacks(RewardedCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    void ClearRewardedCallbacks() { callbacks_ = {}; }

    // Starts loading `unitId`; does nothing while a load is under way or an advertisement is ready.
    void LoadRewardedAd(const std::string& unitId);
    bool IsRewardedAdReady(const std::string& unitId) const;
    bool IsLoading() const { return loadTimer_ != 0; }
    void ShowRewardedAd(const std::string& unitId, const std::string& placement);
    bool IsShowing() const { return showing_; }

    // The overlay's buttons, also for code that plays the player's part.
    void CloseAd();
    void ClickAd();
    // Whole seconds left on the overlay's countdown.
    int SecondsLeft() const { return secondsLeft_; }

    int LoadRequestCount() const { return loadRequests_; }
    int ShowCount() const { return shows_; }
    const std::string& LastPlacement() const { return placement_; }

private:
    void FinishLoad();
    void Later(std::function<void()> action);
    void OpenOverlay();
    void CountDown();
    void EndShowing(bool rewarded);

    World& world_;
    NetworkReachability& network_;
    Settings settings_;
    AdShowPolicy policy_ = AdShowPolicy::Complete;
    bool failLoads_ = false;

    std::function<void()> onInitialised_;
    std::string userId_;
    std::string sdkKey_;
    bool initialising_ = false;
    bool initialised_ = false;

    RewardedCallbacks callbacks_;
    std::string loadingUnit_;
    std::string readyUnit_;
    bool ready_ = false;
    TimerId loadTimer_ = 0;

    bool showing_ = false;
    std::string showingUnit_;
    std::string placement_;
    int secondsLeft_ = 0;
    TimerId countdownTimer_ = 0;
    Canvas* overlay_ = nullptr;
    Text* countdownText_ = nullptr;

    int loadRequests_ = 0;
    int shows_ = 0;
};

}  // namespace Engine
