#pragma once
// Small services used all over the game: spawning pooled objects with their usual set-up, places on and
// around the screen, weighted random choice, reading configuration texts, clock texts, angle arithmetic
// and the shape tests behind area hits. No state of its own: random draws take the world's Random, screen
// positions take the visible rectangle (ResolutionManager::Edges) explicitly.
#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/common/OrderedMap.h"
#include "game/common/Enums.h"
#include "game/support/AreaDamage.h"
#include "game/support/PoolingObject.h"
#include "game/support/ScreenRect.h"

namespace Engine {
class Collider2D;
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace Game {
class TextDamage;
}

namespace Support {

class Helper {
public:
    // A weight table keeps its entries in insertion order, and draws walk it in that order. Keys are
    // distinct; weights are not negative. The draws take any such table of (key, weight) entries: this
    // vector, a Utils::OrderedMap, or an ordered std::map.
    template <class T>
    using WeightMap = std::vector<std::pair<T, float>>;
    template <class Map>
    using KeyOf = std::remove_cvref_t<decltype(std::declval<const Map&>().begin()->first)>;

    template <class T>
    class WeightedRandomBag {
    public:
        void AddEntry(float weight, T item) {
            entries_.emplace_back(weight, std::move(item));
            accumulatedWeight += weight;
        }
        // The entry that the uniform value `u` (0..1) lands on: walking in order, the first whose weight
        // is above what is left of u x accumulatedWeight. A draw exactly on a boundary goes to the later
        // entry and a zero weight is never chosen; nothing when every weight is 0 or u is 1.
        std::optional<T> PickAt(float u) const {
            float r = u * accumulatedWeight;
            const T* lastPositive = nullptr;
            for (const auto& [weight, item] : entries_) {
                if (r < weight) return item;
                r -= weight;
                if (weight > 0.0f) lastPositive = &item;
            }
            // Rounding can leave a sliver past the last weight for u just under 1.
            if (u < 1.0f && lastPositive != nullptr) return *lastPositive;
            return std::nullopt;
        }
        std::optional<T> GetRandom(Engine::Random& random) const { return PickAt(random.Value()); }
        size_t Count() const { return entries_.size(); }

        float accumulatedWeight = 0.0f;

    private:
        std::vector<std::pair<float, T>> entries_;
    };

    // --- Spawning (through ObjectPooler::Instance) ---

    // Takes an object from its pool, then sets its parent, world position and rotation (degrees).
    static Pooling::PoolingObject* Spawn(std::string_view key, Engine::Vector3 position,
                                         float rotation = 0.0f, Engine::Transform* parent = nullptr);
    // The same, as a T; null when the template is not a T (logged, and the object goes back to its pool).
    template <class T>
    static T* Spawn(std::string_view key, Engine::Vector3 position, float rotation = 0.0f,
                    Engine::Transform* parent = nullptr) {
        Pooling::PoolingObject* obj = Spawn(key, position, rotation, parent);
        if (obj == nullptr) return nullptr;
        if (T* typed = dynamic_cast<T*>(obj)) return typed;
        RejectWrongType(*obj);
        return nullptr;
    }
    // A floating number of `damage` at `pos` (a hit, or a heal), under the pooler's textImpactParent. A
    // crowd of hits is thinned by the pooler's settings: a hit beyond them goes into a live number of its
    // kind nearby, or shows none. The number shown or grown; null when there is none.
    static Game::TextDamage* OnEnemyHit(float damage, Engine::Vector3 pos, bool isCrit, bool isHeal);
    // Hands the object straight to the pooler.
    static void Despawn(Pooling::PoolingObject* obj);
    // A pooled object goes back through its own Despawn; any other object is destroyed.
    static void Despawn(Engine::GameObject& obj);

    // --- Positions ---

