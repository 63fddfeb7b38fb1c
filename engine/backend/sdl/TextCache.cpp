#include "engine/backend/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/TextLayout.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr size_t MaxMeasured = 4096;

float Width(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0.0f;
    std::string z(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

int LineAdvance(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * TextLineAdvance)));
}
}  // namespace

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (Entry& e : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries_.clear();
    index_.clear();
    measured_.clear();
    bytes_ = 0;
}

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

const TextCache::Texture* TextCache::Get(std::string_view text, const TextKey& key) {
    if (text.empty() || key.pixelSize <= 0) return nullptr;
    std::string k = MakeKey(text, key);
    if (auto it = index_.find(k); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->tex.texture ? &it->second->tex : nullptr;
    }
    Texture tex = Render(text, key);
    ++renders_;
    size_t bytes = static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 4;
    // A string that cannot be rendered is remembered too, so it is not retried every frame.
    entries_.push_front({k, tex, bytes});
    index_.emplace(std::move(k), entries_.begin());
    bytes_ += bytes;
    Evict();
    return entries_.front().tex.texture ? &entries_.front().tex : nullptr;
}

void TextCache::Evict() {
    // The newest entry always stays, even when it alone is over the budget.
    while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Entry& e = entries_.back();
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
        bytes_ -= e.bytes;
        index_.erase(e.key);
        entries_.pop_back();
        ++evictions_;
    }
}

TextCache::Texture TextCache::Render(std::string_view text, const TextKey& key) {
    // The fill font must stay open while the outline font is opened.
    fonts_.Reserve(2);
    TTF_Font* fill = fonts_.Get(key.pixelSize, key.bold, 0);
    TTF_Font* font = key.outline > 0 ? fonts_.Get(key.pixelSize, key.bold, key.outline) : fill;
    if (!fill || !font) return {};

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
    int top = std::max(0, (fontHeight - advance + 1) / 2);
    int o = key.outline;
    int blockHeight = advance * static_cast<int>(lines.size());
    int width = blockWidth + 2 * o;
    int height = blockHeight + 2 * top + 2 * o;
    if (blockWidth <= 0) return {};

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return {};
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!line) {
            Log::Warn("cannot render text \"{}\": {}", lines[i], TTF_GetError());
            continue;
        }
        int x = 0;
        if (key.align == LineAlign::Center) x = (blockWidth - widths[i]) / 2;
        if (key.align == LineAlign::Right) x = blockWidth - widths[i];
        // Each line's font box centred on its line box.
        int y = top + static_cast<int>(i) * advance + (advance - fontHeight) / 2;
        SDL_Rect dst{x, y, line->w, line->h};
        // Blended, not copied: a line's font box reaches into the line above, and copying its clear pixels
        // would cut off that line's descenders.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, block, &dst);
        SDL_FreeSurface(line);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!tex) {
        Log::Warn("cannot make a texture for text \"{}\": {}", text, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return {tex, width, height, top, blockWidth, blockHeight};
}

Vector2 TextCache::Measure(std::string_view text, float size, bool bold, float wrapWidth) {
    int px = static_cast<int>(std::lround(size));
    if (text.empty() || px <= 0) return {};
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
