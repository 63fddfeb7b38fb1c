#include "engine/backend/sdl/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
void Tint(SDL_Texture* tex, Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(tex, s.a);
}
SDL_RendererFlip Flip(bool x, bool y) {
    int f = (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0);
    return static_cast<SDL_RendererFlip>(f);
}
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}
}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int canvasWidth, int canvasHeight)
    : renderer_(renderer),
      canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      atlas_(renderer),
      text_(renderer, fonts_),
      shapes_(renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SetOutputSize(w, h);
}

SdlCanvas::~SdlCanvas() = default;

bool SdlCanvas::LoadFonts(const FontPaths& paths) {
    text_.Clear();
    return fonts_.Init(paths);
}

size_t SdlCanvas::LoadSprites(const SpriteSource& source) {
    return atlas_.Build(source);
}

void SdlCanvas::SetOutputSize(int width, int height) {
    Letterbox next = Letterbox::Fit(width, height, canvasWidth_, canvasHeight_);
    // Text is rendered at window resolution, so a new scale makes every cached string stale.
    if (next.Scale() != view_.Scale()) text_.Clear();
    view_ = next;
}

void SdlCanvas::BeginFrame(Color background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect canvas{
        static_cast<int>(std::lround(view_.OffsetX())), static_cast<int>(std::lround(view_.OffsetY())),
        static_cast<int>(std::lround(view_.ViewWidth())), static_cast<int>(std::lround(view_.ViewHeight()))};
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &canvas);
    clips_.assign(1, canvas);
    SDL_RenderSetClipRect(renderer_, &canvas);
}

void SdlCanvas::EndFrame() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_FRect SdlCanvas::ToWindow(const CanvasRect& rect) const {
    Vector2 topLeft = view_.CanvasToWindow({rect.x, rect.y + rect.height});
    return {topLeft.x, topLeft.y, rect.width * view_.Scale(), rect.height * view_.Scale()};
}

void SdlCanvas::FillRect(const CanvasRect& rect, Color color) {
    SDL_FRect r = ToWindow(rect);
    SDL_Color c = ToSdl(color);
    if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::RoundedRect(const CanvasRect& rect, float radius, float thickness, Color color) {
    shapes_.Draw(ToWindow(rect), radius * view_.Scale(), thickness * view_.Scale(), ToSdl(color));
}

const SpriteAtlas::Entry* SdlCanvas::FindSprite(std::string_view id) {
    if (id.empty()) return nullptr;
    const SpriteAtlas::Entry* e = atlas_.Find(id);
    if (!e && missingLogged_.insert(std::string(id)).second)
        Log::Error("sprite \"{}\" is not in the sprite library; it is not drawn", id);
    return e;
}

Vector2 SdlCanvas::SpriteSize(std::string_view id) const {
    const SpriteAtlas::Entry* e = atlas_.Find(id);
    return e ? Vector2{static_cast<float>(e->source.w), static_cast<float>(e->source.h)} : Vector2{};
}

bool SdlCanvas::DrawSprite(std::string_view id, const CanvasRect& rect, const ImageStyle& style) {
    const SpriteAtlas::Entry* e = FindSprite(id);
    if (!e) return false;
    SDL_FRect dst = ToWindow(rect);
    if (style.preserveAspect && e->source.w > 0 && e->source.h > 0 && dst.w > 0 && dst.h > 0) {
        float aspect = static_cast<float>(e->source.w) / static_cast<float>(e->source.h);
        float w = std::min(dst.w, dst.h * aspect);
        float h = w / aspect;
        dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
    }
    float amount = style.fill == FillMethod::None ? 1.0f : Mathf::Clamp01(style.fillAmount);
    if (amount <= 0.0f || style.color.a <= 0.0f || dst.w <= 0 || dst.h <= 0) return true;
    if (style.fill == FillMethod::Radial360 && amount < 1.0f) {
        DrawRadial(*e, dst, style);
        return true;
    }
    SDL_Rect src = e->source;
    SDL_FRect part = dst;
    if (style.fill == FillMethod::Horizontal && amount < 1.0f) {
        // The kept part of the rect: the left (or, reversed, the right) share.
        bool fromRight = style.fillReverse;
        part.w = dst.w * amount;
        if (fromRight) part.x = dst.x + dst.w - part.w;
        int keep = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) * amount)));
        // With a horizontal flip the image's right side shows on the rect's left.
        if (fromRight != style.flipX) src.x += src.w - keep;
        src.w = keep;
    } else if (style.fill == FillMethod::Vertical && amount < 1.0f) {
        bool fromTop = style.fillReverse;
        part.h = dst.h * amount;
        if (!fromTop) part.y = dst.y + dst.h - part.h;
        int keep = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.h) * amount)));
        if (fromTop == style.flipY) src.y += src.h - keep;
        src.h = keep;
    }
    Tint(e->texture, style.color);
    if (style.rotation == 0.0f && !style.flipX && !style.flipY) {
        SDL_RenderCopyF(renderer_, e->texture, &src, &part);
    } else {
        SDL_FPoint center{dst.x + dst.w * 0.5f - part.x, dst.y + dst.h * 0.5f - part.y};
        SDL_Texture* tex = style.rotation != 0.0f && e->turned ? e->turned : e->texture;
        if (tex != e->texture) Tint(tex, style.color);
        SDL_RenderCopyExF(renderer_, tex, &src, &part, -style.rotation, &center,
                          Flip(style.flipX, style.flipY));
    }
    return true;
}

