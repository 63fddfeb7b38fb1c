/*
 * Turns the records of content/effects.json into inactive template objects and gives the object
 * pooler one builder per key. RegisterEffects stores lambdas that share ownership of the parsed
 * document and read their record anew each time they run. CheckEffects sends the same records
 * through the same two build functions in a throwaway world, so a fault the game would only log
 * becomes a content error. RegisterEffects needs an ObjectPooler in place first, and a build goes
 * on after a faulty value with a fallback.
 */
#include "game/scene/EffectSceneSetup.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Constant.h"
#include "game/scene/GameContent.h"
#include "game/skills/WeaponContent.h"
#include "game/support/AnimationEffect.h"
#include "game/support/ObjectPooler.h"
#include "game/support/TextDamage.h"

namespace Game {

namespace {

constexpr const char* Label = "content/effects.json";

// A sorting layer of the game named by `key` of a record (`fallback` when absent); a fault of the record
// when it names none of the game's layers.
std::string SortingLayerOf(const Engine::JsonNode& record, const char* key, const char* fallback) {
    const std::string name = record.String(key, fallback);
    for (std::string_view layer : Utils::Constant::SortingLayers)
        if (layer == name) return name;
    // The fault does not stop the build: the caller still gets a usable layer, so one check can
    // report further faults of the same record.
    record.ErrorAt(key, "expected a sorting layer of the game, found \"" + name + "\"");
    return fallback;
}

// The damage number's template: a world text on the record's sorting layer, bold and outlined.
Engine::GameObject& BuildDamageText(Engine::World& world, const Engine::JsonNode& record) {
    Engine::GameObject& go = world.CreateObject("text_damage");
    go.SetActive(false);
    auto& text = go.AddComponent<Engine::TextRenderer>();
    text.SetSortingLayer(SortingLayerOf(record, "SortingLayer", Utils::Constant::SORTING_LAYER_FxFlying));
    text.SetBold(record.Bool("bold", true));
    // An empty list leaves the renderer's own outline colour. Exactly four numbers replace it; any
    // other count, such as the three of [1, 0, 0], is reported and changes nothing.
    const std::vector<float> outline = record.FloatList("outlineColor", false);
    if (outline.size() == 4) {
        text.SetOutlineColor({outline[0], outline[1], outline[2], outline[3]});
    } else if (!outline.empty()) {
        record.ErrorAt("outlineColor", "expected four numbers 0-1 (red, green, blue, opacity)");
    }
    auto& number = go.AddComponent<TextDamage>();
    number.textDamage = &text;
    return go;
}

// A colour of four numbers 0-1 under `key`, or `fallback` when absent.
Engine::Color ColorAt(const Engine::JsonNode& node, const char* key, Engine::Color fallback) {
    const std::vector<float> c = node.FloatList(key, false);
    if (c.size() == 4) return {c[0], c[1], c[2], c[3]};
    if (!c.empty()) node.ErrorAt(key, "expected four numbers 0-1 (red, green, blue, opacity)");
    return fallback;
}

// The burst of a particle effect, from its record's "Particles" object.
Engine::ParticleSystem::Settings ParticleSettingsOf(const Engine::JsonNode& node) {
    Engine::ParticleSystem::Settings s;
    s.sprite = node.String("sprite", {}, true);
    s.burst = node.Int("burst", s.burst, false, 1, 512);
    // The minimum has to be read before the maximum, because its value becomes the maximum's lower
    // bound: with lifetimeMin 2, lifetimeMax is held to 2 to 60. The speed pair below works the
    // same way.
    s.lifetimeMin = node.Float("lifetimeMin", s.lifetimeMin, false, 0.01f, 60.0f);
    s.lifetimeMax = node.Float("lifetimeMax", s.lifetimeMax, false, s.lifetimeMin, 60.0f);
    s.speedMin = node.Float("speedMin", s.speedMin, false, 0.0f, 100.0f);
    s.speedMax = node.Float("speedMax", s.speedMax, false, s.speedMin, 100.0f);
    s.direction = node.Float("direction", s.direction, false, -360.0f, 360.0f);
    s.spread = node.Float("spread", s.spread, false, 0.0f, 360.0f);
    s.sizeStart = node.Float("sizeStart", s.sizeStart, false, 0.0f, 100.0f);
    s.sizeEnd = node.Float("sizeEnd", s.sizeEnd, false, 0.0f, 100.0f);
    s.colorStart = ColorAt(node, "colorStart", s.colorStart);
    s.colorEnd = ColorAt(node, "colorEnd", s.colorEnd);
    s.gravity = node.Float("gravity", s.gravity, false, -1000.0f, 1000.0f);
    s.drag = node.Float("drag", s.drag, false, 0.0f, 100.0f);
    return s;
}

}  // namespace

Engine::JsonNode EffectContent::Effects(Engine::ContentErrors& errors) const {
    if (!doc) return {};
    // The node is given plain pointers to the document and to `errors`, so both must outlive it
    // and whatever is read through it.
    return Engine::JsonNode(doc.get(), Label, "", &errors).Array("effects");
}

Engine::JsonNode EffectContent::DamageText(Engine::ContentErrors& errors) const {
    if (!doc) return {};
    return Engine::JsonNode(doc.get(), Label, "", &errors).Object("damageText");
}

EffectContent EffectContent::Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors) {
    EffectContent content;
    const Engine::ContentFile file = Engine::ContentFile::Load(contentDir / "effects.json", Label, errors);
    // The parsed tree is copied into shared ownership because `file` ends with this function.
    // After a failed load `doc` stays null, which is what Effects, DamageText and CheckEffects
    // test for.
    if (file.Ok()) content.doc = std::make_shared<const nlohmann::json>(*file.Root().Raw());
    return content;
}

