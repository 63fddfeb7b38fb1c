/*
 * Reads a text script into a list of input events and plays that list into a world's input. Parse
 * goes line by line and gives up at the first bad one with a message that names it; Load reads a
 * file and hands its text to Parse. The player then walks the events with one index that only
 * moves forward, so replay depends on the rule Parse enforces: times never decrease. Points stay
 * in window coordinates until an event is delivered, when they are converted for the size the
 * screen has at that moment.
 */
#include "engine/core/InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// The words are views into the caller's text, not copies, so they last only as long as that text
// does. Parse also uses their addresses to find where typed text begins.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of a line leave j equal to i, so no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be used up: "1.5" passes, while "1.5s" stops at the s and fails.
bool Number(std::string_view word, double& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// "-1" parses as an int and is then refused by the last test, so out may have been written even
// when the result is false.
bool Whole(std::string_view word, int& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= 0;
}

// Names match exactly, in lower case. Parse's "unknown key" message lists the same names by hand,
// so a new key belongs in both places.
std::optional<Key> KeyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> names[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
        {"w", Key::W},       {"a", Key::A},         {"s", Key::S},           {"d", Key::D},
        {"escape", Key::Escape}, {"space", Key::Space}, {"enter", Key::Enter},
    };
    for (const auto& [n, k] : names)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    int lineNo = 0;
    double last = 0.0;
    // Holds lineNo by reference and so reports the line being read at the time of the call. The
    // events gathered up to then are dropped with the script.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    size_t start = 0;
    // The <= lets start equal the size, which substr still accepts: empty text, or text ending in
    // a newline, gives one last empty line, and the loop ends there.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Words splits on spaces and tabs only, so a carriage return left here would become part
        // of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The cut comes before the verb is known, so typed text cannot hold a '#' either: "1 text
        // a#b" types "a".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        InputScriptEvent e;
        e.line = lineNo;
        if (!Number(w[0], e.time) || e.time < 0.0)
            return fail("expected a time in seconds (0 or more) first, got '" + std::string(w[0]) + "'");
        // Equal times are accepted, and such events keep the order of their lines.
        if (e.time < last)
            return fail("the time " + std::string(w[0]) + " s is before the line above it (" + std::to_string(last) +
                        " s); times never go back");
        last = e.time;
        if (w.size() < 2) return fail("expected down, move, up, tap, key or text after the time");
        const std::string_view verb = w[1];
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            // The limit counts the time and the verb too: four words for a tap, five for the
            // others with their optional id.
            const size_t most = verb == "tap" ? 4 : 5;
            double x = 0.0, y = 0.0;
            if (w.size() < 4 || w.size() > most || !Number(w[2], x) || !Number(w[3], y))
                return fail("expected '" + std::string(verb) + " X Y" + (verb == "tap" ? "" : " [ID]") +
                            "' with X and Y in window coordinates");
            e.window = {static_cast<float>(x), static_cast<float>(y)};
            if (w.size() == 5 && !Whole(w[4], e.pointer))
                return fail("expected a pointer id (a whole number 0 or more), got '" + std::string(w[4]) + "'");
            // A tap becomes two events with the same time: the press is added here and the release
            // by the shared push_back after the branches.
            if (verb == "tap") {
                e.kind = InputScriptEvent::Kind::PointerDown;
                script.events_.push_back(e);
                e.kind = InputScriptEvent::Kind::PointerUp;
            } else {
                e.kind = verb == "down"   ? InputScriptEvent::Kind::PointerDown
                         : verb == "move" ? InputScriptEvent::Kind::PointerMove
                                          : InputScriptEvent::Kind::PointerUp;
            }
        } else if (verb == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up"))
                return fail("expected 'key down NAME' or 'key up NAME'");
            const std::optional<Key> key = KeyNamed(w[3]);
            if (!key)
                return fail("unknown key '" + std::string(w[3]) +
                            "'; expected left, right, up, down, w, a, s, d, escape, space or enter");
            e.kind = w[2] == "down" ? InputScriptEvent::Kind::KeyDown : InputScriptEvent::Kind::KeyUp;
            e.key = *key;
        } else if (verb == "text") {
            if (w.size() < 3) return fail("expected the text to type after 'text'");
            e.kind = InputScriptEvent::Kind::Text;
            // The word and the line view the same buffer, so the difference of their addresses is
            // an offset. For "1 text a  b" it is 7, and the text keeps both inner spaces.
            const size_t from = static_cast<size_t>(w[2].data() - line.data());
            std::string_view rest = line.substr(from);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            e.text = std::string(rest);
        } else {
            return fail("unknown event '" + std::string(verb) + "'; expected down, move, up, tap, key or text");
        }
        script.events_.push_back(e);
        if (end == text.size()) break;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    // Binary mode passes line endings through unchanged; Parse deals with the carriage returns.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<InputScript> script = Parse(text.str(), &why);
    if (!script && error) *error = file.string() + ": " + why;
    return script;
}

// With a 540 x 960 window and a 1080 x 1920 screen, the window point (135, 240) becomes (270, 1920
// - 480) = (270, 1440). A window side of zero or less is taken as a scale of 1 instead of being
// divided by.
Vector2 InputScriptPlayer::ToScreen(Vector2 window) const {
    const World& world = GetWorld();
    const float w = static_cast<float>(world.ScreenWidth());
    const float h = static_cast<float>(world.ScreenHeight());
    const float sx = windowSize.x > 0.0f ? w / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0.0f ? h / windowSize.y : 1.0f;
    return {window.x * sx, h - window.y * sy};
}

void InputScriptPlayer::Update() {
    World& world = GetWorld();
    Input& input = world.GetInput();
    const double now = world.GetTime().unscaledTime;
    const std::vector<InputScriptEvent>& events = script.Events();
    // Everything due goes out in one call, so a long frame catches up in script order. The small
    // margin lets an event through when rounding leaves the clock a hair short of its time.
    while (next_ < events.size() && events[next_].time <= now + 1e-9) {
        const InputScriptEvent& e = events[next_++];
        switch (e.kind) {
            case InputScriptEvent::Kind::PointerDown:
                input.PointerDown(e.pointer, ToScreen(e.window));
                break;
            case InputScriptEvent::Kind::PointerMove:
                input.PointerMove(e.pointer, ToScreen(e.window));
                break;
            case InputScriptEvent::Kind::PointerUp:
                input.PointerUp(e.pointer, ToScreen(e.window));
                break;
            case InputScriptEvent::Kind::KeyDown:
                input.SetKey(e.key, true);
                break;
            case InputScriptEvent::Kind::KeyUp:
                input.SetKey(e.key, false);
                break;
            case InputScriptEvent::Kind::Text:
                // No screen takes typed text yet; it is kept for whoever asks.
                typed_.push_back(e.text);
                Log::Debug("input script: typed '{}'", e.text);
                break;
        }
    }
}

}  // namespace Engine
