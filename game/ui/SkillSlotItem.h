#pragma once
// One skill card of the skill choice screen (and, with isChestItem, of the boss chest screen): the skill's
// icon, upper-case name, level stars and description, a "new" badge, the evolution partners of a passive,
// and a background by family. A click hands the card to the choice screen; a card that flips to a new
// offer cannot be picked until it has turned back.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Image;
class Text;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class IconStar;
class UISelectSkill;

class SkillSlotItem : public Engine::Component {
public:
    static constexpr const char* SelectedAnim = "Selected";
    static constexpr const char* UnSelectedAnim = "UnSelected";
    // Real seconds of each half of the flip.
    static constexpr float FlipTime = 0.5f;

    UISelectSkill* uiSelectSkill = nullptr;
    Engine::Text* textTile = nullptr;
    Engine::Text* textDesc = nullptr;
    Engine::Image* backGroundImage = nullptr;
    Engine::Image* Icon = nullptr;
    std::vector<IconStar*> listStar;
    Engine::GameObject* evoleCondition = nullptr;
    std::vector<Engine::Image*> evoleSkillsIcon;
    Engine::UIStateAnimator* anim = nullptr;
    Engine::GameObject* newText = nullptr;
    // Backgrounds by family.
    Engine::Color activeBG{0.16f, 0.30f, 0.55f, 1.0f};
    Engine::Color passiveBG{0.16f, 0.42f, 0.30f, 1.0f};
    Engine::Color evoleBG{0.45f, 0.18f, 0.55f, 1.0f};
    // The tint of the filled stars of a skill that is not an evolution (an evolution's are red).
    Engine::Color starColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool isChestItem = false;

    std::string currentCode;
    bool isEvoleSkill = false;
    bool clicked = false;

    // `skillCode` at its next level (held level + 1); with `reroll`, through the flip.
    void InitSkill(const std::string& skillCode, bool reroll);
    // The card for `skillCode` at `level`.
    void InitSkill(const std::string& skillCode, int level, bool canClick);
    void OnClick();
    void SetSelect();
    void SetUnSelect();

    // Stars that show, and the filled ones among them (for tests and tools).
    int ShownStars() const;
    int FilledStars() const;
    bool IsFlipping() const;

    // A card named `name` under `parent`, centred at `center`, `size` units, with `stars` level stars.
    static SkillSlotItem& Build(Engine::World& world, Engine::UIElement& parent, const std::string& name,
                                Engine::Vector2 center, Engine::Vector2 size, int stars, bool chest);

private:
    void Flip(const std::string& skillCode);

    Engine::Button* button = nullptr;
    bool flipping = false;
};

}  // namespace UI
