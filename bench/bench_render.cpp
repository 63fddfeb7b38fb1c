// Drawing cost of a busy frame in the window backend: 2,000 sprites and 100 world text labels (a tenth of
// them changing every frame, like damage numbers), with the software renderer at the default window size.
// Prints "sprites=2000 labels=100 fps=<median>" and then Google Benchmark's table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SpriteSource.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int SpriteCount = 2000;
constexpr int LabelCount = 100;

// A few round, striped sprites of 48 to 128 pixels.
class BenchSprites : public Engine::SpriteSource {
public:
    BenchSprites() {
        for (int i = 0; i < 16; ++i) {
            int size = 48 + i * 5;
            std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float dx = static_cast<float>(x) - size / 2.0f, dy = static_cast<float>(y) - size / 2.0f;
                    bool inside = dx * dx + dy * dy < size * size / 4.0f;
                    uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
                    p[0] = static_cast<uint8_t>(60 + i * 12);
                    p[1] = static_cast<uint8_t>((x / 6) % 2 ? 200 : 90);
                    p[2] = static_cast<uint8_t>(255 - i * 10);
                    p[3] = inside ? 255 : 0;
                }
            images_["bench_" + std::to_string(i)] = {size, std::move(px)};
        }
    }
    std::vector<std::string> Ids() const override {
        std::vector<std::string> ids;
        for (const auto& [id, img] : images_) ids.push_back(id);
        return ids;
    }
    bool Find(std::string_view id, Engine::SpriteImageView& out) const override {
        auto it = images_.find(std::string(id));
        if (it == images_.end()) return false;
        out = {it->second.first, it->second.first, it->second.second.data(), 100.0f, {0.5f, 0.5f}};
        return true;
    }

private:
    std::map<std::string, std::pair<int, std::vector<uint8_t>>> images_;
};

struct Scene {
    Engine::World world{42};
    BenchSprites sprites;
    std::vector<Engine::TextRenderer*> labels;
    std::unique_ptr<Engine::WindowLoop> loop;
    int frame = 0;

    Scene() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::Log::SetLevel(spdlog::level::warn);
        auto& cam = world.CreateObject("Main Camera").AddComponent<Engine::Camera>();
        cam.SetOrthographicSize(9.0f);
        Engine::Random& rng = world.GetRandom();
        for (int i = 0; i < SpriteCount; ++i) {
            auto& go = world.CreateObject("s");
            go.GetTransform().SetPosition({rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f), 0.0f});
            go.GetTransform().SetRotation(i % 2 ? rng.Range(0.0f, 360.0f) : 0.0f);  // half of them turned
            auto& r = go.AddComponent<Engine::SpriteRenderer>("bench_" + std::to_string(i % 16));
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

Scene& TheScene() {
    static Scene scene;  // one window for the whole run
    return scene;
}

void BM_RenderFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) s.Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    Scene& s = TheScene();
    for (int i = 0; i < 30; ++i) s.Frame();  // warm the caches
    std::vector<double> seconds;
    for (int i = 0; i < 200; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        s.Frame();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    double median = seconds[seconds.size() / 2];
    std::printf("sprites=%d labels=%d fps=%.1f\n", SpriteCount, LabelCount, 1.0 / median);
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
