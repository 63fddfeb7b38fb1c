/*
 * Turns the content folder's JSON files into one GameContent record, with the faults gathered in a
 * shared collector instead of stopping at the first. Small readers fill one struct per section of
 * scene.json, starting from the struct's own defaults, so an absent section still gives usable
 * values. Load runs them in dependency order: later steps look up enemy kinds, physics layers and
 * weapon keys that earlier steps stored in the record. The cross-file checks therefore come after
 * the files they compare. SceneSection later hands out views of the stored scene document to
 * components that parse their own part.
 */
#include "game/scene/GameContent.h"

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "game/common/Constant.h"
#include "game/support/ResolutionManager.h"
#include "game/run/SoundManager.h"
#include "game/scene/SkillSceneSetup.h"
#include "game/scene/EffectSceneSetup.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {
// Errors name files relative to the content folder, the way modders see them.
Engine::ContentFile Open(const std::filesystem::path& dir, const std::string& name,
                         Engine::ContentErrors& errors) {
    return Engine::ContentFile::Load(dir / name, "content/" + name, errors);
}

// An absent key is fine and gives the fallback without a message. A list of the wrong length is
// reported and also gives the fallback: [1, 2, 3] has three values, so the whole point is dropped
// rather than cut to [1, 2].
Engine::Vector2 ReadPoint(const Engine::JsonNode& node, std::string_view key, Engine::Vector2 fallback) {
    if (!node.Has(key)) return fallback;
    const std::vector<float> v = node.FloatList(key);
    if (v.size() != 2) {
        node.ErrorAt(key, "expected a point [x, y]");
        return fallback;
    }
    return {v[0], v[1]};
}

// The tutorial's steps, its enemy among the enemy kinds and every step's text in each language.
void LoadTutorial(const std::filesystem::path& dir, Game::GameContent& c, Engine::ContentErrors& errors) {
    Engine::ContentFile file = Open(dir, "tutorial.json", errors);
    if (!file.Ok()) return;
    std::vector<std::string> kinds;
    // The kinds come from the record, so Load has to read enemies.json before it calls this
    // function.
    for (const auto& e : c.enemies.listEnemy) kinds.push_back(e.poolingKey);
    c.tutorial = Game::TutorialContent::FromJson(file.Root(), kinds);
    for (const char* language : {"en", "zh"}) {
        const std::string name = std::string("localization/") + language + ".json";
        // Faults inside a language file are collected here and dropped. A language that does not
        // load is skipped, so its terms are not reported as missing one by one.
        Engine::ContentErrors ignored;
        Engine::ContentFile texts = Engine::ContentFile::Load(dir / name, "content/" + name, ignored);
        if (!texts.Ok()) continue;
        for (size_t i = 0; i < c.tutorial.steps.size(); ++i) {
            // A step may have no text key and is then skipped. The error path counts from 0, so
            // the third step is reported as steps[2].I2TextKey, once for each loaded language that
            // lacks the term.
            const std::string& key = c.tutorial.steps[i].I2TextKey;
            if (key.empty() || texts.Root().Has(key)) continue;
            errors.Add("content/tutorial.json", "steps[" + std::to_string(i) + "].I2TextKey",
                       "expected a term of content/" + name + ", found \"" + key + "\"");
        }
        // Checked outside the step loop because no step has to name this term; it is needed once
        // per loaded language.
        if (!texts.Root().Has("Tut_Tap_To_Play"))
            errors.Add("content/" + name, "Tut_Tap_To_Play", "expected the tap-to-play text of the tutorial");
    }
}

