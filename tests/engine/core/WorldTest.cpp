#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

std::vector<std::string>* gLog = nullptr;

class Recorder : public Component {
public:
    explicit Recorder(std::string name, int order = 0) : name_(std::move(name)), order_(order) {}
    int ExecutionOrder() const override { return order_; }

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { gLog->push_back(name_ + "." + what); }
    std::string name_;
    int order_;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(WorldTest, LifecycleRunsInScriptOrder) {
    World world;
    GameObject& go = world.CreateObject("a");
    go.AddComponent<Recorder>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    go.SetActive(false);
    world.Step(1.0f / 60.0f);
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    log.clear();
    world.Destroy(go);  // outside a frame: at once
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, InactiveParentDefersAwakeAndLowerOrderRunsFirst) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>("late", 10);
    world.CreateObject("clock").AddComponent<Recorder>("early", -100);
    EXPECT_FALSE(child.ActiveInHierarchy());
    log.clear();
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    world.GetTime().fixedDeltaTime = 1.0f;  // no fixed step this frame
    world.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update",
                                             "early.LateUpdate", "late.LateUpdate"}));
}

// Components joining a running world, a few at a time and in a crowd, take their places by order and
// then by age in every phase; one that skips a phase, a disabled one and a destroyed one leave no gap.
TEST_F(WorldTest, NewcomersJoinEveryPhaseAfterTheirEqualsAndBeforeHigherOrders) {
    class UpdateOnly : public Component {
    public:
        explicit UpdateOnly(std::string name) : name_(std::move(name)) {}

    protected:
        void Update() override { gLog->push_back(name_ + ".Update"); }

    private:
        std::string name_;
    };
    World world;
    world.GetTime().fixedDeltaTime = 0.1f;
    world.CreateObject("a").AddComponent<Recorder>("a0", 0);
    world.CreateObject("u").AddComponent<UpdateOnly>("u0");
    world.CreateObject("b").AddComponent<Recorder>("b5", 5);
    world.Step(0.1f);
    Component& gone = world.CreateObject("c").AddComponent<Recorder>("c0", 0);
    world.CreateObject("d").AddComponent<Recorder>("d-5", -5);
    Component& off = world.CreateObject("e").AddComponent<Recorder>("e5", 5);
    world.Step(0.1f);
    // A crowd, larger than a handful, in mixed orders.
    for (int i = 0; i < 40; ++i)
        world.CreateObject("n").AddComponent<Recorder>("n" + std::to_string(i), i % 3 * 5 - 5);
    off.SetEnabled(false);
    world.Destroy(gone.GetGameObject());
    log.clear();
    world.Step(0.1f);

    auto phase = [&](const std::string& what) {
        std::vector<std::string> names;
        for (const std::string& line : log)
            if (line.ends_with("." + what)) names.push_back(line.substr(0, line.size() - what.size() - 1));
        return names;
    };
    std::vector<std::string> expected{"d-5"};
    for (int i = 0; i < 40; i += 3) expected.push_back("n" + std::to_string(i));
    expected.insert(expected.end(), {"a0"});
    std::vector<std::string> zero;
    for (int i = 1; i < 40; i += 3) zero.push_back("n" + std::to_string(i));
    std::vector<std::string> five{"b5"};
    for (int i = 2; i < 40; i += 3) five.push_back("n" + std::to_string(i));

    std::vector<std::string> fixedOrder = expected;
    fixedOrder.insert(fixedOrder.end(), zero.begin(), zero.end());
    fixedOrder.insert(fixedOrder.end(), five.begin(), five.end());
    EXPECT_EQ(phase("FixedUpdate"), fixedOrder);
    EXPECT_EQ(phase("LateUpdate"), fixedOrder);
    std::vector<std::string> updateOrder = expected;
    updateOrder.push_back("u0");
    updateOrder.insert(updateOrder.end(), zero.begin(), zero.end());
    updateOrder.insert(updateOrder.end(), five.begin(), five.end());
    EXPECT_EQ(phase("Update"), updateOrder);
    std::vector<std::string> started;
    for (int i = 0; i < 40; i += 3) started.push_back("n" + std::to_string(i));
    started.insert(started.end(), zero.begin(), zero.end());
    started.insert(started.end(), five.begin() + 1, five.end());
    EXPECT_EQ(phase("Start"), started);

    off.SetEnabled(true);
    log.clear();
    world.Step(0.1f);
    EXPECT_TRUE(phase("Start").empty()) << "e5 had started before it was disabled";
    const std::vector<std::string> late = phase("LateUpdate");
    ASSERT_EQ(late.size(), fixedOrder.size() + 1);
    EXPECT_EQ(late[late.size() - five.size()], "e5")
        << "back in its place, between b5 and the newer order-5 crowd";
}

