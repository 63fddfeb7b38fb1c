#pragma once
// Position, rotation about the view axis (degrees) and scale, relative to a parent.
// The world position and rotation, and the sine and cosine of the local rotation, are kept once worked out;
// any change of an object's local values or parent throws away those of the object and everything under it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Component;
class GameObject;

class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() { Watch(nullptr, nullptr); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the object keeps where it is in the world; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* Find(std::string_view childName) const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Invalidate();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        localTrigStale_ = true;
        inverseTrigStale_ = true;
        Invalidate();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Invalidate();
    }

    Vector3 Position() const {
        if (!parent_) return localPosition_;
        if (positionStale_) {
            worldPosition_ = parent_->TransformPoint(localPosition_);
            positionStale_ = false;
            parent_->ChildRead();
        }
        return worldPosition_;
    }
    void SetPosition(Vector3 world);
    float Rotation() const {
        if (!parent_) return localRotation_;
        if (rotationStale_) {
            worldRotation_ = parent_->Rotation() + localRotation_;
            rotationStale_ = false;
            parent_->ChildRead();
        }
        return worldRotation_;
    }
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

    // The object's +x and +y axes in the world.
    Vector2 Right() const { return Vector2::FromAngle(Rotation()); }
    Vector2 Up() const { return Vector2::FromAngle(Rotation() + 90.0f); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Changes whenever the object's place in the world may have changed since it was last read (Position or
    // Rotation): a change of its own local values, of those of any parent above it, or of its parent. (A
    // parent's moves reach an object under it once until its place is read again.)
    std::uint64_t Version() const { return version_; }

    // A watched transform lists itself, once until taken off, in its watcher's list of changed transforms
    // whenever its version moves on or NoteChange is called (for changes of its object that the watcher
    // follows too). The watcher (a component of the object) keeps the list, takes each entry off with
    // Unlist, and stops watching before the transform or the list goes.
    void Watch(std::vector<Transform*>* changed, Component* watcher);
    Component* Watcher() const { return watcher_; }
    void NoteChange() {
        if (changed_ && listedAt_ == NotListed) List();
    }
    void Unlist() { listedAt_ = NotListed; }

private:
    // Throws away the world values of this object and everything under it. When nothing under it has been
    // read since it last changed, everything under it is thrown away already: an enemy moved twice in a
    // frame touches its children once.
    void Invalidate() {
        positionStale_ = true;
        rotationStale_ = true;
        ++version_;
        NoteChange();
        if (!childrenStale_) {
            childrenStale_ = true;
            if (hasChildren_) InvalidateChildren();
        }
    }
    // A world value of an object under this one was worked out: the next change here has to reach it.
    void ChildRead() const {
        for (const Transform* t = this; t && t->childrenStale_; t = t->parent_) t->childrenStale_ = false;
    }
    void List();
    static constexpr std::uint32_t NotListed = UINT32_MAX;
    void InvalidateChildren();
    // The local values applied to a point of the object's space, giving one of its parent's space.
    Vector3 ApplyLocal(Vector3 local) const;

    // The first cache line holds what a position read of an object without a parent, a move, the
    // invalidation of a child and a watcher's look at a changed transform touch: a move of an enemy
    // invalidates its children, and each of them costs one line that way.
    Component* watcher_ = nullptr;
    Transform* parent_ = nullptr;
    std::uint64_t version_ = 0;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    mutable bool positionStale_ = true;
    mutable bool rotationStale_ = true;
    mutable bool localTrigStale_ = true;
    mutable bool inverseTrigStale_ = true;
    std::uint32_t listedAt_ = NotListed;  // the entry in changed_, while listed
    std::vector<Transform*>* changed_ = nullptr;
    bool hasChildren_ = false;  // children_ is not empty
    // Nothing under this object has been read since it last changed (so all of it is thrown away). Never
    // set under an object where it is clear, which lets a read stop going up at the first clear one.
    mutable bool childrenStale_ = false;

    GameObject* owner_;
    mutable Vector3 worldPosition_{};
    mutable float worldRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::vector<Transform*> children_;
    // Of the local rotation, and of its negation for the inverse.
    mutable float localCos_ = 1.0f;
    mutable float localSin_ = 0.0f;
    mutable float inverseCos_ = 1.0f;
    mutable float inverseSin_ = 0.0f;
};

}  // namespace Engine
