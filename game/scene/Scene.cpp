#include "game/scene/Scene.h"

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
    return scene;
}

}  // namespace Game
