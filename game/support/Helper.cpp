/*
 * Turns gameplay requests into calls on the object pooler, the physics world and plain arithmetic.
 * Damage numbers and hit effects come through the untyped Spawn, which needs an ObjectPooler and
 * gives null without one. An area hit runs from CastDamage through a query lambda into WithHits,
 * which gathers the colliders and passes them to DamageHits, where the AreaDamageable on the
 * object decides whether the hit counts. The two overlap functions share that query path but stop
 * at a list. No changing state is kept here: the limits on numbers and effects sit in the pooler,
 * and draws advance the Random passed in.
 */
#include "game/support/Helper.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry2D.h"
#include "game/support/ResolutionManager.h"
#include "game/support/ObjectPooler.h"
#include "game/support/TextDamage.h"

namespace Support {

using Engine::Vector2;
using Engine::Vector3;

// --- Spawning ---

Pooling::PoolingObject* Helper::Spawn(std::string_view key, Vector3 position, float rotation,
                                      Engine::Transform* parent) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr) {
        Engine::Log::Error("cannot spawn \"{}\": there is no object pooler", key);
        return nullptr;
    }
    Pooling::PoolingObject* obj = pooler->Spawn(key);
    if (obj == nullptr) return nullptr;
    Engine::Transform& t = obj->GetTransform();
    // The parent is set even when null, so a reused object takes this caller's parent and not that
    // of its last use. It comes before the position and rotation, which are world values and must
    // hold under the new parent.
    t.SetParent(parent);
    t.SetPosition(position);
    t.SetRotation(rotation);
    return obj;
}

// Second half of the typed Spawn, kept out of the template so that the header needs no logging.
// The object has already left its pool by then, so it is despawned here; the caller only gets null
// and could not return it.
void Helper::RejectWrongType(Pooling::PoolingObject& obj) {
    Engine::Log::Error("the template of pool key \"{}\" is not of the kind its caller spawns",
                       obj.poolingKey);
    obj.Despawn();
}

Game::TextDamage* Helper::OnEnemyHit(float damage, Vector3 pos, bool isCrit, bool isHeal) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr) return nullptr;
    // The order of the test matters: a heal short-circuits it, so it uses up no slot and is shown
    // however many hits are on screen.
    if (!isHeal && !pooler->TakeTextDamageSlot()) {
        // Too many numbers already: the hit goes into a live number of its kind close by, or shows none.
        Game::TextDamage* near = pooler->TextDamageNear(pos, isCrit);
        if (near) near->Add(damage);
        return near;
    }
    auto* text = Spawn<Game::TextDamage>(pooler->textDamagePrefabs, pos, 0.0f, pooler->textImpactParent);
    if (text == nullptr) return nullptr;
    text->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    text->InitText(damage, isCrit, isHeal);
    // Only hits are noted, to match the slot test above; heals stay outside the thinning. The text
    // is noted after InitText, when it already holds its number and kind.
    if (!isHeal) pooler->NoteTextDamage(*text, pos, isCrit);
    return text;
}

void Helper::Despawn(Pooling::PoolingObject* obj) {
    if (obj == nullptr) return;
    // Like PoolingObject::Despawn: with the scene torn down there is no pooler to return it to.
    if (Pooling::ObjectPooler::Instance != nullptr)
        Pooling::ObjectPooler::Instance->Despawn(obj);
    else
        obj->GetGameObject().SetActive(false);
}

// For callers that do not know whether the object is pooled: the component decides. Destroying a
// pooled object instead would take it away from its pool.
void Helper::Despawn(Engine::GameObject& obj) {
    if (auto* pooled = obj.GetComponent<Pooling::PoolingObject>())
        pooled->Despawn();
    else
        obj.GetWorld().Destroy(obj);
}

// --- Positions ---

