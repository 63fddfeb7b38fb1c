#pragma once
// Anti-aliased rounded rectangles, filled or outlined, drawn as nine slices of a small generated picture
// (one per corner radius and line thickness in window pixels): the corners at their own size, the edges and
// the middle stretched. The pictures share one page, with a white block that plain rectangles are filled
// from, so shapes and fills go to the frame's batch together. The software renderer fills plain
// rectangles without a texture, which is exact and as fast there.
#include <map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/RenderBatch.h"

namespace Engine {

class RoundedRectCache {
public:
    RoundedRectCache(SDL_Renderer* renderer, RenderBatch& batch, int pageSize = 1024);
    ~RoundedRectCache();
    RoundedRectCache(const RoundedRectCache&) = delete;
    RoundedRectCache& operator=(const RoundedRectCache&) = delete;

    // dst in window pixels; thickness 0 fills. The colour's alpha multiplies the shape's coverage.
    // `rotation` (degrees, counter-clockwise on screen) turns the shape about `center` (window pixels).
    void Draw(const SDL_FRect& dst, float radius, float thickness, SDL_Color color, float rotation = 0.0f,
              SDL_FPoint center = {0.0f, 0.0f});
    // A plain rectangle of the colour, turned like Draw.
    void Fill(const SDL_FRect& dst, SDL_Color color, float rotation = 0.0f, SDL_FPoint center = {0.0f, 0.0f});

private:
    struct Slices {
        SDL_Texture* texture = nullptr;  // the page, or a texture of its own for a shape larger than it
        int textureSize = 0;
        SDL_Point at{};  // the picture's top-left corner on the texture
        int corner = 0;  // size of a corner slice; the picture is 2 × corner + 1 wide and high
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    Slices Get(int radius, int thickness);
    // Room for a size × size picture (and its border) on the page; false when it is full.
    bool Place(int size, SDL_Point& at);
    // Empties the page and the cache; the batch is sent first.
    void Reset();
    bool Ready();

    SDL_Renderer* renderer_;
    RenderBatch& batch_;
    int pageSize_;
    bool plainFills_ = false;
    SDL_Texture* page_ = nullptr;
    std::vector<Shelf> shelves_;
    int bottom_ = 0;
    SDL_Rect white_{};  // one white texel of the page
    std::vector<SDL_Texture*> own_;
    std::map<std::pair<int, int>, Slices> cache_;
};

}  // namespace Engine
