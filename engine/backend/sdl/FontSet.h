#pragma once
// The fonts text is drawn with, opened on demand per pixel size, weight and outline width.
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

#include "engine/backend/sdl/FontPaths.h"

namespace Engine {

class FontSet {
public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Finds the font files; false when no font can be opened at all.
    bool Init(const FontPaths& paths);
    // A font of the given pixel size, weight and outline, or null. Opening one may close every font opened
    // before (see Reserve): a caller that needs two at once reserves room for them first.
    TTF_Font* Get(int pixelSize, bool bold, int outline);
    // Makes room for `count` more fonts, so that the next `count` calls of Get close none.
    void Reserve(size_t count);
    const std::string& Description() const { return description_; }

private:
    struct Face {
        std::string path;
        long index = 0;
        bool synthesizeBold = false;
    };
    static bool FindFace(const std::string& path, const std::string& family, Face& out);
    void CloseAll();

    Face regular_;
    Face bold_;
    bool ready_ = false;
    std::string description_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> open_;
};

}  // namespace Engine
