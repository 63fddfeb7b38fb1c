#pragma once
// Anti-aliased rounded rectangles, filled or outlined, drawn as nine slices of a small generated texture
// (one per corner radius and line thickness in window pixels): the corners at their own size, the edges and
// the middle stretched. The slices go to the frame's batch.
#include <map>
#include <utility>

#include <SDL.h>

#include "engine/backend/sdl/RenderBatch.h"

namespace Engine {

class RoundedRectCache {
public:
    RoundedRectCache(SDL_Renderer* renderer, RenderBatch& batch) : renderer_(renderer), batch_(batch) {}
    ~RoundedRectCache();
    RoundedRectCache(const RoundedRectCache&) = delete;
    RoundedRectCache& operator=(const RoundedRectCache&) = delete;

    // dst in window pixels; thickness 0 fills. The colour's alpha multiplies the shape's coverage.
    // `rotation` (degrees, counter-clockwise on screen) turns the shape about `center` (window pixels).
    void Draw(const SDL_FRect& dst, float radius, float thickness, SDL_Color color, float rotation = 0.0f,
              SDL_FPoint center = {0.0f, 0.0f});

private:
    struct Slices {
        SDL_Texture* texture = nullptr;
        int corner = 0;  // size of a corner slice; the texture is 2 × corner + 1 wide and high
    };
    Slices Get(int radius, int thickness);

    SDL_Renderer* renderer_;
    RenderBatch& batch_;
    std::map<std::pair<int, int>, Slices> cache_;
};

}  // namespace Engine
