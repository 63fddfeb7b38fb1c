#pragma once
// Where the window backend gets sprite pixels from when it packs its atlas at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct SpriteImageView {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;  // width × height × 4 bytes, top row first, straight alpha
    float pixelsPerUnit = 100.0f;   // world size = pixel size / pixelsPerUnit
    Vector2 pivot{0.5f, 0.5f};      // the point placed at the transform, as a fraction from the bottom left
};

class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    virtual std::vector<std::string> Ids() const = 0;
    // False when there is no such sprite.
    virtual bool Find(std::string_view id, SpriteImageView& out) const = 0;
};

}  // namespace Engine
