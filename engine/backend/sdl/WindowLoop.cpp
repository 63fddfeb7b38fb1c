/*
 * Opens an SDL window for a World and runs it frame by frame until something asks to quit. Open
 * loads content, starts SDL, makes the canvas and lends it and the rumble device to the world's
 * services; Close withdraws them before freeing them. Each Frame presents what the one before
 * drew, waits, reads events and then steps the world. A drawn frame thus stays unpresented between
 * calls, which is when Capture can read it. Run ties these together and returns an exit code, and
 * State holds what they share.
 */
#include "engine/backend/sdl/WindowLoop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"
#include "engine/backend/sdl/ControllerRumble.h"
#include "engine/backend/sdl/InputTranslator.h"
#include "engine/backend/sdl/SceneDrawer.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/Window.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UISystem.h"

namespace Engine {

// Destroying this frees only the smart pointers. The SDL handles and subsystems are given back by
// Close, which reads videoUp and ttfUp to undo just what was started.
struct WindowLoop::State {
    World& world;
    WindowOptions options;
    bool videoUp = false;
    bool ttfUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<SpriteLibrary> ownSprites;  // loaded from the content folder when none was given
    std::unique_ptr<SoundSynth> ownSounds;
    SceneDrawer drawer;
    InputTranslator input;
    std::unique_ptr<ControllerRumble> rumble;  // the vibration service's device while the window is open
    Window* windowService = nullptr;
    bool quit = false;
    bool framePending = false;  // drawn, not yet presented
    int frames = 0;
    // Performance counter values; 0 means that no step has been timed or no frame scheduled yet.
    Uint64 lastStep = 0;
    Uint64 nextFrameAt = 0;

    State(World& w, WindowOptions o) : world(w), options(std::move(o)) {}

    // The sprites and sounds the options name, else those of the content folder. False when a file
    // there has errors: the game does not start on bad content.
    bool LoadContent() {
        const auto& dir = options.contentDir;
        // A library given by the caller wins, and the file is then not read. With neither a
        // library nor a folder this succeeds and the window opens without sprites.
        if (!options.sprites && !dir.empty()) {
            ContentErrors errors;
            ownSprites = std::make_unique<SpriteLibrary>();
            if (!ownSprites->LoadFile(dir / "sprites.json", (dir / "sprites.json").string(), errors)) {
                Log::Error("window: the sprites cannot be drawn:\n{}", errors.Report());
                return false;
            }
            options.sprites = ownSprites.get();
        }
        if (!options.sounds && !dir.empty()) {
            ContentErrors errors;
            ownSounds = std::make_unique<SoundSynth>();
            if (!ownSounds->LoadFile(dir / "sounds.json", (dir / "sounds.json").string(), errors)) {
                Log::Error("window: the sounds cannot be made:\n{}", errors.Report());
                return false;
            }
            options.sounds = ownSounds.get();
        }
        return true;
    }

    void UpdateView() {
        int ow = 0, oh = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        SDL_GetWindowSize(window, &ww, &wh);
        canvas->SetOutputSize(ow, oh);
        // The renderer's size is in pixels, the window's in the units of mouse positions, and on
        // high-density screens they differ: 2880 pixels for a window 1440 wide gives a scale of 2.
        // A size of 0 falls back to 1 and avoids the division.
        input.SetView(canvas->View(), ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f,
                      wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f, ow, oh);
        windowService->SetView(canvas->View());
    }

    void SetFocus(bool focused) {
        // Going to the background can be reported both as an app event and as a window event; only
        // the first one acts.
        if (focused == windowService->HasFocus()) return;
        // Nothing stays held while the window is away: a joystick drag ends, keys come up.
        if (!focused) input.ReleaseAll(world.GetInput());
        // The window's handlers run first, then the callback from the options, then the bus event,
        // so all of them find HasFocus already changed.
        windowService->SetFocused(focused);
        const auto& cb = focused ? options.onFocusGained : options.onFocusLost;
        if (cb) cb();
        world.Bus().Emit(AppEvents::ApplicationFocus, focused ? 1 : 0);
    }

