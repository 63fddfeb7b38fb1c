/*
 * Turns strings into textures and keeps them for later frames. Get looks a string up by a key of
 * its text and style; on a miss Render breaks it into lines, blends them onto one surface and asks
 * Place for room on a shared page. When no page has room, the one with the oldest use is emptied
 * and its strings are dropped. The entry list is kept in order of use and the index holds
 * iterators into it, so the two must change together. Measure has its own table of sizes and makes
 * no texture.
 */
#include "engine/backend/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/TextLayout.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Measure empties its whole table on reaching this many sizes, so no order of use has to be kept
// for it.
constexpr size_t MaxMeasured = 4096;

// SDL_ttf wants a terminated string and the view may point into the middle of a longer text, hence
// the copy. A failed measurement counts as no width.
float Width(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0.0f;
    std::string z(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

// A size of 16 gives 16 × 1.2 = 19.2, so lines are 19 pixels apart.
int LineAdvance(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * TextLineAdvance)));
}
}  // namespace

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    batch_.Flush();
    // An entry on a page carries the page's own texture pointer, so only entries with page < 0 are
    // destroyed here. Destroying the others would free a page once for each of its strings and
    // again below.
    for (Entry& e : entries_)
        if (e.page < 0 && e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    pages_.clear();
    entries_.clear();
    index_.clear();
    measured_.clear();
}

// The zero byte separates the text from the style, so "A1" at size 2 and "A" at size 12 get
// different keys. Size 24, bold, no outline, wrapped at 300 and centred adds "24b0/3001"; the last
// character is the alignment.
std::string TextCache::MakeKey(std::string_view text, const TextKey& key) {
    std::string k;
    k.reserve(text.size() + 32);
    k.append(text);
    k.push_back('\0');
    k += std::to_string(key.pixelSize);
    k.push_back(key.bold ? 'b' : 'r');
    k += std::to_string(key.outline);
    k.push_back('/');
    k += std::to_string(key.wrapWidth);
    k.push_back(static_cast<char>('0' + static_cast<int>(key.align)));
    return k;
}

// The result points into a list node. Reordering does not move it, but it dies when a later call
// drops the entry or the cache is cleared, so it should not be kept across frames.
const TextCache::Texture* TextCache::Get(std::string_view text, const TextKey& key) {
    if (text.empty() || key.pixelSize <= 0) return nullptr;
    std::string k = MakeKey(text, key);
    if (auto it = index_.find(k); it != index_.end()) {
        // Splicing moves the node without invalidating the iterator stored in the index.
        entries_.splice(entries_.begin(), entries_, it->second);
        if (it->second->page >= 0) pages_[static_cast<size_t>(it->second->page)].lastUse = ++uses_;
        return it->second->tex.texture ? &it->second->tex : nullptr;
    }
    int page = -1;
    // Render may recycle a page and drop the entries on it, so the new entry joins the list only
    // afterwards.
    Texture tex = Render(text, key, page);
    ++renders_;
    // A string that cannot be rendered is remembered too, so it is not retried every frame.
    entries_.push_front({k, tex, page});
    // The entry keeps its own copy of the key, because Drop needs it to find the index record.
    index_.emplace(std::move(k), entries_.begin());
    Evict();
    return entries_.front().tex.texture ? &entries_.front().tex : nullptr;
}

// The index record goes first, as the key it is erased by lives in the node. The area of a string
// on a page stays taken until RecyclePage clears the shelves.
void TextCache::Drop(std::list<Entry>::iterator it) {
    if (it->page < 0 && it->tex.texture) SDL_DestroyTexture(it->tex.texture);
    index_.erase(it->key);
    entries_.erase(it);
    ++evictions_;
}

// One entry remains even with maxEntries_ at 0, because Get returns a pointer to the front entry
// right after this call.
void TextCache::Evict() {
    // The newest entry always stays.
    while (entries_.size() > 1 && entries_.size() > maxEntries_) Drop(std::prev(entries_.end()));
}

