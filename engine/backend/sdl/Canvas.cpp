/*
 * Passes drawing and measuring calls to the attached SdlCanvas; with none attached, drawing does
 * nothing and queries return empty values, except MeasureText, which estimates. Overlays are kept
 * here, sorted by order, and RunOverlays hands each one this canvas to draw through.
 */
#include "engine/backend/sdl/Canvas.h"

#include <algorithm>

#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/TextLayout.h"

namespace Engine {

void Canvas::FillRect(const CanvasRect& rect, Color color) {
    if (backend_) backend_->FillRect(rect, color);
}

void Canvas::FillRoundedRect(const CanvasRect& rect, float radius, Color color) {
    if (backend_) backend_->RoundedRect(rect, radius, 0.0f, color);
}

void Canvas::StrokeRoundedRect(const CanvasRect& rect, float radius, float thickness, Color color) {
    // A thickness of 0 is how FillRoundedRect asks for a solid shape, so an outline of no width
    // must stop here or it would fill the rect.
    if (backend_ && thickness > 0.0f) backend_->RoundedRect(rect, radius, thickness, color);
}

bool Canvas::DrawSprite(std::string_view id, const CanvasRect& rect, const ImageStyle& style) {
    return backend_ ? backend_->DrawSprite(id, rect, style) : false;
}

bool Canvas::HasSprite(std::string_view id) const {
    return backend_ && backend_->HasSprite(id);
}

Vector2 Canvas::SpriteSize(std::string_view id) const {
    return backend_ ? backend_->SpriteSize(id) : Vector2{};
}

void Canvas::DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style) {
    if (backend_) backend_->DrawText(text, rect, style);
}

Vector2 Canvas::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) const {
    if (backend_) return backend_->MeasureText(text, style, maxWidth);
    // Without fonts: Chinese characters a full em wide, others about half, lines 1.45 em apart (as Noto).
    auto measure = [&](std::string_view s) {
        float w = 0.0f;
        // Code points of three or more UTF-8 bytes count as a full em. At size 40, "Hi" measures 2
        // * 0.55 * 40 = 44.
        for (std::string_view cp : TextLayout::CodePoints(s))
            w += style.size * (cp.size() >= 3 ? 1.0f : 0.55f);
        return w;
    };
    std::vector<std::string> lines = TextLayout::BreakLines(text, style.wrap ? maxWidth : 0.0f, measure);
    float w = 0.0f;
    for (const std::string& l : lines) w = std::max(w, measure(l));
    // Line spacing stretches only the gaps between lines, not the last line: at size 40 one line
    // is 58 high, and two lines at spacing 1.5 are 58 * 1.5 + 58 = 145.
    float line = style.size * 1.45f;
    return text.empty() ? Vector2{}
                        : Vector2{w, line * style.lineSpacing * static_cast<float>(lines.size() - 1) + line};
}

TextCacheStats Canvas::TextStats() const {
    return backend_ ? backend_->TextStats() : TextCacheStats{};
}

void Canvas::PushClip(const CanvasRect& rect) {
    if (backend_) backend_->PushClip(rect);
}

void Canvas::PopClip() {
    if (backend_) backend_->PopClip();
}

Canvas::OverlayId Canvas::AddOverlay(int order, Overlay overlay) {
    // Inserting before the first larger order keeps the list sorted and ties in insertion order:
    // with orders 0, 5, 9, a new 5 lands just before the 9.
    auto pos =
        std::find_if(overlays_.begin(), overlays_.end(), [&](const Entry& e) { return e.order > order; });
    overlays_.insert(pos, Entry{nextOverlay_, order, std::move(overlay)});
    return nextOverlay_++;
}

void Canvas::RemoveOverlay(OverlayId id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [&](const Entry& e) { return e.id == id; }),
        overlays_.end());
}

void Canvas::RunOverlays() {
    // Copy the ids: an overlay may add or remove overlays.
    std::vector<OverlayId> ids;
    ids.reserve(overlays_.size());
    for (const Entry& e : overlays_) ids.push_back(e.id);
    for (OverlayId id : ids) {
        auto it =
            std::find_if(overlays_.begin(), overlays_.end(), [&](const Entry& e) { return e.id == id; });
        // An overlay removed earlier in this pass is skipped; one added during the pass waits for
        // the next call, as its id was not copied.
        if (it == overlays_.end()) continue;
        // Runs a copy, since the overlay may remove itself or make the vector reallocate, which
        // would destroy the stored function during its own call.
        Overlay fn = it->fn;
        if (fn) fn(*this);
    }
}

}  // namespace Engine
