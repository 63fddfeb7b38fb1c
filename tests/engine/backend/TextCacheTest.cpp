// Rendered strings on shared pages, with SDL's software renderer drawing into a surface: strings share a
// page without overlapping, and when the pages are full the one used longest ago is emptied for new
// strings, after what the batch gathered from it has been sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/RenderBatch.h"
#include "engine/backend/sdl/TextCache.h"

using Engine::TextCache;
using Engine::TextKey;

namespace {

constexpr int Size = 160;
constexpr int PageSize = 128;

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        fonts = std::make_unique<Engine::FontSet>();
        ASSERT_TRUE(fonts->Init(Engine::FontPaths{}));
        batch = std::make_unique<Engine::RenderBatch>(renderer);
        // Two pages at most.
        cache = std::make_unique<TextCache>(renderer, *fonts, *batch, 1024, size_t{2} * PageSize * PageSize * 4,
                                            PageSize);
    }
    void TearDown() override {
        cache.reset();
        batch.reset();
        fonts.reset();  // before the font library closes
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    void Blit(const TextCache::Texture& t, float x, float y) {
        batch->Copy(t.texture, t.textureWidth, t.textureHeight, t.source,
                    {x, y, static_cast<float>(t.width), static_cast<float>(t.height)}, {255, 255, 255, 255});
    }
    std::vector<uint32_t> Pixels() {
        batch->Flush();
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out(static_cast<size_t>(Size * Size));
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                out[static_cast<size_t>(y * Size + x)] =
                    *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                       static_cast<size_t>(y) * surface->pitch + x * 4) &
                    0xFFFFFFu;
        return out;
    }
    static bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::FontSet> fonts;
    std::unique_ptr<Engine::RenderBatch> batch;
    std::unique_ptr<TextCache> cache;
    const TextKey key{24, false, 0, 0, Engine::LineAlign::Left};
};

TEST_F(TextCacheTest, StringsShareAPageWithoutOverlapping) {
    std::vector<TextCache::Texture> got;
    for (const char* s : {"12", "345", "Level 7", "等级", "x"}) {
        const TextCache::Texture* t = cache->Get(s, key);
        ASSERT_NE(t, nullptr) << s;
        got.push_back(*t);
    }
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].texture, got[0].texture);
        EXPECT_EQ(got[i].source.w, got[i].width);
        EXPECT_LE(got[i].source.x + got[i].source.w, PageSize);
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(got[i].source, got[j].source)) << i << " " << j;
    }
    EXPECT_EQ(cache->PageCount(), 1u);
    // Drawn from the page, each string looks as it does drawn alone.
    Clear();
    Blit(got[2], 10, 10);
    const auto alone = Pixels();
    Clear();
    for (size_t i = 0; i < got.size(); ++i)
        if (i != 2) Blit(got[i], 10.0f + 20.0f * static_cast<float>(i), 90);
    Blit(got[2], 10, 10);
    const auto together = Pixels();
    int ink = 0, differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < Size; ++x) {
            ink += alone[static_cast<size_t>(y * Size + x)] != 0;
            differing += alone[static_cast<size_t>(y * Size + x)] != together[static_cast<size_t>(y * Size + x)];
        }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(differing, 0);
}

TEST_F(TextCacheTest, FullPagesEmptyTheOneUsedLongestAgoAfterSendingTheBatch) {
    // The first string, drawn but not yet sent when its page is emptied.
    const TextCache::Texture first = *cache->Get("Level 1", key);
    Clear();
    Blit(first, 10, 10);
    int n = 2;
    while (cache->Stats().evictions == 0 && n < 500) {
        ASSERT_NE(cache->Get("Level " + std::to_string(n), key), nullptr);
        // Keep the second page in use, so the first is the one used longest ago.
        if (cache->PageCount() == 2) cache->Get("Level " + std::to_string(n), key);
        ++n;
    }
    ASSERT_GT(cache->Stats().evictions, 0u);
    EXPECT_EQ(cache->PageCount(), 2u);
    EXPECT_GE(batch->Submissions(), 1);  // sent before the page was rewritten
    const auto drawn = Pixels();
    Clear();
    const size_t renders = cache->Stats().renders;
    const TextCache::Texture* again = cache->Get("Level 1", key);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cache->Stats().renders, renders + 1);  // it went with its page
    Blit(*again, 10, 10);
    EXPECT_EQ(Pixels(), drawn);
    // The latest string, on the page kept, is still there.
    const size_t before = cache->Stats().renders;
    cache->Get("Level " + std::to_string(n - 1), key);
    EXPECT_EQ(cache->Stats().renders, before);
}

TEST_F(TextCacheTest, AStringLargerThanAPageGetsATextureOfItsOwn) {
    const TextCache::Texture* big = cache->Get("a label far wider than a page of the cache", key);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(big->width, PageSize);
    EXPECT_EQ(cache->PageCount(), 0u);
    EXPECT_EQ(big->textureWidth, big->width + 2);
    Clear();
    Blit(*big, 0, 10);
    int ink = 0;
    for (uint32_t p : Pixels()) ink += p != 0;
    EXPECT_GT(ink, 200);
}

}  // namespace