void SdlCanvas::DrawRadial(const SpriteAtlas::Entry& sprite, const SDL_FRect& dst, const ImageStyle& style) {
    int texW = 0, texH = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &texW, &texH);
    if (texW <= 0 || texH <= 0) return;
    float hw = dst.w * 0.5f, hh = dst.h * 0.5f;
    float cx = dst.x + hw, cy = dst.y + hh;
    float sweep = Mathf::Clamp01(style.fillAmount) * 2.0f * Mathf::PI;
    float sign = style.fillReverse ? -1.0f : 1.0f;
    // Angles from the top (clockwise, or counter-clockwise when reversed: the same set) at which the
    // rect's boundary turns a corner.
    float a = std::atan2(hw, hh);
    std::vector<float> angles{0.0f};
    for (float c : {a, Mathf::PI - a, Mathf::PI + a, 2.0f * Mathf::PI - a})
        if (c < sweep) angles.push_back(c);
    angles.push_back(sweep);

    float rot = style.rotation * Mathf::Deg2Rad;
    float cr = std::cos(rot), sr = std::sin(rot);
    SDL_Color color = ToSdl(style.color);
    auto vertex = [&](float dx, float dy) {
        float u = (dx + hw) / dst.w, v = (dy + hh) / dst.h;
        if (style.flipX) u = 1.0f - u;
        if (style.flipY) v = 1.0f - v;
        SDL_Vertex out{};
        // Rotated counter-clockwise on screen, where y points down.
        out.position = {cx + dx * cr + dy * sr, cy - dx * sr + dy * cr};
        out.color = color;
        out.tex_coord = {(static_cast<float>(sprite.source.x) + u * static_cast<float>(sprite.source.w)) /
                             static_cast<float>(texW),
                         (static_cast<float>(sprite.source.y) + v * static_cast<float>(sprite.source.h)) /
                             static_cast<float>(texH)};
        return out;
    };
    auto boundary = [&](float angle) {
        float dx = std::sin(angle) * sign, dy = -std::cos(angle);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return vertex(dx * t, dy * t);
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(angles.size() * 3);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] <= angles[i]) continue;
        verts.push_back(vertex(0.0f, 0.0f));
        verts.push_back(boundary(angles[i]));
        verts.push_back(boundary(angles[i + 1]));
    }
    SDL_SetTextureColorMod(sprite.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite.texture, 255);
    SDL_RenderGeometry(renderer_, sprite.texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlCanvas::DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style) {
    if (text.empty() || style.size <= 0.0f) return;
    float scale = view_.Scale();
    int px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    int wrap = style.wrap ? std::max(1, static_cast<int>(std::lround(rect.width * scale))) : 0;
    TextKey key{px, style.bold, 0, wrap, style.align, style.lineSpacing};
    const TextCache::Texture* fill = text_.Get(text, key);
    if (!fill) return;
    SDL_FRect r = ToWindow(rect);
    float x = r.x, y = r.y;
    float w = static_cast<float>(fill->width), h = static_cast<float>(fill->height);
    if (style.align == TextAlign::Center) x += (r.w - w) * 0.5f;
    if (style.align == TextAlign::Right) x += r.w - w;
    if (style.verticalAlign == TextVerticalAlign::Middle) y += (r.h - h) * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) y += r.h - h;
    // Whole pixels keep glyphs crisp.
    x = std::round(x);
    y = std::round(y);
    if (style.outlineWidth > 0.0f && style.outlineColor.a > 0.0f) {
        int o = std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale)));
        key.outline = o;
        if (const TextCache::Texture* outline = text_.Get(text, key)) {
            SDL_FRect d{x - static_cast<float>(o), y - static_cast<float>(o),
                        static_cast<float>(outline->width), static_cast<float>(outline->height)};
            Tint(outline->texture, style.outlineColor);
            SDL_RenderCopyF(renderer_, outline->texture, nullptr, &d);
        }
        // The fill may have been evicted while the outline was rendered.
        key.outline = 0;
        fill = text_.Get(text, key);
        if (!fill) return;
    }
    SDL_FRect d{x, y, w, h};
    Tint(fill->texture, style.color);
    SDL_RenderCopyF(renderer_, fill->texture, nullptr, &d);
}

