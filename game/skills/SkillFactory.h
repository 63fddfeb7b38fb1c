#pragma once
// Which skill and bullet classes the game has, by the class names content/weapons.json uses. A weapon of a
// new kind adds its line here; records naming a class that is not listed are faults of the content.
#include <string_view>

namespace Engine {
class GameObject;
}
namespace Skill {
class ActiveSkill;
}
namespace Bullet {
class PlayerBullet;
}

namespace Skill {

class SkillFactory {
public:
    SkillFactory() = delete;

    // Adds a skill component of the named class to `go`; null for a class the game does not have.
    static ActiveSkill* AddSkill(std::string_view className, Engine::GameObject& go);
    // Adds a bullet component of the named class to `go`; null for a class the game does not have.
    static Bullet::PlayerBullet* AddBullet(std::string_view className, Engine::GameObject& go);
};

}  // namespace Skill
