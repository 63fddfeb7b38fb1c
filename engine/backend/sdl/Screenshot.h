#pragma once
// The pixels the window shows, as read back after a frame.
#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel

    bool Empty() const { return rgba.empty(); }
    // x from the left, y from the top (window pixels).
    std::array<uint8_t, 4> Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace Engine
