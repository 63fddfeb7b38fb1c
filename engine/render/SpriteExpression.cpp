/*
 * Computes a number straight from text by recursive descent, without building a tree. Evaluate
 * clears the error and runs a one-use parser whose levels call each other from the loosest binding
 * to the tightest: Sum, Product, Unary, Primary, with Primary going back to Sum for parentheses
 * and arguments. They share one position in the text, which moves forward as characters are
 * consumed. An empty optional means failure and is passed up at once, so parsing stops at the
 * first error.
 */
#include "engine/render/SpriteExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

namespace {

// Holds references to the lookup and the error text, so both must outlive it. It serves a single
// Run, since the position is not rewound.
class Parser {
public:
    Parser(std::string_view text, const SpriteExpression::Lookup& lookup, std::string& error)
        : text_(text), lookup_(lookup), error_(error) {}

    // Text left over after a complete sum is an error: in "2 3" the sum ends after 2 and the 3 is
    // reported. The finite check comes last, so it also catches an overflow on the way, as in
    // "1e38 * 10".
    std::optional<float> Run() {
        std::optional<float> v = Sum();
        if (!v) return std::nullopt;
        Skip();
        if (pos_ != text_.size()) return Fail("unexpected '" + std::string(1, text_[pos_]) + "'");
        if (!std::isfinite(*v)) return Fail("the result is not a finite number");
        return v;
    }

private:
    // Keeps the first message, so a precise one from deeper down is not overwritten. Returns the
    // empty result so that callers can report and fail in one statement.
    std::optional<float> Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
        return std::nullopt;
    }

    // The cast is needed because isspace is undefined for negative values other than EOF, which a
    // plain char may hold.
    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    bool Eat(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Does not skip spaces first, so "$ step" gives an empty name, which Primary refuses.
    std::string Identifier() {
        size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Looping over the operators makes them group from the left: "10 - 4 - 3" is (10 - 4) - 3 = 3.
    std::optional<float> Sum() {
        std::optional<float> v = Product();
        while (v) {
            if (Eat('+')) {
                std::optional<float> r = Product();
                if (!r) return std::nullopt;
                *v += *r;
            } else if (Eat('-')) {
                std::optional<float> r = Product();
                if (!r) return std::nullopt;
                *v -= *r;
            } else {
                break;
            }
        }
        return v;
    }

    // In "10 + 6 * 2" this reduces 6 * 2 to 12 before Sum adds it. A remainder takes the sign of
    // its left side: "-7 % 3" gives -1.
    std::optional<float> Product() {
        std::optional<float> v = Unary();
        while (v) {
            if (Eat('*')) {
                std::optional<float> r = Unary();
                if (!r) return std::nullopt;
                *v *= *r;
            } else if (Eat('/')) {
                std::optional<float> r = Unary();
                if (!r) return std::nullopt;
                if (*r == 0.0f) return Fail("division by zero");
                *v /= *r;
            } else if (Eat('%')) {
                std::optional<float> r = Unary();
                if (!r) return std::nullopt;
                if (*r == 0.0f) return Fail("division by zero");
                *v = std::fmod(*v, *r);
            } else {
                break;
            }
        }
        return v;
    }

    // Signs, parentheses and arguments all recurse through here, so this one counter bounds the
    // whole parser.
    std::optional<float> Unary() {
        // Nesting deeper than any drawing needs is refused rather than risking the stack.
        struct Depth {
            int& d;
            // The expression ++v yields the variable itself, so d refers to depth_ and the
            // destructor lowers it again on every return.
            explicit Depth(int& v) : d(++v) {}
            ~Depth() { --d; }
        } depth(depth_);
        if (depth_ > 64) return Fail("the expression nests too deeply");
        if (Eat('-')) {
            std::optional<float> v = Unary();
            if (v) *v = -*v;
            return v;
        }
        if (Eat('+')) return Unary();
        return Primary();
    }

    std::optional<float> Primary() {
        Skip();
        if (pos_ >= text_.size()) return Fail("the expression ends too early");
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            std::optional<float> v = Sum();
            if (!v) return std::nullopt;
            if (!Eat(')')) return Fail("missing ')'");
            return v;
        }
        if (c == '$') {
            ++pos_;
            std::string name = Identifier();
            if (name.empty()) return Fail("'$' must be followed by a parameter name");
            // The lookup writes to its own string, so that its message, when it has one, replaces
            // the general "unknown parameter" text.
            std::string lookupError;
            std::optional<float> v = lookup_(name, lookupError);
            if (!v) return Fail(lookupError.empty() ? "unknown parameter '$" + name + "'" : lookupError);
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // strtof needs a terminating zero, which a string_view does not promise, hence the
            // copy. The distance to end tells how many characters the number took: 3 for "2.5*4".
            std::string number(text_.substr(pos_));
            char* end = nullptr;
            float v = std::strtof(number.c_str(), &end);
            if (end == number.c_str()) return Fail("bad number");
            pos_ += static_cast<size_t>(end - number.c_str());
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string name = Identifier();
            if (!Eat('(')) return Fail("unknown word '" + name + "' (parameters start with '$')");
            std::vector<float> args;
            // An empty list such as "sin()" gets past this point and is refused by the argument
            // count in Call.
            if (!Eat(')')) {
                do {
                    std::optional<float> a = Sum();
                    if (!a) return std::nullopt;
                    args.push_back(*a);
                } while (Eat(','));
                if (!Eat(')')) return Fail("missing ')' after the arguments of " + name);
            }
            return Call(name, args);
        }
        return Fail("unexpected '" + std::string(1, c) + "'");
    }

    std::optional<float> Call(const std::string& name, const std::vector<float>& a) {
        // Must be checked before any a[i] is read, since the arguments arrive in whatever number
        // the text gave. It records the error itself, so callers just return nothing.
        auto need = [&](size_t n) -> bool {
            if (a.size() == n) return true;
            Fail(name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
            return false;
        };
        if (name == "sin")
            return need(1) ? std::optional<float>(std::sin(a[0] * Mathf::Deg2Rad)) : std::nullopt;
        if (name == "cos")
            return need(1) ? std::optional<float>(std::cos(a[0] * Mathf::Deg2Rad)) : std::nullopt;
        if (name == "abs") return need(1) ? std::optional<float>(std::fabs(a[0])) : std::nullopt;
        if (name == "floor") return need(1) ? std::optional<float>(std::floor(a[0])) : std::nullopt;
        if (name == "sqrt") {
            if (!need(1)) return std::nullopt;
            if (a[0] < 0.0f) return Fail("sqrt of a negative number");
            return std::sqrt(a[0]);
        }
        if (name == "min") return need(2) ? std::optional<float>(std::min(a[0], a[1])) : std::nullopt;
        if (name == "max") return need(2) ? std::optional<float>(std::max(a[0], a[1])) : std::nullopt;
        // The third argument is not clamped: lerp(10, 20, 1.5) gives 25.
        if (name == "lerp") return need(3) ? std::optional<float>(a[0] + (a[1] - a[0]) * a[2]) : std::nullopt;
        return Fail("unknown function '" + name + "'");
    }

    std::string_view text_;
    const SpriteExpression::Lookup& lookup_;
    std::string& error_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<float> SpriteExpression::Evaluate(std::string_view text, const Lookup& lookup,
                                                std::string& error) {
    error.clear();
    return Parser(text, lookup, error).Run();
}

}  // namespace Engine
