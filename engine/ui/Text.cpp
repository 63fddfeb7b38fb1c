#include "engine/ui/Text.h"

#include "engine/ui/UISystem.h"

namespace Engine {

void Text::SetText(std::string text) {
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

void Text::Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const {
    if (shown_.empty()) return;
    const Color c = DrawColor(GetColor(), state);
    if (c.a <= 0.0f) return;
    painter.DrawText(box, shown_, fontSize_ * state.pixelScale, c, align_, wrap_, bold_);
}

}  // namespace Engine
