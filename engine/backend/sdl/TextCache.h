#pragma once
// Rendered strings kept as textures, so a label costs one lookup per frame. Textures are white; the colour
// is applied when drawing. The least recently used strings go once the cache holds too many or too many
// pixels.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/core/Math.h"

namespace Engine {

// Lines of a text block are this many font sizes apart.
inline constexpr float TextLineAdvance = 1.2f;

enum class LineAlign { Left, Center, Right };

struct TextKey {
    int pixelSize = 0;  // the font's em size
    bool bold = false;
    int outline = 0;    // pixels; the texture then holds only the outline's glyphs
    int wrapWidth = 0;  // pixels; 0: no wrapping
    LineAlign align = LineAlign::Left;
};

struct TextCacheStats {
    size_t entries = 0;    // rendered strings kept as textures
    size_t renders = 0;    // strings rendered since start (cache misses)
    size_t evictions = 0;  // least recently used strings dropped
};

class TextCache {
public:
    // A block of lines TextLineAdvance × size apart. Glyphs reach above the first line's box and below
    // the last one's, so the texture starts `top` pixels above the block's layout box (and an outline
    // texture `outline` pixels further up and left).
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int top = 0;
        int blockWidth = 0;   // the widest line
        int blockHeight = 0;  // lines × advance
    };

    TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t maxEntries = 1024, size_t maxBytes = 64u << 20)
        : renderer_(renderer), fonts_(fonts), maxEntries_(maxEntries), maxBytes_(maxBytes) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a string, rendered on first use; null for empty text or without fonts.
    const Texture* Get(std::string_view text, const TextKey& key);
    // Size in pixels of the text block at a font size (widest line, lines × advance), without rendering it.
    Vector2 Measure(std::string_view text, float size, bool bold, float wrapWidth = 0.0f);

    TextCacheStats Stats() const { return {entries_.size(), renders_, evictions_}; }
    void Clear();

private:
    struct Entry {
        std::string key;
        Texture tex;
        size_t bytes = 0;
    };
    static std::string MakeKey(std::string_view text, const TextKey& key);
    Texture Render(std::string_view text, const TextKey& key);
    void Evict();

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    size_t maxEntries_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    size_t renders_ = 0;
    size_t evictions_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, Vector2> measured_;
};

}  // namespace Engine
