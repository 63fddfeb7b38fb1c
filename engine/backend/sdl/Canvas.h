#pragma once
// Immediate drawing on the canvas for the interface layer: rectangles, sprites and text in canvas pixels
// (the 1080 × 1920 reference canvas; origin at the bottom left, y up, like the world's screen). A rect is
// its bottom-left corner and its size.
//
// While the window runs, the canvas is a world service; the interface adds an overlay, which is called
// every frame after the world's sprites and texts are drawn, and draws from there. Without a window (a
// headless run) a canvas can still be made: it draws nothing and measures text approximately.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class SdlCanvas;

struct CanvasRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40.0f;  // canvas pixels (the font's em size)
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;  // break lines to fit the rect's width (at spaces, or between Chinese characters)
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;  // canvas pixels; drawn when above 0 and the outline colour is not clear
    float lineSpacing = 1.0f;   // multiple of the font's line height
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ImageStyle {
    Color color = Color::White();
    float rotation = 0.0f;  // degrees, counter-clockwise, about the rect's centre
    bool flipX = false;
    bool flipY = false;
    bool preserveAspect = false;  // fit inside the rect, centred, keeping the sprite's shape
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    // Horizontal fills from the left, vertical from the bottom; reversed from the right or the top.
    // Radial fills from the top, clockwise; reversed counter-clockwise.
    bool fillReverse = false;
};

struct TextCacheStats {
    size_t entries = 0;    // rendered strings kept as textures
    size_t renders = 0;    // strings rendered since start (cache misses)
    size_t evictions = 0;  // least recently used strings dropped
};

class Canvas {
public:
    using OverlayId = uint64_t;
    using Overlay = std::function<void(Canvas&)>;

    Canvas(int width = 1080, int height = 1920) : width_(width), height_(height) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Whether drawing reaches a window (false headless and after the window has closed).
    bool IsLive() const { return backend_ != nullptr; }

    void FillRect(const CanvasRect& rect, Color color);
    void FillRoundedRect(const CanvasRect& rect, float radius, Color color);
    void StrokeRoundedRect(const CanvasRect& rect, float radius, float thickness, Color color);
    // Draws a sprite stretched over the rect. False (and a log line once per id) for an unknown sprite.
    bool DrawSprite(std::string_view id, const CanvasRect& rect, const ImageStyle& style = {});
    bool HasSprite(std::string_view id) const;
    // Pixel size of a sprite, or zero.
    Vector2 SpriteSize(std::string_view id) const;

    void DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style);
    // Width and height of the text block in canvas pixels; with style.wrap, lines break at maxWidth.
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0.0f) const;
    TextCacheStats TextStats() const;

    // Limits drawing to a rect (intersected with the enclosing clip) until the matching PopClip.
    void PushClip(const CanvasRect& rect);
    void PopClip();

    // Overlays run in ascending order (equal orders in the order added), after the world is drawn.
    OverlayId AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(OverlayId id);
    // Called by the window loop once per frame.
    void RunOverlays();

    // Called by the window loop when it opens and closes.
    void Attach(SdlCanvas* backend) { backend_ = backend; }

private:
    struct Entry {
        OverlayId id;
        int order;
        Overlay fn;
    };
    int width_;
    int height_;
    SdlCanvas* backend_ = nullptr;
    std::vector<Entry> overlays_;
    OverlayId nextOverlay_ = 1;
};

}  // namespace Engine
