/*
 * Turns each shape into vertices and indices that pile up in two lists until Flush hands them
 * over. Copy and CopyTurned work out corners and pass them to Quad; Quad and Triangles call Use
 * first, which sends the pile if the texture or blend mode differs. Whatever bypasses the lists,
 * such as a turned copy or a clip change, has to flush before it acts, or shapes would land in the
 * wrong order or under the wrong clip.
 */
#include "engine/backend/sdl/RenderBatch.h"

#include <cmath>

namespace Engine {

namespace {
constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

// Swaps only where corners are read, not where they go: after flipX the top left corner reads the
// source's right edge. A turned picture is therefore mirrored along its own axes.
void Mirror(RenderBatch::Corners& c, bool flipX, bool flipY) {
    if (flipX) {
        std::swap(c.uv[0], c.uv[1]);
        std::swap(c.uv[3], c.uv[2]);
    }
    if (flipY) {
        std::swap(c.uv[0], c.uv[3]);
        std::swap(c.uv[1], c.uv[2]);
    }
}

RenderBatch::Corners SourceCorners(int textureWidth, int textureHeight, const SDL_Rect& source) {
    const float u0 = RenderBatch::EdgeCoordinate(source.x, textureWidth);
    const float u1 = RenderBatch::EdgeCoordinate(source.x + source.w, textureWidth);
    const float v0 = RenderBatch::EdgeCoordinate(source.y, textureHeight);
    const float v1 = RenderBatch::EdgeCoordinate(source.y + source.h, textureHeight);
    RenderBatch::Corners c{};
    c.uv[0] = {u0, v0};
    c.uv[1] = {u1, v0};
    c.uv[2] = {u1, v1};
    c.uv[3] = {u0, v1};
    return c;
}
}  // namespace

// If the renderer cannot be queried, turned pictures go as geometry.
RenderBatch::RenderBatch(SDL_Renderer* renderer, bool alwaysGeometry) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (!alwaysGeometry && SDL_GetRendererInfo(renderer, &info) == 0)
        turnedCopies_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Division may round, so the quotient is multiplied back and its two neighbouring floats are tried
// if the product misses the edge. The targets 2 and -1 lie outside 0..1, so a step exists on both
// sides even at the texture's own edges.
float RenderBatch::EdgeCoordinate(int texel, int size) {
    if (size <= 0) return 0.0f;
    const auto t = static_cast<float>(texel), s = static_cast<float>(size);
    const float u = t / s;
    if (u * s == t) return u;
    // One step either way always lands on it when the quotient was rounded the wrong way.
    const float up = std::nextafter(u, 2.0f), down = std::nextafter(u, -1.0f);
    if (up * s == t) return up;
    if (down * s == t) return down;
    // Leans upward: a product just below the edge would be cut to the texel before it.
    return u * s > t ? u : up;
}

void RenderBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    // Has to come before the assignments below, because Flush sends the list with the texture_ and
    // blend_ it was gathered under.
    if (!indices_.empty() && (texture != texture_ || blend != blend_)) Flush();
    texture_ = texture;
    blend_ = blend;
}

void RenderBatch::Quad(SDL_Texture* texture, const Corners& corners, SDL_Color color, bool turned,
                       SDL_BlendMode blend) {
    Use(texture, blend);
    // Read after Use, which may have emptied the list. With four vertices already there, an
    // unturned quad gets indices 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    auto vertex = [&](int i) {
        vertices_.push_back({corners.position[i], color, texture ? corners.uv[i] : SDL_FPoint{0.0f, 0.0f}});
    };
    if (!turned) {
        for (int i = 0; i < 4; ++i) vertex(i);
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
        return;
    }
    // Corners 0 and 2 are stored twice, giving six vertices in place of four.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertex(i);
    }
}

void RenderBatch::Copy(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect& source,
                       const SDL_FRect& dst, SDL_Color color, bool flipX, bool flipY) {
    Corners c = SourceCorners(textureWidth, textureHeight, source);
    const float x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    c.position[0] = {dst.x, dst.y};
    c.position[1] = {x1, dst.y};
    c.position[2] = {x1, y1};
    c.position[3] = {dst.x, y1};
    Mirror(c, flipX, flipY);
    Quad(texture, c, color, false);
}

void RenderBatch::CopyTurned(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect& source,
                             const SDL_FRect& dst, SDL_Color color, float degrees, SDL_FPoint pivot, bool flipX,
                             bool flipY) {
    if (turnedCopies_ && texture) {
        // The copy goes straight to the renderer, so what was gathered earlier must be sent first
        // to stay beneath it.
        Flush();
        // A copy has no vertices to carry the colour, so it goes through the texture's modulation.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        // SDL wants the centre relative to dst, while `pivot` is in window pixels.
        const SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        ++submissions_;
        // SDL turns clockwise on a y-down screen.
        SDL_RenderCopyExF(renderer_, texture, &source, &dst, -degrees, &center,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    Corners c = SourceCorners(textureWidth, textureHeight, source);
    const float r = degrees * DegToRad, cr = std::cos(r), sr = std::sin(r);
    const float xs[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
    const float ys[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
    for (int i = 0; i < 4; ++i) {
        // Counter-clockwise on a screen whose y points down.
        const float dx = xs[i] - pivot.x, dy = ys[i] - pivot.y;
        // Turned by 90 degrees, a corner 10 to the right of the pivot (dx = 10, dy = 0) lands at
        // pivot.y - 10, straight above it.
        c.position[i] = {pivot.x + dx * cr + dy * sr, pivot.y - dx * sr + dy * cr};
    }
    Mirror(c, flipX, flipY);
    Quad(texture, c, color, true);
}

void RenderBatch::Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, SDL_BlendMode blend) {
    // Too short a list leaves before Use, so it cannot cause a needless flush.
    if (count < 3) return;
    Use(texture, blend);
    // Drops an unfinished triangle at the end: 7 vertices become 6.
    count -= count % 3;
    for (int i = 0; i < count; ++i) {
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(vertices[i]);
    }
}

// Compares with the clip last set here, not with the renderer's own, so a clip set elsewhere goes
// unnoticed. clip_ keeps its old value while clipped_ is false and is not consulted then.
void RenderBatch::SetClip(const SDL_Rect* clip) {
    const bool same = clip ? clipped_ && clip->x == clip_.x && clip->y == clip_.y && clip->w == clip_.w &&
                                 clip->h == clip_.h
                           : !clipped_;
    if (same) return;
    Flush();
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    SDL_RenderSetClipRect(renderer_, clip);
}

void RenderBatch::Flush() {
    if (indices_.empty()) return;
    // SDL takes the blend mode of geometry from the texture, or from the renderer's draw state
    // when there is none.
    if (texture_)
        SDL_SetTextureBlendMode(texture_, blend_);
    else
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
    ++submissions_;
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

}  // namespace Engine
