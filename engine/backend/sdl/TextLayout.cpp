/*
 * Breaks text into lines, learning widths only through a callback, so it depends on no font
 * library. BreakLines splits at newlines and, when there is a limit, passes each paragraph to
 * BreakParagraph. That takes the pieces cut by Tokens and adds them to the current line for as
 * long as they fit. Pieces are views into the caller's text, and only lines are copied into
 * strings. Cuts fall between code points, so a valid UTF-8 sequence is not split.
 */
#include "engine/backend/sdl/TextLayout.h"

#include <cstdint>

namespace Engine::TextLayout {

namespace {

// The high bits of the first byte give the length: 0xE4 shifted by 4 is 0xE, so three bytes. A
// stray continuation byte counts as 1.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Expects one non-empty piece from CodePoints, whose follow bytes are already checked. E3 80 82
// gives 3 << 12 | 0 << 6 | 2 = 0x3002.
uint32_t Decode(std::string_view cp) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(cp[i])); };
    switch (cp.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Characters that may stand alone on either side of a line break: Chinese, Japanese and Korean script,
// their punctuation and full-width forms.
bool IsWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool NoBreakBefore(uint32_t c) {
    // Tokens joins these to the piece before them, so no break falls in front of one unless
    // BreakParagraph has to split a piece wider than the line.
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x2019:
        case 0x201D:
        case 0x2026:
        case 0x00B7:
        case ',':
        case '.':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
        case ']':
        case '}':
        case '%':
            return true;
        default:
            return false;
    }
}

bool IsSpace(std::string_view cp) {
    return cp == " " || cp == "\t";
}

// Pieces that stay together: a run of spaces, a word of narrow characters, or one wide character,
// each with any closing punctuation that follows it.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> cps = CodePoints(line);
    std::vector<std::string_view> out;
    size_t i = 0;
    const char* base = line.data();
    auto offset = [&](size_t k) { return static_cast<size_t>(cps[k].data() - base); };
    // "Hi, 你好。" becomes "Hi,", " ", "你" and "好。". Each round takes at least one code point, so the
    // loop ends.
    while (i < cps.size()) {
        size_t j = i + 1;
        if (IsSpace(cps[i])) {
            while (j < cps.size() && IsSpace(cps[j])) ++j;
        } else if (!IsWide(Decode(cps[i]))) {
            while (j < cps.size() && !IsSpace(cps[j]) && !IsWide(Decode(cps[j]))) ++j;
        }
        while (j < cps.size() && NoBreakBefore(Decode(cps[j]))) ++j;
        size_t end = j < cps.size() ? offset(j) : line.size();
        out.push_back(line.substr(offset(i), end - offset(i)));
        i = j;
    }
    return out;
}

std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void BreakParagraph(std::string_view para, float maxWidth, const Measure& measure,
                    std::vector<std::string>& out) {
    std::string line;
    for (std::string_view token : Tokens(para)) {
        bool space = IsSpace(token.substr(0, 1));
        if (line.empty() && space) continue;  // no spaces at the start of a wrapped line
        std::string candidate = line + std::string(token);
        // Trailing spaces do not count against the limit. The line may carry them past it, and
        // they are cut when it is written out.
        if (measure(TrimTrailingSpaces(candidate)) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out.emplace_back(TrimTrailingSpaces(line));
            line.clear();
            if (space) continue;
        }
        if (measure(token) <= maxWidth) {
            line = std::string(token);
            continue;
        }
        // A word wider than the line: break it between characters.
        for (std::string_view cp : CodePoints(token)) {
            std::string c = line + std::string(cp);
            // Without the test for an empty line, a character wider than the limit would put an
            // empty line before itself. What is left at the end stays in line, so the next piece
            // can still join it.
            if (!line.empty() && measure(c) > maxWidth) {
                out.push_back(line);
                line = std::string(cp);
            } else {
                line = std::move(c);
            }
        }
    }
    // A paragraph that is empty or all spaces still gives one empty line, so blank lines keep
    // their height.
    out.emplace_back(TrimTrailingSpaces(line));
}

}  // namespace

std::vector<std::string_view> CodePoints(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        bool ok = i + n <= text.size();
        // A sequence that is cut short or has a wrong follow byte shrinks to its first byte, and
        // reading resumes at the next one: C3 followed by "A" gives two pieces. Joined together,
        // the pieces are exactly the input.
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!ok) n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Gives at least one line, even for empty text, and "a\n" gives "a" and an empty line. After a
// final newline start equals the text's size, which substr still accepts.
std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const Measure& measure) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Text with CR LF line ends would otherwise keep a CR at the end of each line.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth > 0.0f)
            BreakParagraph(para, maxWidth, measure, out);
        else
            out.emplace_back(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace Engine::TextLayout
