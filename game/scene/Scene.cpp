/*
 * Assembles a playable scene inside a world from the loaded content. BuildScene first sets the
 * physics and sorting layers, then creates the managers, the vehicle, the joystick and the object
 * pooler with its templates, then the camera, the enemies and map, the interface and the tutorial.
 * The order matters: layers are looked up by name while objects are built, the enemy side needs
 * the pooler and the camera, and the tutorial searches the finished interface. Parts are joined by
 * raw pointers and callbacks set here, and the returned Scene points into the world as well.
 */
#include "game/pickups/Pickups.h"
#include "game/scene/Scene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/PopupTut.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ads/RemoteConfigLookup.h"
#include "game/ads/SDKVellManager.h"
#include "game/player/CarController.h"
#include "game/player/HpBarPlayer.h"
#include "game/player/JoyStick.h"
#include "game/player/Player.h"
#include "game/player/TankMovement.h"
#include "game/player/TankRange.h"
#include "game/pickups/BossChestDirection.h"
#include "game/pickups/ChestInGame.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/run/GameplayManager.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/ResolutionManager.h"
#include "game/run/RunExperience.h"
#include "game/run/SoundManager.h"
#include "game/run/TimerSystem.h"
#include "game/scene/EnemySceneSetup.h"
#include "game/scene/SkillSceneSetup.h"
#include "game/scene/EffectSceneSetup.h"
#include "game/skills/SkillController.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIManager.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {

// Makes a child of the parent that carries one sprite. The object is returned so that callers can
// hide it or change its drawing order.
Engine::GameObject& SpriteObject(Engine::World& world, const char* name, Engine::Transform& parent,
                                 const std::string& sprite, const char* sortingLayer) {
    Engine::GameObject& go = world.CreateObject(name, &parent);
    go.AddComponent<Engine::SpriteRenderer>(sprite).SetSortingLayer(sortingLayer);
    return go;
}

// Builds the vehicle with its child objects and ties its components together. The garage must
// already exist, because it is given the body's transform here, and the physics layers must
// already be named.
Unit::Player& BuildPlayer(Engine::World& world, const GameContent& content, Manager::CarController& garage,
                          Unit::ProfileStore& profile) {
    const PlayerConfig& config = content.player;
    auto& physics = Engine::PhysicsSystem::Install(world);
    Engine::GameObject& go = world.CreateObject("Player");
    const int layer = physics.LayerFromName(Utils::Constant::LAYER_Player);
    // A negative number means the name is not known, and the vehicle then falls back to layer 0.
    go.SetLayer(layer >= 0 ? layer : 0);
    auto& collider = go.AddComponent<Engine::CircleCollider2D>(config.colliderRadius);
    collider.SetType(Engine::BodyType::Dynamic);
    collider.SetMass(config.mass);

    auto& player = go.AddComponent<Unit::Player>();
    auto& movement = go.AddComponent<GameAction::Tank::TankMovement>();
    auto& range = go.AddComponent<TankRange>();
    range.MaxRangeCheck = config.targetRange;
    // One mask over both enemy layers, so that a search with it takes in the flying enemies too.
    range.layerEnemy = physics.Mask({Utils::Constant::LAYER_ENEMY, Utils::Constant::LAYER_FlyingEnemy});

    Engine::Transform& root = go.GetTransform();
    Engine::GameObject& body = world.CreateObject("Body", &root);
    Engine::GameObject& jeep = world.CreateObject("Jeep", &root);
    // Movement and garage share this one transform: what either does to the body is seen by the
    // other. Body and Jeep are created without sprites.
    movement.Icon = &body.GetTransform();
    movement.vetXeJeep = &jeep.GetTransform();
    garage.playerBody = &body.GetTransform();

    Engine::GameObject& wreck =
        SpriteObject(world, "GraveStone", root, config.wreckSprite, Utils::Constant::SORTING_LAYER_Object);
    // The wreck and the shield start hidden; the player receives pointers to both below, so it can
    // show them.
    wreck.SetActive(false);
    Engine::GameObject& shield =
        SpriteObject(world, "Shield", root, config.shieldSprite, Utils::Constant::SORTING_LAYER_Fx);
    shield.SetActive(false);

    Engine::GameObject& barRoot = world.CreateObject("HpBar", &root);
    // Without a track sprite no object is made for it, and the fill stands alone.
    if (!config.hpBarTrackSprite.empty())
        SpriteObject(world, "Track", barRoot.GetTransform(), config.hpBarTrackSprite,
                     Utils::Constant::SORTING_LAYER_Fx);
    Engine::GameObject& bar = SpriteObject(world, "Bar", barRoot.GetTransform(), config.hpBarFullSprite,
                                           Utils::Constant::SORTING_LAYER_Fx);
    // Track and fill are on the same sorting layer, so the fill needs the higher order to be drawn
    // over the track.
    bar.GetComponent<Engine::SpriteRenderer>()->SetSortingOrder(1);
    // The fill grows rightwards from this point. A fill 1.2 units wide is centred on the bar with
    // a start of -0.6.
    bar.GetTransform().SetLocalPosition({config.hpBarFillStart, 0.0f, 0.0f});
    auto& hpBar = barRoot.AddComponent<Unit::HpBarPlayer>();
    hpBar.bar = bar.GetComponent<Engine::SpriteRenderer>();
    hpBar.fullHpSprite = config.hpBarFullSprite;
    hpBar.lowHpSprite = config.hpBarLowSprite;

    player.tankMovement = &movement;
    player.tankRange = &range;
    player.hpBar = &hpBar;
    player.baseAbsorbRange = config.baseAbsorbRange;
    player.graveStone = &wreck;
    player.cachedShieldObj = &shield;
    // Kept as a pointer, so the store must live as long as the player; BuildScene makes it a
    // service of the same world.
    player.profileStore = &profile;
    player.hpBarOffset = config.hpBarOffset;
    return player;
}

