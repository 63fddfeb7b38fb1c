#pragma once
// Draws what the world's main camera sees: every enabled sprite, world text and particle system, back to
// front by sorting layer, then sorting order (sprites, then texts, then particles at equal places, otherwise
// in registry order).
#include <cstddef>
#include <vector>

namespace Engine {

class World;
class SdlCanvas;

class SceneDrawer {
public:
    struct Stats {
        size_t sprites = 0;  // drawn this frame
        size_t texts = 0;
        size_t particles = 0;
        size_t culled = 0;  // outside the view
    };

    // Clears the canvas to the camera's background colour and draws the scene; black without a camera.
    void Draw(World& world, SdlCanvas& canvas);
    const Stats& LastFrame() const { return stats_; }

private:
    enum class Kind { Sprite, Text, Particles };
    struct Item {
        int layer;
        int order;
        Kind kind;
        size_t index;
    };
    std::vector<Item> items_;
    Stats stats_;
};

}  // namespace Engine
