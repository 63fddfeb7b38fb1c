#pragma once
// One instruction of the tutorial and the tutorial's configuration (content/tutorial.json): the ordered
// steps, the enemy kind it spawns and its spawn rhythm.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class UIElement;
}  // namespace Engine

namespace Game {

struct TutorialStep {
    bool showBlackBG = false;
    // Reached by a click, the step waits for its game event to show it.
    bool WaitCondition = false;
    bool overideAnchor = true;
    Engine::Vector2 anchor{0.0f, 0.0f};
    // The element highlighted and the button lifted above the darkening, named by their path in the
    // canvas; the scene resolves them when the tutorial is built.
    std::string target;
    std::string button;
    Engine::UIElement* targetAnchor = nullptr;
    Engine::Button* interactButton = nullptr;
    std::string I2TextKey;
    bool activeHand = false;
    bool hideOnClick = true;
};

struct TutorialContent {
    std::vector<TutorialStep> steps;
    // The pool key of the enemy kind the tutorial spawns.
    std::string enemyToSpawn;

    // Reads the tutorial document; `enemyKinds` are the known pool keys. Errors name the file and the key.
    static TutorialContent FromJson(const Engine::JsonNode& root, const std::vector<std::string>& enemyKinds);
};

}  // namespace Game
