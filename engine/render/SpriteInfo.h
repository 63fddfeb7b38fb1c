#pragma once
// A drawn sprite: its picture and what the renderer needs to place it in the world.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace Engine {

struct SpriteInfo {
    std::string id;
    Bitmap image;
    // The point of the picture that sits on the object's position, as a fraction of its size:
    // (0, 0) is the bottom-left corner, (1, 1) the top-right, (0.5, 0.5) the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    Vector2 WorldSize() const {
        return {static_cast<float>(image.Width()) / pixelsPerUnit,
                static_cast<float>(image.Height()) / pixelsPerUnit};
    }
};

}  // namespace Engine
