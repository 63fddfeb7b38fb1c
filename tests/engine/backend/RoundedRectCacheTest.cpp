// Rounded rectangles on one shared page, with SDL's software renderer drawing into a surface: shapes of
// every radius and outline go to the renderer together, and when the page is emptied for new shapes what
// was gathered from it is sent first.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/RenderBatch.h"
#include "engine/backend/sdl/RoundedRectCache.h"

namespace {

constexpr int Size = 128;

class RoundedRectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        batch = std::make_unique<Engine::RenderBatch>(renderer);
        shapes = std::make_unique<Engine::RoundedRectCache>(renderer, *batch);
    }
    void TearDown() override {
        shapes.reset();
        batch.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<uint32_t> Pixels() {
        batch->Flush();
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                out.push_back(*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                 static_cast<size_t>(y) * surface->pitch + x * 4));
        return out;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::RenderBatch> batch;
    std::unique_ptr<Engine::RoundedRectCache> shapes;
    const SDL_FRect panel{10, 10, 60, 40};
};

TEST_F(RoundedRectCacheTest, ShapesOfEveryRadiusAndOutlineGoTogether) {
    Clear();
    shapes->Draw(panel, 12, 0, {40, 40, 60, 230});
    shapes->Draw(panel, 12, 3, {255, 200, 0, 255});
    shapes->Draw({20, 70, 90, 30}, 15, 0, {0, 160, 80, 255});
    shapes->Draw({24, 74, 40, 22}, 4, 1, {255, 255, 255, 200});
    const auto px = Pixels();
    EXPECT_EQ(batch->Submissions(), 1);
    // A filled corner stays clear, the middle is the fill, the outline is on the edge.
    EXPECT_EQ(px[static_cast<size_t>(11 * Size + 11)] & 0xFFFFFFu, 0u);
    EXPECT_EQ(px[static_cast<size_t>(85 * Size + 100)] & 0xFFFFFFu, 0x00A050u);
    EXPECT_EQ(px[static_cast<size_t>(30 * Size + 11)] & 0xFFFFFFu, 0xFFC800u);
}

TEST_F(RoundedRectCacheTest, AnEmptiedPageIsRewrittenOnlyAfterTheBatchWasSent) {
    Clear();
    shapes->Draw(panel, 12, 3, {255, 200, 0, 255});
    const auto alone = Pixels();
    Clear();
    shapes->Draw(panel, 12, 3, {255, 200, 0, 255});
    // Enough other shapes, drawn off the surface, to empty the page more than once.
    for (int r = 1; r <= 200; ++r) shapes->Draw({-500, -500, 400, 400}, static_cast<float>(r), 0, {9, 9, 9, 255});
    EXPECT_GE(batch->Submissions(), 2);
    EXPECT_EQ(Pixels(), alone);
}

}  // namespace
