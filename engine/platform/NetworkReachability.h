#pragma once
// Whether the device can reach the internet. On a desktop build this is a setting (reachable unless the
// game was started with --offline or a test turns it off), so the no-internet paths can be played.
namespace Engine {

class NetworkReachability {
public:
    explicit NetworkReachability(bool reachable = true) : reachable_(reachable) {}

    bool IsReachable() const { return reachable_; }
    void SetReachable(bool reachable);

private:
    bool reachable_;
};

}  // namespace Engine