Vector2 SdlCanvas::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    int px = std::max(1, static_cast<int>(std::lround(style.size)));
    return text_.Measure(text, px, style.bold, style.wrap ? maxWidth : 0.0f, style.lineSpacing);
}

void SdlCanvas::PushClip(const CanvasRect& rect) {
    SDL_FRect f = ToWindow(rect);
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
               static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
    if (!clips_.empty()) r = Intersect(r, clips_.back());
    clips_.push_back(r);
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::PopClip() {
    if (clips_.size() <= 1) {
        Log::Warn("canvas clip popped more often than pushed");
        return;
    }
    clips_.pop_back();
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlCanvas::DrawSpriteQuad(const SpriteAtlas::Entry& sprite, Vector2 pivot, float width, float height,
                               float rotation, bool flipX, bool flipY, Color color) {
    if (width <= 0.0f || height <= 0.0f || color.a <= 0.0f) return;
    float px = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    float py = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    float s = view_.Scale();
    Vector2 pw = view_.CanvasToWindow(pivot);
    SDL_FRect dst{pw.x - px * width * s, pw.y - (1.0f - py) * height * s, width * s, height * s};
    Tint(sprite.texture, color);
    float angle = -rotation;  // SDL turns clockwise on a y-down screen
    if (std::fabs(Mathf::WrapAngle(angle)) < 0.01f && !flipX && !flipY) {
        SDL_RenderCopyF(renderer_, sprite.texture, &sprite.source, &dst);
        return;
    }
    SDL_FPoint center{px * dst.w, (1.0f - py) * dst.h};
    SDL_Texture* tex = sprite.texture;
    if (std::fabs(Mathf::WrapAngle(angle)) >= 0.01f && sprite.turned && sprite.turned != tex) {
        tex = sprite.turned;
        Tint(tex, color);
    }
    SDL_RenderCopyExF(renderer_, tex, &sprite.source, &dst, angle, &center, Flip(flipX, flipY));
}

}  // namespace Engine