bool TextCache::Place(int w, int h, int& page, SDL_Point& at) {
    // Without this test a picture too large for a page would have new pages made for it up to the
    // limit, none of which could hold it.
    if (w > pageSize_ || h > pageSize_) return false;
    const size_t pageBytes = static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_) * 4;
    // With the defaults a page takes 2048 × 2048 × 4 bytes = 16 MiB, so 64 MiB allows four pages.
    const size_t maxPages = std::max<size_t>(2, maxBytes_ / pageBytes);
    for (size_t p = 0;; ++p) {
        if (p == pages_.size()) {
            if (pages_.size() >= maxPages) return false;
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               pageSize_, pageSize_);
            if (!t) {
                Log::Warn("cannot make a {0}x{0} text page: {1}", pageSize_, SDL_GetError());
                return false;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            pages_.push_back({t, {}, 0, 0});
        }
        Page& pg = pages_[p];
        // The lowest shelf tall enough and not much taller, else a new one.
        Shelf* best = nullptr;
        // A picture 40 rows high accepts shelves of 40 to 52 rows (40 + 10 + 2), which limits the
        // rows wasted above or below it.
        for (Shelf& s : pg.shelves)
            if (s.height >= h && s.height <= h + h / 4 + 2 && s.used + w <= pageSize_ &&
                (!best || s.height < best->height))
                best = &s;
        if (!best && pg.bottom + h <= pageSize_) {
            pg.shelves.push_back({pg.bottom, h, 0});
            pg.bottom += h;
            best = &pg.shelves.back();
        }
        if (!best) continue;
        at = {best->used, best->y};
        best->used += w;
        page = static_cast<int>(p);
        return true;
    }
}

void TextCache::RecyclePage(int page) {
    // Gathered labels may still read the page.
    batch_.Flush();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Drop erases the node, so the following one is fetched beforehand.
        auto next = std::next(it);
        if (it->page == page) Drop(it);
        it = next;
    }
    Page& p = pages_[static_cast<size_t>(page)];
    // The old pixels stay in the texture. Each new picture overwrites its whole region, border
    // included, so they do not show.
    p.shelves.clear();
    p.bottom = 0;
}

