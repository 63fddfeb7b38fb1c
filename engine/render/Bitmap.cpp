/*
 * Stores a picture as one packed byte vector, composes pictures by clipped copying or blending,
 * and exchanges them with PNG files through SDL surfaces. Pixel (x, y) starts at byte (y * width +
 * x) * 4, with no padding between rows; the copying, blending and file code all rely on that
 * layout.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace Engine {

// The vector's size uses the clamped members, which works because width_ and height_ are declared
// before pixels_. Widening to size_t first keeps the product from overflowing an int.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Bitmap::Pixel Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, Pixel px) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

void Bitmap::Fill(Pixel px) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = px.r;
        pixels_[i + 1] = px.g;
        pixels_[i + 2] = px.b;
        pixels_[i + 3] = px.a;
    }
}

void Bitmap::Blit(const Bitmap& src, int x, int y) {
    // The overlap is in this picture's coordinates. With x = -2, a source 5 wide and a target 10
    // wide, x0 is 0 and x1 is 3, so each row copies three pixels from source column 2.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    // Without an overlap x1 - x0 could be negative and would become a huge size_t in the memcpy.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* s = &src.pixels_[(static_cast<size_t>(row - y) * src.width_ + (x0 - x)) * 4];
        uint8_t* d = &pixels_[(static_cast<size_t>(row) * width_ + x0) * 4];
        std::memcpy(d, s, static_cast<size_t>(x1 - x0) * 4);
    }
}

void Bitmap::BlendOver(const Bitmap& src, int x, int y) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    for (int row = y0; row < y1; ++row) {
        const uint8_t* s = &src.pixels_[(static_cast<size_t>(row - y) * src.width_ + (x0 - x)) * 4];
        uint8_t* d = &pixels_[(static_cast<size_t>(row) * width_ + x0) * 4];
        for (int col = x0; col < x1; ++col, s += 4, d += 4) {
            // Skipping clear source pixels also keeps oa above zero for the division below.
            if (s[3] == 0) continue;
            if (s[3] == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // Straight alpha means each colour is weighted by its own coverage and the sum divided
            // by the combined alpha. Red 255 at alpha 128 over opaque black gives oa = 1, red 128
            // and alpha 255.
            float oa = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                float v = (s[k] / 255.0f * sa + d[k] / 255.0f * da * (1.0f - sa)) / oa;
                // Adding 0.5 turns the cast's truncation into rounding.
                d[k] = static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
            }
            d[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

Bitmap Bitmap::Magnified(int factor) const {
    factor = std::max(1, factor);
    Bitmap out(width_ * factor, height_ * factor);
    // Integer division picks the source pixel: with factor 3, output columns 3 to 5 all read
    // column 1.
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.Set(x, y, At(x / factor, y / factor));
    return out;
}

double Bitmap::CoveredArea() const {
    double sum = 0.0;
    // Starting at 3 in steps of 4 visits just the alpha bytes. Alphas of 255 and 51 sum to 306, an
    // area of 1.2.
    for (size_t i = 3; i < pixels_.size(); i += 4) sum += pixels_[i];
    return sum / 255.0;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = "cannot save an empty picture";
        return false;
    }
    // SDL only reads the pixels here; the cast drops a const it never uses.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                              height_, 32, Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    // The surface was made around existing memory, so freeing it leaves pixels_ intact. Doing so
    // before testing rc covers both outcomes.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return std::nullopt;
    }
    // A file may decode to another layout, such as a palette or RGB without alpha; converting
    // gives the byte order this class stores.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    Bitmap img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because the surface's pitch may include padding, which this class
    // doesn't have.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.pixels_[static_cast<size_t>(y) * img.Pitch()],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(img.Pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace Engine