    // A point on the border of the screen widened by half of reSpawnOffset on every side, on the edge
    // nearest to a point drawn in that rectangle and on the vehicle's side of it.
    static Engine::Vector3 GetRandomSpawnPos(Engine::Random& random, const ScreenRect& screen,
                                             Engine::Vector2 cameraPos, Engine::Vector2 vehiclePos,
                                             float reSpawnOffset);
    static Engine::Vector3 GetRandomPosInScreen(Engine::Random& random, const ScreenRect& screen);
    // On screen with one world unit of margin (strict).
    static bool IsInScreen(const ScreenRect& screen, Engine::Vector3 pos);
    // The same against the scene's ResolutionManager edges; false (and reported) when it has none.
    static bool IsInScreen(Engine::Vector3 pos);
    // An object farther off screen than reSpawnOffset is brought back beyond the vehicle, mirrored at 0.6
    // of its distance; true when it was moved.
    static bool CheckSpawn(Engine::Random& random, const ScreenRect& screen, Engine::Vector2 vehiclePos,
                           float reSpawnOffset, Engine::Transform& obj);

    // --- Random ---

    // One key, chosen with probability proportional to its weight; the key type's default (false, the
    // enumerator of value 0, the empty text) when there is nothing to choose.
    template <class Map>
    static KeyOf<Map> From(Engine::Random& random, const Map& spawnRate) {
        const KeyOf<Map>* pick = PickIn(spawnRate, random.Value());
        return pick ? *pick : KeyOf<Map>{};
    }
    template <class Map>
    static KeyOf<Map> GetRandomByPercent(Engine::Random& random, const Map& dicPercent) {
        return From(random, dicPercent);
    }
    // listCount distinct keys drawn by weight without replacement; the chosen keys leave dicPercent.
    // With exactly listCount entries: every key in order, without drawing. With fewer: logged, empty.
    // Once only zero weights are left, the remaining keys follow in order.
    template <class Map>
    static std::vector<KeyOf<Map>> GetRandomListByPercent(Engine::Random& random, Map& dicPercent,
                                                          int listCount) {
        std::vector<KeyOf<Map>> result;
        const auto size = static_cast<size_t>(std::distance(dicPercent.begin(), dicPercent.end()));
        if (listCount < 0 || size < static_cast<size_t>(listCount)) {
            LogInputWrong();
            return result;
        }
        if (size == static_cast<size_t>(listCount)) {
            for (const auto& entry : dicPercent) result.push_back(entry.first);
            return result;
        }
        for (int i = 0; i < listCount; ++i) {
            const KeyOf<Map>* pick = PickIn(dicPercent, random.Value());
            KeyOf<Map> chosen = pick ? *pick : dicPercent.begin()->first;
            result.push_back(chosen);
            RemoveKey(dicPercent, chosen);
        }
        return result;
    }
    // A weighted draw between false (weight valueFalse) and true (weight valueTrue).
    static bool Random_Conditional(Engine::Random& random, float valueFalse, float valueTrue);
    // The luck roll: luck (percent) beats a whole number drawn from 0 to 99.
    static bool IsLuckApply(Engine::Random& random, float luck);
    // A uniformly chosen frame of the pooler's electric-shock frames; empty when there are none.
    static const std::string& GetElectricShockSprite(Engine::Random& random);

    // --- Texts ---

    // Exact, case-sensitive enumerator name: true and `type` set; otherwise false and `type` = value 0.
    template <Utils::NamedEnum T>
    static bool TryToEnum(std::string_view value, T& type) {
        std::optional<T> e = Utils::ParseEnum<T>(value);
        type = e.value_or(T{});
        return e.has_value();
    }
    // A number written with "." or ",", in any standard form (sign, exponent, surrounding blanks);
    // nothing (logged) when the text is not a finite number.
    static std::optional<float> ParseFloat(std::string_view data);
    // Key-value pairs written "{key:value}{key:value}", in text order. Empty text gives no pairs; a piece
    // without a key and a value, or a repeated key, gives nothing (logged).
    using SubStats = std::vector<std::pair<std::string, std::string>>;
    static std::optional<SubStats> GetSubStats(std::string_view str);
    // Clock text: "mm:ss" below an hour, "hh:mm:ss" from one (hours of the day, 0-23); empty when negative.
    static std::string ConvertTimer(int second);

    // --- Angles (degrees) ---

