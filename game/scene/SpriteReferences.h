#pragma once
// Every sprite id the content names (vehicles, enemies, pickups, bullets, ground tiles, the vehicle's own
// pieces), so that start-up and `content check` can refuse content that would draw nothing in play.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/scene/GameContent.h"

namespace Game {

struct SpriteReference {
    std::string id;
    std::string where;  // the content file and key that names it
};

std::vector<SpriteReference> ReferencedSprites(const GameContent& content);

// Records an error for every referenced id that is empty or that `has` does not know.
template <class Has>
void CheckSpriteReferences(const GameContent& content, Has has, Engine::ContentErrors& errors) {
    for (const SpriteReference& r : ReferencedSprites(content)) {
        if (r.id.empty())
            errors.Add("content/sprites.json", "(empty id)",
                       "expected a sprite id in " + r.where + ", found an empty one");
        else if (!has(r.id))
            errors.Add("content/sprites.json", r.id, "expected a sprite named by " + r.where);
    }
}

}  // namespace Game