    void PollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // Only a flag: the remaining events are still read, and Frame acts on it
                    // afterwards.
                    quit = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    SetFocus(false);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    SetFocus(true);
                    break;
                case SDL_WINDOWEVENT:
                    // SDL sends this event for size changes made by the program as well as by the
                    // user, so one case covers both.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateView();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
                    break;
                default:
                    input.Handle(e, world.GetInput());
                    break;
            }
        }
    }

    // Sleeps most of the wait and spins the last millisecond, which SDL_Delay overshoots.
    void Pace() {
        int fps = world.GetTime().targetFrameRate;
        if (!options.pace || fps <= 0) return;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 period = freq / static_cast<Uint64>(fps);
        Uint64 now = SDL_GetPerformanceCounter();
        // More than a whole period late, the schedule restarts from now instead of rushing out
        // frames to catch up. A smaller delay is kept, so the next wait is shorter and the average
        // rate holds.
        if (nextFrameAt == 0 || now > nextFrameAt + period) nextFrameAt = now;  // behind: start afresh
        while (now < nextFrameAt) {
            // With 5.4 ms left, ms is 5 and it sleeps 4; the remaining 1.4 ms give ms = 1 and are
            // spun away.
            Uint64 ms = (nextFrameAt - now) * 1000 / freq;
            if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
            now = SDL_GetPerformanceCounter();
        }
        // Counted from the planned time, not from now, so small errors in waiting do not add up.
        nextFrameAt += period;
    }

    float NextDelta() {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first step has no earlier one to measure from, so it takes the fixed length.
        float real = lastStep == 0 ? options.fixedDelta
                                   : static_cast<float>(static_cast<double>(now - lastStep) /
                                                        static_cast<double>(SDL_GetPerformanceFrequency()));
        lastStep = now;
        if (options.fixedStep) return options.fixedDelta;
        // After a long stall the world advances by at most maxDelta, not by the whole gap in one
        // step.
        return std::clamp(real, 0.0f, options.maxDelta);
    }
};

WindowLoop::WindowLoop(World& world, WindowOptions options)
    : s_(std::make_unique<State>(world, std::move(options))) {}

WindowLoop::~WindowLoop() {
    Close();
}

// The renderer is the last thing whose creation can make Open fail, so it stands for the whole
// window.
bool WindowLoop::IsOpen() const {
    return s_->renderer != nullptr;
}

int WindowLoop::FramesRun() const {
    return s_->frames;
}

int WindowLoop::DrawCalls() const {
    return s_->canvas ? s_->canvas->DrawCalls() : 0;
}

SceneDrawer::Stats WindowLoop::SceneStats() const {
    return s_->drawer.LastFrame();
}

std::string WindowLoop::RendererName() const {
    SDL_RendererInfo info{};
    if (!s_->renderer || SDL_GetRendererInfo(s_->renderer, &info) != 0) return "";
    return info.name ? info.name : "";
}

