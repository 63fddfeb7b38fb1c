#pragma once
// How the game's window runs.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/backend/sdl/FontPaths.h"

namespace Engine {

class SoundSynth;
class SpriteLibrary;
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

    // Sprites packed into the atlas at start-up, and sounds loaded into the Audio service; both are read
    // only during Open. When null and contentDir is set, they are loaded from its sprites.json and
    // sounds.json, and a file with errors stops the window from opening.
    const SpriteLibrary* sprites = nullptr;
    const SoundSynth* sounds = nullptr;
    std::filesystem::path contentDir;
    FontPaths fonts;

    // After the window, sprites, fonts, audio and services are set up, before the first frame.
    std::function<void(World&)> onStart;
    // When the window loses or regains focus (also reachable through the Window service).
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
};

}  // namespace Engine
