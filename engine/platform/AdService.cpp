/*
 * Simulates rewarded advertisements as a small state machine driven by the world's timers. One
 * slot is filled by LoadRewardedAd and FinishLoad and emptied by ShowRewardedAd; the show policy
 * then picks a failure, a delayed headless run or an overlay with a countdown. The headless run,
 * the finished countdown and the close button all end in EndShowing, which resets the state before
 * it reports. A load can succeed only once the delay started by Initialise has passed. Failures
 * found inside a call go through Later, so the caller hears of them from a timer.
 */
#include "engine/platform/AdService.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"

namespace Engine {

namespace {
constexpr int OverlaySortingOrder = 1000;  // above every screen of the game

// Copies the callback before calling it, so a callback that replaces the set does not pull the rug
// from under itself.
template <class F, class... A>
void Report(const F& callback, A&&... args) {
    F copy = callback;
    if (copy) copy(std::forward<A>(args)...);
}

// Stretches over the parent by default; the title and the countdown then set their own anchor and
// size on the returned element.
UIElement& Label(World& world, const char* name, UIElement& parent, std::string text, float size) {
    UIElement& e = UIElement::Create(world, name, &parent);
    e.Stretch();
    Text& t = e.GetGameObject().AddComponent<Text>(std::move(text), size);
    t.SetColor(Color::White());
    return e;
}

Button& MakeButton(World& world, const char* name, UIElement& parent, Color color, const char* label) {
    UIElement& e = UIElement::Create(world, name, &parent);
    Image& image = e.GetGameObject().AddComponent<Image>(color);
    image.SetRadius(30.0f);
    Label(world, "Label", e, label, 56.0f).GetGameObject().GetComponent<Text>()->SetBold(true);
    return e.GetGameObject().AddComponent<Button>();
}
}  // namespace

const char* ToString(AdShowPolicy policy) {
    switch (policy) {
        case AdShowPolicy::Overlay:
            return "overlay";
        case AdShowPolicy::Complete:
            return "complete";
        case AdShowPolicy::Decline:
            return "decline";
        case AdShowPolicy::Fail:
            return "fail";
    }
    return "?";
}

// Compares with ToString's own words, so the two cannot drift apart; the match is exact and
// case-sensitive. A new policy has to be added to this list to be parsed.
std::optional<AdShowPolicy> ParseAdShowPolicy(std::string_view text) {
    for (AdShowPolicy p :
         {AdShowPolicy::Overlay, AdShowPolicy::Complete, AdShowPolicy::Decline, AdShowPolicy::Fail})
        if (text == ToString(p)) return p;
    return std::nullopt;
}

void AdService::Initialise() {
    // A repeated call, during the delay or after it, starts no second timer and brings no second
    // callback.
    if (initialising_ || initialised_) return;
    initialising_ = true;
    if (sdkKey_.empty()) Log::Debug("ads: no account key set; the advertisements are simulated");
    world_.GetTimers().After(
        settings_.initSeconds,
        [this] {
            // The flags change before the report, so the callback can start a load at once.
            initialising_ = false;
            initialised_ = true;
            Log::Debug("ads: initialised for user '{}'", userId_);
            Report(onInitialised_);
        },
        true);
}

void AdService::Later(std::function<void()> action) {
    world_.GetTimers().After(0.0f, std::move(action), true);
}

void AdService::LoadRewardedAd(const std::string& unitId) {
    // There is one slot for all units: while one is loading or ready, a request for another is
    // dropped without a count or a callback.
    if (IsLoading() || ready_) return;
    ++loadRequests_;
    if (!initialised_) {
        Log::Warn("ads: load of '{}' before the service is initialised", unitId);
        Later([this, unitId] { Report(callbacks_.loadFailed, unitId, ErrorNotInitialised); });
        return;
    }
    loadingUnit_ = unitId;
    loadTimer_ = world_.GetTimers().After(
        settings_.loadSeconds, [this] { FinishLoad(); }, true);
}

void AdService::FinishLoad() {
    // Zero is what IsLoading reads as idle; clearing it first lets a loadFailed callback start the
    // next load directly.
    loadTimer_ = 0;
    std::string unit = std::exchange(loadingUnit_, {});
    // The network is tested before failLoads_, so an unreachable network reports ErrorNoNetwork
    // even when both apply.
    if (!network_.IsReachable()) {
        Report(callbacks_.loadFailed, unit, ErrorNoNetwork);
    } else if (failLoads_) {
        Report(callbacks_.loadFailed, unit, ErrorNoFill);
    } else {
        readyUnit_ = unit;
        ready_ = true;
        Report(callbacks_.loaded, unit);
    }
}

bool AdService::IsRewardedAdReady(const std::string& unitId) const {
    return initialised_ && !showing_ && ready_ && readyUnit_ == unitId;
}

void AdService::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
    if (!IsRewardedAdReady(unitId)) {
        Later([this, unitId] { Report(callbacks_.displayFailed, unitId, ErrorNotReady); });
        return;
    }
    // The advertisement is spent here, before the policy is looked at, so a showing that fails by
    // policy also needs a new load and counts in shows_. A request that was not ready changes
    // neither.
    ready_ = false;
    readyUnit_.clear();
    ++shows_;
    placement_ = placement;
    if (policy_ == AdShowPolicy::Fail) {
        Later([this, unitId] { Report(callbacks_.displayFailed, unitId, ErrorNotReady); });
        return;
    }
    showing_ = true;
    showingUnit_ = unitId;
    if (policy_ == AdShowPolicy::Overlay) {
        OpenOverlay();
        return;
    }
    // Fixed when the showing starts, so a policy set during the delay does not alter the reward.
    const bool rewarded = policy_ == AdShowPolicy::Complete;
    world_.GetTimers().After(
        settings_.headlessAdSeconds,
        [this, unitId, rewarded] {
            Report(callbacks_.displayed, unitId);
            Report(callbacks_.revenuePaid, unitId, 0.01);
            EndShowing(rewarded);
        },
        true);
}

