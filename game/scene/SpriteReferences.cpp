/*
 * Collects the sprite ids that the loaded content names, each paired with the file and key it
 * comes from, in one list built from top to bottom. Vehicles, player, enemies, pickups and zones
 * are read from typed content, the pooled items through a throwaway pooler, and bullets, effects
 * and skills straight from their JSON records. Nothing is judged here: an empty id stays in the
 * list as the sign of a missing picture, and CheckSpriteReferences turns it into an error. The
 * same id may stand in the list several times, once per place that names it.
 */
#include "game/scene/SpriteReferences.h"

#include "engine/core/World.h"
#include "game/common/Enums.h"
#include "game/player/CarController.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {
// An empty id is kept, to be reported: only a sprite the game may go without (`optional`) can be left out.
void Add(std::vector<SpriteReference>& out, const std::string& id, std::string where, bool optional = false) {
    // `optional` excuses only an empty id. An optional sprite that is named goes into the list
    // like the others, so a misspelt name is still found.
    if (!id.empty() || !optional) out.push_back({id, std::move(where)});
}
}  // namespace

std::vector<SpriteReference> ReferencedSprites(const GameContent& content) {
    std::vector<SpriteReference> out;

    // The loop runs over the enum and not over the records of the content, so a new vehicle type
    // needs its two sprites at once. A stem "x" asks for "x_body" and "x_gun".
    for (EVehicleType t : Utils::EnumValues<EVehicleType>()) {
        std::string stem = Manager::CarController::SpriteStem(t);
        Add(out, stem + "_body", "content/vehicles.json (" + std::string(Utils::EnumName(t)) + ")");
        Add(out, stem + "_gun", "content/vehicles.json (" + std::string(Utils::EnumName(t)) + ")");
    }
    Add(out, content.player.wreckSprite, "content/scene.json player.wreckSprite");
    Add(out, content.player.shieldSprite, "content/scene.json player.shieldSprite");
    Add(out, content.player.hpBarFullSprite, "content/scene.json player.hpBarFullSprite");
    Add(out, content.player.hpBarLowSprite, "content/scene.json player.hpBarLowSprite");
    // The bar may go without a track, so an empty id is skipped here, with the same effect as
    // passing `optional`.
    if (!content.player.hpBarTrackSprite.empty())
        Add(out, content.player.hpBarTrackSprite, "content/scene.json player.hpBarTrackSprite");

    for (const auto& e : content.enemies.listEnemy) {
        for (const std::string& frame : e.spriteSet)
            Add(out, frame, "content/enemies.json " + e.poolingKey + ".spriteSet");
        Add(out, e.spriteFlash, "content/enemies.json " + e.poolingKey + ".spriteFlash");
    }
    for (const auto& b : content.enemies.listBullet) Add(out, b.Sprite, "content/enemies.json enemyBullets " + b.Key);
    for (const auto& fx : content.enemies.listEffect)
        for (const std::string& frame : fx.SpriteFrames())
            Add(out, frame, "content/enemies.json enemyEffects " + fx.Key);
    for (const auto& r : content.enemies.listRope) Add(out, r.Sprite, "content/enemies.json ropes " + r.Key);

    Add(out, content.pickups.chestSprite, "content/scene.json pickups.chestSprite");
    Add(out, content.pickups.pointerSprite, "content/scene.json pickups.pointerSprite", true);
    Add(out, content.pickups.arrowSprite, "content/scene.json pickups.arrowSprite");

    // The pooler's item icons, read the way the pooler reads them.
    {
        // Kept before the scratch pooler is made and put back at the end of the block, so code
        // that reaches the pooler through Instance finds the same one after this call as before
        // it.
        auto* saved = Pooling::ObjectPooler::Instance;
        Engine::ContentErrors ignored;
        Engine::World scratch;
        auto& pooler = scratch.CreateObject("check").AddComponent<Pooling::ObjectPooler>();
        pooler.Configure(content.SceneSection("pooling", ignored));
        // The icons are required and share one place name, so a fault on an empty icon points to
        // the section and not to the field. The list holds pointers because an initializer list of
        // strings would copy each of them.
        for (const std::string* icon :
             {&pooler.iconSmallExp, &pooler.iconNormalExp, &pooler.iconLargeExp, &pooler.iconHugeExp,
              &pooler.iconSmallCoin, &pooler.iconNormalCoin, &pooler.iconBigCoin, &pooler.iconMagnetic,
              &pooler.iconBomb, &pooler.iconHeal, &pooler.iconBossChest, &pooler.iconKey})
            Add(out, *icon, "content/scene.json pooling");
        for (const std::string& s : pooler.ElectricShockSprite)
            Add(out, s, "content/scene.json pooling.ElectricShockSprite");
        // This runs while `scratch` still lives. Its pooler goes only at the closing brace, when
        // Instance already points to the former one again.
        Pooling::ObjectPooler::Instance = saved;
    }

    // Faults found while walking the records gather here and are dropped, since this function has
    // no error list to hand them to.
    Engine::ContentErrors ignored;
    // A bullet's or effect's picture, or every frame of it; none at all is reported as an empty id.
    auto addFrames = [&](const Engine::JsonNode& record, const std::string& where) {
        const std::vector<std::string> frames = Data::WeaponContent::SpriteFrames(record);
        if (frames.empty()) Add(out, {}, where);
        for (const std::string& id : frames) Add(out, id, where);
    };
    content.weapons.Bullets(ignored).ForEach(
        [&](const Engine::JsonNode& b) { addFrames(b, "content/weapons.json bullets " + b.String("Key")); });
    // An effect's frames, or the sprite of its particles.
    auto addEffect = [&](const Engine::JsonNode& fx, const std::string& where) {
        // Particles take precedence: a record that has them contributes their sprite alone, and
        // frames it may also name are not listed. Their sprite is required, so an empty one is
        // reported.
        if (fx.Has("Particles")) {
            Add(out, fx["Particles"].String("sprite"), where + ".Particles.sprite");
        } else {
            addFrames(fx, where);
        }
    };
    content.weapons.Effects(ignored).ForEach([&](const Engine::JsonNode& fx) {
        addEffect(fx, "content/weapons.json effects " + fx.String("Key"));
    });
    content.effects.Effects(ignored).ForEach([&](const Engine::JsonNode& fx) {
        addEffect(fx, "content/effects.json effects " + fx.String("Key"));
    });
    // The devices' second pictures, for those that have one: a gravity tower's inner one, the shield's
    // on the vehicle.
    content.weapons.Bullets(ignored).ForEach([&](const Engine::JsonNode& b) {
        Add(out, b.String("Sprite2"), "content/weapons.json bullets " + b.String("Key") + ".Sprite2", true);
    });
    content.weapons.Skills(ignored).ForEach([&](const Engine::JsonNode& s) {
        Add(out, s.String("shieldSprite"),
            "content/weapons.json skills " + s.String("Skill") + ".shieldSprite", true);
    });
    // ---- drones and spears ----
    // A drone's picture and target mark; a spear's picture once standing and the lightning round it.
    content.weapons.Skills(ignored).ForEach([&](const Engine::JsonNode& s) {
        const std::string where = "content/weapons.json skills " + s.String("Skill");
        Add(out, s.String("droneSprite"), where + ".droneSprite", true);
        Add(out, s.String("targetSprite"), where + ".targetSprite", true);
    });
    content.weapons.Bullets(ignored).ForEach([&](const Engine::JsonNode& b) {
        const std::string where = "content/weapons.json bullets " + b.String("Key");
        Add(out, b.String("groundSprite"), where + ".groundSprite", true);
        // A bullet may do without the lightning, but once the record is there it needs a picture,
        // because addFrames lists an empty id for a record without frames.
        if (b.Has("FxLightning")) addFrames(b["FxLightning"], where + ".FxLightning");
    });

    // The vehicles' pictures on the vehicle screen.
    for (const auto& [type, vehicle] : content.vehicles.VehicleDict)
        Add(out, vehicle.iconVisual, "content/vehicles.json " + std::string(Utils::EnumName(type)) + ".iconVisual");

    // Zones count from 1 and tiles from 0. With BGCount 2 and bgTileCount 3, zone 1 gives its icon
    // name followed by _0, _1 and _2, then zone 2 does the same, six ids in all.
    for (int zone = 1; zone <= content.zones.BGCount; ++zone) {
        std::string stem = content.zones.GetMapIcon(zone);
        for (int n = 0; n < content.zones.bgTileCount; ++n)
            Add(out, stem + "_" + std::to_string(n), "content/zones.json backgrounds");
    }
    return out;
}

}  // namespace Game
