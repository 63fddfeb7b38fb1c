/*
 * Generates white pictures whose alpha holds a shape's coverage, and lets the vertex colour tint
 * them. Draw rounds radius and thickness to whole pixels, asks Get for the matching picture and
 * gives its slices to the batch; Fill stretches a single white texel instead. Get renders on a
 * miss and finds room through Place. When the page or the cache is full, Reset starts over,
 * flushing the batch first because gathered slices still refer to the old contents.
 */
#include "engine/backend/sdl/RoundedRectCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
// Reaching this count empties everything, which also limits the separate textures in own_, since
// each belongs to a cache entry.
constexpr size_t MaxShapes = 96;

// Signed distance from p to a rounded box centred at the origin with half extents h and corner radius r.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // Negative inside, zero on the outline. With half extents 5 and radius 2, the point (5, 0)
    // gives q = (2, -3) and distance 2 - 2 = 0, while the box's corner (5, 5) gives about 2.83 - 2
    // = 0.83, outside the rounding.
    float qx = std::fabs(px) - (hx - r);
    float qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Spreads the edge over one pixel: a pixel centre on the outline is half covered, one half a pixel
// inside is full and one half a pixel outside is empty.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}
}  // namespace

RoundedRectCache::RoundedRectCache(SDL_Renderer* renderer, RenderBatch& batch, int pageSize)
    : renderer_(renderer), batch_(batch), pageSize_(pageSize) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) plainFills_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Does not flush, so the batch must hold no shape that uses these textures, and the renderer must
// still exist.
RoundedRectCache::~RoundedRectCache() {
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    if (page_) SDL_DestroyTexture(page_);
}

// Packs pictures left to right on horizontal shelves, choosing the lowest that fits. `at` is the
// picture's corner inside its border and stays unchanged on failure.
bool RoundedRectCache::Place(int size, SDL_Point& at) {
    const int need = size + 2;  // a transparent pixel all round
    if (need > pageSize_) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= need && s.height <= need + need / 4 + 2 && s.used + need <= pageSize_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best && bottom_ + need <= pageSize_) {
        shelves_.push_back({bottom_, need, 0});
        bottom_ += need;
        best = &shelves_.back();
    }
    if (!best) return false;
    at = {best->used + 1, best->y + 1};
    best->used += need;
    return true;
}

// Needs page_ to exist. Old pixels stay on the page, but each new picture overwrites its whole
// cell, border included.
void RoundedRectCache::Reset() {
    batch_.Flush();  // gathered slices may read what is about to go
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    own_.clear();
    cache_.clear();
    shelves_.clear();
    bottom_ = 0;
    // The white block first: three by three, its middle texel read.
    SDL_Point at{};
    Place(3, at);
    const std::vector<uint32_t> white(9, 0xFFFFFFFFu);
    const SDL_Rect block{at.x, at.y, 3, 3};
    SDL_UpdateTexture(page_, &block, white.data(), 3 * 4);
    white_ = {at.x + 1, at.y + 1, 1, 1};
}

bool RoundedRectCache::Ready() {
    if (page_) return true;
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_,
                              pageSize_);
    if (!page_) return false;
    SDL_SetTextureBlendMode(page_, SDL_BLENDMODE_BLEND);
    // The stretched slices are uniform along their stretch, so nearest sampling keeps the corners crisp.
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    // Comes after page_ is set, because Reset writes the white block into it.
    Reset();
    return true;
}

// The result holds only until the next Get, which may reset the page and destroy separate
// textures. A null texture means that none could be created.
RoundedRectCache::Slices RoundedRectCache::Get(int radius, int thickness) {
    if (!Ready()) return {};
    auto key = std::make_pair(radius, thickness);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= MaxShapes) Reset();
    int corner = std::max({radius, thickness, 1});
    // Two corners and one middle pixel to stretch: radius 8 with thickness 2 gives corner 8 and
    // size 17.
    int size = corner * 2 + 1;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    float half = static_cast<float>(size) * 0.5f;
    float r = static_cast<float>(radius);
    float t = static_cast<float>(thickness);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float px = static_cast<float>(x) + 0.5f - half;
            float py = static_cast<float>(y) + 0.5f - half;
            float c = Coverage(RoundedBoxDistance(px, py, half, half, r));
            // An outline is the outer shape minus the same shape shrunk by the thickness. For
            // radius 8 and thickness 2, the middle row has columns 0 and 1 fully covered, and from
            // column 2 the inner shape cancels the outer.
            if (thickness > 0)
                c = std::max(0.0f, c - Coverage(RoundedBoxDistance(px, py, half - t, half - t,
                                                                   std::max(r - t, 0.0f))));
            auto a = static_cast<uint32_t>(std::lround(c * 255.0f));
            // The colour stays white even where alpha is 0; only alpha varies.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                (a << 24) | 0xFFFFFFu;
        }
    }
    Slices s{page_, pageSize_, {}, corner};
    if (!Place(size, s.at)) {
        // The page may merely be full, so it is emptied and tried once more; a second failure
        // means the picture does not fit.
        Reset();
        if (!Place(size, s.at)) {
            // Larger than the page: a texture of its own.
            SDL_Texture* tex =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
            if (!tex) return {};
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
            own_.push_back(tex);
            s = {tex, size, {0, 0}, corner};
        }
    }
    // The border round the picture stays transparent.
    std::vector<uint32_t> framed(static_cast<size_t>(size + 2) * static_cast<size_t>(size + 2), 0x00FFFFFFu);
    for (int y = 0; y < size; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * size, size,
                    framed.begin() + static_cast<std::ptrdiff_t>(y + 1) * (size + 2) + 1);
    if (s.texture == page_) {
        const SDL_Rect region{s.at.x - 1, s.at.y - 1, size + 2, size + 2};
        // Needs no flush: the cell was unused since the last Reset, so no gathered slice reads it.
        SDL_UpdateTexture(page_, &region, framed.data(), (size + 2) * 4);
    } else {
        SDL_UpdateTexture(s.texture, nullptr, pixels.data(), size * 4);
    }
    cache_.emplace(key, s);
    return s;
}

