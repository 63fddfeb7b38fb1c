#pragma once
// The painter of runs without a window: draws nothing, counts the calls, and measures text roughly
// (0.55 × size per Latin character, 1.0 × size per CJK or full-width character, lines 1.2 × size apart),
// close enough for layouts that size themselves to their text.
#include <cstddef>
#include <string_view>

#include "engine/ui/UIPainter.h"

namespace Engine {

class NullPainter : public UIPainter {
public:
    void DrawRect(const UIBox&, Color, float, float) override { drawCalls_++; }
    void DrawSprite(const UIBox&, std::string_view, Color, const UIFill&) override { drawCalls_++; }
    void DrawText(const UIBox&, std::string_view, float, Color, TextAlign, bool, bool) override {
        drawCalls_++;
    }
    Vector2 MeasureText(std::string_view text, float size, bool bold) override;
    Vector2 SpriteSize(std::string_view) override { return {}; }

    size_t DrawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

    // True for code points drawn a full em wide (CJK ideographs, kana, Hangul, full-width forms).
    static bool IsWide(char32_t c);

private:
    size_t drawCalls_ = 0;
};

}  // namespace Engine