bool IsPhysicsLayerName(const std::string& name) {
    const auto& names = Utils::Constant::PhysicsLayers;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Each read passes the field's current value as its fallback, so PlayerConfig stays the one place
// where the defaults are written. The same pattern serves the pickup and joystick readers below.
PlayerConfig ReadPlayer(const Engine::JsonNode& node) {
    PlayerConfig p;
    if (!node.Exists()) return p;
    constexpr float big = 1000.0f;
    p.baseAbsorbRange = node.Float("baseAbsorbRange", p.baseAbsorbRange, false, 0.0f, big);
    // The range for the radius and the mass starts at 0.01 and not at 0, because BuildPlayer gives
    // both to a dynamic circle body.
    p.colliderRadius = node.Float("colliderRadius", p.colliderRadius, false, 0.01f, big);
    p.mass = node.Float("mass", p.mass, false, 0.01f, 1e6f);
    p.targetRange = node.Int("targetRange", p.targetRange, false, 0, 1000);
    p.wreckSprite = node.String("wreckSprite", p.wreckSprite);
    p.shieldSprite = node.String("shieldSprite", p.shieldSprite);
    p.hpBarFullSprite = node.String("hpBarFullSprite", p.hpBarFullSprite);
    p.hpBarLowSprite = node.String("hpBarLowSprite", p.hpBarLowSprite);
    p.hpBarTrackSprite = node.String("hpBarTrackSprite", p.hpBarTrackSprite);
    p.hpBarOffset = ReadPoint(node, "hpBarOffset", p.hpBarOffset);
    p.hpBarFillStart = node.Float("hpBarFillStart", p.hpBarFillStart, false, -100.0f, 100.0f);
    p.visual.gunMount = ReadPoint(node, "gunMount", p.visual.gunMount);
    p.visual.muzzle = ReadPoint(node, "muzzle", p.visual.muzzle);
    p.visual.sortingLayer = node.String("sortingLayer", p.visual.sortingLayer);
    const auto& sorting = Utils::Constant::SortingLayers;
    // Tests the value that ended up in the struct, whether it came from the file or from the
    // default, unlike ReadPickups, which tests only the keys present in the file.
    if (std::find(sorting.begin(), sorting.end(), p.visual.sortingLayer) == sorting.end())
        node.ErrorAt("sortingLayer",
                     "expected one of the sorting layers (BackGround, Obstacle, Object, ...)");
    return p;
}

bool IsSortingLayerName(const std::string& name) {
    const auto& sorting = Utils::Constant::SortingLayers;
    return std::find(sorting.begin(), sorting.end(), name) != sorting.end();
}

PickupConfig ReadPickups(const Engine::JsonNode& node) {
    PickupConfig p;
    if (!node.Exists()) return p;
    constexpr float big = 1000.0f;
    p.itemColliderRadius = node.Float("itemColliderRadius", p.itemColliderRadius, false, 0.01f, big);
    p.itemSortingLayer = node.String("itemSortingLayer", p.itemSortingLayer);
    p.chestColliderRadius = node.Float("chestColliderRadius", p.chestColliderRadius, false, 0.01f, big);
    p.chestSprite = node.String("chestSprite", p.chestSprite);
    p.chestSortingLayer = node.String("chestSortingLayer", p.chestSortingLayer);
    p.fxChestExplose = node.String("fxChestExplose", p.fxChestExplose);
    p.pointerOffsetX = node.Float("pointerOffsetX", p.pointerOffsetX, false, -big, big);
    p.pointerOffsetY = node.Float("pointerOffsetY", p.pointerOffsetY, false, -big, big);
    p.pointerSprite = node.String("pointerSprite", p.pointerSprite);
    p.arrowSprite = node.String("arrowSprite", p.arrowSprite);
    p.pointerSortingLayer = node.String("pointerSortingLayer", p.pointerSortingLayer);
    // Only keys written in the file are tested. The text is taken from the node again, so the loop
    // needs no mapping from key to struct field.
    for (const char* key : {"itemSortingLayer", "chestSortingLayer", "pointerSortingLayer"}) {
        if (node.Has(key) && !IsSortingLayerName(node[key].AsString()))
            node.ErrorAt(key, "expected one of the sorting layers (BackGround, Obstacle, Object, ...)");
    }
    return p;
}

JoystickConfig ReadJoystick(const Engine::JsonNode& node) {
    JoystickConfig j;
    if (!node.Exists()) return j;
    j.speedDeltaDrag = node.Float("speedDeltaDrag", j.speedDeltaDrag, false, 0.01f, 100.0f);
    j.JoyRadius = node.Float("JoyRadius", j.JoyRadius, false, 1.0f, 1000.0f);
    j.JoyScaleBG = node.Float("JoyScaleBG", j.JoyScaleBG, false, 1.0f, 1000.0f);
    j.JoyScaleTouch = node.Float("JoyScaleTouch", j.JoyScaleTouch, false, 1.0f, 1000.0f);
    j.baseWidth = node.Float("baseWidth", j.baseWidth, false, 1.0f, 1080.0f);
    j.knobWidth = node.Float("knobWidth", j.knobWidth, false, 0.0f, 1080.0f);
    j.layoutPosition = ReadPoint(node, "layoutPosition", j.layoutPosition);
    return j;
}

// The layer list has to be a reordering of the game's own layer names: none missing, none twice,
// none unknown. The order is free and decides the slot numbers given out by
// ConfigurePhysicsLayers. Faults are reported but the values read are still returned, so the later
// checks can go on.
PhysicsConfig ReadPhysics(const Engine::JsonNode& node) {
    PhysicsConfig p;
    p.layers = node.StringList("layers", true);
    for (std::string_view layerName : Utils::Constant::PhysicsLayers) {
        const std::string name(layerName);
        // A count of 0 means missing and 2 or more means repeated, so an empty list brings one
        // error for each of the game's layers.
        const auto count = std::count(p.layers.begin(), p.layers.end(), name);
        if (count == 0)
            node.ErrorAt("layers", "expected every physics layer, and \"" + name + "\" is missing");
        if (count > 1)
            node.ErrorAt("layers", "expected each physics layer once, and \"" + name + "\" repeats");
    }
    // The loop above cannot see names the game does not know, since it counts only known ones.
    // This one catches them.
    for (const std::string& name : p.layers) {
        if (!IsPhysicsLayerName(name))
            node.ErrorAt("layers", "expected only the game's layers, found \"" + name + "\"");
    }
    const Engine::JsonNode collisions = node.Object("collisions");
    // Flattens the object into pairs: a layer A with the list [B, C] gives (A, B) and (A, C). Each
    // return leaves only the current lambda call, so a bad key or entry is skipped and the rest is
    // still read.
    collisions.ForEachMember([&](const std::string& layer, const Engine::JsonNode& list) {
        if (!IsPhysicsLayerName(layer)) {
            list.Error("expected a physics layer name as the key");
            return;
        }
        if (!list.IsArray()) {
            list.Error("expected a list of physics layer names");
            return;
        }
        list.ForEach([&](const Engine::JsonNode& other) {
            const std::string name = other.AsString();
            if (!IsPhysicsLayerName(name)) {
                other.Error("expected a physics layer name");
                return;
            }
            p.collisions.emplace_back(layer, name);
        });
    });
    return p;
}

// The enemies' pieces share the pools' one set of keys with the weapons' bullets and effects.
void CheckEnemyPieceKeys(const GameContent& c, Engine::ContentErrors& errors) {
    // The weapon lists are walked again only to gather their keys, so anything reported on the way
    // is dropped here.
    Engine::ContentErrors ignored;
    std::set<std::string> weaponKeys;
    for (const Engine::JsonNode& list : {c.weapons.Bullets(ignored), c.weapons.Effects(ignored)})
        list.ForEach([&](const Engine::JsonNode& r) { weaponKeys.insert(r.String("Key")); });
    // The four kinds of enemy piece are put in one list because they face the same test. Empty
    // keys are passed over. Only clashes with the weapons are looked for here, not repeats among
    // the enemies' own pieces.
    std::vector<std::string> keys;
    for (const auto& b : c.enemies.listBullet) keys.push_back(b.Key);
    for (const auto& fx : c.enemies.listEffect) keys.push_back(fx.Key);
    for (const auto& r : c.enemies.listRope) keys.push_back(r.Key);
    for (const auto& kind : c.enemies.listEnemy) keys.push_back(kind.poolingKey);
    for (const std::string& key : keys)
        if (!key.empty() && weaponKeys.contains(key))
            errors.Add("content/enemies.json", key,
                       "expected a pool key that no bullet or effect of content/weapons.json has");
}

}  // namespace

