/*
 * Packs the library's images into shared texture pages and records for each sprite where its
 * pixels lie. Build first collects the usable images, has them placed, copies their pixels into
 * page buffers in memory, and only then uploads the pages as textures. Images too large for a page
 * get a texture of their own. Entries merely point at the textures, which pages_ owns until the
 * atlas is destroyed, and Find looks the entries up by id.
 */
#include "engine/backend/sdl/SpriteAtlas.h"

#include <algorithm>
#include <tuple>

#include "engine/backend/sdl/ShelfPacker.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace Engine {

namespace {
// A border round every sprite, so filtering never picks up a neighbour. It repeats the sprite's own edge
// pixels: filtering at the edge of an opaque picture (a ground tile) then blends the picture with itself,
// not with a transparent border that would draw a dark line where two tiles meet.
constexpr int Padding = 1;

// Copies an image into a page with its top-left pixel at (px, py). The loops run past the image by
// the border, and clamping repeats the nearest edge pixel there. The page must therefore have room
// for the border on all sides, which the packer's padding provides.
void CopyInto(std::vector<uint32_t>& page, int pageWidth, const Bitmap& img, int px, int py, int border) {
    const int w = img.Width(), h = img.Height();
    for (int y = -border; y < h + border; ++y) {
        const int sy = std::clamp(y, 0, h - 1);
        const uint8_t* row = img.Data() + static_cast<size_t>(sy) * static_cast<size_t>(img.Pitch());
        uint32_t* dst = page.data() + static_cast<size_t>(py + y) * static_cast<size_t>(pageWidth) + px;
        for (int x = -border; x < w + border; ++x) {
            const uint8_t* src = row + static_cast<size_t>(std::clamp(x, 0, w - 1)) * 4;
            // Reorders the bytes from R, G, B, A into one ARGB word to match the texture format:
            // 11 22 33 FF becomes 0xFF112233.
            dst[x] = (uint32_t{src[3]} << 24) | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
        }
    }
}
}  // namespace

SpriteAtlas::~SpriteAtlas() {
    // Sprites on a page share its texture, so textures are freed through this list and not through
    // the entries. The renderer must outlive the atlas, because destroying it frees its textures
    // too.
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
}

size_t SpriteAtlas::Build(const SpriteLibrary& library, int pageSize) {
    SDL_RendererInfo info{};
    bool software = false;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // A page must not exceed what the renderer can create; a limit of 0 means it names none.
        // If the query fails, the requested size stands.
        if (info.max_texture_width > 0) pageSize = std::min(pageSize, info.max_texture_width);
        if (info.max_texture_height > 0) pageSize = std::min(pageSize, info.max_texture_height);
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    std::vector<const SpriteInfo*> sprites;
    std::vector<std::pair<int, int>> sizes;
    for (const std::string& id : library.Ids()) {
        const SpriteInfo* sprite = library.Find(id);
        if (!sprite || sprite->image.Empty()) {
            Log::Error("sprite \"{}\" has no pixels; it is not drawn", id);
            continue;
        }
        // Both lists grow together, so index i means the same sprite in sprites, sizes and the
        // packer's result.
        sprites.push_back(sprite);
        sizes.emplace_back(sprite->image.Width(), sprite->image.Height());
    }

    ShelfPacker packer(pageSize, Padding);
    std::vector<ShelfPacker::Placement> placed = packer.Pack(sizes);
    std::vector<std::vector<uint32_t>> pagePixels(static_cast<size_t>(packer.PageCount()));
    // Pages keep their full width but are only as high as their shelves reach, which saves memory
    // on the last one.
    for (int p = 0; p < packer.PageCount(); ++p)
        pagePixels[static_cast<size_t>(p)].assign(
            static_cast<size_t>(pageSize) * static_cast<size_t>(packer.PageHeights()[static_cast<size_t>(p)]),
            0u);

    auto makeTexture = [&](const std::vector<uint32_t>& px, int w, int h,
                           SDL_ScaleMode mode) -> SDL_Texture* {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            Log::Error("cannot create a {}x{} sprite texture: {}", w, h, SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, mode);
        // From here the atlas owns the texture, whether or not an entry comes to use it.
        pages_.push_back(t);
        return t;
    };
    // Both textures of a page: filtered, and the one turned sprites use.
    auto makePage = [&](const std::vector<uint32_t>& px, int w,
                        int h) -> std::pair<SDL_Texture*, SDL_Texture*> {
        SDL_Texture* t = makeTexture(px, w, h, SDL_ScaleModeLinear);
        // Only the software renderer gets a second, unfiltered copy for turned sprites; otherwise
        // both pointers name the same texture. If the second copy cannot be made, the filtered one
        // stands in.
        if (!t || !software) return {t, t};
        SDL_Texture* turned = makeTexture(px, w, h, SDL_ScaleModeNearest);
        return {t, turned ? turned : t};
    };

    for (size_t i = 0; i < sprites.size(); ++i)
        if (placed[i].page >= 0)
            CopyInto(pagePixels[static_cast<size_t>(placed[i].page)], pageSize, sprites[i]->image,
                     placed[i].x, placed[i].y, Padding);
    std::vector<std::pair<SDL_Texture*, SDL_Texture*>> pageTextures;
    // The upload takes the pixels as they are now, so every sprite must be in its page buffer
    // before this.
    for (int p = 0; p < packer.PageCount(); ++p)
        pageTextures.push_back(makePage(pagePixels[static_cast<size_t>(p)], pageSize,
                                        packer.PageHeights()[static_cast<size_t>(p)]));

    size_t packed = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Bitmap& img = sprites[i]->image;
        Entry e;
        // Drawing divides by this value, so zero or less is replaced by 100.
        e.pixelsPerUnit = sprites[i]->pixelsPerUnit > 0.0f ? sprites[i]->pixelsPerUnit : 100.0f;
        e.pivot = sprites[i]->pivot;
        if (placed[i].page >= 0) {
            std::tie(e.texture, e.turned) = pageTextures[static_cast<size_t>(placed[i].page)];
            e.textureWidth = pageSize;
            e.textureHeight = packer.PageHeights()[static_cast<size_t>(placed[i].page)];
            e.source = {placed[i].x, placed[i].y, img.Width(), img.Height()};
        } else {  // larger than a page: a texture of its own
            std::vector<uint32_t> own(static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height()));
            // Nothing lies next to the image in its own texture, so it needs no border.
            CopyInto(own, img.Width(), img, 0, 0, 0);
            std::tie(e.texture, e.turned) = makePage(own, img.Width(), img.Height());
            e.textureWidth = img.Width();
            e.textureHeight = img.Height();
            e.source = {0, 0, img.Width(), img.Height()};
        }
        // A sprite whose texture could not be created gets no entry: Find then returns null for
        // it, and it is left out of the count.
        if (!e.texture) continue;
        entries_[sprites[i]->id] = e;
        ++packed;
    }
    return packed;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(std::string_view id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace Engine
