/*
 * Turns the tutorial document into steps in file order and reports bad values at the key they
 * belong to.
 */
#include "game/tutorial/TutorialStep.h"

#include <algorithm>

namespace Game {

TutorialContent TutorialContent::FromJson(const Engine::JsonNode& root, const std::vector<std::string>& enemyKinds) {
    TutorialContent c;
    c.enemyToSpawn = root.String("enemyToSpawn", {}, true);
    // An empty key skips this lookup, so it is not also reported as an unknown enemy.
    if (!c.enemyToSpawn.empty() &&
        std::find(enemyKinds.begin(), enemyKinds.end(), c.enemyToSpawn) == enemyKinds.end())
        root.ErrorAt("enemyToSpawn", "expected the pool key of an enemy in content/enemies.json, found \"" +
                                         c.enemyToSpawn + "\"");
    const Engine::JsonNode steps = root.Array("steps");
    steps.ForEach([&](const Engine::JsonNode& s) {
        TutorialStep step;
        step.showBlackBG = s.Bool("showBlackBG", false);
        step.WaitCondition = s.Bool("WaitCondition", false);
        step.overideAnchor = s.Bool("overideAnchor", true);
        const std::vector<float> anchor = s.FloatList("anchor");
        if (anchor.size() == 2) {
            step.anchor = {anchor[0], anchor[1]};
        } else if (s.Has("anchor")) {
            // Reports a list of the wrong length, such as [10]; a step without the key keeps the
            // anchor {0, 0}.
            s.ErrorAt("anchor", "expected a list of two numbers [x, y]");
        }
        // Only the paths are stored; targetAnchor and interactButton stay null until they are
        // resolved.
        step.target = s.String("target");
        step.button = s.String("button");
        step.I2TextKey = s.String("I2TextKey", {}, true);
        if (s.Has("I2TextKey") && step.I2TextKey.empty()) s.ErrorAt("I2TextKey", "expected a localization term");
        step.activeHand = s.Bool("activeHand", false);
        step.hideOnClick = s.Bool("hideOnClick", true);
        c.steps.push_back(std::move(step));
    });
    // Covers a list that is present but empty; a missing one is not reported by this check.
    if (steps.Exists() && c.steps.empty()) root.ErrorAt("steps", "expected at least one step");
    return c;
}

}  // namespace Game
