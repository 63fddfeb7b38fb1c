#pragma once
// The game in a window: opens an SDL window and renderer (hardware, else software), packs the sprites,
// opens the fonts and the audio, adds the Window and Audio services to the world, gives the interface
// its text metrics, installs the draw step (the world's sprites and texts, then the interface), and runs
// frames: window events -> world.Step(real step, clamped) -> present -> wait for the target frame rate.
// Works without a display (SDL_VIDEODRIVER=dummy with SDL_RENDER_DRIVER=software).
// The world must outlive the loop; the services stay in the world after Close.
#include <memory>
#include <string>

#include "engine/backend/sdl/SceneDrawer.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/WindowOptions.h"

namespace Engine {

class World;

class WindowLoop {
public:
    WindowLoop(World& world, WindowOptions options);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // False (with a log line) when no window or renderer could be made.
    bool Open();
    bool IsOpen() const;
    // One frame: shows the previous frame, handles window events, steps and draws the world. False once
    // the window was closed or the game asked to quit (the world is then not stepped).
    bool Frame();
    // Frames until quit or options.frames, then the screenshot if asked; closes. 0 on success.
    int Run();
    void Close();

    // The last frame drawn, as the window will show it.
    Screenshot Capture();
    bool SaveScreenshot(const std::string& path);

    int FramesRun() const;
    // "software", "opengl", ...
    std::string RendererName() const;
    // Calls that reached the renderer in the last frame drawn (the clear, the background, the batches of
    // geometry); 0 before the first.
    int DrawCalls() const;
    // What the last frame drew of the world.
    SceneDrawer::Stats SceneStats() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Opens the window, runs it as the options say and closes it; the exit code for main.
int RunWindow(World& world, const WindowOptions& options);

}  // namespace Engine