// Objects switched on and off during a pass, as pools hand out and take back: a component switched on by one
// that runs before it runs in the same pass, one placed before the runner waits for the next frame, one
// switched off is not run, one that switches itself off does not make the pass miss the next, and an object
// back in play takes its old place.
TEST_F(WorldTest, ComponentsSwitchedOnAndOffDuringAPassRunWhereTheyStand) {
    class Hook : public Component {
    public:
        Hook(std::string name, std::function<void()> onUpdate)
            : name_(std::move(name)), hook_(std::move(onUpdate)) {}

    protected:
        void Update() override {
            gLog->push_back(name_);
            if (hook_) hook_();
        }

    private:
        std::string name_;
        std::function<void()> hook_;
    };
    World world;
    world.GetTime().fixedDeltaTime = 1.0f;
    GameObject* objects[6] = {};
    int frame = 0;
    // Made in this order, so they run in it: a b c d e f.
    const char* names[6] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) objects[i] = &world.CreateObject(names[i]);
    objects[0]->AddComponent<Hook>("a", [&] {
        if (frame == 1) objects[4]->SetActive(true);  // e, after a: runs this pass
    });
    objects[1]->AddComponent<Hook>("b", [&] {
        if (frame == 1) objects[0]->SetActive(false);  // a, before b: off from the next frame
        if (frame == 2) {
            objects[3]->SetActive(false);  // d, after b: not run
            objects[1]->SetActive(false);  // b itself: c still runs
        }
    });
    objects[2]->AddComponent<Hook>("c", [&] {
        if (frame == 3) objects[0]->SetActive(true);  // a, before c: waits for frame 4
        if (frame == 4) {
            // Off and on again within the pass: e, after c, still runs once; a, before c, not again. Both
            // keep their places.
            for (GameObject* go : {objects[4], objects[0]}) {
                go->SetActive(false);
                go->SetActive(true);
            }
        }
    });
    objects[3]->AddComponent<Hook>("d", nullptr);
    objects[4]->AddComponent<Hook>("e", nullptr);
    objects[5]->AddComponent<Hook>("f", [&] {
        if (frame == 3) objects[1]->SetActive(true);  // b, before f: waits for frame 4
    });
    objects[4]->SetActive(false);
    std::vector<std::vector<std::string>> runs;
    for (frame = 0; frame < 6; ++frame) {
        log.clear();
        world.Step(0.1f);
        runs.push_back(log);
    }
    using Run = std::vector<std::string>;
    EXPECT_EQ(runs[0], (Run{"a", "b", "c", "d", "f"}));
    EXPECT_EQ(runs[1], (Run{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(runs[2], (Run{"b", "c", "e", "f"}));
    EXPECT_EQ(runs[3], (Run{"c", "e", "f"}));
    EXPECT_EQ(runs[4], (Run{"a", "b", "c", "e", "f"}));
    EXPECT_EQ(runs[5], (Run{"a", "b", "c", "e", "f"}));
}

TEST_F(WorldTest, DestroyDuringFrameWaitsForTheEndOfTheFrame) {
    World world;
    GameObject& go = world.CreateObject("a");
    go.AddComponent<Recorder>("a");
    GameObject& child = world.CreateObject("b", &go.GetTransform());
    child.AddComponent<Recorder>("b");
    world.GetTime().fixedDeltaTime = 1.0f;
    world.GetTimers().After(0.0f, [&] { world.Destroy(go); });
    log.clear();
    world.Step(0.1f);
    EXPECT_EQ(log.back(), "a.OnDestroy");
    EXPECT_NE(std::find(log.begin(), log.end(), "b.OnDestroy"), log.end());
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, FrameOrderAndTimeScale) {
    World world;
    std::vector<std::string> order;
    struct Probe : Component {
        std::vector<std::string>* out;
        explicit Probe(std::vector<std::string>* o) : out(o) {}
        void FixedUpdate() override { out->push_back("fixed"); }
        void Update() override { out->push_back("update"); }
        void LateUpdate() override { out->push_back("late"); }
    };
    world.CreateObject("p").AddComponent<Probe>(&order);
    world.SetPhysicsStep([&](float) { order.push_back("physics"); });
    world.SetDrawStep([&] { order.push_back("draw"); });
    world.GetTimers().After(0.0f, [&] { order.push_back("timer"); });
    float v = 0;
    world.Tweens().Value(0, 1, 10, [&](float x) { v = x; }).OnUpdate([&] { order.push_back("tween"); });
    world.StartRoutine(nullptr, Routine().EndOfFrame().Do([&] { order.push_back("endOfFrame"); }));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "physics", "update", "timer", "tween", "late", "draw",
                                               "endOfFrame"}));

    // Stopped time: no fixed steps, game timers and tweens hold, real-time ones go on.
    order.clear();
    world.GetTime().timeScale = 0.0f;
    int gameFired = 0, realFired = 0;
    world.GetTimers().After(0.5f, [&] { gameFired++; });
    world.GetTimers().After(
        0.5f, [&] { realFired++; }, true);
    float before = v;
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(std::count(order.begin(), order.end(), "fixed"), 0);
    EXPECT_EQ(gameFired, 0);
    EXPECT_EQ(realFired, 1);
    EXPECT_EQ(v, before);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.0f);
}

