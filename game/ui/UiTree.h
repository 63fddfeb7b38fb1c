#pragma once
// The open screens as JSON, for tests, bug reports and tools that drive the game from a script: each open
// screen with every element under it — its name, its path (for UISystem::Click), its class, the text it
// shows, its rectangle in window coordinates (origin top left, y down, like an input script's points),
// and whether it is visible and whether it takes presses.
//
//   {"window": [540, 960], "screens": [{"name": "UiHome", "class": "UiHome", "widgets": [
//       {"name": "PlayButton", "path": "UiHome/PlayButton", "class": "Button", "text": "PLAY",
//        "rect": [110, 540, 320, 90], "visible": true, "interactable": true}, ...]}]}
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class World;
}

namespace UI {

std::string DescribeOpenScreens(Engine::World& world, Engine::Vector2 windowSize = {540.0f, 960.0f});

}  // namespace UI