    // Counter-clockwise from +x, in [0, 360], to two decimals.
    static float Get2DAngle(Engine::Vector2 dir);
    // Bearing: clockwise from +y, in [0, 360), to two decimals.
    static float getAngle(float x, float y);
    // Bearing of (dir.x, dir.z).
    static float getAngle(Engine::Vector3 dir);
    static float Sin(float angle);
    static float Cos(float angle);
    static Engine::Vector3 GetPositionFromAngle(Engine::Vector3 startPos, float angle, float distance);

    // --- Area hits: a circle of `radius`, or a box of width and height `size` centred on the point and
    // turned by `angle` degrees. Touching counts as inside. ---

    static bool IsPointInCircle(Engine::Vector2 center, float radius, Engine::Vector2 point);
    static bool IsPointInBox(Engine::Vector2 center, Engine::Vector2 size, float angle,
                             Engine::Vector2 point);
    static bool CircleOverlapsCircle(Engine::Vector2 center, float radius, Engine::Vector2 otherCenter,
                                     float otherRadius);
    static bool BoxOverlapsCircle(Engine::Vector2 center, Engine::Vector2 size, float angle,
                                  Engine::Vector2 circleCenter, float circleRadius);
    static bool BoxOverlapsBox(Engine::Vector2 center, Engine::Vector2 size, float angle,
                               Engine::Vector2 otherCenter, Engine::Vector2 otherSize, float otherAngle);

    // Every enabled collider on the layers of `layerCast` that overlaps the shape, in the order the physics
    // reports them: the query half of an area hit. Empty when the world has no physics.
    static std::vector<Engine::Collider2D*> OverlapCircleAll(Engine::World& world, Engine::Vector3 pos,
                                                             float radius, Engine::LayerMask layerCast);
    static std::vector<Engine::Collider2D*> OverlapBoxAll(Engine::World& world, Engine::Vector3 pos,
                                                          Engine::Vector2 size, float angle,
                                                          Engine::LayerMask layerCast);

    // Area damage in a circle of `radius` (or a box of width and height `size` turned by `angle`): every
    // collider on `hit.layerCast` overlapping it, in the physics' order, takes the hit (an enemy the
    // damage, with the hit effect while the pooler's allowance of hit effects for the frame lasts; a
    // breakable chest breaks). Returns how many enemies were hit, once per collider; `enemiesHit`, when
    // given, receives their objects in that order (it is cleared first).
    static int CastDamage(Engine::World& world, Engine::Vector3 pos, float radius, const AreaDamage& hit,
                          std::vector<Engine::GameObject*>* enemiesHit = nullptr);
    static int CastDamage(Engine::World& world, Engine::Vector3 pos, Engine::Vector2 size, float angle,
                          const AreaDamage& hit, std::vector<Engine::GameObject*>* enemiesHit = nullptr);

private:
    static int DamageHits(std::span<Engine::Collider2D* const> hits, const AreaDamage& hit,
                          std::vector<Engine::GameObject*>* enemiesHit);
    // The draw of a WeightedRandomBag holding the table's entries in order (WeightedRandomBag::PickAt), made
    // on the table itself so that no copy of it is built: the key chosen, or null.
    template <class Map>
    static const KeyOf<Map>* PickIn(const Map& weights, float u) {
        float accumulatedWeight = 0.0f;
        for (const auto& [key, weight] : weights) accumulatedWeight += static_cast<float>(weight);
        float r = u * accumulatedWeight;
        const KeyOf<Map>* lastPositive = nullptr;
        for (const auto& [key, value] : weights) {
            const float weight = static_cast<float>(value);
            if (r < weight) return &key;
            r -= weight;
            if (weight > 0.0f) lastPositive = &key;
        }
        if (u < 1.0f && lastPositive != nullptr) return lastPositive;
        return nullptr;
    }
    template <class K, class V>
    static void RemoveKey(Utils::OrderedMap<K, V>& map, const K& key) {
        map.Erase(key);
    }
    template <class Map, class K>
    static void RemoveKey(Map& map, const K& key) {
        auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
        if (it != map.end()) map.erase(it);
    }
    static void LogInputWrong();
    static void RejectWrongType(Pooling::PoolingObject& obj);
};

}  // namespace Support
