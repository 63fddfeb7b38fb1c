#pragma once
// The pointer to a boss chest lying off screen: an icon with an arrow, kept on an ellipse around the
// vehicle just inside the screen edges, in the chest's direction. Hidden while the chest is in sight; gone
// with the chest.
#include "game/common/Signal.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Game {

class ItemInGame;

class BossChestDirection : public Pooling::PoolingObject {
public:
    // How far inside the screen edges the pointer stays: horizontally the chest counts as in sight up to
    // offsetX beyond the edges, vertically only up to offsetY inside them.
    float offsetX = 0.8f;
    float offsetY = 1.6f;
    // The arrow, turned toward the chest.
    Engine::Transform* direction = nullptr;
    // The visible part of the pointer (the arrow is inside it).
    Engine::GameObject* icon = nullptr;
    // The chest it points at.
    ItemInGame* bossChest = nullptr;

    // Points at `_bossChest` and goes back to its pool with it.
    void InitItem(ItemInGame& _bossChest);
    void Despawn() override;

    // After the camera and the screen edges have moved.
    int ExecutionOrder() const override { return 10; }

protected:
    void LateUpdate() override;

private:
    void Unbind();

    Utils::Signal<ItemInGame&>::Id despawnListener = 0;
};

}  // namespace Game
