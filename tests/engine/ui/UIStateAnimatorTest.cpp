/*
 * Checks named animation states on a UI element, and a screen that opens and closes with them.
 * Playing a state applies its starting values at once, advances in real time and calls back at its
 * end, unless another state or disabling the animator cuts it short. The screen tests drive
 * TestScreen, which waits a fixed time in a routine instead of using that callback. Game time is
 * stopped in several tests to show that the animations and waits don't depend on it.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/core/Routine.h"

using namespace Engine;
using UITest::Kit;

namespace {

// The shape of a game screen: shown with "Open" and a 0.2 s real-time wait when it has an animator,
// hidden with "Close" and 0.25 s; without an animator both happen at once.
class TestScreen : public Component {
public:
    // Null means no animator: the state is skipped and the wait is zero.
    UIStateAnimator* anim = nullptr;
    // Show and Hide use this without a null check, so it has to be set first.
    GameObject* blockPanel = nullptr;
    // Set during opening as well as closing, and cleared when an opening finishes.
    bool isClosing = false;
    // These count finished transitions, not calls to Show or Hide.
    int shown = 0, hidden = 0;

    void Show() {
        isClosing = true;
        // The object and its block panel are active before the routine starts, and the panel stays
        // up until the opening wait ends.
        GetGameObject().SetActive(true);
        blockPanel->SetActive(true);
        GetWorld().StartRoutine(this, Routine()
                                          .Do([this] {
                                              if (anim) anim->Play(UIStateAnimator::Open);
                                          })
                                          .WaitRealSeconds(anim ? 0.2f : 0.0f)
                                          .Do([this] {
                                              blockPanel->SetActive(false);
                                              isClosing = false;
                                              shown++;
                                          }));
    }
    void Hide() {
        // A screen that is already inactive isn't hidden again, so such a call leaves the counter
        // alone.
        if (!GetGameObject().ActiveInHierarchy()) return;
        isClosing = true;
        GetWorld().StartRoutine(this, Routine()
                                          .Do([this] {
                                              blockPanel->SetActive(true);
                                              if (anim) anim->Play(UIStateAnimator::Close);
                                          })
                                          .WaitRealSeconds(anim ? 0.25f : 0.0f)
                                          .Do([this] {
                                              // Deactivation is the last step, after the wait, so
                                              // the closing animation has had its time on screen.
                                              hidden++;
                                              GetGameObject().SetActive(false);
                                          }));
    }
};

struct ScreenKit : Kit {
    TestScreen& screen;
    // The Kit base is built before this member, so Build can already use it to create elements.
    explicit ScreenKit(bool animated) : screen(Build(animated)) {}

    // The block panel and the optional animator are attached first and the root is switched off
    // last, so tests start from a hidden screen.
    TestScreen& Build(bool animated) {
        UIElement& root = Element("UIPopupWin", nullptr, {540, 960}, {1080, 1920});
        TestScreen& s = root.GetGameObject().AddComponent<TestScreen>();
        if (animated) s.anim = &root.GetGameObject().AddComponent<UIStateAnimator>();
        s.blockPanel = &Panel("BlockPanel", &root, {540, 960}, {1080, 1920}).GetGameObject();
        root.GetGameObject().SetActive(false);
        return s;
    }
};

}  // namespace

TEST(UIStateAnimator, OpenAndCloseRunWhileTheGameIsStoppedAndCallBack) {
    Kit kit;
    UIElement& root = kit.Element("UIPause", nullptr, {540, 960}, {800, 800});
    UIStateAnimator& anim = root.GetGameObject().AddComponent<UIStateAnimator>();
    kit.world.GetTime().timeScale = 0.0f;
    EXPECT_TRUE(anim.HasState("Open") && anim.HasState("Normal") && anim.HasState("Close"));

    int opened = 0;
    ASSERT_TRUE(anim.Play(UIStateAnimator::Open, [&] { opened++; }));
    // The starting values apply at once, so the first frame drawn is already small and clear.
    CanvasGroup* group = root.GetGameObject().GetComponent<CanvasGroup>();
    // The test added no CanvasGroup, so the animator has to supply one for fading.
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 0.85f);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(anim.CurrentState(), "Open");

    // Open is still running at 0.1 s and finished at 0.25 s in total, with its callback run once.
    kit.Seconds(0.1f);
    EXPECT_EQ(opened, 0);
    EXPECT_GT(group->Alpha(), 0.0f);
    kit.Seconds(0.15f);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 1.0f);

    int closed = 0;
    anim.Play(UIStateAnimator::Close, [&] { closed++; });
    kit.Seconds(0.25f);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(kit.world.GetTime().time, 0.0);  // no game time passed
}

TEST(UIStateAnimator, MissingAndInstantStatesCallBackAtOnceAndANewStateReplacesTheOld) {
    Kit kit;
    UIElement& card = kit.Element("Card", nullptr, {540, 960}, {300, 400});
    UIStateAnimator& anim = card.GetGameObject().AddComponent<UIStateAnimator>();

    int calls = 0;
    EXPECT_FALSE(anim.HasState("Selected"));
    // An unknown state returns false but still runs the callback, so a caller waiting for it isn't
    // stuck. Normal returns true and also finishes inside Play.
    EXPECT_FALSE(anim.Play("Selected", [&] { calls++; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(anim.Play(UIStateAnimator::Normal, [&] { calls++; }));
    EXPECT_EQ(calls, 2);

    UIAnimState selected;
    selected.duration = 0.3f;
    selected.scaleTo = 1.1f;  // from wherever it is
    anim.AddState("Selected", selected);
    EXPECT_FLOAT_EQ(anim.StateLength("Selected"), 0.3f);
    int openDone = 0;
    anim.Play(UIStateAnimator::Open, [&] { openDone++; });
    kit.Seconds(0.1f);
    // Selected takes over after 0.1 s of Open, starting from the scale reached by then. Open's
    // callback is dropped, and calls goes from 2 to 3.
    anim.Play("Selected", [&] { calls++; });
    kit.Seconds(0.5f);
    EXPECT_EQ(openDone, 0);  // cut short, never called back
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.1f, 1e-5f);

    // Disabling the animator stops it as well.
    anim.Play(UIStateAnimator::Close, [&] { calls++; });
    anim.SetEnabled(false);
    // Half a second is longer than Close takes, so an animator that kept running would have raised
    // calls to 4.
    kit.Seconds(0.5f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(anim.IsPlaying());
}

TEST(UIScreen, WithoutAnAnimatorItOpensAndClosesInTheSameFrame) {
    ScreenKit kit(false);
    TestScreen& s = kit.screen;
    Button& open = kit.ButtonAt("OpenButton", nullptr, {100, 100}, {100, 100});
    open.AddListener([&] { s.Show(); });
    kit.world.GetTime().timeScale = 0.0f;

    const int frame = kit.world.GetTime().frameCount;
    // Click queues the press, and the next frame runs the listener, Show and the whole routine, as
    // a zero wait doesn't hold it over to another frame.
    kit.ui.Click("OpenButton");
    kit.Frames(1);
    EXPECT_EQ(s.shown, 1);
    EXPECT_FALSE(s.isClosing);
    EXPECT_FALSE(s.blockPanel->ActiveSelf());
    EXPECT_TRUE(kit.ui.IsShown("UIPopupWin"));
    // Hide is called between frames and finishes before it returns, so the frame count stays one
    // above its start.
    s.Hide();
    EXPECT_EQ(s.hidden, 1);
    EXPECT_FALSE(kit.ui.IsShown("UIPopupWin"));
    EXPECT_EQ(kit.world.GetTime().frameCount, frame + 1);
}

TEST(UIScreen, WithAnAnimatorItOpensAndClosesInRealTime) {
    ScreenKit kit(true);
    TestScreen& s = kit.screen;
    kit.world.GetTime().timeScale = 0.0f;
    // The opening wait is 0.2 s: unfinished at 0.1 s, finished at 0.25 s. The closing wait of 0.25
    // s is checked the same way at 0.2 s and 0.3 s.
    s.Show();
    EXPECT_TRUE(s.isClosing);
    kit.Seconds(0.1f);
    EXPECT_EQ(s.shown, 0);
    kit.Seconds(0.15f);
    EXPECT_EQ(s.shown, 1);
    EXPECT_FALSE(s.isClosing);

    s.Hide();
    kit.Seconds(0.2f);
    EXPECT_EQ(s.hidden, 0);
    kit.Seconds(0.1f);
    EXPECT_EQ(s.hidden, 1);
    EXPECT_FALSE(kit.ui.IsShown("UIPopupWin"));
}