bool WindowLoop::Open() {
    if (IsOpen()) return true;
    State& s = *s_;
    // A reference, so the libraries that LoadContent puts into the options are seen further down.
    const WindowOptions& o = s.options;
    // Done before SDL starts, so bad content is reported without a window appearing and there is
    // nothing to close.
    if (!s.LoadContent()) return false;
    // SDL reads this hint when a texture is created, so it must be set before the canvas loads
    // anything.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keeps SDL from making touch events out of mouse events, which would report one click twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window: cannot start video: {}", SDL_GetError());
        return false;
    }
    s.videoUp = true;
    if (TTF_Init() != 0) {
        // Not fatal: ttfUp stays false, the fonts are not loaded and the game runs on.
        Log::Error("window: cannot start the font library: {}", TTF_GetError());
    } else {
        s.ttfUp = true;
    }

    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!s.window) {
        Log::Error("window: cannot create the window: {}", SDL_GetError());
        Close();
        return false;
    }
    if (!o.softwareRenderer)
        s.renderer = SDL_CreateRenderer(s.window, -1,
                                        SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!s.renderer) {
        if (!o.softwareRenderer)
            Log::Info("window: no hardware renderer ({}); drawing in software", SDL_GetError());
        // Reached when software was asked for and also when the hardware renderer could not be
        // made.
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::Error("window: cannot create a renderer: {}", SDL_GetError());
        Close();
        return false;
    }
    Log::Info("window: {}x{} with the {} renderer", o.width, o.height, RendererName());

    s.world.SetScreenSize(o.canvasWidth, o.canvasHeight);
    s.canvas = std::make_unique<SdlCanvas>(s.renderer, o.canvasWidth, o.canvasHeight);
    if (s.ttfUp) s.canvas->LoadFonts(o.fonts);
    if (o.sprites) {
        size_t n = s.canvas->LoadSprites(*o.sprites);
        Log::Info("window: {} sprites packed", n);
    } else {
        Log::Warn("window: no sprite library given; sprites will not be drawn");
    }

    // The device callback holds a bare pointer to this object, so Close has to unset the device
    // before freeing it.
    s.rumble = std::make_unique<ControllerRumble>();
    PlatformServices::Of(s.world).Vibration().SetDevice(
        [rumble = s.rumble.get()](float seconds, float strength) { rumble->Rumble(seconds, strength); });

    // The interface lays its text out with the real fonts while the window is open.
    UISystem::Of(s.world).SetMetrics(s.canvas.get());
    // A service left by an earlier window on the same world is used again, so handlers registered
    // on it keep working.
    s.windowService = s.world.GetService<Window>();
    if (!s.windowService) s.windowService = &s.world.AddService(std::make_unique<Window>());
    s.windowService->CancelQuit();  // a request that ended an earlier window does not end this one
    Audio* audio = s.world.GetService<Audio>();
    if (!audio) audio = &s.world.AddService(Audio::Open(Audio::Options{o.audio}));
    if (o.sounds) Log::Info("window: {} sounds loaded", audio->LoadClips(*o.sounds));
    // The atlas and the mixer hold their own copies now.
    if (s.ownSprites) s.options.sprites = nullptr;
    if (s.ownSounds) s.options.sounds = nullptr;
    s.ownSprites.reset();
    s.ownSounds.reset();
    // Needs both the canvas and the window service, so it comes after they are set.
    s.UpdateView();

    // The step captures the State, which lives on the heap and stays put, and Close removes the
    // step before the canvas goes. The scene is drawn first, so what DrawCanvas adds lies on top.
    State* state = s_.get();
    s.world.SetDrawStep([state] {
        state->drawer.Draw(state->world, *state->canvas);
        DrawCanvas(state->world, *state->canvas);
        state->canvas->EndFrame();
    });
    // Called last, when the window, the sound and the services are in place for the game's own
    // setup.
    if (o.onStart) o.onStart(s.world);
    return true;
}

bool WindowLoop::Frame() {
    State& s = *s_;
    if (!IsOpen()) return false;
    if (s.framePending) {
        // SDL does not promise the drawn pixels after presenting, so this waits until the next
        // call to leave time for a capture.
        SDL_RenderPresent(s.renderer);
        s.framePending = false;
        // Waiting before the events are read, not after, lets the step use the freshest input.
        s.Pace();
    }
    s.PollEvents();
    if (s.quit || s.windowService->QuitRequested()) {
        // Makes the end stick: a request through the service is remembered here even if it is
        // later cancelled.
        s.quit = true;
        return false;
    }
    s.world.Step(s.NextDelta());
    s.framePending = true;
    ++s.frames;
    return true;
}

int WindowLoop::Run() {
    if (!Open()) return 1;
    const WindowOptions& o = s_->options;
    // A limit of 0 or less means none. It is tested after the frame, so at the break the last
    // frame is drawn but not yet presented, and the screenshot can read it.
    while (Frame())
        if (o.frames > 0 && s_->frames >= o.frames) break;
    int rc = 0;
    // A failed screenshot only changes the exit code; the window is still closed in the normal
    // way.
    if (!o.screenshotPath.empty() && !SaveScreenshot(o.screenshotPath)) rc = 1;
    if (s_->framePending) SDL_RenderPresent(s_->renderer);
    s_->framePending = false;
    Close();
    return rc;
}

Screenshot WindowLoop::Capture() {
    Screenshot shot;
    if (!IsOpen()) return shot;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s_->renderer, &w, &h);
    if (w <= 0 || h <= 0) return shot;
    // Four bytes per pixel with no padding between rows, matching the w * 4 passed below: 1280 ×
    // 720 takes 3,686,400 bytes. RGBA32 means the byte order R, G, B, A on any processor.
    shot.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(s_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), w * 4) != 0) {
        Log::Error("window: cannot read the window's pixels: {}", SDL_GetError());
        // Returns a fresh result, since the buffer in shot already has its full size although
        // nothing valid was read into it.
        return {};
    }
    shot.width = w;
    shot.height = h;
    return shot;
}

