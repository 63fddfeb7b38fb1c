/*
 * Keeps a label's pattern, arguments and shown text in step, and measures and draws the result.
 * SetText, SetFormat and SetArguments rebuild shown_, which sizing and drawing read. PreferredSize
 * measures in canvas units with the UISystem's metrics, while Draw works in screen pixels with its
 * own painter.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UISystem.h"

namespace Engine {

void Text::SetText(std::string text) {
    // Copied before `text` is moved from. The literal becomes the pattern, so a later SetArguments
    // formats it.
    pattern_ = text;
    args_.clear();
    shown_ = std::move(text);
}

void Text::SetFormat(std::string pattern, std::vector<std::string> args) {
    pattern_ = std::move(pattern);
    args_ = std::move(args);
    shown_ = FormatText(pattern_, args_);
}

void Text::SetArguments(std::vector<std::string> args) {
    args_ = std::move(args);
    shown_ = FormatText(pattern_, args_);
}

Vector2 Text::PreferredSize() const {
    return UISystem::Of(GetWorld()).Metrics().MeasureText(shown_, fontSize_, bold_);
}

float Text::FittedFontSize(float width) const {
    if (!shrinkToFit_ || shown_.empty() || width <= 0.0f) return fontSize_;
    const float natural = PreferredSize().x;
    // Width is taken as proportional to font size: 40 with a natural width of 300 in 150 units
    // gives 20.
    return natural > width ? fontSize_ * width / natural : fontSize_;
}

void Text::Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const {
    if (shown_.empty()) return;
    const Color c = DrawColor(GetColor(), state);
    if (c.a <= 0.0f) return;
    float size = fontSize_ * state.pixelScale;
    bool wrap = wrap_;
    if (shrinkToFit_) {
        // Measured at the size it is drawn, so the fit follows the painter's own font.
        const float natural = painter.MeasureText(shown_, size, bold_).x;
        if (natural > box.size.x && natural > 0.0f) size *= box.size.x / natural;
        // Wrapping would break the line that has just been scaled to fit.
        wrap = false;
    }
    painter.DrawText(box, shown_, size, c, align_, wrap, bold_);
}

}  // namespace Engine
