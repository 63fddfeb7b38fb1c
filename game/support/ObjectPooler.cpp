/*
 * Keeps one pool per template key, each with a list of objects that are out and a queue of objects
 * waiting. Spawn takes from the front of the queue or builds a copy through the prefab registry,
 * and Despawn moves an object back to the queue's end, with the object's inPool_ flag telling
 * which side it is on. Templates have to be registered and Configure run before Init, which warms
 * the pools. Damage numbers and hit effects are also rationed here, by per-frame budgets and by a
 * small hashed grid that remembers the latest number in each patch of ground. ClearPool destroys
 * the objects and resets the pointers that lead to them.
 */
#include "game/support/ObjectPooler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/support/TextDamage.h"

namespace Pooling {

namespace {

// A missing colour gives the fallback silently, while one of the wrong shape is reported first.
// With three components the alpha is 1, not the fallback's: [1, 0.5, 0] reads as opaque even if
// the fallback is half transparent.
Engine::Color ReadColor(const Engine::JsonNode& node, std::string_view key, Engine::Color fallback) {
    Engine::JsonNode c = node[key];
    if (!c.Exists()) return fallback;
    if (!c.IsArray() || (c.Size() != 3 && c.Size() != 4)) {
        c.Error("expected a colour [r, g, b] or [r, g, b, a] with components from 0 to 1");
        return fallback;
    }
    Engine::Color out{c[0].AsFloat(fallback.r, 0, 1), c[1].AsFloat(fallback.g, 0, 1),
                      c[2].AsFloat(fallback.b, 0, 1), 1.0f};
    if (c.Size() == 4) out.a = c[3].AsFloat(fallback.a, 0, 1);
    return out;
}

// Linear search that keeps the order of the rest. An object that is not in the list is no error,
// which Forget relies on.
template <class List>
void EraseOne(List& list, const PoolingObject* obj) {
    auto it = std::find(list.begin(), list.end(), obj);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ObjectPooler::Awake() {
    Instance = this;
}

void ObjectPooler::OnDestroy() {
    // If another pooler has already put itself in Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// Dropping the pools here destroys no object, so ClearPool has to come first once the pools hold
// any.
void ObjectPooler::Init() {
    GetTransform().SetPosition({0.0f, 0.0f, -100.0f});
    listExp.clear();
    listItemInGames.clear();
    poolingDict.clear();
    // Points into poolingDict, so it has to be reset whenever the map is cleared.
    textPool_ = nullptr;
    // The result is not checked: a key that fails is logged and the remaining keys are still
    // warmed.
    for (const auto& [key, count] : prewarm) Prewarm(key, count);
}

// The reference stays good while other pools are added, because a std::map never moves its
// elements. Spawn depends on this when it holds a pool across MakeCopy.
ObjectPooler::Pool& ObjectPooler::GetOrCreatePool(std::string_view key) {
    auto it = poolingDict.find(key);
    if (it != poolingDict.end()) return it->second;
    Pool& pool = poolingDict[std::string(key)];
    pool.poolingKey = std::string(key);
    return pool;
}

// Unlike GetOrCreatePool, asking for an unknown key leaves no empty pool behind.
const ObjectPooler::Pool* ObjectPooler::FindPool(std::string_view key) const {
    auto it = poolingDict.find(key);
    return it == poolingDict.end() ? nullptr : &it->second;
}

// The count restarts by itself on the first request of a new frame, so nothing has to reset it.
// With max 2, the third request in a frame is refused; with max 0 every request is.
bool ObjectPooler::FrameBudget::Take(uint64_t now, int max) {
    if (now != frame) {
        frame = now;
        used = 0;
    }
    if (used >= max) return false;
    ++used;
    return true;
}

bool ObjectPooler::TakeTextDamageSlot() {
    // Every hit asks: the pool is looked up once it exists (a pool stays where it is until they all go).
    if (textPool_ == nullptr || textPool_->poolingKey != textDamagePrefabs)
        textPool_ = FindPool(textDamagePrefabs);
    // Counts every object out in that pool; before the pool exists there are none. This limit is
    // tested before the frame's budget, so a hit refused here uses up none of the budget.
    const size_t alive = textPool_ ? textPool_->activeList.size() : 0;
    if (alive >= static_cast<size_t>(maxTextDamage)) return false;
    return textBudget_.Take(static_cast<uint64_t>(GetWorld().GetTime().frameCount), maxTextDamagePerFrame);
}

bool ObjectPooler::TakeHitFxSlot() {
    return hitFxBudget_.Take(static_cast<uint64_t>(GetWorld().GetTime().frameCount), maxHitFxPerFrame);
}

size_t ObjectPooler::TextPatchOf(Engine::Vector3 pos) const {
    // A radius of 0 would divide by zero, so the cells are then one unit wide.
    const float cell = textMergeRadius > 0.0f ? textMergeRadius : 1.0f;
    // Rounding down keeps cells equal in size across zero; truncation would put -0.5 and 0.5 in
    // the same cell.
    const auto x = static_cast<int64_t>(std::floor(pos.x / cell));
    const auto y = static_cast<int64_t>(std::floor(pos.y / cell));
    // Negative cells wrap to large unsigned values, so the remainder is a valid index. With a
    // radius of 2, the point (3, 1) lies in cell (1, 0), and 73856093 % 128 gives slot 93.
    const auto h = static_cast<uint64_t>(x) * 73856093u ^ static_cast<uint64_t>(y) * 19349663u;
    return static_cast<size_t>(h % TextPatches);
}

Game::TextDamage* ObjectPooler::TextDamageNear(Engine::Vector3 pos, bool isCrit) const {
    Game::TextDamage* text = textPatches_[isCrit ? 1 : 0][TextPatchOf(pos)];
    // The remembered number may have gone back to its pool since, or been handed out again as a
    // heal or as the other kind, so its present state is checked.
    if (text == nullptr || text->IsInPool() || text->IsHeal() || text->IsCrit() != isCrit) return nullptr;
    // Two patches may share a slot: the number must have started near the hit.
    const float reach = 2.0f * textMergeRadius * textMergeRadius;
    return (text->Origin() - pos).SqrMagnitude() <= reach ? text : nullptr;
}

// The newest number replaces whatever held the slot, including one from another patch with the
// same hash.
void ObjectPooler::NoteTextDamage(Game::TextDamage& text, Engine::Vector3 pos, bool isCrit) {
    textPatches_[isCrit ? 1 : 0][TextPatchOf(pos)] = &text;
}

PoolingObject* ObjectPooler::MakeCopy(std::string_view key) {
    Engine::GameObject* go = prefabs_.Build(key, GetWorld());
    if (go == nullptr) return nullptr;
    auto* obj = go->GetComponent<PoolingObject>();
    if (obj == nullptr) {
        Engine::Log::Error("the template of pool key \"{}\" has no pooled object component", key);
        // The builder has already put the object into the world, so it must not be left there
        // outside any pool.
        GetWorld().Destroy(*go);
        return nullptr;
    }
    // Despawn and Forget find the pool by this key.
    obj->poolingKey = std::string(key);
    go->SetActive(true);
    return obj;
}

void ObjectPooler::RoomForAll(Pool& pool, size_t objects) {
    // Both lists may come to hold every object of the pool: with room for them all, handing out and taking
    // back never allocate between two growths of the pool. The room doubles, so growing stays cheap.
    if (pool.activeList.capacity() < objects)
        pool.activeList.reserve(std::max(objects, pool.activeList.capacity() * 2));
    pool.deactiveList.Reserve(objects);
}

// The object is marked as out and listed before OnSpawn runs, so an override that calls Despawn at
// once finds consistent state. Objects parked under the pooler still have it as their parent when
// they are handed out.
PoolingObject* ObjectPooler::Spawn(std::string_view key) {
    Pool& pool = GetOrCreatePool(key);
    PoolingObject* obj = nullptr;
    while (obj == nullptr && !pool.deactiveList.Empty()) {
        PoolingObject* candidate = pool.deactiveList.Front();
        // A destroyed candidate is dropped from the queue for good and the next one is tried.
        pool.deactiveList.PopFront();
        // An object whose parent was destroyed this frame goes with it at the frame's end.
        if (!candidate->GetGameObject().IsDestroyed()) obj = candidate;
    }
    if (obj != nullptr) {
        obj->GetGameObject().SetActive(true);
    } else {
        obj = MakeCopy(key);
        if (obj == nullptr) return nullptr;
        // The queue is empty at this point, so the active list plus the new copy is the whole
        // pool.
        RoomForAll(pool, pool.activeList.size() + 1);
    }
    obj->inPool_ = false;
    pool.activeList.push_back(obj);
    obj->OnSpawn();
    return obj;
}

void ObjectPooler::PutAway(PoolingObject& obj) {
    Engine::GameObject& go = obj.GetGameObject();
    if (obj.dontNeedDespawn) {
        // Stays active, parked at the pooler far behind the scene.
        go.GetTransform().SetParent(&GetTransform());
        go.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    } else {
        go.SetActive(false);
    }
}

void ObjectPooler::Despawn(PoolingObject* obj) {
    // An object already in its pool must not be queued twice, or two callers would later be handed
    // the same one.
    if (obj == nullptr || obj->inPool_) return;
    // Runs while the object still counts as out and has not been parked or deactivated.
    obj->OnPutAway();
    // Set before PutAway, so a further Despawn of this object set off by the deactivation returns
    // at the check above.
    obj->inPool_ = true;
    PutAway(*obj);
    Pool& pool = GetOrCreatePool(obj->poolingKey);
    EraseOne(pool.activeList, obj);
    pool.deactiveList.PushBack(obj);
}

// Looks the pool up without creating it: objects that finish being destroyed after ClearPool has
// dropped the pools find none, and nothing is left to do. Both lists are tried, since the object
// may be out or waiting.
void ObjectPooler::Forget(PoolingObject& obj) {
    auto it = poolingDict.find(obj.poolingKey);
    if (it == poolingDict.end()) return;
    EraseOne(it->second.activeList, &obj);
    it->second.deactiveList.Remove(&obj);
}

void ObjectPooler::ClearPool() {
    // 1. Everything still out goes back through its own Despawn, so subclass clean-up runs.
    for (auto& [key, pool] : poolingDict) {
        // A copy is walked because each Despawn erases from activeList. One object's Despawn may
        // also return others, hence the check of inPool_ for each.
        std::vector<PoolingObject*> out = pool.activeList;
        for (PoolingObject* obj : out)
            if (!obj->inPool_ && !obj->GetGameObject().IsDestroyed()) obj->Despawn();
    }
    // 2. Every pooled object is destroyed. Each leaves its list before it goes; objects that go with a
    // destroyed parent leave through Forget.
    Engine::World& world = GetWorld();
    for (auto& [key, pool] : poolingDict) {
        // Both lists are tested again on each round, since destroying a parent can remove its
        // children from either of them through Forget.
        while (!pool.deactiveList.Empty() || !pool.activeList.empty()) {
            PoolingObject* obj;
            if (!pool.deactiveList.Empty()) {
                obj = pool.deactiveList.Back();
                pool.deactiveList.PopBack();
            } else {
                // A subclass whose Despawn did not end in the pool: it goes all the same.
                obj = pool.activeList.back();
                pool.activeList.pop_back();
            }
            world.Destroy(obj->GetGameObject());
        }
    }
    poolingDict.clear();
    textPool_ = nullptr;
    // The patches point at numbers that have just been destroyed, and TextDamageNear would read
    // through them.
    for (auto& patches : textPatches_) patches.fill(nullptr);
}

void ObjectPooler::DestroyGameObject(Engine::GameObject& obj) {
    GetWorld().Destroy(obj);
}

bool ObjectPooler::Prewarm(std::string_view key, int count) {
    // Tested before the pool is made, so an unknown key adds no empty pool.
    if (!prefabs_.Has(key)) {
        Engine::Log::Error("cannot warm the pool \"{}\": no template is registered for it", key);
        return false;
    }
    Pool& pool = GetOrCreatePool(key);
    // Objects that are out count too: with 3 out, 2 waiting and a count of 8, three copies are
    // made. A negative count makes none.
    while (pool.activeList.size() + pool.deactiveList.Size() < static_cast<size_t>(std::max(count, 0))) {
        PoolingObject* obj = MakeCopy(key);
        if (obj == nullptr) return false;
        // A warmed copy goes straight to waiting, without OnSpawn or OnPutAway being called.
        obj->inPool_ = true;
        PutAway(*obj);
        RoomForAll(pool, pool.activeList.size() + pool.deactiveList.Size() + 1);
        pool.deactiveList.PushBack(obj);
    }
    return true;
}

const std::string& ObjectPooler::GetSpriteItem(EItemInGame type) const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    switch (type) {
        case EItemInGame::Small_Coin:
            return iconSmallCoin;
        case EItemInGame::Normal_Coin:
            return iconNormalCoin;
        case EItemInGame::Big_Coin:
            return iconBigCoin;
        case EItemInGame::Magnetic:
            return iconMagnetic;
        case EItemInGame::Bomb:
            return iconBomb;
        case EItemInGame::Heal:
            return iconHeal;
        case EItemInGame::Boss_Chest:
            return iconBossChest;
        case EItemInGame::EndlessKey:
            return iconKey;
        case EItemInGame::Exp:
            break;
    }
    return none;
}

int ObjectPooler::GetSortingOder(EItemInGame type) const {
    switch (type) {
        case EItemInGame::Small_Coin:
        case EItemInGame::Normal_Coin:
        case EItemInGame::Big_Coin:
            return coinSO;
        case EItemInGame::Magnetic:
        case EItemInGame::Bomb:
        case EItemInGame::Heal:
        case EItemInGame::EndlessKey:
            return itemSO;
        case EItemInGame::Exp:
            return expSO;
        case EItemInGame::Boss_Chest:
            return bossChestSO;
    }
    // Reached by a value outside the listed kinds, which sorts like an ordinary item.
    return itemSO;
}

// Ranges of the "pooling" section: times, speeds and offsets 0-1000000, text sizes 0-500 pixels,
// sorting orders (the *SO keys) -10000-10000, at most 10000 objects made ahead per kind ("prewarm").
void ObjectPooler::Configure(const Engine::JsonNode& pooling) {
    const float big = 1e6f;
    textDamagePrefabs = pooling.String("textDamagePrefabs", textDamagePrefabs, true);
    fadeTime = pooling.Float("fadeTime", fadeTime, false, 0.0f, big);
    normalHitColor = ReadColor(pooling, "normalHitColor", normalHitColor);
    critHitColor = ReadColor(pooling, "critHitColor", critHitColor);
    healTextColor = ReadColor(pooling, "healTextColor", healTextColor);
    normalTextSize = pooling.Float("normalTextSize", normalTextSize, false, 0.0f, 500.0f);
    critTextSize = pooling.Float("critTextSize", critTextSize, false, 0.0f, 500.0f);
    healTextSize = pooling.Float("healTextSize", healTextSize, false, 0.0f, 500.0f);
    textRandomOffset = pooling.Float("textRandomOffset", textRandomOffset, false, 0.0f, big);
    textRise = pooling.Float("textRise", textRise, false, 0.0f, big);
    maxTextDamage = pooling.Int("maxTextDamage", maxTextDamage, false, 1, 1000000);
    maxTextDamagePerFrame = pooling.Int("maxTextDamagePerFrame", maxTextDamagePerFrame, false, 1, 1000000);
    textMergeRadius = pooling.Float("textMergeRadius", textMergeRadius, false, 0.0f, big);
    // Zero is allowed here, unlike for the damage numbers, and turns the hit effects off.
    maxHitFxPerFrame = pooling.Int("maxHitFxPerFrame", maxHitFxPerFrame, false, 0, 1000000);

    ingameItemPrefabs = pooling.String("ingameItemPrefabs", ingameItemPrefabs, true);
    chestInGamePrefabs = pooling.String("chestInGamePrefabs", chestInGamePrefabs, true);
    bossChestDirection = pooling.String("bossChestDirection", bossChestDirection, true);
    fxItem = pooling.String("fxItem", fxItem, true);
    fxReviceChest = pooling.String("fxReviceChest", fxReviceChest, true);
    fxReviceSkill = pooling.String("fxReviceSkill", fxReviceSkill, true);
    fxUiUpgare = pooling.String("fxUiUpgare", fxUiUpgare, true);
    fxEnemyDie = pooling.String("fxEnemyDie", fxEnemyDie, true);
    itemFlySpeed = pooling.Float("itemFlySpeed", itemFlySpeed, true, 0.0f, big);
    itemFlySpeedIncrease = pooling.Float("itemFlySpeedIncrease", itemFlySpeedIncrease, true, 0.0f, big);

    iconSmallExp = pooling.String("iconSmallExp", iconSmallExp, true);
    iconNormalExp = pooling.String("iconNormalExp", iconNormalExp, true);
    iconLargeExp = pooling.String("iconLargeExp", iconLargeExp, true);
    iconHugeExp = pooling.String("iconHugeExp", iconHugeExp, true);
    iconSmallCoin = pooling.String("iconSmallCoin", iconSmallCoin, true);
    iconNormalCoin = pooling.String("iconNormalCoin", iconNormalCoin, true);
    iconBigCoin = pooling.String("iconBigCoin", iconBigCoin, true);
    iconMagnetic = pooling.String("iconMagnetic", iconMagnetic, true);
    iconBomb = pooling.String("iconBomb", iconBomb, true);
    iconHeal = pooling.String("iconHeal", iconHeal, true);
    iconBossChest = pooling.String("iconBossChest", iconBossChest, true);
    iconKey = pooling.String("iconKey", iconKey, true);
    expSO = pooling.Int("expSO", expSO, true, -10000, 10000);
    coinSO = pooling.Int("coinSO", coinSO, true, -10000, 10000);
    itemSO = pooling.Int("itemSO", itemSO, true, -10000, 10000);
    bossChestSO = pooling.Int("bossChestSO", bossChestSO, true, -10000, 10000);
    ElectricShockSprite = pooling.StringList("ElectricShockSprite", true);

    // Cleared first, so configuring again replaces the list instead of adding to it. The objects
    // themselves are made later, by Init.
    prewarm.clear();
    Engine::JsonNode warm = pooling.Object("prewarm", false);
    warm.ForEachMember([&](const std::string& key, const Engine::JsonNode& n) {
        prewarm.emplace_back(key, n.AsInt(0, 0, 10000));
    });
}

}  // namespace Pooling
