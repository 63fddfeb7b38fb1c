/*
 * Computes one scale and two offsets in Fit, which the conversions then apply in opposite
 * directions, flipping y on the way.
 */
#include "engine/backend/sdl/Letterbox.h"

#include <algorithm>

namespace Engine {

// The smaller ratio wins so that both sides fit: 800 × 600 in 1920 × 1080 gives min(2.4, 1.8) =
// 1.8, a view of 1440 × 1080 and offsets of 240 and 0. Sizes are raised to at least 1, so scale_
// is never zero for WindowToCanvas to divide by.
Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int canvasWidth, int canvasHeight) {
    Letterbox l;
    l.canvasWidth_ = std::max(canvasWidth, 1);
    l.canvasHeight_ = std::max(canvasHeight, 1);
    float ow = static_cast<float>(std::max(outputWidth, 1));
    float oh = static_cast<float>(std::max(outputHeight, 1));
    l.scale_ = std::min(ow / static_cast<float>(l.canvasWidth_), oh / static_cast<float>(l.canvasHeight_));
    l.offsetX_ = (ow - l.ViewWidth()) * 0.5f;
    l.offsetY_ = (oh - l.ViewHeight()) * 0.5f;
    return l;
}

Vector2 Letterbox::WindowToCanvas(Vector2 window) const {
    return {(window.x - offsetX_) / scale_,
            static_cast<float>(canvasHeight_) - (window.y - offsetY_) / scale_};
}

Vector2 Letterbox::CanvasToWindow(Vector2 canvas) const {
    return {offsetX_ + canvas.x * scale_, offsetY_ + (static_cast<float>(canvasHeight_) - canvas.y) * scale_};
}

bool Letterbox::OnCanvas(Vector2 window) const {
    // Edges count: a touch at the very edge of a window without bars is still on the canvas.
    return window.x >= offsetX_ && window.x <= offsetX_ + ViewWidth() && window.y >= offsetY_ &&
           window.y <= offsetY_ + ViewHeight();
}

}  // namespace Engine
