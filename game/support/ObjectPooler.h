#pragma once
// The one registry of pools. Every pooled object is taken from here and given back here, so nothing is
// created or destroyed during play: a pool grows by one copy when every object of its key is out, and
// returned objects are reused oldest first. At a run's end ClearPool returns and destroys everything.
// The pooler also keeps the pickups lying on the ground and the settings pickups and damage numbers share.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/common/Enums.h"
#include "game/common/Wiring.h"
#include "game/support/PoolingObject.h"
#include "game/support/PrefabRegistry.h"
#include "game/support/RingQueue.h"

namespace Engine {
class Transform;
}
namespace Game {
class ItemInGame;
class TextDamage;
}  // namespace Game

namespace Pooling {

class ObjectPooler : public Engine::Component {
public:
    struct Pool {
        std::vector<PoolingObject*> activeList;  // out and not yet returned
        RingQueue<PoolingObject*> deactiveList;  // returned, ready for reuse, oldest first
        std::string poolingKey;
    };

    static inline ObjectPooler* Instance = nullptr;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static ObjectPooler* Get() { return Utils::Wiring::Require(Instance, "ObjectPooler"); }

    // Scene start and after every run: moves the pooler far behind the scene, empties the pickup lists
    // and the pools, then warms the pools the configuration asks for.
    void Init();

    // Hands out an object of the key's template: the oldest returned one, or a fresh copy when none waits.
    // Null (logged) when the key has no template or the template is not a pooled object. Position, parent
    // and rotation are the caller's to set.
    PoolingObject* Spawn(std::string_view key);
    PoolingObject* Spawn(const PoolingObject& refPrefabs) { return Spawn(refPrefabs.poolingKey); }
    // Takes an object back. Objects are normally returned through their own Despawn(), which ends here.
    // A second return of an object already in its pool is ignored.
    void Despawn(PoolingObject* obj);
    // End of a run: every object out is returned through its own Despawn(), then every pooled object is
    // destroyed and the pools are dropped.
    void ClearPool();
    // Destroys an engine object that is not pooled.
    void DestroyGameObject(Engine::GameObject& obj);

    // Makes copies until the key's pool holds `count` objects, all waiting in it. False when the key has
    // no template.
    bool Prewarm(std::string_view key, int count);

    // The sprite of a pickup kind; empty for experience, whose sprite goes by its value.
    const std::string& GetSpriteItem(EItemInGame type) const;
    // The sorting order of a pickup kind.
    int GetSortingOder(EItemInGame type) const;

    // Reads the shared settings (the "pooling" object of content/scene.json); errors go to the node's list.
    void Configure(const Engine::JsonNode& pooling);

    PrefabRegistry& Prefabs() { return prefabs_; }
    const PrefabRegistry& Prefabs() const { return prefabs_; }
    const Pool* FindPool(std::string_view key) const;
    // True when one more damage number may be spawned in the world's current frame (and counts it).
    bool TakeTextDamageSlot();
    // The same for the small effect on an enemy hit (a spark): a crowd of hits shows a few of them.
    bool TakeHitFxSlot();
    // The live number of the kind that started last in the patch of ground (textMergeRadius square) of
    // `pos`, for a hit to be merged into; null when there is none. NoteTextDamage records a new number.
    Game::TextDamage* TextDamageNear(Engine::Vector3 pos, bool isCrit) const;
    void NoteTextDamage(Game::TextDamage& text, Engine::Vector3 pos, bool isCrit);
    size_t PoolCount() const { return poolingDict.size(); }
    // Calls `visit` with every pool, in key order.
    template <class F>
    void ForEachPool(F&& visit) const {
        for (const auto& [key, pool] : poolingDict) visit(pool);
    }
    // Objects held by every pool, out and waiting alike.
    size_t TotalObjects() const {
        size_t n = 0;
        for (const auto& [key, pool] : poolingDict) n += pool.activeList.size() + pool.deactiveList.Size();
        return n;
    }

    // Pickups on the ground (coins, items, experience, boss chest) and the experience among them.
    std::vector<Game::ItemInGame*> listItemInGames;
    std::vector<Game::ItemInGame*> listExp;

    // Settings carried for the damage numbers, pickups and effects. Template fields hold pool keys,
    // sprite fields sprite ids.
    Engine::Transform* textImpactParent = nullptr;  // set by the scene set-up
    std::string textDamagePrefabs;
    float fadeTime = 0.2f;
    Engine::Color normalHitColor{1, 1, 1, 1};
    Engine::Color critHitColor{1, 0, 0, 1};
    Engine::Color healTextColor{0, 1, 0, 1};
    float normalTextSize = 18.0f;
    float critTextSize = 25.0f;
    float healTextSize = 20.0f;
    float textRandomOffset = 0.25f;
    // How far a number rises on top of its random offset.
    float textRise = 0.0f;
    // A crowd of hits is thinned: at most this many numbers at once and this many new ones a frame; a hit
    // beyond either goes into a live number of its kind within textMergeRadius, or shows none. Heals
    // always show.
    int maxTextDamage = 1000000;
    int maxTextDamagePerFrame = 1000000;
    float textMergeRadius = 0.0f;
    int maxHitFxPerFrame = 1000000;
    std::string ingameItemPrefabs;
    std::string chestInGamePrefabs;
    std::string bossChestDirection;
    std::string fxItem;
    std::string fxReviceChest;
    std::string fxReviceSkill;
    std::string fxUiUpgare;
    std::string fxEnemyDie;
    float itemFlySpeed = 0.0f;
    float itemFlySpeedIncrease = 0.0f;
    std::string iconSmallExp;
    std::string iconNormalExp;
    std::string iconLargeExp;
    std::string iconHugeExp;
    std::string iconSmallCoin;
    std::string iconNormalCoin;
    std::string iconBigCoin;
    std::string iconMagnetic;
    std::string iconBomb;
    std::string iconHeal;
    std::string iconBossChest;
    std::string iconKey;
    int expSO = 0;
    int coinSO = 0;
    int itemSO = 0;
    int bossChestSO = 0;
    std::vector<std::string> ElectricShockSprite;
    // Pools warmed by Init, key -> number of objects.
    std::vector<std::pair<std::string, int>> prewarm;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PoolingObject;

    // A fresh copy of the key's template, stamped with the key; null when it cannot be made.
    PoolingObject* MakeCopy(std::string_view key);
    // Parks or deactivates a returned object.
    void PutAway(PoolingObject& obj);
    // A pooled object that is being destroyed leaves its pool.
    void Forget(PoolingObject& obj);
    Pool& GetOrCreatePool(std::string_view key);
    // Room in both lists of the pool for `objects` objects.
    static void RoomForAll(Pool& pool, size_t objects);

    std::map<std::string, Pool, std::less<>> poolingDict;
    PrefabRegistry prefabs_;
    // What has been spent of a per-frame allowance, and in which frame.
    struct FrameBudget {
        uint64_t frame = 0;
        int used = 0;
        bool Take(uint64_t now, int max);
    };
    FrameBudget textBudget_;
    // The damage numbers' pool, once there is one.
    const Pool* textPool_ = nullptr;
    FrameBudget hitFxBudget_;
    static constexpr size_t TextPatches = 128;
    size_t TextPatchOf(Engine::Vector3 pos) const;
    // Normal and critical numbers by patch; emptied whenever the pools are.
    std::array<Game::TextDamage*, TextPatches> textPatches_[2]{};
};

}  // namespace Pooling
