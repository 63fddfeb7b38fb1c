#pragma once

#include "engine/core/Component.h"

namespace Unit {

class Enemy;

// An enemy's contact damage: a trigger area (on the "EnemyImpactZone" layer) that hurts the player while the
// vehicle stays inside it, at most once every impactInterval seconds. The owning enemy counts the interval
// down every frame (OnUpdate).
class EnemyImpactZone : public Engine::Component {
public:
    const Enemy* Owner = nullptr;
    float impactDamage = 0.0f;
    // Seconds between two contact hits.
    float impactInterval = 1.0f;
    // Seconds until the next hit may land.
    float tImpact = 0.0f;

    // The enemy hands over its contact damage and interval whenever it is initialised.
    void SetOwner(const Enemy* source, float damage, float interval) {
        Owner = source;
        impactDamage = damage;
        impactInterval = interval;
        tImpact = 0.0f;
    }
    // The owner's per-frame update.
    void OnUpdate(float t) { tImpact -= t; }

    void OnTriggerEnter2D(Engine::Collider2D& other) override { Touch(other); }
    void OnTriggerStay2D(Engine::Collider2D& other) override { Touch(other); }

private:
    void Touch(Engine::Collider2D& other);
};

}  // namespace Unit
