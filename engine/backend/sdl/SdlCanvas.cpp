/*
 * Converts boxes, sprites and text from canvas pixels (y up) to window pixels (y down) through the
 * letterbox view_, and hands them to one shared batch. A frame is BeginFrame, then the draw calls,
 * then EndFrame; what is drawn later lies on top. Sprites come from the atlas and text from a
 * cache of rendered strings, so both must be loaded before they can show. SetOutputSize replaces
 * the view, on which every conversion and the frame's clip depend.
 */
#include "engine/backend/sdl/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Clamping comes first, as a value above 1 would wrap round in eight bits. 0.5 gives 127.5, which
// rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
// The angle is wrapped first, so 360 degrees counts as unturned and takes the plain copy path.
bool Turned(float rotation) {
    return std::fabs(Mathf::WrapAngle(rotation)) >= 0.01f;
}
// Turns a window-pixel offset from a centre counter-clockwise on screen (where y points down).
SDL_FPoint Turn(SDL_FPoint center, float dx, float dy, float cosR, float sinR) {
    // A turn of 90 degrees takes the offset (1, 0) to (0, -1), from right of the centre to above
    // it.
    return {center.x + dx * cosR + dy * sinR, center.y - dx * sinR + dy * cosR};
}
LineAlign LineAlignOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return LineAlign::Left;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return LineAlign::Right;
        default:
            return LineAlign::Center;
    }
}
// 0 upper, 1 middle, 2 lower.
int RowOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight:
            return 0;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return 2;
        default:
            return 1;
    }
}
}  // namespace

// Members are built in the order the header declares them, so batch_ and fonts_ must stay declared
// before text_ and shapes_, which receive them here.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int canvasWidth, int canvasHeight)
    : renderer_(renderer),
      canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      batch_(renderer),
      atlas_(renderer),
      text_(renderer, fonts_, batch_),
      shapes_(renderer, batch_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SetOutputSize(w, h);
}

SdlCanvas::~SdlCanvas() = default;

bool SdlCanvas::LoadFonts(const FontPaths& paths) {
    // Cached strings were rendered with the previous fonts, so they go before the new ones load.
    text_.Clear();
    return fonts_.Init(paths);
}

size_t SdlCanvas::LoadSprites(const SpriteLibrary& library) {
    return atlas_.Build(library);
}

void SdlCanvas::SetOutputSize(int width, int height) {
    Letterbox next = Letterbox::Fit(width, height, canvasWidth_, canvasHeight_);
    // Text is rendered at window resolution, so a new scale makes every cached string stale.
    if (next.Scale() != view_.Scale()) text_.Clear();
    // A change of offset alone keeps the cached text, because positions are worked out afresh at
    // each draw.
    view_ = next;
}

