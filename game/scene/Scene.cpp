#include "game/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/RenderRegistry.h"
#include "game/run/Constant.h"
#include "game/run/ResolutionManager.h"
#include "game/scene/EnemySceneSetup.h"
#include "game/support/ObjectPooler.h"

#include "game/run/DataManager.h"
#include "game/run/GameplayManager.h"
#include "game/run/RunExperience.h"
#include "game/run/TimerSystem.h"

namespace Game {

Scene BuildScene(Engine::World& world, const GameContent& content) {
    Scene scene;
    Engine::GameObject& managers = world.CreateObject("Managers");
    scene.managers = &managers;

    auto& data = managers.AddComponent<Manager::DataManager>();
    data.dataZoneMultiplier = content.zones;

    auto& gameplay = managers.AddComponent<Manager::GameplayManager>();
    gameplay.enemyDropExpPerSec = content.scene.enemyDropExpPerSec;
    gameplay.chanceDropKey = content.scene.chanceDropKey;

    managers.AddComponent<RunExperience>();
    managers.AddComponent<Manager::TimerSystem>();

    Engine::ContentErrors errors;
    std::vector<std::string> layers(Utils::Constant::SortingLayers.begin(),
                                    Utils::Constant::SortingLayers.end());
    Engine::RenderRegistry::Of(world).SetSortingLayers(std::move(layers));

    Engine::GameObject& pooler = world.CreateObject("ObjectPooler");
    pooler.AddComponent<Pooling::ObjectPooler>().Configure(content.SceneSection("pooling", errors));

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.AddComponent<Engine::Camera>();
    camera.AddComponent<Engine::CameraFollow>();
    camera.AddComponent<Manager::ResolutionManager>().Configure(content.SceneSection("camera", errors));
    scene.camera = &camera;

    BuildEnemiesAndMap(world, content);

    // Content was validated at load; anything found here is a fault of the scene code itself.
    for (const auto& e : errors.All()) Engine::Log::Error("scene set-up: {}", e.ToString());
    return scene;
}

}  // namespace Game