Vector3 Helper::GetRandomSpawnPos(Engine::Random& random, const ScreenRect& screen, Vector2 cameraPos,
                                  Vector2 vehiclePos, float reSpawnOffset) {
    // Example: a screen from -10 to 10 by -5 to 5 with reSpawnOffset 4 gives a = 2. With camera
    // and vehicle at the origin, a draw of (9, 3) compares 9/20 = 0.45 with 3/10 = 0.3, so x is
    // moved to the border and the result is (12, 3).
    const float a = reSpawnOffset * 0.5f;
    float x = random.Range(screen.left - a, screen.right + a);
    float y = random.Range(screen.bottom - a, screen.top + a);
    // Distances are divided by the screen's width and height so that a wide screen does not favour
    // its left and right edges. The coordinate that loses keeps its drawn value, which spreads the
    // points along the edge.
    float horizontal = std::fabs(x - cameraPos.x) / screen.Width();
    float vertical = std::fabs(y - cameraPos.y) / screen.Height();
    if (horizontal > vertical)
        x = x - vehiclePos.x > 0.0f ? screen.right + a : screen.left - a;
    else
        y = y - vehiclePos.y > 0.0f ? screen.top + a : screen.bottom - a;
    return {x, y, 0.0f};
}

Vector3 Helper::GetRandomPosInScreen(Engine::Random& random, const ScreenRect& screen) {
    float x = random.Range(screen.left, screen.right);
    float y = random.Range(screen.bottom, screen.top);
    return {x, y, 0.0f};
}

bool Helper::IsInScreen(const ScreenRect& screen, Vector3 pos) {
    return screen.left - 1.0f < pos.x && pos.x < screen.right + 1.0f && screen.bottom - 1.0f < pos.y &&
           pos.y < screen.top + 1.0f;
}

bool Helper::IsInScreen(Vector3 pos) {
    const Manager::ResolutionManager* camera = Manager::ResolutionManager::Get();
    return camera != nullptr && IsInScreen(camera->Edges(), pos);
}

bool Helper::CheckSpawn(Engine::Random& random, const ScreenRect& screen, Vector2 vehiclePos,
                        float reSpawnOffset, Engine::Transform& obj) {
    const float o = reSpawnOffset;
    Vector3 p = obj.Position();
    bool outside =
        p.x < screen.left - o || p.x > screen.right + o || p.y < screen.bottom - o || p.y > screen.top + o;
    if (!outside) return false;
    // A random direction of length 1 shifts the point to mirror about, so that objects returning
    // from the same place do not land on one spot. A draw too close to the centre has no usable
    // direction and gives no shift, which avoids dividing by zero.
    Vector2 d = random.InsideUnitCircle();
    float length = d.Magnitude();
    Vector2 u = length > 0.00001f ? d / length : Vector2::Zero();
    Vector2 t = vehiclePos + u;
    // A factor of 1 would land on t; 1.6 carries on past it by 0.6 of the distance. With t.x = 0,
    // an object at x = 20 goes to 20 - 20 x 1.6 = -12. Depth is left as it was.
    obj.SetPosition({p.x + (t.x - p.x) * 1.6f, p.y + (t.y - p.y) * 1.6f, p.z});
    return true;
}

// --- Random ---

bool Helper::Random_Conditional(Engine::Random& random, float valueFalse, float valueTrue) {
    // The draw of From() over {false: valueFalse, true: valueTrue}, without building a table: every hit on an
    // enemy rolls it.
    const float u = random.Value();
    // With weights 1 and 3 and u = 0.25, r is 1: not below 1, so false is passed over, r drops to
    // 0 and the result is true. Keep the steps in line with PickIn, or the same draw could give
    // another answer than From().
    float r = u * (0.0f + valueFalse + valueTrue);
    if (r < valueFalse) return false;
    r -= valueFalse;
    if (r < valueTrue) return true;
    // Reached when rounding leaves r at or past the last weight, or when u is 1. When both weights
    // are 0 the answer is false, the default of From().
    if (u < 1.0f && valueTrue > 0.0f) return true;
    return false;
}

bool Helper::IsLuckApply(Engine::Random& random, float luck) {
    int r = random.Range(0, 100);
    // A luck of 25 wins on 0 to 24, 25 draws in 100. Fractions count as the next whole percent:
    // 0.5 still wins on a 0. Zero or less never wins, and anything above 99 always does.
    return luck > static_cast<float>(r);
}

const std::string& Helper::GetElectricShockSprite(Engine::Random& random) {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    // The other return refers into the pooler's own list and is good only while that list is
    // unchanged.
    static const std::string none;
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr || pooler->ElectricShockSprite.empty()) return none;
    const auto& frames = pooler->ElectricShockSprite;
    return frames[static_cast<size_t>(random.Range(0, static_cast<int>(frames.size())))];
}