// The fields are filled while the object is inactive, and activation comes last. A new layout
// setting belongs between the two SetActive calls, or it arrives after the joystick has taken its
// layout.
JoyStick& BuildJoystick(Engine::World& world, const JoystickConfig& config) {
    Engine::GameObject& go = world.CreateObject("JoyStick");
    // Configured before it wakes: the joystick takes its layout when it is created.
    go.SetActive(false);
    auto& joy = go.AddComponent<JoyStick>();
    joy.speedDeltaDrag = config.speedDeltaDrag;
    joy.JoyRadius = config.JoyRadius;
    joy.JoyScaleBG = config.JoyScaleBG;
    joy.JoyScaleTouch = config.JoyScaleTouch;
    joy.baseWidth = config.baseWidth;
    joy.knobWidth = config.knobWidth;
    joy.layoutPosition = config.layoutPosition;
    go.SetActive(true);
    return joy;
}

// The templates of the pickup, the breakable chest and the boss-chest pointer.
void RegisterPickupPrefabs(Pooling::ObjectPooler& pooler, const PickupConfig& config) {
    // The settings are captured by value because the template function is kept by the pooler and
    // may run after the caller's config is gone. It builds in the world it is given. The other two
    // templates follow the same rule.
    pooler.Prefabs().Register(pooler.ingameItemPrefabs, [config](Engine::World& w) -> Engine::GameObject& {
        // On a layer of its own that meets only the vehicle, the one thing a pickup answers (the default
        // layer, which meets every layer, when the content names no such layer).
        Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(w);
        Engine::GameObject& go = w.CreateObject("ItemInGame");
        go.SetLayer(std::max(physics.LayerFromName(Utils::Constant::LAYER_Pickup), 0));
        auto& collider = go.AddComponent<Engine::CircleCollider2D>(config.itemColliderRadius);
        // A trigger reports the overlap without pushing the vehicle.
        collider.SetTrigger(true);
        auto& item = go.AddComponent<ItemInGame>();
        item._collider = &collider;
        Engine::GameObject& icon = w.CreateObject("Icon", &go.GetTransform());
        // Created without a sprite: the template fixes only the sorting layer, and the picture
        // depends on the item.
        item.icon = &icon.AddComponent<Engine::SpriteRenderer>();
        item.icon->SetSortingLayer(config.itemSortingLayer);
        return go;
    });
    pooler.Prefabs().Register(pooler.chestInGamePrefabs, [config](Engine::World& w) -> Engine::GameObject& {
        Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(w);
        // On the enemies' layer, so that the weapons' area hits find it.
        Engine::GameObject& go = w.CreateObject("ChestInGame");
        go.SetLayer(std::max(physics.LayerFromName(Utils::Constant::LAYER_ENEMY), 0));
        go.AddComponent<Engine::CircleCollider2D>(config.chestColliderRadius).SetTrigger(true);
        go.AddComponent<Engine::SpriteRenderer>(config.chestSprite).SetSortingLayer(config.chestSortingLayer);
        auto& chest = go.AddComponent<ChestInGame>();
        chest.fxChestExplose = config.fxChestExplose;
        // Sitting on the enemies' layer, the chest meets whatever the content pairs with that
        // layer. This mask holds just the vehicle's and the player bullets' layers.
        chest.breakMask = physics.Mask({Utils::Constant::LAYER_Player, Utils::Constant::LAYER_PlayerBullet});
        return go;
    });
    pooler.Prefabs().Register(pooler.bossChestDirection, [config](Engine::World& w) -> Engine::GameObject& {
        Engine::GameObject& go = w.CreateObject("BossChestDirection");
        auto& pointer = go.AddComponent<BossChestDirection>();
        pointer.offsetX = config.pointerOffsetX;
        pointer.offsetY = config.pointerOffsetY;
        Engine::GameObject& icon = w.CreateObject("Icon", &go.GetTransform());
        // The icon object is made even without a sprite, since the arrow hangs below it and the
        // pointer refers to it.
        if (!config.pointerSprite.empty())
            icon.AddComponent<Engine::SpriteRenderer>(config.pointerSprite)
                .SetSortingLayer(config.pointerSortingLayer);
        Engine::GameObject& arrow = w.CreateObject("Direction", &icon.GetTransform());
        auto& arrowSprite = arrow.AddComponent<Engine::SpriteRenderer>(config.arrowSprite);
        arrowSprite.SetSortingLayer(config.pointerSortingLayer);
        // Drawn over the pointer's own sprite, which is on the same sorting layer.
        arrowSprite.SetSortingOrder(1);
        pointer.icon = &icon;
        pointer.direction = &arrow.GetTransform();
        return go;
    });
}

}  // namespace