// Gives back an object even for a faulty record, so callers may dereference the result; faults go
// to the error list the record was made with.
Engine::GameObject* BuildFrameEffect(Engine::World& world, const Engine::JsonNode& record) {
    const std::string key = record.String("Key", {}, true);
    Engine::GameObject& go = world.CreateObject(key);
    go.SetActive(false);
    // A record with "Particles" is finished in this branch and never reaches the frame reading
    // below, so it needs no "Sprite".
    if (record.Has("Particles")) {
        auto& particles = go.AddComponent<Engine::ParticleSystem>();
        particles.Configure(ParticleSettingsOf(record.Object("Particles")));
        particles.SetSortingLayer(SortingLayerOf(record, "SortingLayer", Utils::Constant::SORTING_LAYER_Fx));
        auto& anim = go.AddComponent<Effect::AnimationEffect>();
        anim.useAnimator = false;
        anim.particles = &particles;
        anim.Configure(record);
        return &go;
    }
    const std::vector<std::string> frames = Data::WeaponContent::SpriteFrames(record);
    // After the report the build continues with an empty sprite id, since the caller still expects
    // a complete object.
    if (frames.empty()) record.ErrorAt("Sprite", "expected the sprite of the effect");
    // The first frame is the starting picture; the whole list goes to the AnimationEffect as its
    // spriteSet.
    auto& sprite = go.AddComponent<Engine::SpriteRenderer>(frames.empty() ? std::string{} : frames.front());
    sprite.SetSortingLayer(SortingLayerOf(record, "SortingLayer", Utils::Constant::SORTING_LAYER_Fx));
    auto& anim = go.AddComponent<Effect::AnimationEffect>();
    anim.spr = &sprite;
    anim.spriteSet = frames;
    anim.Configure(record);
    return &go;
}

void RegisterEffects(Engine::World& /*world*/, const GameContent& content) {
    Pooling::ObjectPooler* pooler = Utils::Wiring::Require(Pooling::ObjectPooler::Instance, "ObjectPooler");
    if (pooler == nullptr) return;
    Engine::ContentErrors errors;
    // Each builder below holds its own copy of this pointer, so the document stays alive even
    // after `content` is gone.
    const std::shared_ptr<const nlohmann::json> doc = content.effects.doc;
    const Engine::JsonNode list = content.effects.Effects(errors);
    for (size_t i = 0; i < list.Size(); ++i) {
        const std::string key = list[i].String("Key", {}, true);
        // Captures the document and the index, not list[i]: that node reports into the local
        // `errors`, which no longer exists once this function has returned. Each run of the
        // builder therefore makes a fresh node with an error list of its own.
        pooler->Prefabs().Register(key, [doc, i](Engine::World& w) -> Engine::GameObject& {
            Engine::ContentErrors buildErrors;
            const Engine::JsonNode record =
                Engine::JsonNode(doc.get(), Label, "", &buildErrors)["effects"][i];
            Engine::GameObject* built = BuildFrameEffect(w, record);
            for (const auto& e : buildErrors.All()) Engine::Log::Error("effect template: {}", e.ToString());
            return *built;
        });
    }
    // An empty key means that no damage number is registered.
    if (!pooler->textDamagePrefabs.empty()) {
        pooler->Prefabs().Register(pooler->textDamagePrefabs, [doc](Engine::World& w) -> Engine::GameObject& {
            Engine::ContentErrors buildErrors;
            const Engine::JsonNode record =
                Engine::JsonNode(doc.get(), Label, "", &buildErrors)["damageText"];
            Engine::GameObject& built = BuildDamageText(w, record);
            for (const auto& e : buildErrors.All()) Engine::Log::Error("damage number: {}", e.ToString());
            return built;
        });
    }
    for (const auto& e : errors.All()) Engine::Log::Error("effect set-up: {}", e.ToString());
}