void SdlCanvas::BeginFrame(Color background) {
    // Anything still gathered belongs to the previous frame: it has to go out before the clear, or
    // it would appear on top of the new background, and before the counters restart.
    batch_.Flush();
    drawCalls_ = 0;
    batch_.ResetSubmissions();
    batch_.SetClip(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The same whole-pixel rectangle serves as background and as clip, so the bars outside it keep
    // the black of the clear.
    canvasClip_ = {
        static_cast<int>(std::lround(view_.OffsetX())), static_cast<int>(std::lround(view_.OffsetY())),
        static_cast<int>(std::lround(view_.ViewWidth())), static_cast<int>(std::lround(view_.ViewHeight()))};
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    ++drawCalls_;
    SDL_RenderFillRect(renderer_, &canvasClip_);
    batch_.SetClip(&canvasClip_);
}

void SdlCanvas::EndFrame() {
    // Flushing first sends the gathered drawing while the canvas clip still holds.
    batch_.Flush();
    batch_.SetClip(nullptr);
}

SDL_FPoint SdlCanvas::WindowCenter(const UIBox& box) const {
    Vector2 c = view_.CanvasToWindow(box.center);
    return {c.x, c.y};
}

SDL_FRect SdlCanvas::ToWindow(const UIBox& box) const {
    SDL_FPoint c = WindowCenter(box);
    // Negative box sizes count as positive. At scale 0.5 a 100 x 40 box becomes 50 x 20, with its
    // corner 25 pixels left of the centre and 10 above it.
    float w = std::fabs(box.size.x) * view_.Scale(), h = std::fabs(box.size.y) * view_.Scale();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void SdlCanvas::FillQuad(const SDL_FRect& dst, SDL_FPoint center, float rotation, Color color) {
    SDL_Color c = ToSdl(color);
    // Alpha is tested after conversion to eight bits, so a colour too faint to reach 1 of 255 is
    // skipped as well.
    if (c.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    shapes_.Fill(dst, c, Turned(rotation) ? rotation : 0.0f, center);
}

void SdlCanvas::DrawRect(const UIBox& box, Color color, float radius, float outline) {
    SDL_FRect dst = ToWindow(box);
    SDL_FPoint center = WindowCenter(box);
    float s = view_.Scale();
    // Plain rectangles need no cached shape. For the others, radius and outline are canvas pixels
    // and scale with the view like the box.
    if (radius <= 0.0f && outline <= 0.0f) {
        FillQuad(dst, center, box.rotation, color);
        return;
    }
    shapes_.Draw(dst, radius * s, outline * s, ToSdl(color), Turned(box.rotation) ? box.rotation : 0.0f,
                 center);
}

const SpriteAtlas::Entry* SdlCanvas::FindSprite(std::string_view id) {
    if (id.empty()) return nullptr;
    const SpriteAtlas::Entry* e = atlas_.Find(id);
    if (!e && missingLogged_.insert(std::string(id)).second)
        Log::Error("sprite \"{}\" is not in the sprite library; it is not drawn", id);
    return e;
}

Vector2 SdlCanvas::SpriteSize(std::string_view id) {
    // The atlas is asked directly, so measuring an unknown sprite logs nothing and gives a zero
    // size. The result is in the image's own pixels, not canvas pixels.
    const SpriteAtlas::Entry* e = atlas_.Find(id);
    return e ? Vector2{static_cast<float>(e->source.w), static_cast<float>(e->source.h)} : Vector2{};
}

void SdlCanvas::DrawSprite(const UIBox& box, std::string_view id, Color tint, const UIFill& fill) {
    const SpriteAtlas::Entry* e = nullptr;
    // An empty id goes on with no entry and ends as a plain box in the tint colour; an id that is
    // not found draws nothing.
    if (!id.empty() && !(e = FindSprite(id))) return;
    SDL_FRect dst = ToWindow(box);
    SDL_FPoint center = WindowCenter(box);
    float amount = fill.method == FillMethod::None ? 1.0f : Mathf::Clamp01(fill.amount);
    if (amount <= 0.0f || tint.a <= 0.0f || dst.w <= 0 || dst.h <= 0) return;
    // A full radial fill covers the whole box, so it takes the cheaper plain path below.
    if (fill.method == FillMethod::Radial360 && amount < 1.0f) {
        DrawRadial(e, dst, box.rotation, tint, fill);
        return;
    }
    SDL_Rect src = e ? e->source : SDL_Rect{};
    SDL_FRect part = dst;
    if (fill.method == FillMethod::Horizontal && amount < 1.0f) {
        part.w = dst.w * amount;
        // Source pixels are whole while the drawn part is not. With 64 columns and an amount of
        // 0.3, 19 columns are stretched over exactly 0.3 of the width. At least one column stays,
        // so a nearly empty bar still has something to copy.
        int keep = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) * amount)));
        if (fill.origin == FillOrigin::Right) {
            part.x = dst.x + dst.w - part.w;
            // Source and target move together, so the picture stays in place while it is
            // uncovered: in the example it shows columns 45 to 63. This needs the full src.w, so
            // it must come before the assignment below.
            src.x += src.w - keep;
        }
        src.w = keep;
    } else if (fill.method == FillMethod::Vertical && amount < 1.0f) {
        part.h = dst.h * amount;
        int keep = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.h) * amount)));
        if (fill.origin != FillOrigin::Top) {  // from the bottom: the image's lower rows
            part.y = dst.y + dst.h - part.h;
            src.y += src.h - keep;
        }
        src.h = keep;
    }
    if (!e) {
        // The centre is that of the whole box, not of the filled part, so a turned bar does not
        // shift as it fills.
        FillQuad(part, center, box.rotation, tint);
        return;
    }
    if (!Turned(box.rotation)) {
        batch_.Copy(e->texture, e->textureWidth, e->textureHeight, src, part, ToSdl(tint));
        return;
    }
    batch_.CopyTurned(e->turned ? e->turned : e->texture, e->textureWidth, e->textureHeight, src, part,
                      ToSdl(tint), box.rotation, center);
}