// Gives the names their slots and then builds the collision table from nothing: first every named
// pair is switched off, then the listed ones are switched on. It must run before objects look up
// their layers by name.
void ConfigurePhysicsLayers(Engine::World& world, const PhysicsConfig& config) {
    Engine::Physics2D& physics = Engine::PhysicsSystem::Install(world).Physics();
    // Slot 0 is left to the default layer, so the first name gets slot 1 and the third gets slot
    // 3. The second condition stops before the slot number reaches MaxPhysicsLayers.
    for (std::size_t i = 0; i < config.layers.size() && i + 1 < Engine::MaxPhysicsLayers; ++i)
        physics.SetLayerName(static_cast<int>(i + 1), config.layers[i]);
    std::vector<int> named;
    // Names that did not get a slot are left out, and so is layer 0, whose collisions stay as they
    // are.
    for (const std::string& name : config.layers)
        if (int layer = physics.LayerFromName(name); layer > 0) named.push_back(layer);
    // Covers each layer with itself too: three layers make nine calls. Members of one layer
    // therefore touch each other only if the content lists that layer against itself.
    for (int a : named)
        for (int b : named) physics.SetLayerCollision(a, b, false);
    // Has to follow the clearing loops, which would otherwise wipe these pairs again. A pair with
    // a name that has no slot is skipped.
    for (const auto& [a, b] : config.collisions) {
        const int la = physics.LayerFromName(a);
        const int lb = physics.LayerFromName(b);
        if (la > 0 && lb > 0) physics.SetLayerCollision(la, lb, true);
    }
}

