#pragma once
// A script of timed input, replayed into a world as if a person were at the window: pointer presses, moves
// and releases at window coordinates, keys held and let go, and typed text. One event per line:
//
//   # a comment; blank lines are skipped
//   <seconds> down X Y [ID]     pointer ID (0 by default) presses at window point X, Y
//   <seconds> move X Y [ID]     ... moves there
//   <seconds> up X Y [ID]       ... lets go there
//   <seconds> tap X Y           a press and a release at X, Y in the same frame
//   <seconds> key down NAME     NAME: left right up down w a s d escape space enter
//   <seconds> key up NAME
//   <seconds> text WORDS...     typed text (the rest of the line)
//
// Seconds count the world's real (unscaled) time from the first frame and never go back. Window points
// are the window's coordinates: origin top left, y down, in a window of the given size (540 x 960 by
// default); they are scaled to the world's screen.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace Engine {

struct InputScriptEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    double time = 0.0;
    Kind kind = Kind::PointerDown;
    int pointer = 0;
    Vector2 window;
    Key key = Key::Escape;
    std::string text;
    int line = 0;
};

class InputScript {
public:
    // The script, or nothing with `error` naming the line ("line 3: expected ...").
    static std::optional<InputScript> Parse(std::string_view text, std::string* error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);

    const std::vector<InputScriptEvent>& Events() const { return events_; }
    // The time of the last event (0 for an empty script).
    double EndTime() const { return events_.empty() ? 0.0 : events_.back().time; }

private:
    std::vector<InputScriptEvent> events_;
};

// Replays a script into its world: each frame, the events whose time has come go to the world's input
// (presses reach the screens in the next frame's input phase, as a window's do).
class InputScriptPlayer : public Component {
public:
    InputScript script;
    // The window the script's points refer to.
    Vector2 windowSize{540.0f, 960.0f};

    // Every event has been given to the input.
    bool Done() const { return next_ >= script.Events().size(); }
    // Texts typed so far, in order.
    const std::vector<std::string>& Typed() const { return typed_; }

    // A window point in the world's screen pixels (origin bottom left, y up).
    Vector2 ToScreen(Vector2 window) const;

protected:
    void Update() override;

private:
    size_t next_ = 0;
    std::vector<std::string> typed_;
};

}  // namespace Engine
