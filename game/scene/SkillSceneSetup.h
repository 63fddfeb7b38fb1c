#pragma once
// The skill side of the scene: the skill controller with one dormant component per skill of
// content/weapons.json under it, and the bullet templates of that file registered with the object pooler.
#include "engine/content/ContentReader.h"
#include "engine/core/World.h"
#include "game/scene/GameContent.h"

namespace Manager {
class SkillController;
}

namespace Game {

// Needs the object pooler in place (the bullet templates are registered with it).
Manager::SkillController& BuildSkills(Engine::World& world, const GameContent& content);

// Checks content/weapons.json against the skill and bullet classes of the game, the skill data and the
// physics layers, on throwaway objects; faults go to `errors`.
void CheckWeapons(const GameContent& content, Engine::ContentErrors& errors);

}  // namespace Game
