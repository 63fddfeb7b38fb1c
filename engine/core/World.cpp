#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

World::World(uint64_t seed) : random_(seed) {}

World::~World() {
    tearingDown_ = true;
    // Newest first, so that managers built last (which may reach older ones) go first.
    for (size_t i = objects_.size(); i-- > 0;) {
        GameObject* go = objects_[i].get();
        if (!go->destroyed_) {
            go->destroyed_ = true;
            DestroyNow(*go);
        }
    }
    objects_.clear();
    routines_.Clear();
    tweens_.Clear();
    timers_.Clear();
    services_.clear();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    if (parent) go.GetTransform().SetParent(parent, false);
    return go;
}

void World::RegisterComponent(Component& c) {
    pending_.push_back(&c);
}

bool World::Before(const Component* a, const Component* b) {
    return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                    : a->sequence_ < b->sequence_;
}

void World::MergePending() {
    if (pending_.empty()) return;
    for (Component* c : pending_) c->executionOrder_ = c->ExecutionOrder();
    auto byOrder = [](const Component* a, const Component* b) {
        return a->executionOrder_ < b->executionOrder_;
    };
    // The lists are sorted already: only the newcomers are sorted (stably), then merged into the list of
    // every component and into the phase lists they belong in, after the components of their order.
    constexpr size_t Few = 32;
    if (pending_.size() <= Few) {
        for (size_t i = 1; i < pending_.size(); ++i)
            for (size_t j = i; j > 0 && byOrder(pending_[j], pending_[j - 1]); --j)
                std::swap(pending_[j], pending_[j - 1]);
    } else {
        std::stable_sort(pending_.begin(), pending_.end(), byOrder);
    }
    for (Component* c : pending_) {
        c->sequence_ = nextSequence_++;
        c->merged_ = true;
        c->inPhases_ = 0;
        c->listedPhases_ = 0;
    }
    MergeInto(components_, pending_);
    for (std::uint8_t phase : {FixedPhase, UpdatePhase, LatePhase, StartPhase}) {
        joining_.clear();
        for (Component* c : pending_) {
            if (!Wants(*c, phase)) continue;
            joining_.push_back(c);
            c->inPhases_ |= phase;
            c->listedPhases_ |= phase;
        }
        if (!joining_.empty()) MergeInto(PhaseList(phase), joining_);
    }
    pending_.clear();
}

void World::MergeInto(std::vector<Component*>& list, const std::vector<Component*>& newcomers) {
    // From the back, in place: most newcomers have the common order and land near the end, so only the
    // few components of higher orders move. Newcomers come after every component already there of their
    // order.
    size_t old = list.size();
    size_t k = newcomers.size();
    list.resize(old + k);
    size_t w = old + k;
    while (k > 0) {
        if (old > 0 && list[old - 1]->executionOrder_ > newcomers[k - 1]->executionOrder_)
            list[--w] = list[--old];
        else
            list[--w] = newcomers[--k];
    }
}

std::vector<Component*>& World::PhaseList(std::uint8_t phase) {
    switch (phase) {
        case FixedPhase:
            return fixedUpdates_;
        case UpdatePhase:
            return updates_;
        case LatePhase:
            return lateUpdates_;
        default:
            return unstarted_;
    }
}

bool World::Wants(const Component& c, std::uint8_t phase) {
    if (!c.activeAndEnabled_) return false;
    switch (phase) {
        case FixedPhase:
            return !c.noFixedUpdate_;
        case UpdatePhase:
            return !c.noUpdate_;
        case LatePhase:
            return !c.noLateUpdate_;
        default:
            return !c.started_;
    }
}

void World::Join(std::uint8_t phase, Component& c) {
    c.inPhases_ |= phase;
    // Still standing at its place since it left.
    if (c.listedPhases_ & phase) return;
    std::vector<Component*>& list = PhaseList(phase);
    auto at = std::upper_bound(list.begin(), list.end(), &c, Before);
    const auto index = static_cast<size_t>(at - list.begin());
    list.insert(at, &c);
    c.listedPhases_ |= phase;
    // A component placed before the one a pass runs waits for the next pass, as it would had it been in the
    // list all along; the pass goes on from the same component.
    if (&list == passList_ && index <= passAt_) ++passAt_;
}

void World::Leave(std::uint8_t phase, Component& c) {
    c.inPhases_ &= static_cast<std::uint8_t>(~phase);
    if (c.listedPhases_ & phase) untidyPhases_ |= phase;
}

void World::TidyPhase(std::uint8_t phase) {
    if (!(untidyPhases_ & phase)) return;
    untidyPhases_ &= static_cast<std::uint8_t>(~phase);
    std::vector<Component*>& list = PhaseList(phase);
    std::erase_if(list, [phase](Component* c) {
        if (c->inPhases_ & phase) return false;
        c->listedPhases_ &= static_cast<std::uint8_t>(~phase);
        return true;
    });
}

