#pragma once
// The EVA shield and its evolved form. Once per cooldown the vehicle is immortal for `baseDuration`
// seconds under the shield's own picture. The evolved shield ends each period with a blast round the
// vehicle.
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "game/skills/ActiveSkill.h"

namespace Engine {
class GameObject;
}

namespace Skill {

class EVAShieldActiveSkill : public ActiveSkill {
public:
    // The shield picture installed on the vehicle (a child of the vehicle, set up by the scene).
    Engine::GameObject* shieldIcon = nullptr;
    // Pool key of the evolved blast's effect; none when it has no template.
    std::string fxExplose;
    // Layers the blast reaches.
    Engine::LayerMask layerCast = 0;
    // Sound of the blast.
    std::string Sfx;

    void Init() override;
    void ExcuteSkill() override;
    // The end of a shielded period: the evolved shield's blast.
    virtual void OnShieldEnd();
    void Dispose() override;
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Skill
