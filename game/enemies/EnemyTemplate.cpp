/*
 * Reads an enemy kind from JSON into an EnemyTemplate, with range checks on the numbers and a
 * check of the two skill lists against each other. The base numbers go through
 * EnemyStats::FromJson and each skill record through EnemySkillConfig::FromJson. Problems are
 * reported on the node they concern while reading goes on, so one pass can show several; only a
 * node that is not an object ends it at once.
 */
#include "game/enemies/EnemyTemplate.h"

#include <limits>

#include "game/common/Constant.h"

namespace Data {

const char* EnemyTemplate::SortingLayer() const {
    return IsFlying() ? Utils::Constant::SORTING_LAYER_Flying : Utils::Constant::SORTING_LAYER_Object;
}

// Times and rates 0-1000000 s, collider and impact radii and the sprite's scale 0.01-100 units.
EnemyTemplate EnemyTemplate::FromJson(const Engine::JsonNode& node) {
    const float big = 1e6f;
    EnemyTemplate t;
    if (!node.IsObject()) {
        node.Error("expected an enemy kind (an object)");
        return t;
    }
    t.poolingKey = node.String("poolingKey", "", true);
    // Tested for a string first, so that an absent key is not reported here as an empty name.
    if (node["poolingKey"].IsString() && t.poolingKey.empty())
        node.ErrorAt("poolingKey", "expected a non-empty name");

    t.layer = node.String("layer", t.layer, true);
    if (t.layer != Utils::Constant::LAYER_ENEMY && t.layer != Utils::Constant::LAYER_FlyingEnemy)
        node.ErrorAt("layer", "expected \"Enemy\" or \"FlyingEnemy\", found \"" + t.layer + "\"");

    t.enemyStats = Unit::EnemyStats::FromJson(node.Object("enemyStats"));
    t.impactInterval = node.Float("impactInterval", t.impactInterval, true, 0.0f, big);
    t.dontDropOnDie = node.Bool("dontDropOnDie", t.dontDropOnDie);

    node.Array("skills", false).ForEach(
        [&](const Engine::JsonNode& k) { t.skills.push_back(EnemySkillConfig::FromJson(k)); });
    if (t.skills.size() != t.enemyStats.Skills.size())
        node["enemyStats"].ErrorAt(
            "Skills", "expected one entry per record of skills (" + std::to_string(t.skills.size()) + ")");

    t.spriteSet = node.StringList("spriteSet", true);
    if (node["spriteSet"].IsArray() && t.spriteSet.empty())
        node.ErrorAt("spriteSet", "expected at least one sprite id");
    for (size_t i = 0; i < t.spriteSet.size(); ++i)
        if (t.spriteSet[i].empty()) node["spriteSet"][i].Error("expected a sprite id");
    // The lower bound lies above zero because EnemySpriteController::RunCustomAnimator starts no
    // timer for a rate of 0.
    t.animFrameRate = node.Float("animFrameRate", t.animFrameRate, true, 0.001f, big);
    t.spriteFlash = node.String("spriteFlash", t.spriteFlash, true);
    t.flashTime = node.Float("flashTime", t.flashTime, true, 0.0f, big);

    t.colliderRadius = node.Float("colliderRadius", t.colliderRadius, true, 0.01f, 100.0f);
    // Defaults to 0.05 beyond the body, so colliderRadius must be read first: 0.4 gives 0.45.
    t.impactRadius = node.Float("impactRadius", t.colliderRadius + 0.05f, false, 0.01f, 100.0f);
    t.spriteScale = node.Float("spriteScale", t.spriteScale, false, 0.01f, 100.0f);
    return t;
}

}  // namespace Data