void RoundedRectCache::Fill(const SDL_FRect& dst, SDL_Color color, float rotation, SDL_FPoint center) {
    if (dst.w <= 0.0f || dst.h <= 0.0f || color.a == 0) return;
    const bool turned = std::fabs(rotation) > 0.01f;
    // Ready has to run before white_ is read below, since it places the block. With a null texture
    // the batch fills with the colour alone.
    SDL_Texture* tex = !plainFills_ && Ready() ? page_ : nullptr;
    if (!turned)
        batch_.Copy(tex, pageSize_, pageSize_, white_, dst, color);
    else
        batch_.CopyTurned(tex, pageSize_, pageSize_, white_, dst, color, rotation, center);
}

void RoundedRectCache::Draw(const SDL_FRect& dst, float radius, float thickness, SDL_Color color,
                            float rotation, SDL_FPoint center) {
    if (dst.w <= 0.0f || dst.h <= 0.0f || color.a == 0) return;
    // Corners may not exceed half the shorter side: on 100 × 41 the limit is 20, so a radius of 30
    // becomes 20.
    float limit = std::floor(std::min(dst.w, dst.h) * 0.5f);
    int r = static_cast<int>(std::lround(std::clamp(radius, 0.0f, limit)));
    // A thin line is kept at 1 pixel or more, because 0 would mean a filled shape.
    int t = thickness > 0.0f ? std::max(1, static_cast<int>(std::lround(std::min(thickness, limit)))) : 0;
    bool turned = std::fabs(rotation) > 0.01f;
    if (r == 0 && t == 0 && !turned) {
        Fill(dst, color);
        return;
    }
    Slices s = Get(r, t);
    if (!s.texture) return;
    const int size = s.textureSize;
    auto c = static_cast<float>(s.corner);
    int ci = s.corner;
    // Source columns and rows: corner, the one middle pixel, corner.
    const int srcPos[3] = {0, ci, ci + 1};
    const SDL_Point at = s.at;
    const int srcLen[3] = {ci, 1, ci};
    // Unturned, the slices' edges are whole pixels that neighbours share: a renderer that rounds each
    // piece on its own would otherwise overlap them (a darker line through a see-through panel) or leave
    // a gap between them.
    float xs[4] = {dst.x, dst.x + c, dst.x + dst.w - c, dst.x + dst.w};
    float ys[4] = {dst.y, dst.y + c, dst.y + dst.h - c, dst.y + dst.h};
    if (!turned)
        for (int i = 0; i < 4; ++i) {
            xs[i] = std::round(xs[i]);
            ys[i] = std::round(ys[i]);
        }
    // dstPos[i] pairs the left of column i with the top of row i; dstLen[0] holds the widths and
    // dstLen[1] the heights.
    const float dstPos[3][2] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
    const float dstLen[2][3] = {{xs[1] - xs[0], xs[2] - xs[1], xs[3] - xs[2]},
                                {ys[1] - ys[0], ys[2] - ys[1], ys[3] - ys[2]}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A shape exactly two corners wide or high has no middle to stretch.
            if (dstLen[0][col] <= 0.0f || dstLen[1][row] <= 0.0f) continue;
            // The corner size is at least the thickness, so the line lies wholly in the outer
            // eight slices.
            if (t > 0 && row == 1 && col == 1) continue;  // an outline's middle is empty
            SDL_Rect src{at.x + srcPos[col], at.y + srcPos[row], srcLen[col], srcLen[row]};
            SDL_FRect d{dstPos[col][0], dstPos[row][1], dstLen[0][col], dstLen[1][row]};
            if (!turned) {
                batch_.Copy(s.texture, size, size, src, d, color);
                continue;
            }
            // Every slice turns about the shape's centre, so they stay joined.
            batch_.CopyTurned(s.texture, size, size, src, d, color, rotation, center);
        }
    }
}

}  // namespace Engine