// Builds the fill as a fan of triangles from the box's centre to its edge. Extra steps at the
// corners make the fan follow the rectangle instead of cutting across it. The caller has already
// ruled out empty boxes and amounts of zero, which matters because the texture coordinates divide
// by the box's size.
void SdlCanvas::DrawRadial(const SpriteAtlas::Entry* sprite, const SDL_FRect& dst, float rotation, Color tint,
                           const UIFill& fill) {
    // Without a sprite there is no texture to measure; 1 merely passes the check below.
    const int texW = sprite ? sprite->textureWidth : 1, texH = sprite ? sprite->textureHeight : 1;
    if (texW <= 0 || texH <= 0) return;
    const float tau = 2.0f * Mathf::PI;
    float hw = dst.w * 0.5f, hh = dst.h * 0.5f;
    SDL_FPoint c{dst.x + hw, dst.y + hh};
    float sweep = Mathf::Clamp01(fill.amount) * tau;
    // Angles run clockwise on screen from 12 o'clock; the fill starts at its origin and turns its way.
    float start = 0.0f;
    if (fill.origin == FillOrigin::Right) start = tau * 0.25f;
    if (fill.origin == FillOrigin::Bottom) start = tau * 0.5f;
    if (fill.origin == FillOrigin::Left) start = tau * 0.75f;
    float dir = fill.clockwise ? 1.0f : -1.0f;
    // Steps along the fill at which the boundary turns a corner.
    float a = std::atan2(hw, hh);
    std::vector<float> steps{0.0f};
    for (float corner : {a, Mathf::PI - a, Mathf::PI + a, tau - a}) {
        // How far the fill travels from its start to this corner. The added turns keep fmod's
        // argument positive: clockwise from the left (270 degrees), the corner at 45 gives -225 +
        // 720 = 495, which leaves 135.
        float t = std::fmod(dir * (corner - start) + 2.0f * tau, tau);
        if (t > 0.0f && t < sweep) steps.push_back(t);
    }
    // The corners are listed clockwise from the top, but the fill may start elsewhere or run
    // backwards, hence the sort. The sweep can follow unsorted, since only smaller steps were
    // kept.
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);

    float r = rotation * Mathf::Deg2Rad, cr = std::cos(r), sr = std::sin(r);
    SDL_Color color = ToSdl(tint);
    auto vertex = [&](float dx, float dy) {
        SDL_Vertex out{};
        out.position = Turn(c, dx, dy, cr, sr);
        out.color = color;
        if (sprite) {
            // The coordinates come from the unturned offsets, so the picture turns with its box.
            float u = (dx + hw) / dst.w, v = (dy + hh) / dst.h;
            out.tex_coord = {
                (static_cast<float>(sprite->source.x) + u * static_cast<float>(sprite->source.w)) /
                    static_cast<float>(texW),
                (static_cast<float>(sprite->source.y) + v * static_cast<float>(sprite->source.h)) /
                    static_cast<float>(texH)};
        }
        return out;
    };
    auto boundary = [&](float t) {
        float angle = start + dir * t;
        float dx = std::sin(angle), dy = -std::cos(angle);
        // Stretches the direction until it meets the nearer side. With half sizes 50 and 20 at 45
        // degrees the limits are 70.7 and 28.3; the smaller gives the point (20, -20) on the top
        // edge. The huge value rules out a side the ray runs parallel to.
        float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return vertex(dx * k, dy * k);
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(steps.size() * 3);
    // Each pair of neighbouring steps makes one triangle. A quarter fill of a square from the top
    // has steps 0, 45 and 90 degrees, so two triangles meet at the corner.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i + 1] <= steps[i]) continue;
        verts.push_back(vertex(0.0f, 0.0f));
        verts.push_back(boundary(steps[i]));
        verts.push_back(boundary(steps[i + 1]));
    }
    batch_.Triangles(sprite ? sprite->texture : nullptr, verts.data(), static_cast<int>(verts.size()));
}

void SdlCanvas::DrawText(const UIBox& box, std::string_view text, float size, Color color, TextAlign align,
                         bool wrap, bool bold) {
    DrawOutlinedText(box, text, size, color, align, wrap, bold, Color::Clear(), 0.0f);
}

