#pragma once
// Numbered placeholders in display texts: "{0}" is replaced by the first argument, "{1}" by the second, and
// so on; "{{" and "}}" stand for literal braces. A placeholder without an argument stays as written, so a
// missing value shows up on screen instead of vanishing.
//
//   FormatText("Collect {0} coins", 250)       -> "Collect 250 coins"
//   FormatText("+{0}% damage", 12.5f)          -> "+12.5% damage"
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

// Arguments as they appear on screen: whole numbers as digits, fractions in their shortest exact form
// (0.1f -> "0.1", 5.0f -> "5").
inline std::string ToText(const std::string& s) {
    return s;
}
inline std::string ToText(std::string_view s) {
    return std::string(s);
}
inline std::string ToText(const char* s) {
    return s ? std::string(s) : std::string();
}
std::string ToText(int v);
std::string ToText(long v);
std::string ToText(long long v);
std::string ToText(unsigned v);
std::string ToText(unsigned long v);
std::string ToText(unsigned long long v);
std::string ToText(float v);
std::string ToText(double v);

template <class... A>
std::string FormatText(std::string_view pattern, const A&... args) {
    return FormatText(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace Engine