// Needs the managers, the canvas and the screens in the scene, so it runs after BuildInterface.
void BuildTutorial(Engine::World& world, const GameContent& content, Scene& scene,
                   Manager::GameplayManager& gameplay) {
    auto& tutorial = scene.managers->AddComponent<TutorialController>();
    // The steps are copied because the loop below writes interface pointers into them, while the
    // content stays unchanged.
    tutorial.tutorialSteps = content.tutorial.steps;
    tutorial.enemyToSpawn = content.tutorial.enemyToSpawn;
    // The cast is not checked at run time, so popupTut has to be a PopupTut whenever it is set.
    tutorial.popupTut = static_cast<UI::PopupTut*>(scene.ui->popupTut);
    tutorial.popupTaptoPlay = &TutorialController::BuildTapToPlay(world, scene.canvas->Root(), tutorial);
    // The steps' highlighted elements and lifted buttons, named by their path in the canvas.
    const Engine::UISystem& ui = Engine::UISystem::Of(world);
    for (TutorialStep& step : tutorial.tutorialSteps) {
        if (!step.target.empty()) {
            // A path that leads nowhere is logged and leaves the pointer null; the scene is still
            // built.
            step.targetAnchor = ui.Find(step.target);
            if (!step.targetAnchor) Engine::Log::Error("tutorial: no element \"{}\" to highlight", step.target);
        }
        if (!step.button.empty()) {
            Engine::UIElement* e = ui.Find(step.button);
            // Null in two cases, when no element has this path and when the element has no Button,
            // and both give the same message.
            step.interactButton = e ? e->GetGameObject().GetComponent<Engine::Button>() : nullptr;
            if (!step.interactButton) Engine::Log::Error("tutorial: no button \"{}\" to lift", step.button);
        }
    }
    // Holds the tutorial by reference. In BuildScene both components sit on the managers object,
    // so they share its lifetime.
    gameplay.startTutorial = [&tutorial] { tutorial.StartTutorial(); };
}

Scene BuildScene(Engine::World& world, const GameContent& content) {
    return BuildScene(world, content, SceneServices{});
}

