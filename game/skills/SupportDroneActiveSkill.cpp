/*
 * Turns target pivots round the skill's position and, in timed runs, drops bombs at the marks they
 * carry. Init detaches the target pivots and the picture, LateUpdate moves and turns them during
 * gameplay, and Dispose puts them back and hides the pivots. ExcuteSkill starts a run with two
 * timers: one calls ShotBullet, which uses DropAt for a bomb per target, and the other calls
 * StopMiniObserve to end the run. rotateDir is worked out in Init and read each frame, so a later
 * change of droneType has no effect until Init runs again.
 */
#include "game/skills/SupportDroneActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/RunContext.h"
#include "game/player/PlayerStats.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/DroneBullet.h"
#include "game/support/Helper.h"

namespace Skill {

namespace {
// The parts live in the world while the skill is held, so they may go before it when the world is torn down.
void Show(Engine::Transform* t, bool shown) {
    if (t && !t->GetGameObject().IsDestroyed()) t->GetGameObject().SetActive(shown);
}
}  // namespace

void SupportDroneActiveSkill::Init() {
    if (targetRotation) {
        Show(targetRotation, true);
        targetRotation->SetParent(nullptr, true);
    }
    Show(iconRotation, true);
    if (Icon) {
        Icon->SetParent(nullptr, true);
        Icon->SetRotation(0.0f);
    }
    // The mark sits on its pivot's local x axis, so turning the pivot alone carries it round. The
    // second mark gets the negative offset and starts on the opposite side.
    if (target) target->SetLocalPosition({TargetDistance, 0.0f, 0.0f});
    if (IsEvoleSkill && targetRotation2) {
        Show(targetRotation2, true);
        targetRotation2->SetParent(nullptr, true);
        if (target2) target2->SetLocalPosition({-TargetDistance, 0.0f, 0.0f});
    }
    // The sign also picks the picture's starting side: with baseIconDistance 1, A puts iconFollow
    // at x = 1 and B at x = -1.
    rotateDir = droneType == DroneType::A ? 1 : -1;
    if (iconFollow) iconFollow->SetLocalPosition({baseIconDistance * static_cast<float>(rotateDir), 0.0f, 0.0f});
    // The picture starts on its point rather than where it was left.
    if (Icon && iconFollow) Icon->SetPosition(iconFollow->Position());
    // The base Init comes last because it can already fire the first ExcuteSkill, which sets the
    // marks to their area-scaled distance. Placing them afterwards would undo that.
    ActiveSkill::Init();
}

void SupportDroneActiveSkill::LateUpdate() {
    if (!Initilized) return;
    const Game::RunContext* run = Game::Run();
    if (run == nullptr || !run->InGameplay()) return;
    const float dt = GetWorld().GetTime().deltaTime;
    const Engine::Vector3 centre = GetTransform().Position();
    const float dir = static_cast<float>(rotateDir);
    // BulletSpeedIncrease is a percentage. With 50, a targetRotateSpeed of 60 and a frame of 0.02
    // s, A turns 1.5 * 60 * 0.02 = 1.8 degrees and B -1.8.
    const float turn = (1.0f + Stats().BulletSpeedIncrease() / 100.0f) * targetRotateSpeed * dt * dir;
    if (targetRotation) {
        targetRotation->SetPosition(centre);
        targetRotation->SetRotation(targetRotation->Rotation() + turn);
    }
    if (targetRotation2 && IsEvoleSkill) {
        targetRotation2->SetPosition(centre);
        targetRotation2->SetRotation(targetRotation2->Rotation() - turn);
    }
    // This pivot stays under the skill, so it needs a turn but no position. The speed bonus is
    // left out here.
    if (iconRotation) iconRotation->SetLocalRotation(iconRotation->LocalRotation() + iconRotateSpeed * dt * dir);
    // Read after the pivot has turned, so the picture takes this frame's point and not the last
    // one. Only the position is copied, which leaves the picture upright.
    if (Icon && iconFollow) Icon->SetPosition(iconFollow->Position());
}

void SupportDroneActiveSkill::ExcuteSkill() {
    // Ends a run that is still going before a new one is set up, so a cast arriving before
    // baseDuration is over restarts the bombing instead of doubling it.
    StopMiniObserve();
    // Area scales both the mark and its orbit: at baseAreaScale 1.5, targetRadius 1 and
    // TargetDistance 2, the mark has scale 1.5 and sits 3 units out.
    const float scale = baseAreaScale * targetRadius;
    const float distance = TargetDistance * baseAreaScale;
    if (target) {
        target->SetLocalScale({scale, scale, scale});
        target->SetLocalPosition({distance, 0.0f, 0.0f});
    }
    if (IsEvoleSkill && target2) {
        target2->SetLocalScale({scale, scale, scale});
        target2->SetLocalPosition({-distance, 0.0f, 0.0f});
    }
    // The marks show where the bombs fall while the drone bombs.
    Show(target, true);
    if (IsEvoleSkill) Show(target2, true);
    Engine::TimerGroup& timers = NewMiniDisposables();
    timers.After(baseDuration, [this] { StopMiniObserve(); });
    // The two add up to drops per second: 2 + 1 gives one every 1/3 s. A sum of zero or less
    // starts no drop timer, which also avoids dividing by zero, but the marks still show for
    // baseDuration.
    const float rate = baseHitPerSec + static_cast<float>(baseBulletNumb);
    if (rate > 0.0f) timers.Every(1.0f / rate, [this] { ShotBullet(); });
}

void SupportDroneActiveSkill::StopMiniObserve() {
    Show(target, false);
    if (IsEvoleSkill) Show(target2, false);
    ActiveSkill::StopMiniObserve();
}

void SupportDroneActiveSkill::ShotBullet() {
    // Played once per drop, even when the evolved drone lets go of two bombs.
    Bullet::BulletHelper::PlaySfx(Sfx);
    if (target) DropAt(*target);
    if (IsEvoleSkill && target2) DropAt(*target2);
}

void SupportDroneActiveSkill::DropAt(const Engine::Transform& at) {
    const Engine::Vector3 from = Icon ? Icon->Position() : GetTransform().Position();
    auto* bomb = Support::Helper::Spawn<Bullet::DroneBullet>(bulletPrefabs, from);
    if (bomb == nullptr) return;
    // The same product as the mark's scale in ExcuteSkill, so bombs and mark grow together. With
    // targetRadius 1 and area 1.5 a bomb lands at most 1.5 units from the target.
    const Engine::Vector2 offset = GetWorld().GetRandom().InsideUnitCircle() * (targetRadius * baseAreaScale);
    bomb->tarPos = at.Position() + Engine::Vector3(offset);
    InitBullet(*bomb);
}

void SupportDroneActiveSkill::Dispose() {
    Engine::Transform& self = GetTransform();
    // The picture goes back under its pivot before that pivot is hidden below.
    if (Icon && iconRotation) Icon->SetParent(iconRotation, true);
    if (targetRotation) {
        targetRotation->SetParent(&self, true);
        Show(targetRotation, false);
    }
    // Unlike Init, this does not ask for IsEvoleSkill: a second pivot that exists is put back and
    // hidden either way.
    if (targetRotation2) {
        targetRotation2->SetParent(&self, true);
        Show(targetRotation2, false);
    }
    Show(iconRotation, false);
    ActiveSkill::Dispose();
}

void SupportDroneActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    droneType = node.Enum("droneType", droneType, Utils::ParseEnum<DroneType>, "\"A\" or \"B\"", false);
    // Negative speeds are accepted and reverse the sense given by rotateDir, so B at -60 circles
    // like A at 60.
    targetRotateSpeed = node.Float("targetRotateSpeed", targetRotateSpeed, false, -3600.0f, 3600.0f);
    TargetDistance = node.Float("TargetDistance", TargetDistance, false, 0.0f, 100.0f);
    targetRadius = node.Float("targetRadius", targetRadius, false, 0.0f, 100.0f);
    iconRotateSpeed = node.Float("iconRotateSpeed", iconRotateSpeed, false, -3600.0f, 3600.0f);
    baseIconDistance = node.Float("baseIconDistance", baseIconDistance, false, 0.0f, 100.0f);
    Sfx = node.String("Sfx", Sfx);
}

}  // namespace Skill
