// The frame's batch on SDL's software renderer drawing into a surface: what it gathers must look as the
// plain copies and fills it replaces, in the order they were asked for, in as few submissions as the
// textures, blend modes and clips allow.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/RenderBatch.h"

using Engine::RenderBatch;

namespace {

constexpr int Size = 96;

class RenderBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // Each picture: white with the top-right quadrant red and a blue column at the left, so that a
        // flip, a turn or a misplaced source shows; half-transparent pixels along the bottom row.
        for (int i = 0; i < 2; ++i) {
            std::vector<uint32_t> px(static_cast<size_t>(TexW * TexH), 0u);
            for (int y = 0; y < TexH; ++y)
                for (int x = 0; x < TexW; ++x) {
                    uint32_t c = 0xFFFFFFFFu;
                    if (x >= TexW / 2 && y < TexH / 2) c = i == 0 ? 0xFFFF0000u : 0xFF00FF00u;
                    if (x < 3) c = 0xFF0000FFu;
                    if (y == TexH - 1) c = 0x80FFFF00u;
                    px[static_cast<size_t>(y * TexW + x)] = c;
                }
            textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, TexW,
                                            TexH);
            ASSERT_NE(textures[i], nullptr) << SDL_GetError();
            SDL_UpdateTexture(textures[i], nullptr, px.data(), TexW * 4);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeLinear);
        }
    }
    void TearDown() override {
        for (SDL_Texture* t : textures)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    std::vector<uint32_t> Draw(const std::function<void()>& fn) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 40, 255);
        SDL_RenderClear(renderer);
        fn();
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out(static_cast<size_t>(Size * Size));
        for (int y = 0; y < Size; ++y)
            std::memcpy(&out[static_cast<size_t>(y * Size)],
                        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                        Size * 4);
        return out;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
        return px[static_cast<size_t>(y * Size + x)] & 0xFFFFFFu;
    }
    static void Tint(SDL_Texture* t, SDL_Color c) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
    }

    static constexpr int TexW = 20;
    static constexpr int TexH = 14;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::array<SDL_Texture*, 2> textures{};
};

// A scene of unturned pictures, stretched, cropped, mirrored, tinted and see-through, with plain fills
// between them: the batch must give exactly the pixels of the copies and fills one by one.
TEST_F(RenderBatchTest, UnturnedShapesLookExactlyAsPlainCopiesAndFills) {
    struct Shape {
        int texture;  // -1: a fill
        SDL_Rect source;
        SDL_FRect dst;
        SDL_Color color;
        bool flipX, flipY;
    };
    const Shape shapes[] = {
        {0, {0, 0, TexW, TexH}, {4, 4, 40, 28}, {255, 255, 255, 255}, false, false},
        {0, {2, 1, 13, 9}, {30, 10, 37.5f, 21.25f}, {255, 128, 64, 200}, false, false},
        {-1, {}, {10, 40, 50, 12}, {20, 200, 90, 120}, false, false},
        {1, {0, 0, TexW, TexH}, {50, 50, 33, 19}, {255, 255, 255, 255}, true, false},
        {1, {5, 3, 11, 10}, {8, 60, 24, 30}, {100, 255, 255, 160}, false, true},
        {0, {0, 0, TexW, TexH}, {60, 6, 30.5f, 40.75f}, {255, 255, 255, 90}, true, true},
        {-1, {}, {0.5f, 80.25f, 95.5f, 9.5f}, {255, 255, 0, 255}, false, false},
    };
    const auto plain = Draw([&] {
        for (const Shape& s : shapes) {
            if (s.texture < 0) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, s.color.r, s.color.g, s.color.b, s.color.a);
                SDL_RenderFillRectF(renderer, &s.dst);
                continue;
            }
            SDL_Texture* t = textures[static_cast<size_t>(s.texture)];
            Tint(t, s.color);
            const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
            if (flip)
                SDL_RenderCopyExF(renderer, t, &s.source, &s.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyF(renderer, t, &s.source, &s.dst);
        }
    });
    RenderBatch batch(renderer);
    const auto batched = Draw([&] {
        for (const Shape& s : shapes)
            batch.Copy(s.texture < 0 ? nullptr : textures[static_cast<size_t>(s.texture)], TexW, TexH, s.source,
                       s.dst, s.color, s.flipX, s.flipY);
        batch.Flush();
    });
    int differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != batched[i];
    EXPECT_EQ(differing, 0);
}

