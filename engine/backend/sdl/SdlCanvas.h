#pragma once
// The window's drawing surface: the canvas API in canvas pixels turned into SDL renderer calls in window
// pixels, plus the world sprite quads the scene drawer asks for. Owns the sprite atlas, the fonts and the
// text and shape caches.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/Canvas.h"
#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/RoundedRectCache.h"
#include "engine/backend/sdl/SpriteAtlas.h"
#include "engine/backend/sdl/TextCache.h"

namespace Engine {

class SdlCanvas {
public:
    SdlCanvas(SDL_Renderer* renderer, int canvasWidth, int canvasHeight);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    bool LoadFonts(const FontPaths& paths);
    size_t LoadSprites(const SpriteSource& source);
    // Call when the window's drawable size changes.
    void SetOutputSize(int width, int height);
    const Letterbox& View() const { return view_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    // Clears the window (bars black, the canvas in the background colour) and limits drawing to the canvas.
    void BeginFrame(Color background);
    void EndFrame();

    void FillRect(const CanvasRect& rect, Color color);
    void RoundedRect(const CanvasRect& rect, float radius, float thickness, Color color);
    bool DrawSprite(std::string_view id, const CanvasRect& rect, const ImageStyle& style);
    bool HasSprite(std::string_view id) const { return atlas_.Find(id) != nullptr; }
    Vector2 SpriteSize(std::string_view id) const;
    void DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style);
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth);
    TextCacheStats TextStats() const { return text_.Stats(); }
    void PushClip(const CanvasRect& rect);
    void PopClip();

    // A sprite in the world: `pivot` (canvas pixels) is where the sprite's pivot goes; width and height in
    // canvas pixels; rotation in degrees counter-clockwise; flips mirror the sprite about its pivot.
    void DrawSpriteQuad(const SpriteAtlas::Entry& sprite, Vector2 pivot, float width, float height,
                        float rotation, bool flipX, bool flipY, Color color);
    // The sprite, or null and a log line the first time an id is missing. Empty ids are no sprite at all.
    const SpriteAtlas::Entry* FindSprite(std::string_view id);

private:
    SDL_FRect ToWindow(const CanvasRect& rect) const;
    void DrawRadial(const SpriteAtlas::Entry& sprite, const SDL_FRect& dst, const ImageStyle& style);

    SDL_Renderer* renderer_;
    int canvasWidth_;
    int canvasHeight_;
    Letterbox view_;
    SpriteAtlas atlas_;
    FontSet fonts_;
    TextCache text_;
    RoundedRectCache shapes_;
    std::vector<SDL_Rect> clips_;
    std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace Engine