namespace {

// An SDL stream that appends what is written to a byte vector, so the PNG is made in memory and written to
// its file by code that checks every step (SDL_image's own file writing does not report a failed write).
SDL_RWops* OpenBytesStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the vector, which must outlive it.
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = nullptr;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
        // Only asking where the end is: the stream always writes there.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return SDL_SetError("the screenshot stream cannot seek");
    };
    // Write-only: a read reports that nothing was read.
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        out.insert(out.end(), from, from + size * count);
        // SDL expects the number of objects written, not the number of bytes.
        return count;
    };
    // Frees the stream alone; the bytes stay with the caller, who reads them after the close.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes bytes to path (made or emptied), checking every write, the flush and the close. On failure the
// reason is in `error`, and a regular file left half-written is removed.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create it: ") + std::strerror(errno);
        return false;
    }
    // Names the first step that failed, and null means all went well so far. Later steps do not
    // overwrite it, so the message gives the original cause.
    const char* step = nullptr;
    int err = 0;
    for (std::size_t done = 0; done < bytes.size() && !step;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            step = "write";
            // A write of 0 bytes sets no errno, so a general I/O error is reported for it.
            err = n < 0 ? errno : EIO;
            break;
        }
        // A write may take fewer bytes than offered; the next round goes on from there.
        done += static_cast<std::size_t>(n);
    }
    // A device or a pipe has nothing to flush; a disk may only now find it has no room.
    if (!step && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        step = "flush";
        err = errno;
    }
    struct stat st {};
    // Asked while the descriptor is still open. It keeps the clean-up below from deleting a device
    // or pipe given as the path.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The close stands first in the condition so that it runs even after an earlier failure.
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step) return true;
    error = std::string(step) + " failed: " + std::strerror(err);
    if (regular) ::unlink(path.c_str());
    return false;
}

}  // namespace

bool WindowLoop::SaveScreenshot(const std::string& path) {
    Screenshot shot = Capture();
    if (shot.Empty()) return false;
    // The surface uses the pixels of shot without copying them, so shot must live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(shot.rgba.data(), shot.width, shot.height, 32,
                                                              shot.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("window: cannot make the screenshot: {}", SDL_GetError());
        return false;
    }
    std::vector<unsigned char> png;
    SDL_RWops* stream = OpenBytesStream(png);
    // The final 1 makes SDL_image close the stream, so it is not freed here.
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded || png.empty()) {
        Log::Error("window: cannot encode the screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    std::string error;
    if (!WriteWholeFile(path, png, error)) {
        Log::Error("window: cannot save the screenshot {}: {}", path, error);
        return false;
    }
    Log::Info("window: screenshot saved to {}", path);
    return true;
}

// May run again, or after an Open that stopped halfway: each part is checked first and reset
// afterwards. Run calls it and the destructor calls it once more.
void WindowLoop::Close() {
    State& s = *s_;
    // The draw step uses the canvas, so it is removed before anything it needs.
    if (s.renderer || s.window) s.world.SetDrawStep(nullptr);
    if (s.rumble) {
        if (auto* platform = s.world.GetService<PlatformServices>()) platform->Vibration().SetDevice(nullptr);
        s.rumble.reset();
    }
    if (s.canvas)
        if (auto* ui = s.world.GetService<UISystem>()) ui->SetMetrics(nullptr);
    s.canvas.reset();  // its textures go before the renderer
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    // Comes after the canvas, which loaded the fonts: SDL_ttf must not be shut down while fonts
    // are still open.
    if (s.ttfUp) TTF_Quit();
    s.ttfUp = false;
    // Ends only the subsystems started in Open, so other users of SDL in the process carry on.
    if (s.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.videoUp = false;
    s.framePending = false;
}

// Gives 0 after a normal end, and 1 when the window cannot open or a requested screenshot cannot
// be saved.
int RunWindow(World& world, const WindowOptions& options) {
    WindowLoop loop(world, options);
    return loop.Run();
}

}  // namespace Engine
