#include "engine/backend/sdl/RoundedRectCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
constexpr size_t MaxShapes = 96;

// Signed distance from p to a rounded box centred at the origin with half extents h and corner radius r.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    float qx = std::fabs(px) - (hx - r);
    float qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}
}  // namespace

RoundedRectCache::~RoundedRectCache() {
    for (auto& [key, s] : cache_) SDL_DestroyTexture(s.texture);
}

RoundedRectCache::Slices RoundedRectCache::Get(int radius, int thickness) {
    auto key = std::make_pair(radius, thickness);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= MaxShapes) {
        batch_.Flush();  // gathered slices may use them
        for (auto& [k, s] : cache_) SDL_DestroyTexture(s.texture);
        cache_.clear();
    }
    int corner = std::max({radius, thickness, 1});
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
            if (thickness > 0)
                c = std::max(0.0f, c - Coverage(RoundedBoxDistance(px, py, half - t, half - t,
                                                                   std::max(r - t, 0.0f))));
            auto a = static_cast<uint32_t>(std::lround(c * 255.0f));
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                (a << 24) | 0xFFFFFFu;
        }
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!tex) return {};
    SDL_UpdateTexture(tex, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The stretched slices are uniform along their stretch, so nearest sampling keeps the corners crisp.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    Slices s{tex, corner};
    cache_.emplace(key, s);
    return s;
}

void RoundedRectCache::Draw(const SDL_FRect& dst, float radius, float thickness, SDL_Color color,
                            float rotation, SDL_FPoint center) {
    if (dst.w <= 0.0f || dst.h <= 0.0f || color.a == 0) return;
    float limit = std::floor(std::min(dst.w, dst.h) * 0.5f);
    int r = static_cast<int>(std::lround(std::clamp(radius, 0.0f, limit)));
    int t = thickness > 0.0f ? std::max(1, static_cast<int>(std::lround(std::min(thickness, limit)))) : 0;
    bool turned = std::fabs(rotation) > 0.01f;
    if (r == 0 && t == 0 && !turned) {
        batch_.Copy(nullptr, 0, 0, {}, dst, color);
        return;
    }
    Slices s = Get(r, t);
    if (!s.texture) return;
    const int size = s.corner * 2 + 1;
    auto c = static_cast<float>(s.corner);
    int ci = s.corner;
    // Source columns and rows: corner, the one middle pixel, corner.
    const int srcPos[3] = {0, ci, ci + 1};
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
    const float dstPos[3][2] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
    const float dstLen[2][3] = {{xs[1] - xs[0], xs[2] - xs[1], xs[3] - xs[2]},
                                {ys[1] - ys[0], ys[2] - ys[1], ys[3] - ys[2]}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dstLen[0][col] <= 0.0f || dstLen[1][row] <= 0.0f) continue;
            if (t > 0 && row == 1 && col == 1) continue;  // an outline's middle is empty
            SDL_Rect src{srcPos[col], srcPos[row], srcLen[col], srcLen[row]};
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
