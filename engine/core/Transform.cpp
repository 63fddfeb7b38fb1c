/*
 * Turns local values into world ones and back by following the parent chain, and keeps the stored
 * world values in step with changes. Points climb to the world through ApplyLocal and come down
 * again through InverseTransformPoint, which SetPosition uses to find the local value to store.
 * The setters here end in Invalidate, which marks world values stale down the tree and enters a
 * watched transform in its watcher's list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

void Transform::Watch(std::vector<Transform*>* changed, Component* watcher) {
    if (!watcher) changed = nullptr;
    // Taken off a list it leaves: the entry would outlive the transform.
    if (changed_ != changed) {
        // The entry is set to null, not erased, so that the indices other transforms hold in
        // listedAt_ stay right. Whoever reads the list has to skip nulls.
        if (changed_ && listedAt_ != NotListed && listedAt_ < changed_->size() &&
            (*changed_)[listedAt_] == this)
            (*changed_)[listedAt_] = nullptr;
        listedAt_ = NotListed;
    }
    changed_ = changed;
    watcher_ = watcher;
}

void Transform::List() {
    listedAt_ = static_cast<std::uint32_t>(changed_->size());
    changed_->push_back(this);
}

void Transform::InvalidateChildren() {
    for (Transform* c : children_) c->Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Read while the old parent is still in place, since all three come from its chain.
    Vector3 worldPos = Position();
    float worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->hasChildren_ = !siblings.empty();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->hasChildren_ = true;
    }
    Invalidate();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        // A world scale of 6 under a parent chain of 2 is stored as 3. Where the parent's axis is
        // 0 nothing can be divided, and the world scale is stored as it is.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
        Invalidate();
    }
    owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->Name() == childName) return c;
    return nullptr;
}

// Scale comes first, then rotation, then the offset: (1, 0) with scale 2, rotation 90 and position
// (5, 0) becomes (5, 2).
Vector3 Transform::ApplyLocal(Vector3 local) const {
    if (localTrigStale_) {
        float r = localRotation_ * Mathf::Deg2Rad;
        localCos_ = std::cos(r);
        localSin_ = std::sin(r);
        localTrigStale_ = false;
    }
    Vector2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vector2 rotated{scaled.x * localCos_ - scaled.y * localSin_, scaled.x * localSin_ + scaled.y * localCos_};
    return {rotated.x + localPosition_.x, rotated.y + localPosition_.y,
            local.z * localScale_.z + localPosition_.z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = t->ApplyLocal(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The root's values are undone first and this object's last, the reverse of TransformPoint. An
    // axis scaled to 0 has no inverse and gives 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    if (inverseTrigStale_) {
        float r = -localRotation_ * Mathf::Deg2Rad;
        inverseCos_ = std::cos(r);
        inverseSin_ = std::sin(r);
        inverseTrigStale_ = false;
    }
    Vector2 d{p.x - localPosition_.x, p.y - localPosition_.y};
    Vector2 r{d.x * inverseCos_ - d.y * inverseSin_, d.x * inverseSin_ + d.y * inverseCos_};
    return {localScale_.x != 0 ? r.x / localScale_.x : 0.0f, localScale_.y != 0 ? r.y / localScale_.y : 0.0f,
            localScale_.z != 0 ? (p.z - localPosition_.z) / localScale_.z : 0.0f};
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Invalidate();
}

void Transform::SetRotation(float worldDegrees) {
    // Angles add up along the chain: 90 in the world under a parent at 30 is stored as 60.
    localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
    localTrigStale_ = true;
    inverseTrigStale_ = true;
    Invalidate();
}

Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

}  // namespace Engine
