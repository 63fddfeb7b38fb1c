#pragma once
// An RGBA picture in memory: 8 bits per channel, bytes in the order R, G, B, A, rows from the top.
// Colours use straight (not premultiplied) alpha, the form an SDL texture of format SDL_PIXELFORMAT_RGBA32
// drawn with SDL_BLENDMODE_BLEND expects.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Bitmap {
public:
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        constexpr bool operator==(const Pixel&) const = default;
    };

    Bitmap() = default;
    // A transparent picture. Sizes below zero count as zero.
    Bitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Bytes per row.
    int Pitch() const { return width_ * 4; }
    const uint8_t* Data() const { return pixels_.data(); }
    uint8_t* Data() { return pixels_.data(); }

    // Out-of-range reads give a transparent pixel; out-of-range writes are ignored.
    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel p);
    void Fill(Pixel p);

    // Copies `src` with its top-left corner at (x, y), replacing what is there; clipped to this picture.
    void Blit(const Bitmap& src, int x, int y);
    // Draws `src` over this picture at (x, y) with alpha blending; clipped.
    void BlendOver(const Bitmap& src, int x, int y);
    // A copy `factor` times larger, each pixel a block (for looking at small sprites).
    Bitmap Magnified(int factor) const;

    // Sum of alpha / 255 over all pixels: the covered area in pixels.
    double CoveredArea() const;

    // PNG files, through SDL_image. On failure returns false / nothing and, if given, fills `error`.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    static std::optional<Bitmap> LoadPng(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace Engine
