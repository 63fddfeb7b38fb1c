#include "game/scene/GameContent.h"

#include "engine/core/World.h"
#include "game/run/ResolutionManager.h"
#include "game/support/ObjectPooler.h"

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
        c.sceneDoc = std::make_shared<const nlohmann::json>(*scene.Root().Raw());
        // The sections read by scene components are checked here too, on throwaway components, so that
        // `content check` and start-up report their faults before anything runs.
        // The managers' instances of a live world stay as they were.
        auto* pooler = Pooling::ObjectPooler::Instance;
        auto* resolution = Manager::ResolutionManager::Instance;
        {
            Engine::World scratch;
            Engine::GameObject& go = scratch.CreateObject("check");
            go.AddComponent<Pooling::ObjectPooler>().Configure(c.SceneSection("pooling", errors));
            go.AddComponent<Manager::ResolutionManager>().Configure(c.SceneSection("camera", errors));
        }
        Pooling::ObjectPooler::Instance = pooler;
        Manager::ResolutionManager::Instance = resolution;
    }

    Engine::ContentFile enemies = Open(dir, "enemies.json", errors);
    if (enemies.Ok()) {
        c.enemies = Manager::EnemyData::FromJson(enemies.Root());
        c.enemyReSpawnOffset = enemies.Root()
                                   .Object("enemySpawner")
                                   .Float("ReSpawnOffset", c.enemyReSpawnOffset, true, 0.0f, 1000.0f);
    }

    Engine::ContentFile zones = Open(dir, "zones.json", errors);
    if (zones.Ok()) {
        c.zones = Data::DataZone::FromJson(zones.Root());
        c.zones.LoadMapSpawners(dir, c.enemies, errors);
    }

    c.skills = Data::SkillContent::Load(dir, errors);
    return c;
}

Engine::JsonNode GameContent::SceneSection(const char* key, Engine::ContentErrors& errors) const {
    if (!sceneDoc) return {};
    Engine::JsonNode root(sceneDoc.get(), "content/scene.json", "", &errors);
    return root.Object(key);
}

}  // namespace Game