// Lets the list draw in the header, a template, report a bad count without the header including
// the log.
void Helper::LogInputWrong() {
    Engine::Log::Error("Input Wrong ");
}

// --- Texts ---

std::optional<float> Helper::ParseFloat(std::string_view data) {
    std::string text(data);
    // A comma is a decimal mark, not a thousands separator: "1,5" reads as 1.5 and "1,234" as
    // 1.234, while "1,234.5" ends up with two points and is refused below.
    std::replace(text.begin(), text.end(), ',', '.');
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    // from_chars takes a minus sign but not a plus sign.
    if (begin != end && *begin == '+') {
        ++begin;
        // With the plus skipped, from_chars would accept the minus of "+-5". Emptying the range
        // makes the check below refuse a second sign.
        if (begin != end && (*begin == '+' || *begin == '-')) begin = end;
    }
    float value = 0.0f;
    auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A partial read is refused through stop != end, as in "12abc". The finite test is needed
    // because from_chars also reads "inf" and "nan"; a value too large for a float comes back in
    // ec.
    if (begin == end || ec != std::errc() || stop != end || !std::isfinite(value)) {
        Engine::Log::Error("\"{}\" is not a number", data);
        return std::nullopt;
    }
    return value;
}

// Cuts the text at each "}{", trims the outer braces, then cuts each piece at its colons.
// "{a:1}{b:2}" becomes "{a:1" and "b:2}", then "a:1" and "b:2". One bad piece discards the whole
// result, so a caller never gets half a list; an empty text is a valid empty list, not a failure.
std::optional<Helper::SubStats> Helper::GetSubStats(std::string_view str) {
    SubStats stats;
    if (str.empty()) return stats;
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        size_t cut = str.find("}{", start);
        std::string_view piece =
            str.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (cut == std::string_view::npos) break;
        start = cut + 2;
    }
    for (std::string_view piece : pieces) {
        while (!piece.empty() && (piece.front() == '{' || piece.front() == '}')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == '{' || piece.back() == '}')) piece.remove_suffix(1);
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            size_t colon = piece.find(':', start);
            std::string_view part =
                piece.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
            // Empty parts are dropped, so "a:" has one part and fails the count below, while
            // "a::1" still gives a and 1. Parts after the second are ignored.
            if (!part.empty()) parts.push_back(part);
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        if (parts.size() < 2) {
            Engine::Log::Error("\"{}\": \"{}\" is not a key and a value", str, piece);
            return std::nullopt;
        }
        std::string key(parts[0]);
        // A linear search, since the pairs stay in a vector to keep their text order.
        for (const auto& entry : stats) {
            if (entry.first == key) {
                Engine::Log::Error("\"{}\": the key \"{}\" occurs twice", str, key);
                return std::nullopt;
            }
        }
        // The pieces are views into str; copying them into strings lets the result outlive it.
        stats.emplace_back(std::move(key), std::string(parts[1]));
    }
    return stats;
}

std::string Helper::ConvertTimer(int second) {
    if (second < 0) return {};
    // Writes exactly two digits, so v must be 0 to 99; the remainders below see to that.
    auto two = [](int v) {
        std::string s(2, '0');
        s[0] = static_cast<char>('0' + v / 10);
        s[1] = static_cast<char>('0' + v % 10);
        return s;
    };
    int hours = (second / 3600) % 24;
    int minutes = (second / 60) % 60;
    int seconds = second % 60;
    // Tests the full time and not `hours`, which wraps to 0 after a day: 86400 gives "00:00:00",
    // not "00:00". 90061 seconds, a day, an hour, a minute and a second, gives "01:01:01".
    if (second >= 3600) return two(hours) + ":" + two(minutes) + ":" + two(seconds);
    return two(minutes) + ":" + two(seconds);
}

// --- Angles ---

namespace {
// Clockwise from +y, cut (not rounded) to two decimals.
float Bearing(float x, float y) {
    // atan2 runs counter-clockwise from +x; the negative factor reverses the turn and 90 moves the
    // zero to +y. The sum can be as low as -90, and fmod keeps the sign, so 360 is added first.
    // (1, 0) gives 450, then 90; (0, -1) gives 540, then 180.
    float b = std::fmod(std::atan2(y, x) * -57.29578f + 90.0f + 360.0f, 360.0f);
    return std::trunc(b * 100.0f) / 100.0f;
}
}  // namespace