void SdlCanvas::DrawOutlinedText(const UIBox& box, std::string_view text, float size, Color color,
                                 TextAlign align, bool wrap, bool bold, Color outlineColor,
                                 float outlineWidth) {
    if (text.empty() || size <= 0.0f || color.a <= 0.0f) return;
    float scale = view_.Scale();
    SDL_FRect r = ToWindow(box);
    SDL_FPoint center = WindowCenter(box);
    // The font size is in window pixels: size 40 at scale 0.5 is rendered at 20, not rendered at
    // 40 and shrunk.
    int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(r.w))) : 0;
    TextKey key{px, bold, 0, wrapWidth, LineAlignOf(align)};
    // The fill is fetched before the outline because its block size places both.
    const TextCache::Texture* fill = text_.Get(text, key);
    if (!fill) return;

    // Where the block's layout box goes in the box; whole pixels keep glyphs crisp.
    auto bw = static_cast<float>(fill->blockWidth), bh = static_cast<float>(fill->blockHeight);
    float x = r.x, y = r.y;
    // A block wider than its box makes the difference negative and spills over evenly on both
    // sides. Labels in a box of zero size rely on this.
    if (key.align == LineAlign::Center) x += (r.w - bw) * 0.5f;
    if (key.align == LineAlign::Right) x += r.w - bw;
    int row = RowOf(align);
    if (row == 1) y += (r.h - bh) * 0.5f;
    if (row == 2) y += r.h - bh;
    x = std::round(x);
    // The texture starts top pixels above the layout box, so it is moved up by that much to put
    // the layout box itself at y.
    y = std::round(y) - static_cast<float>(fill->top);
    bool turned = Turned(box.rotation);

    auto blit = [&](const TextCache::Texture& t, float tx, float ty, Color c) {
        SDL_FRect d{tx, ty, static_cast<float>(t.width), static_cast<float>(t.height)};
        if (!turned) {
            batch_.Copy(t.texture, t.textureWidth, t.textureHeight, t.source, d, ToSdl(c));
            return;
        }
        // Fill and outline turn about the box's centre rather than their own, which keeps them
        // aligned.
        batch_.CopyTurned(t.texture, t.textureWidth, t.textureHeight, t.source, d, ToSdl(c), box.rotation,
                          center);
    };
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // The outline is at least one window pixel wide. Its texture is drawn that far up and
        // left, so that its glyphs sit behind those of the fill.
        int o = std::max(1, static_cast<int>(std::lround(outlineWidth * scale)));
        key.outline = o;
        if (const TextCache::Texture* outline = text_.Get(text, key))
            blit(*outline, x - static_cast<float>(o), y - static_cast<float>(o), outlineColor);
        // The fill may have been evicted while the outline was rendered.
        key.outline = 0;
        fill = text_.Get(text, key);
        if (!fill) return;
    }
    blit(*fill, x, y, color);
}

Vector2 SdlCanvas::MeasureText(std::string_view text, float size, bool bold) {
    return text_.Measure(text, size, bold);
}

void SdlCanvas::DrawSpriteQuad(const SpriteAtlas::Entry& sprite, Vector2 pivot, float width, float height,
                               float rotation, bool flipX, bool flipY, Color color) {
    if (width <= 0.0f || height <= 0.0f || color.a <= 0.0f) return;
    // Mirroring moves the pivot within the image: 0.25 from the left becomes 0.75, so the pivot's
    // place on screen does not change.
    float px = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    float py = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    float s = view_.Scale();
    Vector2 pw = view_.CanvasToWindow(pivot);
    // The sprite's pivot counts y from the bottom, the window from the top, hence 1 - py. With
    // pivot (0.5, 0) and a size of 100 x 80 at scale 1, the corner is 50 left of the point and 80
    // above it, so the sprite stands on it.
    SDL_FRect dst{pw.x - px * width * s, pw.y - (1.0f - py) * height * s, width * s, height * s};
    if (!Turned(rotation) && !flipX && !flipY) {
        // Snap both edges to whole pixels, so that neighbouring ground tiles share an edge with no seam.
        float x0 = std::floor(dst.x + 0.5f), y0 = std::floor(dst.y + 0.5f);
        // Edges are rounded, not the size. A tile from 10.4 to 20.8 covers 10 to 21, and its
        // neighbour starting at 20.8 also begins at 21; a rounded width of 10 would leave a gap.
        float x1 = std::floor(dst.x + dst.w + 0.5f), y1 = std::floor(dst.y + dst.h + 0.5f);
        SDL_FRect snapped{x0, y0, x1 - x0, y1 - y0};
        batch_.Copy(sprite.texture, sprite.textureWidth, sprite.textureHeight, sprite.source, snapped,
                    ToSdl(color));
        return;
    }
    if (!Turned(rotation)) {
        batch_.Copy(sprite.texture, sprite.textureWidth, sprite.textureHeight, sprite.source, dst, ToSdl(color),
                    flipX, flipY);
        return;
    }
    // This leads back to the pivot's window position, so the sprite turns about its pivot and not
    // its middle.
    SDL_FPoint center{dst.x + px * dst.w, dst.y + (1.0f - py) * dst.h};
    batch_.CopyTurned(sprite.turned ? sprite.turned : sprite.texture, sprite.textureWidth, sprite.textureHeight,
                      sprite.source, dst, ToSdl(color), rotation, center, flipX, flipY);
}

}  // namespace Engine
