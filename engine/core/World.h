#pragma once
// The world owns every object and runs one frame in this order:
//   1. input events -> pointer handlers (the interface first, then the joystick);
//   2. fixed steps for the game time that has passed (none while the time scale is 0):
//      FixedUpdate, physics step, trigger callbacks;
//   3. Start for new components, Update (lowest execution order first), then game- and real-time timers,
//      routines and tweens;
//   4. LateUpdate;
//   5. draw; end-of-frame waits; objects destroyed during the frame go away.
// It also owns the frame's Time, the seeded Random, the event bus, timers, routines, tweens and the engine
// services (physics, camera, audio, renderer) that backends install.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EventBus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tween.h"

namespace Engine {

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame (at once when no frame runs).
    void Destroy(GameObject& object);
    GameObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Calls `visit` with every object of the world, active or not.
    template <class F>
    void ForEachObject(F&& visit) const {
        for (const auto& o : objects_) visit(static_cast<const GameObject&>(*o));
    }

    // Runs one frame of `realDelta` seconds.
    void Step(float realDelta);

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    EventBus& Bus() { return bus_; }
    Timers& GetTimers() { return timers_; }
    Routines& GetRoutines() { return routines_; }
    TweenManager& Tweens() { return tweens_; }
    Input& GetInput() { return input_; }

    RoutineId StartRoutine(const void* owner, Routine&& routine) {
        return routines_.Start(owner, std::move(routine));
    }
    RoutineId StartRoutine(const void* owner, const Routine& routine) {
        return routines_.Start(owner, routine);
    }

    // Screen (window or headless canvas) size in pixels.
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // The physics step, run once per fixed step after FixedUpdate; the draw step, run once per frame.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    void SetDrawStep(std::function<void()> draw) { drawStep_ = std::move(draw); }

    // Engine services, one per type, destroyed after every object.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.emplace_back(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    template <class T>
    T* GetService() const {
        for (const auto& [type, ptr] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr.get());
        return nullptr;
    }

    // Called by GameObject when a component is attached.
    void RegisterComponent(Component& c);
    // Called by a component taken in whenever it becomes able to run or stops being.
    void OnActiveChanged(Component& c);

private:
    void MergePending();
    void DestroyNow(GameObject& object);
    void CollectDestroyed();
    void CompactComponents();
    void RebuildPhases();
    // Merges the sorted newcomers into the sorted list, each after the components of its order.
    static void MergeInto(std::vector<Component*>& list, const std::vector<Component*>& newcomers);

    // The order of the world's lists: by execution order, then in the order taken in.
    static bool Before(const Component* a, const Component* b);
    // The phases, as bits of Component::inPhases_.
    static constexpr std::uint8_t FixedPhase = 1, UpdatePhase = 2, LatePhase = 4, StartPhase = 8;
    std::vector<Component*>& PhaseList(std::uint8_t phase);
    // Whether the component belongs in the phase's list: able to run and not known to skip the phase.
    static bool Wants(const Component& c, std::uint8_t phase);
    // Puts the component into the phase's list at its place, or takes it out, minding a pass under way.
    // One that leaves keeps its entry, passed over, until the list is tidied before its next pass (so that
    // bullets and effects going back to their pools do not each move the list); one that comes back before
    // then takes up that entry again.
    void Join(std::uint8_t phase, Component& c);
    void Leave(std::uint8_t phase, Component& c);
    void TidyPhase(std::uint8_t phase);

    template <class Run>
    void RunPhase(std::uint8_t phase, bool Component::*skip, Run&& run);

    Time time_;
    Random random_;
    EventBus bus_;
    Timers timers_;
    Routines routines_;
    TweenManager tweens_;
    Input input_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // sorted by execution order, then order of creation
    std::vector<Component*> pending_;
    // components_ in the same order, only those able to run, less those known to skip the phase (and, for
    // Start, those started). A component joins and leaves them as it becomes able to run and stops.
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> joining_;  // newcomers that go into a phase list, kept for their storage
    std::uint8_t untidyPhases_ = 0;     // phase lists holding entries of components that left
    // The list a pass is going through and the index of the component it runs.
    std::vector<Component*>* passList_ = nullptr;
    size_t passAt_ = 0;
    std::uint64_t nextSequence_ = 1;
    std::vector<GameObject*> toDestroy_;
    std::function<void(float)> physicsStep_;
    std::function<void()> drawStep_;
    float fixedAccumulator_ = 0.0f;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool inFrame_ = false;
    bool componentsDirty_ = false;
    bool tearingDown_ = false;
};

}  // namespace Engine