// The services come by value because the store and the clock are moved out of them into the
// profile.
Scene BuildScene(Engine::World& world, const GameContent& content, SceneServices services) {
    Scene scene;
    // Comes first because BuildPlayer and the steps after it turn layer names into numbers.
    ConfigurePhysicsLayers(world, content.physics);
    // The vehicle's sprites name their sorting layers as they are built.
    std::vector<std::string> layers(Utils::Constant::SortingLayers.begin(),
                                    Utils::Constant::SortingLayers.end());
    Engine::RenderRegistry::Of(world).SetSortingLayers(std::move(layers));

    // Without a clock from outside, time starts at a fixed moment and advances with the world's
    // unscaled time: after 90 such seconds it reads start plus 90 seconds. Slowing the game does
    // not slow this clock, and each new world begins at the same moment.
    if (!services.clock) {
        const Utils::DateTime start =
            *Utils::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, Utils::DateTimeKind::Utc);
        services.clock = [&world, start] { return start.AddSeconds(world.GetTime().unscaledTime); };
    }
    // The world owns the store, so references to it hold as long as the world does. The fallback
    // clock must be set before this line moves it away.
    Unit::ProfileStore& profile = world.AddService(
        std::make_unique<Unit::ProfileStore>(std::move(services.store), std::move(services.clock)));
    scene.profile = &profile;

    Engine::GameObject& managers = world.CreateObject("Managers");
    scene.managers = &managers;

    auto& data = managers.AddComponent<Manager::DataManager>();
    // The tables are copied into the manager. Garage and player are later pointed at the manager's
    // copy of the upgrades, so they share one table and do not depend on the content record.
    data.dataZoneMultiplier = content.zones;
    data.dataGlobalUpgrade = content.upgrades;
    data.dataZoneChestDrop = content.drops;

    auto& gameplay = managers.AddComponent<Manager::GameplayManager>();
    gameplay.enemyDropExpPerSec = content.scene.enemyDropExpPerSec;
    gameplay.chanceDropKey = content.scene.chanceDropKey;
    gameplay.spawnExp = [](Engine::Vector3 position, int value) {
        Game::Pickups::SpawnExp(position, value);
    };

    auto& experience = managers.AddComponent<RunExperience>();

    auto& garage = managers.AddComponent<Manager::CarController>();
    garage.dataVehicle = content.vehicles;
    garage.dataGlobalUpgrade = &data.dataGlobalUpgrade;
    garage.layout = content.player.visual;

    scene.player = &BuildPlayer(world, content, garage, profile);
    scene.player->dataGlobalUpgrade = &data.dataGlobalUpgrade;
    // This is the count itself: with 12 map spawners the last zone is 12, not 11.
    scene.player->lastZone = data.dataZoneMultiplier.MapSpawnerCount;
    scene.player->sessionZone = services.zone;
    scene.player->sessionVehicle = services.vehicle;
    scene.joystick = &BuildJoystick(world, content.joystick);

    auto& timers = managers.AddComponent<Manager::TimerSystem>();

    Engine::GameObject& sdk = world.CreateObject("SDKVellManager");
    sdk.AddComponent<Orrin::SDK::SDKVellManager>().Configure(content.remoteConfig);
    scene.sdk = &sdk;
    // Set after the joystick has been activated, so its creation cannot rely on it. The flag's own
    // default goes along with the key to the lookup.
    scene.joystick->readRemoteFlag = [](const Utils::RemoteFlag& flag) {
        return Orrin::SDK::GetBoolConfig(flag.Key, flag.Default);
    };

    // Gathers faults from the sections read below; they are logged at the end and do not stop the
    // set-up.
    Engine::ContentErrors errors;

    Engine::GameObject& pooler = world.CreateObject("ObjectPooler");
    auto& objectPooler = pooler.AddComponent<Pooling::ObjectPooler>();
    // Configured before the templates are registered, because they are filed under keys held in
    // the pooler's own fields. The skills, effects and enemies built further down use the pooler
    // too.
    objectPooler.Configure(content.SceneSection("pooling", errors));
    RegisterPickupPrefabs(objectPooler, content.pickups);
    managers.AddComponent<Manager::SoundManager>().Configure(content.SceneSection("sound", errors));
    Manager::SkillController& skills = BuildSkills(world, content);
    RegisterEffects(world, content);
    // The weapons stop while the vehicle is destroyed and fire again once it is revived.
    scene.player->OnDestroyed.Add([&skills] { skills.StopAction(); });
    scene.player->OnRevived.Add([&skills] { skills.ReturnAction(); });
    scene.player->OnFreeRevivalsSpent.Add([&skills] { skills.ClearRivival(); });

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.AddComponent<Engine::Camera>();
    camera.AddComponent<Engine::CameraFollow>().SetTarget(&scene.player->GetTransform());
    // The camera's screen edges must be in place before BuildEnemiesAndMap, which is why the
    // camera is built here and not with the interface.
    camera.AddComponent<Manager::ResolutionManager>().Configure(content.SceneSection("camera", errors));
    scene.camera = &camera;

    BuildEnemiesAndMap(world, content, &scene.player->GetTransform());
    // Fills in scene.ui, which the lines from here on use without a check.
    BuildInterface(world, content, scene, services.language);
    scene.ui->playTut = services.playTut;
    BuildTutorial(world, content, scene, gameplay);
    // The run opens the screens, and the screens follow the run.
    gameplay.screens = scene.ui;
    timers.screens = scene.ui;
    // The experience bar shows what the run's experience holds.
    experience.OnBarChange.Add([display = scene.ui->uIInGame](int level, float fill) {
        display->ShowExp(level, fill);
    });
    // Looks up the in-game screen when the event fires, and does nothing if there is none. The
    // experience handler above instead keeps the pointer it found when it was added.
    skills.OnGameInit.Add([ui = scene.ui] {
        if (ui->uIInGame) ui->uIInGame->InitSkillBar();
    });

    // Content was validated at load; anything found here is a fault of the scene code itself.
    for (const auto& e : errors.All()) Engine::Log::Error("scene set-up: {}", e.ToString());
    // The Scene holds plain pointers to objects in the world, so it must not be used after the
    // world is gone.
    return scene;
}

}  // namespace Game
