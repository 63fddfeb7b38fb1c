#pragma once
// The window's drawing surface: the interface's painter (boxes in screen pixels: the world's 1080 × 1920
// canvas, origin at the bottom left, y up) and the world sprite quads and texts the scene drawer asks for,
// gathered in window pixels into the frame's batch, which sends them to SDL in as few calls as the order
// allows. Owns the batch, the sprite atlas, the fonts and the text and shape caches.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/RenderBatch.h"
#include "engine/backend/sdl/RoundedRectCache.h"
#include "engine/backend/sdl/SpriteAtlas.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/ui/UIPainter.h"

namespace Engine {

class SdlCanvas : public UIPainter {
public:
    SdlCanvas(SDL_Renderer* renderer, int canvasWidth, int canvasHeight);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    bool LoadFonts(const FontPaths& paths);
    size_t LoadSprites(const SpriteLibrary& library);
    // Call when the window's drawable size changes.
    void SetOutputSize(int width, int height);
    const Letterbox& View() const { return view_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    // Clears the window (bars black, the canvas in the background colour) and limits drawing to the canvas.
    void BeginFrame(Color background);
    // Sends what the batch gathered and lifts the limit.
    void EndFrame();

    // The interface's painter.
    void DrawRect(const UIBox& box, Color color, float radius, float outline) override;
    void DrawSprite(const UIBox& box, std::string_view spriteId, Color tint, const UIFill& fill) override;
    void DrawText(const UIBox& box, std::string_view text, float size, Color color, TextAlign align,
                  bool wrap, bool bold) override;
    Vector2 MeasureText(std::string_view text, float size, bool bold) override;
    Vector2 SpriteSize(std::string_view spriteId) override;

    // Text with an outline of `outlineWidth` screen pixels around the glyphs (world labels).
    void DrawOutlinedText(const UIBox& box, std::string_view text, float size, Color color, TextAlign align,
                          bool wrap, bool bold, Color outlineColor, float outlineWidth);
    TextCacheStats TextStats() const { return text_.Stats(); }
    // Renderer calls made since BeginFrame: the clear, the background and the batch's submissions.
    int DrawCalls() const { return drawCalls_ + batch_.Submissions(); }
    RenderBatch& Batch() { return batch_; }

    // A sprite in the world: `pivot` (screen pixels) is where the sprite's pivot goes; width and height in
    // screen pixels; rotation in degrees counter-clockwise; flips mirror the sprite about its pivot.
    void DrawSpriteQuad(const SpriteAtlas::Entry& sprite, Vector2 pivot, float width, float height,
                        float rotation, bool flipX, bool flipY, Color color);
    // The sprite, or null and a log line the first time an id is missing. Empty ids are no sprite at all.
    const SpriteAtlas::Entry* FindSprite(std::string_view id);
    bool HasSprite(std::string_view id) const { return atlas_.Find(id) != nullptr; }

private:
    // The box unturned, in window pixels (top-left corner and size).
    SDL_FRect ToWindow(const UIBox& box) const;
    SDL_FPoint WindowCenter(const UIBox& box) const;
    void DrawRadial(const SpriteAtlas::Entry* sprite, const SDL_FRect& dst, float rotation, Color tint,
                    const UIFill& fill);
    void FillQuad(const SDL_FRect& dst, SDL_FPoint center, float rotation, Color color);

    SDL_Renderer* renderer_;
    int canvasWidth_;
    int canvasHeight_;
    Letterbox view_;
    RenderBatch batch_;
    SpriteAtlas atlas_;
    FontSet fonts_;
    TextCache text_;
    RoundedRectCache shapes_;
    SDL_Rect canvasClip_{};
    int drawCalls_ = 0;
    std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace Engine
