/*
 * Chooses a regular and a bold face once in Init, then opens them on demand in Get, caching each
 * font by pixel size, weight and outline. The cache owns the fonts, so a pointer from Get is valid
 * only until the cache is emptied, which Init, Reserve, Get itself and the destructor can do.
 */
#include "engine/backend/sdl/FontSet.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Sizes come and go as the window is resized; past this many open fonts all are closed and reopened on use.
constexpr size_t MaxOpenFonts = 48;

bool Readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return static_cast<bool>(f);
}
}  // namespace

// Must run before TTF_Quit, as SDL_ttf needs its fonts closed first.
FontSet::~FontSet() {
    CloseAll();
}

void FontSet::CloseAll() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

// Opens face 0 just to count the faces, then opens them in turn until a family name matches. False
// means that the file could not be opened, and `out` is then untouched; an unmatched family still
// succeeds with face 0.
bool FontSet::FindFace(const std::string& path, const std::string& family, Face& out) {
    if (path.empty() || !Readable(path)) return false;
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 12, 0);
    if (!probe) return false;
    long faces = std::max(1L, TTF_FontFaces(probe));
    TTF_CloseFont(probe);
    out = {path, 0, false};
    if (family.empty()) return true;
    for (long i = 0; i < faces; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
        if (!f) continue;
        const char* name = TTF_FontFaceFamilyName(f);
        bool match = name && family == name;
        TTF_CloseFont(f);
        if (match) {
            out.index = i;
            return true;
        }
    }
    return true;  // not a collection with that face: its first face
}

bool FontSet::Init(const FontPaths& paths) {
    CloseAll();
    ready_ = false;
    if (FindFace(paths.regular, paths.family, regular_)) {
        // Without a bold file, the regular face stands in and Get applies SDL_ttf's bold style to
        // it.
        if (!FindFace(paths.bold, paths.family, bold_)) bold_ = {regular_.path, regular_.index, true};
    } else if (FindFace(paths.fallbackRegular, "", regular_)) {
        Log::Warn("font {} not found; text falls back to {} (no Chinese glyphs)", paths.regular,
                  paths.fallbackRegular);
        if (!FindFace(paths.fallbackBold, "", bold_)) bold_ = {regular_.path, regular_.index, true};
    } else {
        Log::Error("no font could be opened ({}, {}); text will not be drawn", paths.regular,
                   paths.fallbackRegular);
        return false;
    }
    description_ = regular_.path + "#" + std::to_string(regular_.index);
    ready_ = true;
    return true;
}

// Call before fetching several fonts to be used together, so that a later Get does not close an
// earlier one. With 47 open, Reserve(2) empties the cache; with 46 both still fit. This holds for
// counts up to MaxOpenFonts.
void FontSet::Reserve(size_t count) {
    if (open_.size() + count > MaxOpenFonts) CloseAll();
}

TTF_Font* FontSet::Get(int pixelSize, bool bold, int outline) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (open_.size() >= MaxOpenFonts) CloseAll();
    const Face& face = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        Log::Error("cannot open font {} at size {}: {}", face.path, pixelSize, TTF_GetError());
        return nullptr;
    }
    // Style and outline are set on the font itself, which is why both weight and outline belong to
    // the key.
    if (bold && face.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.emplace(key, font);
    return font;
}

}  // namespace Engine
