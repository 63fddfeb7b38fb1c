#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/support/AnimationEffect.h"
#include "game/support/ObjectPooler.h"

using Effect::AnimationEffect;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The name of frame `i`, built without `const char* + string`, which an optimising GCC 12 misreads as an
// overlapping copy.
std::string FrameName(int i) {
    std::string name = "f";
    name += std::to_string(i);
    return name;
}

// A world with a pooler and one effect template "fx": `frames` frames f0, f1, ... in `playTime` seconds.
class EffectWorld {
public:
    EffectWorld(int frames, float playTime, bool loop = false) {
        pooler = &world.CreateObject("pooler").AddComponent<Pooling::ObjectPooler>();
        pooler->Prefabs().Register("fx", [=](Engine::World& w) -> Engine::GameObject& {
            Engine::GameObject& go = w.CreateObject("fx");
            auto& sprite = go.AddComponent<Engine::SpriteRenderer>("f0");
            auto& fx = go.AddComponent<AnimationEffect>();
            fx.spr = &sprite;
            for (int i = 0; i < frames; ++i) fx.spriteSet.push_back(FrameName(i));
            fx.playTime = playTime;
            fx.loopAnim = loop;
            return go;
        });
        pooler->Init();
    }
    AnimationEffect& Spawn() { return *dynamic_cast<AnimationEffect*>(pooler->Spawn("fx")); }
    // The sprite shown at the end of each frame for `seconds`.
    std::vector<std::string> Watch(AnimationEffect& fx, float seconds) {
        std::vector<std::string> shown;
        const double end = world.GetTime().time + seconds - 1e-6;
        while (world.GetTime().time < end) {
            world.Step(Frame);
            shown.push_back(fx.IsInPool() ? "returned" : fx.spr->Sprite());
        }
        return shown;
    }

    Engine::World world;
    Pooling::ObjectPooler* pooler = nullptr;
};

// The frame (of 1/60 s, counted from 1) at which `what` was first shown; -1 if never.
int FirstShown(const std::vector<std::string>& shown, const std::string& what) {
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == what) return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace

TEST(AnimationEffect, AFramedEffectShowsEachFrameForOneIntervalAndGoesBackOneIntervalAfterTheLast) {
    struct Case {
        int frames;
        float playTime;
    };
    // One interval is 0.1 s (6 frames) in both: frame k (from 1) shows at step k + 1, back at step n + 1.
    for (const Case& c : {Case{5, 0.5f}, Case{4, 0.4f}}) {
        SCOPED_TRACE(c.frames);
        EffectWorld w(c.frames, c.playTime);
        AnimationEffect& fx = w.Spawn();
        const std::vector<std::string> shown = w.Watch(fx, c.playTime + 0.3f);
        for (int k = 1; k < c.frames; ++k)
            EXPECT_NEAR(FirstShown(shown, FrameName(k)), 6 * (k + 1), 1) << "frame " << k;
        EXPECT_NEAR(FirstShown(shown, "returned"), 6 * (c.frames + 1), 1);
        EXPECT_EQ(shown.back(), "returned");
    }
}

TEST(AnimationEffect, ANewPlayTimeStartsOverAndALoopPlaysUntilItsOwnerReturnsIt) {
    EffectWorld w(4, 0.4f, true);
    AnimationEffect& fx = w.Spawn();
    w.Watch(fx, 0.25f);
    EXPECT_EQ(fx.spr->Sprite(), "f1");
    fx.PlayTime(0.2f);
    EXPECT_EQ(fx.spr->Sprite(), "f0") << "started over";
    EXPECT_FLOAT_EQ(fx.PlayTime(), 0.2f);
    const std::vector<std::string> shown = w.Watch(fx, 2.0f);
    EXPECT_NE(shown.back(), "returned");
    EXPECT_FALSE(fx.IsInPool());
    fx.Despawn();
    EXPECT_TRUE(fx.IsInPool());
    // Handed out again, it starts from its first frame.
    AnimationEffect& again = w.Spawn();
    EXPECT_EQ(&again, &fx);
    EXPECT_EQ(again.spr->Sprite(), "f0");
    EXPECT_EQ(again.spId, -1);
}
