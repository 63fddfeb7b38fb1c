#pragma once
// Where the fixed-shape canvas sits inside the window: scaled to fit, centred, with bars on the long side.
// Canvas pixels have their origin at the bottom left with y up (as the world's screen); window pixels have
// theirs at the top left with y down.
#include "engine/core/Math.h"

namespace Engine {

class Letterbox {
public:
    Letterbox() = default;
    // Fits a canvasWidth × canvasHeight canvas into an outputWidth × outputHeight window.
    static Letterbox Fit(int outputWidth, int outputHeight, int canvasWidth, int canvasHeight);

    float Scale() const { return scale_; }  // window pixels per canvas pixel
    float OffsetX() const { return offsetX_; }
    float OffsetY() const { return offsetY_; }
    float ViewWidth() const { return static_cast<float>(canvasWidth_) * scale_; }
    float ViewHeight() const { return static_cast<float>(canvasHeight_) * scale_; }
    int CanvasWidth() const { return canvasWidth_; }
    int CanvasHeight() const { return canvasHeight_; }

    Vector2 WindowToCanvas(Vector2 window) const;
    Vector2 CanvasToWindow(Vector2 canvas) const;
    // Whether a window point lies on the canvas rather than on a bar.
    bool OnCanvas(Vector2 window) const;

private:
    float scale_ = 1.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    int canvasWidth_ = 1;
    int canvasHeight_ = 1;
};

}  // namespace Engine
