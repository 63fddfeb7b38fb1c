#pragma once
// Frame timing. Game time is scaled by timeScale (0 stops the game); real time is not.

namespace Engine {

struct Time {
    float deltaTime = 0.0f;          // scaled step of the current frame
    float unscaledDeltaTime = 0.0f;  // real step of the current frame
    float timeScale = 1.0f;
    double time = 0.0;          // game seconds since the world started
    double unscaledTime = 0.0;  // real seconds since the world started
    float fixedDeltaTime = 1.0f / 60.0f;
    double fixedTime = 0.0;
    int frameCount = 0;
    // Most physics steps run in one frame; a longer hitch drops the surplus rather than spiral.
    int maxFixedStepsPerFrame = 8;
    // The frame rate the game asks the display loop for.
    int targetFrameRate = 60;
    // True while the frame runs fixed steps (FixedUpdate and contacts).
    bool inFixedStep = false;
};

}  // namespace Engine