void CheckEffects(const GameContent& content, Engine::ContentErrors& errors) {
    // The templates built for the check belong to this world and disappear with it at the end of
    // the function.
    Engine::World scratch;
    Engine::RenderRegistry::Of(scratch).SetSortingLayers(
        {Utils::Constant::SortingLayers.begin(), Utils::Constant::SortingLayers.end()});

    std::set<std::string> templates;
    // Faults met while reading the weapons' records are dropped here, so this check adds only what
    // concerns the effects.
    Engine::ContentErrors ignored;
    content.weapons.Bullets(ignored).ForEach(
        [&](const Engine::JsonNode& r) { templates.insert(r.String("Key")); });
    content.weapons.Effects(ignored).ForEach(
        [&](const Engine::JsonNode& r) { templates.insert(r.String("Key")); });

    // Load has already reported an unread file. Going on would add a misleading error for every
    // effect name that has no template.
    if (!content.effects.doc) return;
    content.effects.Effects(errors).ForEach([&](const Engine::JsonNode& record) {
        const std::string key = record.String("Key", {}, true);
        // insert().second is false when the key is already in the set. If a weapon effect is
        // called "spark", a "spark" here is reported; so is a second one within this file. The
        // record is still built below, so its other faults show in the same pass.
        if (!key.empty() && !templates.insert(key).second)
            record.ErrorAt(
                "Key", "expected each template key once (weapons' included), and \"" + key + "\" repeats");
        BuildFrameEffect(scratch, record);
    });
    BuildDamageText(scratch, content.effects.DamageText(errors));

    // Every effect that is spawned by name has a template.
    auto* saved = Pooling::ObjectPooler::Instance;
    // Only the effect names are wanted from the pooling section, so faults in reading it are not
    // passed on.
    Engine::ContentErrors sceneErrors;
    Engine::GameObject& go = scratch.CreateObject("check");
    auto& pooler = go.AddComponent<Pooling::ObjectPooler>();
    pooler.Configure(content.SceneSection("pooling", sceneErrors));
    // Restores the pooler that was current before the check; the one made here lives in the
    // scratch world and must not stay reachable through Instance.
    Pooling::ObjectPooler::Instance = saved;
    const Engine::JsonNode root(content.effects.doc.get(), Label, "", &errors);
    const std::pair<const std::string*, const char*> named[] = {
        {&pooler.fxEnemyDie, "content/scene.json pooling.fxEnemyDie"},
        {&pooler.fxReviceSkill, "content/scene.json pooling.fxReviceSkill"},
        {&pooler.fxReviceChest, "content/scene.json pooling.fxReviceChest"},
        {&pooler.fxUiUpgare, "content/scene.json pooling.fxUiUpgare"},
        {&content.pickups.fxChestExplose, "content/scene.json pickups.fxChestExplose"},
    };
    // An empty name is skipped as no effect chosen. The set holds the weapons' keys as well, so a
    // name may refer to a template from either file.
    for (const auto& [key, where] : named)
        if (!key->empty() && !templates.contains(*key))
            root.Error("expected an effect template for \"" + *key + "\", which " + where + " names");
    // Example: a bullet with hitFx "boom" passes if "boom" is a key in either file, or among the
    // bullets themselves; otherwise the error names both the effect and the bullet.
    content.weapons.Bullets(ignored).ForEach([&](const Engine::JsonNode& bullet) {
        const std::string fx = bullet.String("hitFx");
        if (!fx.empty() && !templates.contains(fx))
            root.Error("expected an effect template (here or in the weapons' effects) for \"" + fx +
                       "\", the hitFx of the content/weapons.json bullet \"" + bullet.String("Key") + "\"");
    });
}

}  // namespace Game
