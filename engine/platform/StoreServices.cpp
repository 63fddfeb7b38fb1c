/*
 * Simulates the review flow and link opening with counters, preset error codes and a list of
 * opened addresses.
 */
#include "engine/platform/StoreServices.h"

#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"

namespace Engine {

ReviewService::Result ReviewService::RequestReviewFlow() {
    // Counted whatever the outcome, so failed requests show up as well.
    ++requests_;
    Log::Info("review: flow requested ({})", requestError_ == 0 ? "granted" : "failed");
    return {requestError_};
}

ReviewService::Result ReviewService::LaunchReviewFlow() {
    ++launches_;
    Log::Info("review: flow launched ({})", launchError_ == 0 ? "shown" : "failed");
    return {launchError_};
}

bool UrlOpener::OpenURL(const std::string& url) {
    // Only addresses that pass both tests reach opened_.
    if (url.empty() || !network_.IsReachable()) {
        Log::Warn("url: '{}' not opened ({})", url, url.empty() ? "no address" : "no network");
        return false;
    }
    opened_.push_back(url);
    Log::Info("url: opened '{}'", url);
    return true;
}

}  // namespace Engine
