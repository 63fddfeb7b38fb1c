#pragma once
// How the game's window runs.
#include <functional>
#include <string>

#include "engine/backend/sdl/FontPaths.h"

namespace Engine {

class SpriteSource;
class World;

struct WindowOptions {
    std::string title = "Holdout";
    int width = 540;  // window size in window coordinates; the canvas is scaled into it
    int height = 960;
    bool resizable = true;
    int canvasWidth = 1080;  // the reference canvas the game lays out in (the world's screen size)
    int canvasHeight = 1920;

    int frames = 0;              // stop after this many frames; 0: run until quit
    std::string screenshotPath;  // save what the window shows after the last frame, as PNG
    bool fixedStep = false;      // every frame advances fixedDelta, whatever the clock says
    float fixedDelta = 1.0f / 60.0f;
    float maxDelta = 0.1f;  // a longer real frame (a hitch, a dragged window) counts as this long
    bool pace = true;       // wait between frames for the world's target frame rate
    bool vsync = false;
    bool softwareRenderer = false;  // skip the hardware renderer
    bool audio = true;              // false: the null mixer

    const SpriteSource* sprites = nullptr;  // packed into the atlas at start-up; kept only during Open
    FontPaths fonts;

    // After the window, canvas, audio and services are set up, before the first frame (load sounds here).
    std::function<void(World&)> onStart;
    // When the window loses or regains focus (also reachable through the Window service).
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
};

}  // namespace Engine
