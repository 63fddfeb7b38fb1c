// Start-up cost of drawing every sprite and synthesizing every sound from the shipped content.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/SoundSynth.h"
#include "engine/render/SpriteLibrary.h"

namespace {

// Each pass fills a new library, so nothing loaded earlier shortens the next load; its
// construction and destruction are timed too.
void BM_SpriteLibraryLoad(benchmark::State& state) {
    const std::string path = std::string(HOLDOUT_CONTENT_DIR) + "/sprites.json";
    size_t pixels = 0;
    for (auto _ : state) {
        Engine::SpriteLibrary library;
        Engine::ContentErrors errors;
        library.LoadFile(path, "content/sprites.json", errors);
        // Reset on every pass, so the figure reported after the loop is one load's total, not a
        // sum over the iterations.
        pixels = 0;
        for (const std::string& id : library.Ids())
            pixels += static_cast<size_t>(library.Get(id).Width()) * library.Get(id).Height();
        state.counters["sprites"] = static_cast<double>(library.Count());
        benchmark::DoNotOptimize(library);
    }
    // A last pass of 2,500,000 pixels reports 2.5.
    state.counters["megapixels"] = static_cast<double>(pixels) / 1e6;
}
BENCHMARK(BM_SpriteLibraryLoad)->Unit(benchmark::kMillisecond);

void BM_SoundSynthLoad(benchmark::State& state) {
    const std::string path = std::string(HOLDOUT_CONTENT_DIR) + "/sounds.json";
    for (auto _ : state) {
        Engine::SoundSynth synth;
        Engine::ContentErrors errors;
        synth.LoadFile(path, "content/sounds.json", errors);
        // Assigned, not added, so the counter shows the clips of a single load however many
        // iterations run.
        state.counters["clips"] = static_cast<double>(synth.Ids().size());
        benchmark::DoNotOptimize(synth);
    }
}
BENCHMARK(BM_SoundSynthLoad)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the main() that runs both registered benchmarks.
BENCHMARK_MAIN();