// GetComponent remembers its last answers: a "none" must not outlive a component added later, more kinds than
// it remembers must still be told apart, and an interface beside Component must come back adjusted.
TEST(GameObject, GetComponentAnswersStayRightAsComponentsAreAddedAndKindsOutnumberWhatIsRemembered) {
    struct Hittable {
        virtual ~Hittable() = default;
        int hits = 0;
    };
    struct Padding : Component {
        double pad = 0.0;
    };
    struct Target : Padding, Hittable {};
    struct K1 : Component {};
    struct K2 : Component {};
    struct K3 : Component {};
    struct K4 : Component {};
    struct K5 : Component {};
    World world;
    GameObject& go = world.CreateObject("go");
    EXPECT_EQ(go.GetComponent<Hittable>(), nullptr);
    EXPECT_EQ(go.GetComponent<Target>(), nullptr);
    Target& target = go.AddComponent<Target>();
    K1& k1 = go.AddComponent<K1>();
    K2& k2 = go.AddComponent<K2>();
    K3& k3 = go.AddComponent<K3>();
    EXPECT_EQ(go.GetComponent<K4>(), nullptr);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(go.GetComponent<Hittable>(), static_cast<Hittable*>(&target));
        EXPECT_EQ(go.GetComponent<Target>(), &target);
        EXPECT_EQ(go.GetComponent<Padding>(), &target);
        EXPECT_EQ(go.GetComponent<K1>(), &k1);
        EXPECT_EQ(go.GetComponent<K2>(), &k2);
        EXPECT_EQ(go.GetComponent<K3>(), &k3);
        EXPECT_EQ(go.GetComponent<K5>(), nullptr);
    }
    K5& k5 = go.AddComponent<K5>();
    EXPECT_EQ(go.GetComponent<K5>(), &k5);
    EXPECT_EQ(go.GetComponent<Component>(), &target);
}

TEST(Transform, ParentRotationAndScaleCompose) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(90.0f);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90.0f);
    child.GetTransform().SetPosition({10, -4, 0});
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -2.0f, 1e-5f);
    // Re-parenting keeps the world position.
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().y, -4.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LossyScale().x, 2.0f, 1e-5f);
}

TEST(Input, HighestPriorityTakesThePressAndOwnsThePointer) {
    World world;
    std::vector<std::string> seen;
    Input& in = world.GetInput();
    in.AddPointerHandler(0, [&](const PointerEvent& e) {
        seen.push_back("joy" + std::to_string(static_cast<int>(e.phase)));
        return true;
    });
    in.AddPointerHandler(10, [&](const PointerEvent& e) {
        seen.push_back("ui" + std::to_string(static_cast<int>(e.phase)));
        return e.screen.y > 1000;  // only presses on the top half
    });
    in.PointerDown(1, {100, 200});
    in.PointerMove(1, {120, 1500});
    in.PointerDown(2, {100, 1500});
    in.PointerUp(1, {120, 1500});
    in.PointerMove(1, {0, 0});  // released: nobody hears it
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"ui0", "joy0", "joy1", "ui0", "joy2"}));
}
