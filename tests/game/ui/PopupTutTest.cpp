/*
 * Drives the tutorial popup over one button of the in-run display and checks what a step does to
 * time, to hit order and to that button's own click. The fixture starts a campaign run and adds
 * the button; a step shows the popup, finds its overlay on top of the button, then hands the
 * button over to be lifted. The tests click the overlay, not the button, and wait in real seconds,
 * since game time stands at scale 0 during the step.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingOverride.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ui/PopupTut.h"
#include "game/ui/UIInGame.h"
#include "tests/support/ScreenTestKit.h"

using namespace ScreenTest;

namespace {

struct TutorialStep : TestSupport::TestGame {
    TutorialStep() : TestGame(1, TestSupport::QuietSpawners) {
        Gm().StartGame(GameType::Campaign);
        Frames(2);
        NoLevelUps();
        // A button of the in-run display, which lies under the tutorial's popup.
        auto& display = *Ui().uIInGame->GetGameObject().GetComponent<Engine::UIElement>();
        Engine::UIElement& e = UI::Kit::Element(world, "Target", &display, {0, 300}, {200, 120});
        button = &UI::Kit::MakeButton(e, UI::Kit::Good, "GO");
        button->AddListener([this] {
            clicks++;
            scaleAtClick = world.GetTime().timeScale;
        });
    }
    UI::PopupTut& Tut() { return *static_cast<UI::PopupTut*>(Ui().popupTut); }
    Engine::UIElement& Target() { return *button->GetGameObject().GetComponent<Engine::UIElement>(); }
    Engine::Graphic* HitOnTarget() { return Engine::UISystem::Of(world).Raycast(Target().ScreenCenter()); }
    void Step(bool hideOnClick) {
        Tut().Show();
        EXPECT_EQ(HitOnTarget(), Tut().Black);  // covered until the step lifts it
        Tut().InitTut("Tap here", true, true, &Target(), {}, button, true, hideOnClick);
    }
    Engine::Button* button = nullptr;
    int clicks = 0;
    // Neither a stopped clock (0) nor a running one (1) gives -1, so a button that was never
    // clicked fails the check for 1.
    float scaleAtClick = -1.0f;
};

}  // namespace

TEST(PopupTut, AStepStopsTimeLiftsItsButtonAndPerformsItsClickOnceTimeIsBack) {
    TutorialStep g;
    int steps = 0;
    g.Tut().OnClicked = [&] { steps++; };
    g.Step(true);
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(g.Tut().textTutorial->GetText(), "Tap here");
    EXPECT_TRUE(g.Tut().handPoint->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(g.Tut().Black->GetColor().a, 0.9f);
    // The highlight sits on the target, and the target is above the overlay.
    EXPECT_EQ(g.Tut().childRect->GetTransform().Parent(), &g.Target().GetTransform());
    EXPECT_EQ(g.HitOnTarget(), g.button->GetGameObject().GetComponent<Engine::Image>());
    g.loop.RunRealSeconds(0.3f);

    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("PopupTut/Black"));
    g.loop.RunRealSeconds(0.5f);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(Shown(&g.Tut()));
    EXPECT_EQ(g.clicks, 1);
    // Recorded inside the listener, so time was already running when the click was performed, not
    // just by the end of the wait.
    EXPECT_EQ(g.scaleAtClick, 1.0f);
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(g.button->GetGameObject().GetComponent<Engine::SortingOverride>()->IsActiveAndEnabled());
    // The highlight was a child of the target during the step and has to return to the popup for
    // the next one.
    EXPECT_EQ(g.Tut().childRect->GetTransform().Parent(), &g.Tut().GetTransform());
}

TEST(PopupTut, AStepShownWhileTheRunIsPausedLeavesTheTimeScaleAlone) {
    TutorialStep g;
    Ui().PauseGame();
    g.loop.RunRealSeconds(0.3f);
    ASSERT_EQ(Gm().State(), GameState::Pause);
    g.Step(false);
    g.loop.RunRealSeconds(0.3f);
    // A click that does not hide only moves the tutorial on.
    ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("PopupTut/Black"));
    g.loop.RunRealSeconds(0.1f);
    EXPECT_TRUE(Shown(&g.Tut()));
    g.Tut().Hide();
    g.loop.RunRealSeconds(0.5f);
    // The zero belongs to the pause. A popup that set the scale to 1 on hiding would run the game
    // under the pause screen.
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(Gm().State(), GameState::Pause);
}
