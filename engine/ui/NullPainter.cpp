/*
 * Estimates text size without a font: MeasureText decodes UTF-8 one code point at a time, adds a
 * full or narrow advance as IsWide decides, and keeps the widest line.
 */
#include "engine/ui/NullPainter.h"

#include <algorithm>

namespace Engine {

namespace {
// Decodes one UTF-8 code point at `i` and moves past it; a malformed byte counts as one character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes should follow: 0xE4 gives 2, so the bytes E4
    // B8 AD combine into U+4E2D.
    const size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    bool ok = extra > 0 && i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // ASCII also lands here, since its `extra` is 0. Moving on by one byte keeps the caller's loop
    // advancing on malformed input.
    if (!ok) {
        i++;
        return b0;
    }
    char32_t c = b0 & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += extra + 1;
    return c;
}
}  // namespace

bool NullPainter::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

Vector2 NullPainter::MeasureText(std::string_view text, float size, bool bold) {
    const float narrow = (bold ? 0.6f : 0.55f) * size;
    float widest = 0.0f, line = 0.0f;
    // Each newline adds a line, even a trailing one. At size 10, regular weight, "ab" measures 11
    // x 12 and "ab\n" measures 11 x 24.
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            lines++;
            continue;
        }
        line += IsWide(c) ? size : narrow;
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * 1.2f * size};
}

}  // namespace Engine
