#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Car {

// A frame animator with named states: each state is a list of sprite ids shown in turn on the object's
// sprite renderer, on game time. A state played once calls its completion callback on its last frame's end.
class StateAnimator : public Engine::Component {
public:
    struct Clip {
        std::vector<std::string> frames;
        float frameRate = 12.0f;
    };

    std::map<std::string, Clip> states;
    // Playback speed: 0 pauses, 1 is normal.
    float speed = 1.0f;

    // Plays `state` from its first frame. An unknown state is logged and changes nothing.
    bool Play(const std::string& state, bool loop = true, std::function<void()> onComplete = {});
    const std::string& CurrentState() const { return current; }
    bool Looping() const { return loop_; }
    bool HasState(const std::string& state) const { return states.contains(state); }

protected:
    void Update() override;

private:
    void ShowFrame();

    std::string current;
    bool loop_ = true;
    bool finished = false;
    float elapsed = 0.0f;
    std::function<void()> onComplete_;
};

}  // namespace Car
