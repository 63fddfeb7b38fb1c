#include "game/scene/GameContent.h"

namespace Game {

namespace {
// Errors name files relative to the content folder, the way modders see them.
Engine::ContentFile Open(const std::filesystem::path& dir, const std::string& name,
                         Engine::ContentErrors& errors) {
    return Engine::ContentFile::Load(dir / name, "content/" + name, errors);
}
}  // namespace

GameContent GameContent::Load(const std::filesystem::path& dir, Engine::ContentErrors& errors) {
    GameContent c;
    c.dir = dir;

    Engine::ContentFile scene = Open(dir, "scene.json", errors);
    if (scene.Ok()) {
        Engine::JsonNode run = scene.Root().Object("run");
        c.scene.enemyDropExpPerSec = run.Int("enemyDropExpPerSec", c.scene.enemyDropExpPerSec, true, 0);
        c.scene.chanceDropKey = run.Float("chanceDropKey", c.scene.chanceDropKey, false, 0.0f, 1.0f);
    }

    Engine::ContentFile zones = Open(dir, "zones.json", errors);
    if (zones.Ok()) c.zones = Data::DataZone::FromJson(zones.Root());
    return c;
}

}  // namespace Game
