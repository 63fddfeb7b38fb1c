/*
 * Fills numbered placeholders in one left-to-right pass and turns numbers into the texts that fill
 * them. FormatText takes arguments already converted by ToText, whose integer overloads share
 * Chars and whose float and double overloads share FractionText. Inserted arguments are not
 * scanned again, so braces inside them stay as they are.
 */
#include "engine/ui/TextFormat.h"

#include <charconv>
#include <cmath>

namespace Engine {

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}" and uses no argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i++;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // The bound keeps index from overflowing: once it reaches 1000 no further digit is
            // read, so a longer number misses its '}' and stays as text.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && index < 1000) {
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                digits = true;
                j++;
            }
            if (digits && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace {
template <class T>
std::string Chars(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Shortest digits that read back to the same value, written out in full (not "1e+06") for the sizes a
// screen shows.
template <class T>
std::string FractionText(T v) {
    if (v == T(0)) return "0";  // also -0
    if (std::isnan(v)) return "NaN";
    const T mag = std::fabs(v);
    // Tiny, huge and infinite values take the general form, which may use an exponent; the limits
    // also keep the fixed form within 64 characters.
    if (std::isinf(v) || mag < T(1e-5) || mag >= T(1e15)) return Chars(v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string ToText(int v) {
    return Chars(v);
}
std::string ToText(long v) {
    return Chars(v);
}
std::string ToText(long long v) {
    return Chars(v);
}
std::string ToText(unsigned v) {
    return Chars(v);
}
std::string ToText(unsigned long v) {
    return Chars(v);
}
std::string ToText(unsigned long long v) {
    return Chars(v);
}
std::string ToText(float v) {
    return FractionText(v);
}
std::string ToText(double v) {
    return FractionText(v);
}

}  // namespace Engine