// In software a turned picture is sent as SDL's own turned copy, so it looks exactly as one. Sent as
// geometry (as the accelerated renderers take it), it goes through the triangle rasteriser instead (both
// sample the nearest texel in software), so a pixel here and there along the edges may differ; a wrong
// direction, pivot or flip would change whole regions. A pixel counts as differing when no pixel of the
// copy at it or next to it has its colour.
TEST_F(RenderBatchTest, TurnedPicturesMatchTurnedCopies) {
    struct Case {
        double degrees;
        bool flipX, flipY;
        SDL_FPoint pivot;  // from the rectangle's top left
    };
    const Case cases[] = {
        {30.0, false, false, {24, 16}}, {-75.0, true, false, {24, 16}}, {90.0, false, true, {0, 0}},
        {200.0, true, true, {40, 10}},
    };
    const SDL_FRect dst{24, 30, 48, 32};
    const SDL_Rect source{0, 0, TexW, TexH};
    SDL_SetTextureScaleMode(textures[0], SDL_ScaleModeNearest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto plain = Draw([&] {
            Tint(textures[0], {255, 255, 255, 255});
            const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer, textures[0], &source, &dst, -c.degrees, &c.pivot,
                              static_cast<SDL_RendererFlip>(flip));
        });
        auto batched = [&](bool alwaysGeometry) {
            RenderBatch batch(renderer, alwaysGeometry);
            return Draw([&] {
                batch.CopyTurned(textures[0], TexW, TexH, source, dst, {255, 255, 255, 255},
                                 static_cast<float>(c.degrees), {dst.x + c.pivot.x, dst.y + c.pivot.y},
                                 c.flipX, c.flipY);
                batch.Flush();
            });
        };
        EXPECT_EQ(batched(false), plain);
        const auto geometry = batched(true);
        int inked = 0, differing = 0;
        for (int y = 1; y + 1 < Size; ++y)
            for (int x = 1; x + 1 < Size; ++x) {
                inked += At(plain, x, y) != 0x000028u;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = At(plain, x + dx, y + dy) == At(geometry, x, y);
                differing += !near;
            }
        EXPECT_GT(inked, 900);
        EXPECT_LT(differing, inked / 20) << differing << " of " << inked << " pixels differ";
    }
}

// Shapes of two textures drawn over one another: each texture change sends what came before, and what
// was asked for last is on top.
TEST_F(RenderBatchTest, KeepsTheDrawingOrderAcrossTextureChanges) {
    RenderBatch batch(renderer);
    const SDL_Rect source{TexW / 2 + 2, 2, 4, 4};  // inside the marked quadrant: red on 0, green on 1
    const SDL_FRect left{10, 10, 40, 40}, right{40, 10, 40, 40};
    const auto px = Draw([&] {
        batch.Copy(textures[0], TexW, TexH, source, left, {255, 255, 255, 255});
        batch.Copy(textures[0], TexW, TexH, source, right, {255, 255, 255, 255});  // same texture: gathered
        batch.Copy(textures[1], TexW, TexH, source, left, {255, 255, 255, 255});
        batch.Copy(nullptr, 0, 0, {}, {30, 30, 10, 10}, {0, 0, 255, 255});
        batch.Copy(textures[0], TexW, TexH, source, {20, 20, 12, 12}, {255, 255, 255, 255});
        batch.Flush();
    });
    EXPECT_EQ(batch.Submissions(), 4);
    EXPECT_EQ(At(px, 15, 45), 0x00FF00u);  // the green copy over the first red one
    EXPECT_EQ(At(px, 70, 45), 0xFF0000u);  // the second red copy, untouched
    EXPECT_EQ(At(px, 36, 36), 0x0000FFu);  // the fill over the green
    EXPECT_EQ(At(px, 25, 25), 0xFF0000u);  // the last red copy over everything
}

TEST_F(RenderBatchTest, SendsWhatItGatheredWhenTheClipOrBlendModeChanges) {
    RenderBatch batch(renderer);
    const SDL_FRect all{0, 0, Size, Size};
    const SDL_Rect clip{20, 20, 30, 30};
    const auto px = Draw([&] {
        batch.Copy(nullptr, 0, 0, {}, all, {255, 0, 0, 255});
        batch.SetClip(&clip);
        batch.SetClip(&clip);  // the same clip again changes nothing
        batch.Copy(nullptr, 0, 0, {}, all, {0, 255, 0, 255});
        batch.SetClip(nullptr);
        batch.Quad(textures[0],
                   RenderBatch::Corners{{{60, 60}, {90, 60}, {90, 90}, {60, 90}},
                                        {{0, 0}, {0.1f, 0}, {0.1f, 1}, {0, 1}}},  // the blue column
                   {255, 255, 255, 255}, false, SDL_BLENDMODE_ADD);
        batch.Flush();
    });
    EXPECT_EQ(batch.Submissions(), 3);
    EXPECT_EQ(At(px, 5, 5), 0xFF0000u);    // drawn before the clip: everywhere
    EXPECT_EQ(At(px, 30, 30), 0x00FF00u);  // inside the clip
    EXPECT_EQ(At(px, 55, 30), 0xFF0000u);  // outside it
    EXPECT_EQ(At(px, 75, 75), 0xFF00FFu);  // blue added onto red
}

// The software renderer turns texture coordinates back into texels by cutting off the fraction, so each
// texel edge must come back exactly, for page sizes that are not powers of two too.
TEST(RenderBatchEdges, TextureCoordinatesGiveBackTheirTexelEdge) {
    for (int size : {1, 3, 7, 100, 333, 1000, 1021, 1500, 2047, 2048}) {
        int wrong = 0;
        for (int texel = 0; texel <= size; ++texel) {
            const float u = RenderBatch::EdgeCoordinate(texel, size);
            wrong += static_cast<int>(u * static_cast<float>(size)) != texel;
        }
        EXPECT_EQ(wrong, 0) << "size " << size;
    }
}

}  // namespace