// The caller passes page as -1. It leaves as the index of the page that took the picture, or still
// -1 for a texture of its own or a failure.
TextCache::Texture TextCache::Render(std::string_view text, const TextKey& key, int& page) {
    // The fill font must stay open while the outline font is opened.
    fonts_.Reserve(2);
    TTF_Font* fill = fonts_.Get(key.pixelSize, key.bold, 0);
    TTF_Font* font = key.outline > 0 ? fonts_.Get(key.pixelSize, key.bold, key.outline) : fill;
    if (!fill || !font) return {};

    // Lines are broken and measured with the fill font even when the outline is rendered, so that
    // both pictures of a label break at the same places.
    std::vector<std::string> lines = TextLayout::BreakLines(
        text, static_cast<float>(key.wrapWidth), [&](std::string_view s) { return Width(fill, s); });
    std::vector<int> widths;
    int blockWidth = 0;
    for (const std::string& l : lines) {
        widths.push_back(static_cast<int>(Width(fill, l)));
        blockWidth = std::max(blockWidth, widths.back());
    }
    int advance = LineAdvance(key.pixelSize);
    int fontHeight = TTF_FontHeight(fill);
    // Rows needed where the font is higher than the line advance. Size 20 has an advance of 24;
    // with a font height of 27, top is (27 - 24 + 1) / 2 = 2 and the first line starts at y = 2 -
    // 1 = 1, ending at row 28, exactly the picture's height for one line.
    int top = std::max(0, (fontHeight - advance + 1) / 2);
    int o = key.outline;
    int blockHeight = advance * static_cast<int>(lines.size());
    int width = blockWidth + 2 * o;
    int height = blockHeight + 2 * top + 2 * o;
    if (blockWidth <= 0) return {};

    // The picture with a transparent pixel all round, so that nothing of a neighbour on the page shows.
    constexpr int Border = 1;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width + 2 * Border, height + 2 * Border, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!block) return {};
    // Clear but white, so that filtering at a glyph's edge mixes in white and leaves no dark
    // fringe.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line still takes up its advance, since y is worked out from the index.
        if (lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!line) {
            Log::Warn("cannot render text \"{}\": {}", lines[i], TTF_GetError());
            continue;
        }
        int x = 0;
        // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when
        // right-aligned.
        if (key.align == LineAlign::Center) x = (blockWidth - widths[i]) / 2;
        if (key.align == LineAlign::Right) x = blockWidth - widths[i];
        // Each line's font box centred on its line box.
        int y = top + static_cast<int>(i) * advance + (advance - fontHeight) / 2;
        SDL_Rect dst{x + Border, y + Border, line->w, line->h};
        // Only the picture's own pixels; a line wider than the block does not spill into the border.
        SDL_Rect inside{Border, Border, width, height};
        SDL_SetClipRect(block, &inside);
        // Blended, not copied: a line's font box reaches into the line above, and copying its clear pixels
        // would cut off that line's descenders.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, block, &dst);
        SDL_SetClipRect(block, nullptr);
        SDL_FreeSurface(line);
    }
    // Filled in as for a texture of its own, with the source just inside the border. A place on a
    // page shifts the source below.
    Texture out{nullptr, {Border, Border, width, height}, width + 2 * Border, height + 2 * Border, width,
                height, top, blockWidth, blockHeight};
    SDL_Point at{};
    if (!Place(width + 2 * Border, height + 2 * Border, page, at)) {
        // Every page full: empty the one used longest ago.
        if (!pages_.empty() && width + 2 * Border <= pageSize_ && height + 2 * Border <= pageSize_) {
            size_t oldest = 0;
            for (size_t p = 1; p < pages_.size(); ++p)
                if (pages_[p].lastUse < pages_[oldest].lastUse) oldest = p;
            RecyclePage(static_cast<int>(oldest));
        }
        if (!Place(width + 2 * Border, height + 2 * Border, page, at)) page = -1;
    }
    if (page >= 0) {
        Page& pg = pages_[static_cast<size_t>(page)];
        SDL_Rect region{at.x, at.y, block->w, block->h};
        // The page and the block share one pixel format, so the rows are copied without
        // conversion.
        SDL_UpdateTexture(pg.texture, &region, block->pixels, block->pitch);
        SDL_FreeSurface(block);
        pg.lastUse = ++uses_;
        out.texture = pg.texture;
        out.source.x += at.x;
        out.source.y += at.y;
        out.textureWidth = out.textureHeight = pageSize_;
        return out;
    }
    // Larger than a page: a texture of its own.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!tex) {
        Log::Warn("cannot make a texture for text \"{}\": {}", text, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    out.texture = tex;
    return out;
}

Vector2 TextCache::Measure(std::string_view text, float size, bool bold, float wrapWidth) {
    int px = static_cast<int>(std::lround(size));
    if (text.empty() || px <= 0) return {};
    // Outline and alignment do not change the size, so they are fixed in the key. A negative limit
    // becomes 0, which means no wrapping.
    TextKey key{px, bold, 0, static_cast<int>(std::lround(std::max(wrapWidth, 0.0f))), LineAlign::Left};
    std::string k = MakeKey(text, key);
    if (auto it = measured_.find(k); it != measured_.end()) return it->second;
    TTF_Font* font = fonts_.Get(px, bold, 0);
    if (!font) return {};
    std::vector<std::string> lines = TextLayout::BreakLines(
        text, static_cast<float>(key.wrapWidth), [&](std::string_view s) { return Width(font, s); });
    float w = 0.0f;
    for (const std::string& l : lines) w = std::max(w, Width(font, l));
    // Measured at whole pixels, reported for the size asked.
    float h = static_cast<float>(lines.size()) * TextLineAdvance * size;
    if (measured_.size() >= MaxMeasured) measured_.clear();
    Vector2 result{w * size / static_cast<float>(px), h};
    measured_.emplace(std::move(k), result);
    return result;
}

}  // namespace Engine
