#pragma once
// The store's services on a desktop build, simulated: the in-app review flow (a request for the flow,
// then its launch, each of which may fail with an error code) and opening a web address. Both record
// what was asked of them, so that a player's review or a visit to a store page can be seen and tested.
#include <string>
#include <vector>

namespace Engine {

class NetworkReachability;

class ReviewService {
public:
    // The flow's error code, 0 for none.
    struct Result {
        int error = 0;
        bool Ok() const { return error == 0; }
    };

    Result RequestReviewFlow();
    Result LaunchReviewFlow();
    int Requests() const { return requests_; }
    int Launches() const { return launches_; }
    // The next requests (or launches) fail with `error` (0: they succeed again).
    void SetRequestError(int error) { requestError_ = error; }
    void SetLaunchError(int error) { launchError_ = error; }

private:
    int requests_ = 0;
    int launches_ = 0;
    int requestError_ = 0;
    int launchError_ = 0;
};

class UrlOpener {
public:
    explicit UrlOpener(const NetworkReachability& network) : network_(network) {}
    // Opens `url` in the browser (here: records it); false without a network or for an empty address.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    const NetworkReachability& network_;
    std::vector<std::string> opened_;
};

}  // namespace Engine
