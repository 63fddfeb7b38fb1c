#pragma once
// Every sprite packed once at start-up into as few large textures as the renderer allows, so that sprites
// drawn one after another share a texture and go to the renderer together. With the software renderer each
// page also has a twin sampled nearest, used for turned sprites: SDL's software rotation with filtering
// costs about three times as much.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace Engine {

class SpriteLibrary;

class SpriteAtlas {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* turned = nullptr;  // for rotated drawing; the same texture unless in software
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_Rect source{};
        float pixelsPerUnit = 100.0f;
        Vector2 pivot{0.5f, 0.5f};
    };

    explicit SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Packs every sprite of the library; returns how many were packed.
    size_t Build(const SpriteLibrary& library, int pageSize = 4096);
    const Entry* Find(std::string_view id) const;
    size_t Size() const { return entries_.size(); }
    size_t PageCount() const { return pages_.size(); }

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> pages_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Engine
