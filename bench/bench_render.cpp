// Drawing cost of a busy frame in the window backend: 2,000 sprites and 100 world text labels (a tenth of
// them changing every frame, like damage numbers) at the default window size, on every renderer the machine
// offers: the software renderer always, and the accelerated one when there is a display to open it on (under
// `xvfb-run` that is Mesa's OpenGL). One line per renderer,
// "renderer=<name> sprites=2000 labels=100 fps=<median> draw_calls=<per frame>", where draw_calls counts the
// calls that reach the renderer in a frame (the clear, the background and the batched geometry).
// Then the game itself late in a run: the shipped scene with the autopilot playing zone 1 (seed 1) is
// played without drawing until the run has lasted LateRunSeconds of game time, then drawn in the window on
// each renderer for the measured frames, one line each:
// "scene=late-run renderer=<name> fps=<median> draw_calls=<per frame> sprites=<drawn per frame>".
// Then Google Benchmark's table for the software renderer. --screenshot <file.png> also saves the software
// scene, and <file>-late-run.png the late-run one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/WindowLoop.h"
#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/audio/SoundSynth.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/scene/ContentCheck.h"

namespace {

constexpr int SpriteCount = 2000;
constexpr int LabelCount = 100;
constexpr int WarmFrames = 30;
constexpr int MeasuredFrames = 200;
constexpr double LateRunSeconds = 240.0;

void UseRenderer(bool accelerated) {
    if (accelerated) {
        // The display's own video driver, and whichever accelerated renderer SDL picks on it.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

struct Measure {
    double fps = 0.0;
    long long drawCalls = 0;
    long long sprites = 0;
};

// Median frame rate and mean draw calls of the measured frames, after a warm-up.
template <typename FrameFn>
Measure MeasureFrames(Engine::WindowLoop& loop, FrameFn frame) {
    for (int i = 0; i < WarmFrames; ++i) frame();
    std::vector<double> seconds;
    Measure m;
    for (int i = 0; i < MeasuredFrames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        m.drawCalls += loop.DrawCalls();
        m.sprites += static_cast<long long>(loop.SceneStats().sprites + loop.SceneStats().particles);
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    m.fps = 1.0 / seconds[seconds.size() / 2];
    m.drawCalls /= MeasuredFrames;
    m.sprites /= MeasuredFrames;
    return m;
}

// The game's own sprites, drawn from content/sprites.json; the 2,000 sprites cycle through those of
// ordinary size (enemies, bullets, pickups, effects: at most 160 pixels a side).
std::vector<std::string> OrdinarySprites(const Engine::SpriteLibrary& library) {
    std::vector<std::string> ids;
    for (const std::string& id : library.Ids())
        if (const Engine::SpriteInfo* s = library.Find(id);
            s && s->image.Width() <= 160 && s->image.Height() <= 160)
            ids.push_back(id);
    return ids;
}

struct Scene {
    Engine::World world{42};
    Engine::SpriteLibrary sprites;
    std::vector<Engine::TextRenderer*> labels;
    std::unique_ptr<Engine::WindowLoop> loop;
    int frame = 0;

    explicit Scene(bool accelerated) {
        UseRenderer(accelerated);
        Engine::Log::SetLevel(spdlog::level::warn);
        Engine::ContentErrors errors;
        if (!sprites.LoadFile(Engine::DefaultContentDir() / "sprites.json", "content/sprites.json", errors)) {
            std::fprintf(stderr, "%s", errors.Report().c_str());
            std::exit(1);
        }
        std::vector<std::string> ids = OrdinarySprites(sprites);
        if (ids.empty()) {
            std::fprintf(stderr, "no sprites of ordinary size in content/sprites.json\n");
            std::exit(1);
        }
        auto& cam = world.CreateObject("Main Camera").AddComponent<Engine::Camera>();
        cam.SetOrthographicSize(9.0f);
        Engine::Random& rng = world.GetRandom();
        for (int i = 0; i < SpriteCount; ++i) {
            auto& go = world.CreateObject("s");
            go.GetTransform().SetPosition({rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f), 0.0f});
            go.GetTransform().SetRotation(i % 2 ? rng.Range(0.0f, 360.0f) : 0.0f);  // half of them turned
            auto& r = go.AddComponent<Engine::SpriteRenderer>(ids[static_cast<size_t>(i) % ids.size()]);
            r.SetSortingOrder(i % 7);
            r.SetFlipX(i % 3 == 0);
        }
        for (int i = 0; i < LabelCount; ++i) {
            auto& go = world.CreateObject("t");
            go.GetTransform().SetPosition({rng.Range(-4.5f, 4.5f), rng.Range(-8.5f, 8.5f), 0.0f});
            auto& t = go.AddComponent<Engine::TextRenderer>();
            t.SetText(i % 2 ? "等级 " + std::to_string(i) : "Level " + std::to_string(i));
            t.SetSize(0.45f);
            t.SetOutlineColor({0, 0, 0, 1});
            t.SetSortingOrder(10);
            labels.push_back(&t);
        }
        Engine::WindowOptions o;
        o.sprites = &sprites;
        o.pace = false;
        o.fixedStep = true;
        o.audio = false;
        o.softwareRenderer = !accelerated;
        loop = std::make_unique<Engine::WindowLoop>(world, o);
        if (!loop->Open()) {
            std::fprintf(stderr, "cannot open the window\n");
            std::exit(1);
        }
    }

    void Frame() {
        ++frame;
        // Ten labels change every frame, as damage numbers do.
        for (int i = 0; i < LabelCount / 10; ++i)
            labels[static_cast<size_t>((frame * 10 + i) % LabelCount)]->SetText(
                std::to_string(frame * 37 % 1000 + i));
        loop->Frame();
    }
};

// The shipped game with the autopilot at the controls, played headless until late in its first run, then
// drawn in a window.
struct LateRun {
    Engine::SpriteLibrary sprites;
    Engine::SoundSynth sounds;
    Game::GameContent content;
    std::unique_ptr<Game::AutoplayRun> session;
    std::unique_ptr<Engine::WindowLoop> loop;
    double gameSeconds = 0.0;

    explicit LateRun(bool accelerated) {
        UseRenderer(accelerated);
        Engine::Log::SetLevel(spdlog::level::err);
        Engine::ContentErrors errors;
        content = Game::LoadCheckedContent(Engine::DefaultContentDir(), errors, &sprites, &sounds);
        if (!errors.Empty()) {
            std::fprintf(stderr, "%s", errors.Report().c_str());
            std::exit(1);
        }
        Game::AutoplayRun::Settings settings;
        settings.seed = 1;
        settings.zone = 1;
        session = std::make_unique<Game::AutoplayRun>(content, settings);
        Game::Autopilot& pilot = session->Pilot();
        // At most an hour of frames to get there; a run that ends sooner is drawn where it ended.
        for (int i = 0; i < 60 * 3600 && pilot.RunsEnded() == 0; ++i) {
            if (pilot.RunsStarted() > 0 && pilot.Snapshot().gameSeconds >= LateRunSeconds) break;
            session->Frame();
        }
        gameSeconds = pilot.Snapshot().gameSeconds;
        if (pilot.RunsEnded() > 0)
            std::fprintf(stderr, "bench_render: the late run ended after %.0f s of game time\n", gameSeconds);
        Engine::WindowOptions o;
        o.sprites = &sprites;
        o.pace = false;
        o.fixedStep = true;
        o.audio = false;
        o.softwareRenderer = !accelerated;
        loop = std::make_unique<Engine::WindowLoop>(session->World(), o);
        if (!loop->Open()) {
            std::fprintf(stderr, "cannot open the window\n");
            std::exit(1);
        }
    }
};

// The software scene of Google Benchmark's table, opened when the table first needs it.
Scene& SoftwareScene() {
    static Scene scene(false);
    return scene;
}

void BM_RenderFrame(benchmark::State& state) {
    Scene& s = SoftwareScene();
    for (auto _ : state) s.Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // --screenshot <file.png>: save the measured scene, to look at.
    std::string screenshot;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--screenshot") {
            screenshot = argv[i + 1];
            for (int k = i; k + 2 < argc; ++k) argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    // The accelerated renderer needs a display; a machine without one has the software renderer only.
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display != nullptr && display[0] != '\0';
    if (!hasDisplay) std::fprintf(stderr, "bench_render: no display, so no accelerated renderer to measure\n");
    for (const bool accelerated : {false, true}) {
        if (accelerated && !hasDisplay) continue;
        auto s = std::make_unique<Scene>(accelerated);
        const std::string name = s->loop->RendererName();
        if (accelerated && name == "software") {
            std::fprintf(stderr, "bench_render: the display offers no accelerated renderer\n");
            continue;
        }
        const Measure m = MeasureFrames(*s->loop, [&] { s->Frame(); });
        std::printf("renderer=%s sprites=%d labels=%d fps=%.1f draw_calls=%lld\n", name.c_str(), SpriteCount,
                    LabelCount, m.fps, m.drawCalls);
        std::fflush(stdout);
        if (!accelerated && !screenshot.empty()) s->loop->SaveScreenshot(screenshot);
    }
    for (const bool accelerated : {false, true}) {
        if (accelerated && !hasDisplay) continue;
        auto late = std::make_unique<LateRun>(accelerated);
        const std::string name = late->loop->RendererName();
        if (accelerated && name == "software") continue;
        const Measure m = MeasureFrames(*late->loop, [&] { late->loop->Frame(); });
        std::printf("scene=late-run renderer=%s fps=%.1f draw_calls=%lld sprites=%lld game_seconds=%.0f\n",
                    name.c_str(), m.fps, m.drawCalls, m.sprites, late->gameSeconds);
        std::fflush(stdout);
        if (!accelerated && !screenshot.empty()) {
            std::string file = screenshot;
            const size_t dot = file.rfind('.');
            file.insert(dot == std::string::npos ? file.size() : dot, "-late-run");
            late->loop->SaveScreenshot(file);
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
