#pragma once
// The small arithmetic that sprite files may write in place of a number, so that frames and variants
// can share one drawing: "$step * 2", "10 + 6 * sin($t * 360)", "-$lean". Numbers, parameters ($name),
// + - * / %, unary minus, parentheses, and the functions sin and cos (degrees), abs, floor, sqrt,
// min, max and lerp(a, b, t).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class SpriteExpression {
public:
    // Gives the value of a parameter (named without its '$'), or nothing when it is unknown. May record
    // its own error text in `error` (for example a parameter that refers to itself).
    using Lookup = std::function<std::optional<float>(std::string_view name, std::string& error)>;

    // The value of `text`, or nothing with `error` saying what is wrong.
    static std::optional<float> Evaluate(std::string_view text, const Lookup& lookup, std::string& error);
};

}  // namespace Engine
