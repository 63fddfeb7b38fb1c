#pragma once
// The effect templates of content/effects.json and the damage number's template, registered with the
// pooler; and their check at content load.
#include "engine/content/ContentReader.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game {

struct GameContent;

// A fresh copy of an effect record: its frames on a sprite of the record's sorting layer (default "Fx"),
// played once (or looping) by an AnimationEffect; or, for a record with "Particles", a particle system
// on that layer whose burst the AnimationEffect plays, going back to its pool when the burst is over.
Engine::GameObject* BuildFrameEffect(Engine::World& world, const Engine::JsonNode& record);

// Registers every effect of content/effects.json and the damage number (under the pooler's
// textDamagePrefabs key) with the scene's pooler.
void RegisterEffects(Engine::World& world, const GameContent& content);

// The effect records build, their keys are distinct from each other and from the weapons' templates, and
// every effect the pooler's settings and the bullets name has a template.
void CheckEffects(const GameContent& content, Engine::ContentErrors& errors);

}  // namespace Game
