#pragma once
// Line breaking for drawn text. Lines break at newlines; with a width limit also at spaces and between
// Chinese characters (never before closing punctuation such as "，" or "。"), and inside a word only when the
// word alone is wider than the limit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::TextLayout {

// Width of a piece of text in pixels.
using Measure = std::function<float(std::string_view)>;

// maxWidth <= 0: break at newlines only.
std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const Measure& measure);

// Splits UTF-8 text into code points; a malformed byte counts as one code point on its own.
std::vector<std::string_view> CodePoints(std::string_view text);

}  // namespace Engine::TextLayout