void World::OnActiveChanged(Component& c) {
    for (std::uint8_t phase : {FixedPhase, UpdatePhase, LatePhase, StartPhase}) {
        const bool in = (c.inPhases_ & phase) != 0;
        const bool wants = Wants(c, phase);
        if (wants && !in)
            Join(phase, c);
        else if (!wants && in)
            Leave(phase, c);
    }
}

void World::RebuildPhases() {
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    unstarted_.clear();
    untidyPhases_ = 0;
    for (Component* c : components_) {
        c->inPhases_ = 0;
        for (std::uint8_t phase : {FixedPhase, UpdatePhase, LatePhase, StartPhase}) {
            if (!Wants(*c, phase)) continue;
            PhaseList(phase).push_back(c);
            c->inPhases_ |= phase;
        }
        c->listedPhases_ = c->inPhases_;
    }
}

// Runs `run` for each component of the phase's list, in order: those able to run and not marked by `skip`.
// One marked by then leaves the list. Components that become able to run meanwhile join the list at their
// place (running this pass if that comes after the one running); new components wait in pending_.
template <class Run>
void World::RunPhase(std::uint8_t phase, bool Component::*skip, Run&& run) {
    TidyPhase(phase);
    std::vector<Component*>& list = PhaseList(phase);
    passList_ = &list;
    for (passAt_ = 0; passAt_ < list.size(); ++passAt_) {
        Component* c = list[passAt_];
        // Left during this pass (or the last) and not back.
        if (!(c->inPhases_ & phase)) continue;
        if (!(c->*skip) && c->IsActiveAndEnabled()) run(*c);
        if ((c->*skip || !c->IsActiveAndEnabled()) && (c->inPhases_ & phase)) Leave(phase, *c);
    }
    passList_ = nullptr;
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Mark the whole subtree now so nothing in it runs again this frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyed_ = true;
        for (Transform* child : go->GetTransform().Children()) stack.push_back(&child->GetGameObject());
    }
    if (inFrame_) {
        toDestroy_.push_back(&object);
    } else {
        DestroyNow(object);
        CollectDestroyed();
    }
}

void World::DestroyNow(GameObject& object) {
    // Children first, then the object itself.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) DestroyNow(child->GetGameObject());
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        GameObject::Deactivate(*c);
        c->destroyed_ = true;
        c->RefreshActiveAndEnabled();
        if (c->awoken_) c->OnDestroy();
        bus_.StopListeningAll(c.get());
        routines_.StopAll(c.get());
    }
    tweens_.Kill(&object.GetTransform());
    tweens_.Kill(&object);
    for (auto& c : object.components_) tweens_.Kill(c.get());
    if (!tearingDown_) object.GetTransform().SetParent(nullptr, true);
    componentsDirty_ = true;
}

void World::CollectDestroyed() {
    if (!componentsDirty_) return;
    CompactComponents();
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
        objects_.end());
    componentsDirty_ = false;
}

void World::CompactComponents() {
    auto dead = [](const Component* c) { return c == nullptr || c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
    RebuildPhases();
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->Name() == name) return o.get();
    return nullptr;
}

void World::Step(float realDelta) {
    inFrame_ = true;
    time_.unscaledDeltaTime = realDelta;
    time_.deltaTime = realDelta * time_.timeScale;
    time_.unscaledTime += realDelta;
    time_.time += time_.deltaTime;
    time_.frameCount++;

    // 1. Input.
    input_.Dispatch();

    // 2. Fixed steps.
    MergePending();
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float fixedDt = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-5f >= fixedDt && fixedDt > 0.0f) {
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0f;
            break;
        }
        time_.inFixedStep = true;
        RunPhase(FixedPhase, &Component::noFixedUpdate_, [](Component& c) { c.FixedUpdate(); });
        if (physicsStep_) physicsStep_(fixedDt);
        time_.inFixedStep = false;
        time_.fixedTime += fixedDt;
        fixedAccumulator_ -= fixedDt;
        steps++;
    }
    if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;

    // 3. Start and Update, then timers, routines and tweens.
    MergePending();
    RunPhase(StartPhase, &Component::started_, [](Component& c) {
        c.started_ = true;
        c.Start();
    });
    RunPhase(UpdatePhase, &Component::noUpdate_, [](Component& c) { c.Update(); });
    timers_.Advance(time_.deltaTime, realDelta);
    routines_.Advance(time_.deltaTime, realDelta);
    tweens_.Advance(time_.deltaTime, realDelta);

    // 4. LateUpdate.
    RunPhase(LatePhase, &Component::noLateUpdate_, [](Component& c) { c.LateUpdate(); });

    // 5. Draw, end of frame.
    if (drawStep_) drawStep_();
    routines_.EndOfFrame();
    input_.EndFrame();

    inFrame_ = false;
    std::vector<GameObject*> destroy;
    destroy.swap(toDestroy_);
    for (GameObject* go : destroy) DestroyNow(*go);
    CollectDestroyed();
}

}  // namespace Engine
