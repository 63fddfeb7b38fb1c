#pragma once
// Rendered strings kept on a few large textures (pages), so a label costs one lookup per frame and the
// labels of a frame can be drawn together. The pictures are white; the colour is applied when drawing.
// The least recently used strings go once the cache holds too many; once the pages are full, the least
// recently used page is emptied for the new strings (the batch is sent first, since it may still read it).
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/FontSet.h"
#include "engine/backend/sdl/RenderBatch.h"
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
        SDL_Texture* texture = nullptr;  // the page (or, for a block larger than a page, its own texture)
        SDL_Rect source{};               // where the picture is on it
        int textureWidth = 0;
        int textureHeight = 0;
        int width = 0;
        int height = 0;
        int top = 0;
        int blockWidth = 0;   // the widest line
        int blockHeight = 0;  // lines × advance
    };

    // `batch` is sent before a page it may read is rewritten; pages are `pageSize` pixels a side and
    // take at most `maxBytes` together (at least two pages).
    TextCache(SDL_Renderer* renderer, FontSet& fonts, RenderBatch& batch, size_t maxEntries = 1024,
              size_t maxBytes = 64u << 20, int pageSize = 2048)
        : renderer_(renderer),
          fonts_(fonts),
          batch_(batch),
          maxEntries_(maxEntries),
          maxBytes_(maxBytes),
          pageSize_(pageSize) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a string, rendered on first use; null for empty text or without fonts.
    const Texture* Get(std::string_view text, const TextKey& key);
    // Size in pixels of the text block at a font size (widest line, lines × advance), without rendering it.
    Vector2 Measure(std::string_view text, float size, bool bold, float wrapWidth = 0.0f);

    TextCacheStats Stats() const { return {entries_.size(), renders_, evictions_}; }
    size_t PageCount() const { return pages_.size(); }
    void Clear();

private:
    struct Entry {
        std::string key;
        Texture tex;
        int page = -1;  // -1: a texture of its own
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;  // pixels taken from the left
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the shelves
        size_t lastUse = 0;
    };
    static std::string MakeKey(std::string_view text, const TextKey& key);
    Texture Render(std::string_view text, const TextKey& key, int& page);
    // Room for a w × h picture: the page and the top-left corner; false when no page has any.
    bool Place(int w, int h, int& page, SDL_Point& at);
    void RecyclePage(int page);
    void Drop(std::list<Entry>::iterator it);
    void Evict();

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    RenderBatch& batch_;
    size_t maxEntries_;
    size_t maxBytes_;
    int pageSize_;
    size_t renders_ = 0;
    size_t evictions_ = 0;
    size_t uses_ = 0;
    std::vector<Page> pages_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, Vector2> measured_;
};

}  // namespace Engine
