/*
 * Shows named lists of sprite ids on game time. Play resets the clock and shows the first frame;
 * each Update then advances the clock and picks the frame from it, until a state played once
 * reaches its length and reports completion.
 */
#include "game/player/StateAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace Car {

bool StateAnimator::Play(const std::string& state, bool loop, std::function<void()> onComplete) {
    if (!states.contains(state)) {
        Engine::Log::Warn("Animator on \"{}\" has no state \"{}\"", GetGameObject().Name(), state);
        return false;
    }
    current = state;
    loop_ = loop;
    finished = false;
    elapsed = 0.0f;
    onComplete_ = std::move(onComplete);
    ShowFrame();
    return true;
}

void StateAnimator::Update() {
    if (current.empty() || finished) return;
    elapsed += GetWorld().GetTime().deltaTime * speed;
    const Clip& clip = states.at(current);
    // A frame rate of 0 gives length 0, so a state played once finishes on its next Update.
    const float length =
        clip.frameRate > 0.0f ? static_cast<float>(clip.frames.size()) / clip.frameRate : 0.0f;
    if (!loop_ && elapsed >= length) {
        finished = true;
        // The callback is moved out before it runs because it may call Play, whose new callback
        // must not be cleared afterwards.
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        if (done) done();
        return;
    }
    ShowFrame();
}

void StateAnimator::ShowFrame() {
    const Clip& clip = states.at(current);
    if (clip.frames.empty()) return;
    auto* sprite = GetGameObject().GetComponent<Engine::SpriteRenderer>();
    if (!sprite) return;
    std::size_t index = 0;
    if (clip.frameRate > 0.0f) {
        const auto n = static_cast<std::size_t>(std::floor(elapsed * clip.frameRate));
        // At 12 frames a second, 0.5 s gives n = 6, so a loop of 4 frames shows index 2.
        index = loop_ ? n % clip.frames.size() : std::min(n, clip.frames.size() - 1);
    }
    sprite->SetSprite(clip.frames[index]);
}

}  // namespace Car