// A file that cannot be read leaves its part of the record at the defaults and loading goes on, so
// the caller must look at the errors before using the result.
GameContent GameContent::Load(const std::filesystem::path& dir, Engine::ContentErrors& errors) {
    GameContent c;
    c.dir = dir;

    Engine::ContentFile scene = Open(dir, "scene.json", errors);
    if (scene.Ok()) {
        Engine::JsonNode run = scene.Root().Object("run");
        c.scene.enemyDropExpPerSec = run.Int("enemyDropExpPerSec", c.scene.enemyDropExpPerSec, true, 0, 1000);
        c.scene.chanceDropKey = run.Float("chanceDropKey", c.scene.chanceDropKey, false, 0.0f, 1.0f);
        c.player = ReadPlayer(scene.Root().Object("player"));
        c.joystick = ReadJoystick(scene.Root().Object("joystick"));
        c.physics = ReadPhysics(scene.Root().Object("physics"));
        c.pickups = ReadPickups(scene.Root().Object("pickups", false));
        c.rewards = UI::HomeRewards::FromJson(scene.Root().Object("rewards", false));
        // A copy of the parsed document, shared by the copies of this record, so that it outlives
        // the file object. It must be set before the SceneSection calls below, which give an empty
        // node without it.
        c.sceneDoc = std::make_shared<const nlohmann::json>(*scene.Root().Raw());
        // The sections read by scene components are checked here too, on throwaway components, so that
        // `content check` and start-up report their faults before anything runs.
        // The managers' instances of a live world stay as they were.
        auto* pooler = Pooling::ObjectPooler::Instance;
        auto* resolution = Manager::ResolutionManager::Instance;
        auto* sound = Manager::SoundManager::Instance;
        {
            Engine::World scratch;
            Engine::GameObject& go = scratch.CreateObject("check");
            go.AddComponent<Pooling::ObjectPooler>().Configure(c.SceneSection("pooling", errors));
            go.AddComponent<Manager::ResolutionManager>().Configure(c.SceneSection("camera", errors));
            go.AddComponent<Manager::SoundManager>().Configure(c.SceneSection("sound", errors));
        }
        // Put back only after the inner block has destroyed the scratch world, so that changes
        // made to these pointers by the components' creation or their destruction are both
        // overwritten.
        Pooling::ObjectPooler::Instance = pooler;
        Manager::ResolutionManager::Instance = resolution;
        Manager::SoundManager::Instance = sound;
    } else {
        // The weapons name physics layers: without the scene's list they are checked against the game's
        // own, so that one unreadable file does not bring an error for every bullet.
        c.physics.layers.assign(Utils::Constant::PhysicsLayers.begin(), Utils::Constant::PhysicsLayers.end());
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
        // The map spawners are loaded against the enemy kinds, so enemies.json has to be read
        // first.
        c.zones.LoadMapSpawners(dir, c.enemies, errors);
    }

    Engine::ContentFile drops = Open(dir, "drops.json", errors);
    if (drops.Ok()) c.drops = Data::DataZoneChestDrop::FromJson(drops.Root());

    c.skills = Data::SkillContent::Load(dir, errors);
    c.weapons = Data::WeaponContent::Load(dir, errors);
    // Needs the physics layers filled above, from the scene or from the fallback list, as well as
    // the weapons just loaded.
    CheckWeapons(c, errors);
    // Needs both the enemies and the weapons in place; run earlier, it would compare against an
    // empty set and find nothing.
    CheckEnemyPieceKeys(c, errors);
    c.effects = EffectContent::Load(dir, errors);
    CheckEffects(c, errors);
    c.vehicles = Data::DataVehicle::Load(dir, errors);
    c.upgrades = Data::DataGlobalUpgrade::Load(dir, errors);
    c.remoteConfig = Engine::RemoteConfig::LoadContent(dir, errors);
    LoadTutorial(dir, c, errors);
    return c;
}

// The node is built on raw pointers to the document and to the error collector, so both must stay
// alive while it is used. Without a loaded scene document the result is an empty node.
Engine::JsonNode GameContent::SceneSection(const char* key, Engine::ContentErrors& errors) const {
    if (!sceneDoc) return {};
    Engine::JsonNode root(sceneDoc.get(), "content/scene.json", "", &errors);
    return root.Object(key);
}

}  // namespace Game