void AdService::OpenOverlay() {
    Canvas& canvas = Canvas::Create(world_, OverlayName);
    canvas.SetSortingOrder(OverlaySortingOrder);
    overlay_ = &canvas;

    UIElement& panel = UIElement::Create(world_, "Panel", &canvas.Root());
    panel.Stretch();
    panel.GetGameObject().AddComponent<Image>(Color{0.04f, 0.05f, 0.08f, 0.96f});  // takes every press

    UIElement& title = Label(world_, "Title", panel, "Advertisement", 80.0f);
    title.SetAnchor({0.5f, 1.0f}).SetSizeDelta({900.0f, 140.0f}).SetAnchoredPosition({0.0f, -320.0f});
    title.GetGameObject().GetComponent<Text>()->SetBold(true);

    // Part seconds round up: 4.2 starts at 5 and ends on the fifth tick. A length of 0 or less
    // starts at 0 and ends on the first tick, after one second.
    secondsLeft_ = std::max(0, static_cast<int>(std::ceil(settings_.adSeconds)));
    UIElement& countdown = Label(world_, "Countdown", panel, "", 64.0f);
    countdown.SetAnchor({0.5f, 0.5f}).SetSizeDelta({900.0f, 200.0f}).SetAnchoredPosition({0.0f, 0.0f});
    countdownText_ = countdown.GetGameObject().GetComponent<Text>();
    countdownText_->SetFormat("Reward in {0} s", secondsLeft_);

    Button& close = MakeButton(world_, "CloseButton", panel, Color{0.3f, 0.3f, 0.32f, 1.0f}, "X");
    close.GetGameObject()
        .GetComponent<UIElement>()
        ->SetAnchor({1.0f, 1.0f})
        .SetSizeDelta({130.0f, 130.0f})
        .SetAnchoredPosition({-110.0f, -110.0f});
    close.AddListener([this] { CloseAd(); }, this);

    Button& more = MakeButton(world_, "LearnMore", panel, Color{0.16f, 0.55f, 0.3f, 1.0f}, "Learn more");
    more.GetGameObject()
        .GetComponent<UIElement>()
        ->SetAnchor({0.5f, 0.0f})
        .SetSizeDelta({560.0f, 150.0f})
        .SetAnchoredPosition({0.0f, 320.0f});
    more.AddListener([this] { ClickAd(); }, this);

    // A copy, because EndShowing empties showingUnit_.
    const std::string unit = showingUnit_;
    Later([this, unit] {
        Report(callbacks_.displayed, unit);
        Report(callbacks_.revenuePaid, unit, 0.01);
    });
    countdownTimer_ = world_.GetTimers().Every(
        1.0f, [this] { CountDown(); }, -1.0f, true);
}

void AdService::CountDown() {
    if (!showing_) return;
    secondsLeft_ = std::max(0, secondsLeft_ - 1);
    if (countdownText_) countdownText_->SetArguments(secondsLeft_);
    if (secondsLeft_ == 0) EndShowing(true);
}

void AdService::CloseAd() {
    if (!showing_ || policy_ != AdShowPolicy::Overlay || !overlay_) return;
    EndShowing(false);
}

void AdService::ClickAd() {
    if (!showing_) return;
    Report(callbacks_.clicked, showingUnit_);
}

void AdService::EndShowing(bool rewarded) {
    if (!showing_) return;
    // Cleared first, so a callback below that closes the advertisement again finds nothing to end.
    showing_ = false;
    // A headless showing has neither countdown timer nor overlay, hence both tests.
    if (countdownTimer_) world_.GetTimers().Cancel(countdownTimer_);
    countdownTimer_ = 0;
    if (overlay_) world_.Destroy(overlay_->GetGameObject());
    overlay_ = nullptr;
    countdownText_ = nullptr;
    const std::string unit = std::exchange(showingUnit_, {});
    // The reward goes out before hidden, so a listener that settles the result on hidden already
    // knows whether it was earned.
    if (rewarded) Report(callbacks_.rewardReceived, unit);
    Report(callbacks_.hidden, unit);
}

}  // namespace Engine