float Helper::Get2DAngle(Vector2 dir) {
    // Turns the bearing back to counter-clockwise from +x, so the result inherits its cut to two
    // decimals. (0, -1) has bearing 180, giving -90 and then 270.
    float angle = 90.0f - Bearing(dir.x, dir.y);
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

float Helper::getAngle(float x, float y) {
    return Bearing(x, y);
}

float Helper::getAngle(Vector3 dir) {
    return Bearing(dir.x, dir.z);
}

float Helper::Sin(float angle) {
    return std::sin(angle * Engine::Mathf::PI / 180.0f);
}

float Helper::Cos(float angle) {
    return std::cos(angle * Engine::Mathf::PI / 180.0f);
}

// The angle is that of Get2DAngle, counter-clockwise from +x, not the bearing of getAngle. From
// (1, 1, 0), 90 degrees and distance 2 lead to about (1, 3, 0); z is kept.
Vector3 Helper::GetPositionFromAngle(Vector3 startPos, float angle, float distance) {
    return startPos + Vector3{Cos(angle), Sin(angle), 0.0f} * distance;
}

// --- Area hits ---

namespace {
namespace Geo = Engine::Geometry2D;

// Geo::Box holds half extents, while the callers here pass full width and height: a size of 4 by 2
// is stored as 2 by 1.
Geo::Box MakeBox(Vector2 center, Vector2 size, float angle) {
    return {center, size * 0.5f, angle};
}
}  // namespace

bool Helper::IsPointInCircle(Vector2 center, float radius, Vector2 point) {
    // A point is a circle of radius 0, so the edge is treated just as in the shape-to-shape tests.
    return Geo::Overlap(Geo::Circle{center, radius}, Geo::Circle{point, 0.0f});
}

bool Helper::IsPointInBox(Vector2 center, Vector2 size, float angle, Vector2 point) {
    return Geo::Overlap(MakeBox(center, size, angle), Geo::Circle{point, 0.0f});
}

bool Helper::CircleOverlapsCircle(Vector2 center, float radius, Vector2 otherCenter, float otherRadius) {
    return Geo::Overlap(Geo::Circle{center, radius}, Geo::Circle{otherCenter, otherRadius});
}

bool Helper::BoxOverlapsCircle(Vector2 center, Vector2 size, float angle, Vector2 circleCenter,
                               float circleRadius) {
    return Geo::Overlap(MakeBox(center, size, angle), Geo::Circle{circleCenter, circleRadius});
}

bool Helper::BoxOverlapsBox(Vector2 center, Vector2 size, float angle, Vector2 otherCenter, Vector2 otherSize,
                            float otherAngle) {
    return Geo::Overlap(MakeBox(center, size, angle), MakeBox(otherCenter, otherSize, otherAngle));
}

namespace {
// Most casts touch a few colliders: they are gathered on the stack, room enough for a wide blast into a
// full endless crowd (700 enemies). A cast that fills the stack is asked again with room for every body of
// the world, so no overlapping collider is left out.
constexpr size_t FewHits = 1024;

// Runs `query` and hands the colliders it found to `use`, without a list of their own for the usual few.
template <class Query, class Use>
auto WithHits(Engine::World& world, Query query, Use use) {
    Engine::PhysicsSystem* physics = Engine::PhysicsSystem::Of(world);
    // `use` runs even without physics, so DamageHits still clears the caller's list and returns 0.
    if (physics == nullptr) return use(std::span<Engine::Collider2D* const>());
    std::array<Engine::Collider2D*, FewHits> few;
    const int n = query(*physics, std::span<Engine::Collider2D*>(few));
    // A count equal to FewHits may mean that more were cut off, so 1023 hits are used as they are
    // and 1024 leads to the second query. The array is not initialised: only its first n entries
    // may be read.
    if (n >= 0 && static_cast<size_t>(n) < FewHits)
        return use(std::span<Engine::Collider2D* const>(few.data(), static_cast<size_t>(n)));
    std::vector<Engine::Collider2D*> hits(static_cast<size_t>(std::max(physics->Physics().BodyCount(), 0)));
    hits.resize(static_cast<size_t>(query(*physics, std::span<Engine::Collider2D*>(hits))));
    return use(std::span<Engine::Collider2D* const>(hits));
}

// The span given to `use` points into storage that ends with WithHits, so a list for the caller
// has to be a copy.
std::vector<Engine::Collider2D*> ToList(std::span<Engine::Collider2D* const> hits) {
    return {hits.begin(), hits.end()};
}

// The values are captured by copy and the lambda changes nothing, so WithHits can run it twice and
// ask the same question.
auto CircleQuery(Vector3 pos, float radius, Engine::LayerMask layerCast) {
    return [=](Engine::PhysicsSystem& physics, std::span<Engine::Collider2D*> out) {
        return physics.OverlapCircle(pos.XY(), radius, layerCast, out);
    };
}

auto BoxQuery(Vector3 pos, Vector2 size, float angle, Engine::LayerMask layerCast) {
    return [=](Engine::PhysicsSystem& physics, std::span<Engine::Collider2D*> out) {
        // OverlapBox takes half extents, as Geo::Box does, so both box paths halve the size.
        return physics.OverlapBox(pos.XY(), size * 0.5f, angle, layerCast, out);
    };
}
}  // namespace

std::vector<Engine::Collider2D*> Helper::OverlapCircleAll(Engine::World& world, Vector3 pos, float radius,
                                                          Engine::LayerMask layerCast) {
    return WithHits(world, CircleQuery(pos, radius, layerCast), ToList);
}

std::vector<Engine::Collider2D*> Helper::OverlapBoxAll(Engine::World& world, Vector3 pos, Vector2 size,
                                                       float angle, Engine::LayerMask layerCast) {
    return WithHits(world, BoxQuery(pos, size, angle, layerCast), ToList);
}

int Helper::DamageHits(std::span<Engine::Collider2D* const> hits, const AreaDamage& hit,
                       std::vector<Engine::GameObject*>* enemiesHit) {
    if (enemiesHit) enemiesHit->clear();
    int count = 0;
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // Settled once for the whole cast. A missing pooler or an unknown key only drops the effect;
    // the damage is still dealt.
    const bool withFx = !hit.fxHit.empty() && pooler && pooler->Prefabs().Has(hit.fxHit);
    for (Engine::Collider2D* collider : hits) {
        Engine::GameObject& go = collider->GetGameObject();
        // A collider may have gone with an enemy or a chest the same cast already finished off.
        if (go.IsDestroyed() || !go.ActiveInHierarchy()) continue;
        auto* target = go.GetComponent<AreaDamageable>();
        if (target == nullptr) continue;
        // The effect goes where the enemy was hit, before any push-back.
        const Vector3 at = withFx ? go.GetTransform().Position() : Vector3{};
        // A target that returns false, such as a chest, has still taken the hit but is left out of
        // the count, the list and the effects.
        if (!target->TakeAreaDamage(hit)) continue;
        ++count;
        if (enemiesHit) enemiesHit->push_back(&go);
        // The slot is asked for last, so the frame's allowance is spent only on counted hits that
        // have an effect to show. Once it runs out, later enemies are still damaged and counted.
        if (withFx && pooler->TakeHitFxSlot()) {
            if (Pooling::PoolingObject* fx = Spawn(hit.fxHit, at))
                fx->GetTransform().SetLocalScale({hit.fxScale, hit.fxScale, hit.fxScale});
        }
    }
    return count;
}

int Helper::CastDamage(Engine::World& world, Vector3 pos, float radius, const AreaDamage& hit,
                       std::vector<Engine::GameObject*>* enemiesHit) {
    return WithHits(world, CircleQuery(pos, radius, hit.layerCast),
                    [&](std::span<Engine::Collider2D* const> hits) { return DamageHits(hits, hit, enemiesHit); });
}

int Helper::CastDamage(Engine::World& world, Vector3 pos, Vector2 size, float angle, const AreaDamage& hit,
                       std::vector<Engine::GameObject*>* enemiesHit) {
    return WithHits(world, BoxQuery(pos, size, angle, hit.layerCast),
                    [&](std::span<Engine::Collider2D* const> hits) { return DamageHits(hits, hit, enemiesHit); });
}

}  // namespace Support
