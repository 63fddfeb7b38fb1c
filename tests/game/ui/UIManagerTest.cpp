/*
 * Opens and closes screens and checks what the UI manager keeps consistent while it happens: the
 * current screen, the one waiting behind it, the time scale and the game state. Counting screens,
 * with or without an animation, record how often they were set up, shown and hidden, so repeated
 * or missed steps become visible. The later tests cover the manager's smaller services: tester
 * mode, notices, the rating prompt, the screen flash and the coin burst. Waits are in real seconds
 * wherever an open screen or the test itself has stopped the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/player/Player.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UITextPopup.h"
#include "tests/support/ScreenTestKit.h"

using namespace ScreenTest;
using TestSupport::TestGame;

namespace {
float Scale(const TestGame& g) {
    return g.world.GetTime().timeScale;
}
}  // namespace

// Runs the same sequence twice. Without an animator, opening and closing are complete when Show
// and Hide return. With one, the screen stays busy for a while, and what follows from the close,
// such as time running again, waits until it has ended.
TEST(UIBase, OpensAndClosesAfterItsAnimationOrWithinTheCallWithoutOne) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "no animator");
        TestGame g;
        Gm().StartGame(GameType::Campaign);
        CountingScreen& s = AddScreen(g, "Popup", {.animated = animated});
        s.Show();
        EXPECT_TRUE(Shown(&s));
        EXPECT_EQ(Ui().currentGameUI, &s);
        EXPECT_EQ(Scale(g), 0.0f);
        EXPECT_EQ(Gm().State(), GameState::Pause);
        EXPECT_EQ(s.inits, 1);
        // IsClosing is also true while the opening animation plays, so it really tells that the
        // screen is busy. The block panel is active for the same span.
        EXPECT_EQ(s.IsClosing(), animated);
        EXPECT_EQ(s.blockPanel->ActiveSelf(), animated);
        EXPECT_EQ(s.afterShows, animated ? 0 : 1);
        if (animated) {
            // The opening is still going at 0.15 s and done by 0.25 s; the two checks bracket its
            // length without fixing it to a frame.
            g.loop.RunRealSeconds(0.15f);
            EXPECT_TRUE(s.IsClosing());
            g.loop.RunRealSeconds(0.1f);
        }
        EXPECT_FALSE(s.IsClosing());
        EXPECT_FALSE(s.blockPanel->ActiveSelf());
        EXPECT_EQ(s.afterShows, 1);

        s.Hide();
        s.Hide();  // a second close in the same frame (two clicks) changes nothing
        EXPECT_EQ(Shown(&s), animated);
        if (animated) {
            EXPECT_TRUE(s.blockPanel->ActiveSelf());
            // Near the end of the closing the screen is still shown and the game still stopped.
            // Time may return only together with the screen's disappearance, which comes by 0.3 s.
            g.loop.RunRealSeconds(0.2f);
            EXPECT_TRUE(Shown(&s));
            EXPECT_EQ(Scale(g), 0.0f);
            g.loop.RunRealSeconds(0.1f);
        }
        EXPECT_FALSE(Shown(&s));
        // Exactly one, although Hide was called twice.
        EXPECT_EQ(s.afterHides, 1);
        EXPECT_EQ(Ui().currentGameUI, nullptr);
        EXPECT_EQ(Scale(g), 1.0f);
        EXPECT_EQ(Gm().State(), GameState::Gameplay);
        s.Hide();  // closing a hidden screen does nothing
        // Enough frames for an animated close to play out, so a close wrongly started on the
        // hidden screen would show up in the count.
        g.Frames(30);
        EXPECT_EQ(s.afterHides, 1);
    }
}

TEST(UIBase, ClosingATimeStoppingScreenAfterTheRunEndedKeepsTheHomeState) {
    TestGame g;
    Gm().StartGame(GameType::Campaign);
    CountingScreen& s = AddScreen(g, "Popup", {.animated = false});
    s.Show();
    Gm().SetState(GameState::MainUi);  // the end of the run
    // Hiding a screen that stopped time normally puts the state back to Gameplay, as the first
    // test shows. Here the state has changed since the screen opened and must not be overwritten,
    // but the time scale still has to return to 1.
    s.Hide();
    EXPECT_EQ(Gm().State(), GameState::MainUi);
    EXPECT_EQ(Scale(g), 1.0f);
}

TEST(UIManager, ChestPickedUpDuringALevelUpOpensOnceTheChoiceHasClosedAndTheGameRuns) {
    TestGame g;
    Gm().StartGame(GameType::Campaign);
    CountingScreen& chest = AddScreen(g, "Chest", {});
    Ui().uIPopupOpenChest = &chest;
    UI::UISelectSkill* choice = Ui().uISelectSkill;

    // The level-up and the chest in the same frame.
    Gm().AddExp(10.0f);
    // The choice already holds the screen, so the request is not dropped or stacked on top: the
    // chest becomes the pending screen.
    Ui().ShowPopupOpenChestBoss();
    EXPECT_TRUE(Shown(choice));
    EXPECT_EQ(Ui().currentGameUI, choice);
    EXPECT_FALSE(Shown(&chest));
    EXPECT_EQ(Ui().PendingScreen(), &chest);
    g.Frames(120);  // the game is stopped: the chest keeps waiting
    EXPECT_FALSE(Shown(&chest));

    choice->Hide();
    while (Shown(choice)) g.Frames(1);
    // The frame on which the choice was first seen gone. The chest has to open on the very next
    // one: not in the frame of the close, and not any later.
    const int closed = g.world.GetTime().frameCount;
    EXPECT_TRUE(Clock().IsNormalGame());
    EXPECT_FALSE(Shown(&chest));
    g.Frames(1);
    EXPECT_TRUE(Shown(&chest));
    EXPECT_EQ(chest.openedFrame, closed + 1);
    EXPECT_EQ(Ui().currentGameUI, &chest);
    EXPECT_EQ(Scale(g), 0.0f);
    // The slot is emptied on opening, otherwise the chest could open a second time.
    EXPECT_EQ(Ui().PendingScreen(), nullptr);
}

TEST(UIManager, OnlyTheLaterOfTwoWaitingPopupsOpens) {
    TestGame g;
    Gm().StartGame(GameType::Campaign);
    CountingScreen& open = AddScreen(g, "Open", {.animated = false});
    CountingScreen& first = AddScreen(g, "First", {.animated = false});
    CountingScreen& second = AddScreen(g, "Second", {.animated = false});
    open.Show();
    first.Show();
    // There is one waiting place, and a later request takes it over from an earlier one.
    second.Show();
    open.Hide();
    g.Frames(3);
    EXPECT_FALSE(Shown(&first));
    EXPECT_TRUE(Shown(&second));
    // Shows that the first popup was never opened at all, rather than opened and closed again
    // within the three frames.
    EXPECT_EQ(first.inits, 0);
}

TEST(UIManager, BackKeyOpensThePauseOnlyInNormalPlayAndNeverInTheTutorial) {
    struct Case {
        const char* name;
        std::optional<GameType> run;
        bool levelUp;
        bool pause;
    };
    const Case cases[] = {
        {"home screen", std::nullopt, false, false},
        {"campaign", GameType::Campaign, false, true},
        {"endless", GameType::Endless, false, true},
        {"tutorial", GameType::Tutorial, false, false},
        {"skill choice open", GameType::Campaign, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame g;
        CountingScreen& pause = AddScreen(g, "Pause", {});
        Ui().uIPauseInGame = &pause;
        if (c.run) Gm().StartGame(*c.run);
        // Ten points are the whole first level, so this opens the skill choice before the key is
        // pressed.
        if (c.levelUp) Gm().AddExp(10.0f);
        g.world.GetInput().SetKey(Engine::Key::Escape, true);
        // The key stays down, so the wait is kept short: a pause that has finished opening would
        // be closed by the held key, as the next test checks.
        g.Frames(2);
        EXPECT_EQ(Shown(&pause), c.pause);
        // The skill choice ignores the back key: closing it without a pick would leave the run stopped.
        EXPECT_EQ(Shown(Ui().uISelectSkill), c.levelUp);
    }
}

TEST(UIManager, HeldBackKeyClosesThePauseOnlyOnceItHasOpened) {
    TestGame g;
    CountingScreen& pause = AddScreen(g, "Pause", {});
    Ui().uIPauseInGame = &pause;
    Gm().StartGame(GameType::Campaign);
    NoLevelUps();
    g.world.GetInput().SetKey(Engine::Key::Escape, true);
    g.Frames(6);
    EXPECT_TRUE(Shown(&pause));
    // Several frames of a held key set the pause up once, not once per frame.
    EXPECT_EQ(pause.inits, 1);
    g.loop.RunRealSeconds(0.6f);  // open after 0.2 s, then closed by the key still held
    // Either state is accepted, gone or on its way out, because the exact frame of the close is
    // not the point.
    EXPECT_FALSE(Shown(&pause) && !pause.IsHiding());
    // Released before the last wait, so the final state does not depend on a key that is still
    // down.
    g.world.GetInput().SetKey(Engine::Key::Escape, false);
    g.loop.RunRealSeconds(0.3f);
    EXPECT_FALSE(Shown(&pause));
    EXPECT_EQ(Scale(g), 1.0f);
}

TEST(UIManager, TesterModeNeedsQuickSettingsOpeningsAndShowsTheTesterPanels) {
    for (float gap : {1.5f, 0.5f}) {
        SCOPED_TRACE(gap);
        TestGame g;
        for (int i = 0; i < 10; ++i) {
            Ui().OpenHomeSetting();
            g.GameSeconds(gap);
        }
        // The expected result follows the constant. The two gaps cover both outcomes only while
        // HackWindow is above 0.5 and not above 1.5.
        EXPECT_EQ(Ui().tester, gap < Manager::UIManager::HackWindow);
        Gm().StartGame(GameType::Campaign);
        EXPECT_EQ(Ui().uIInGame->hackObj->ActiveSelf(), Ui().tester);
    }
}

TEST(UIManager, NoticesFadeOutInRealTimeAndTheAdvertisementCodeChoosesOne) {
    struct Case {
        int id;
        bool noAds;
        bool noInternet;
    };
    // Code 1 brings the notice about missing advertisements, code 0 the one about the internet,
    // and 2 neither.
    for (Case c : {Case{1, true, false}, Case{0, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.id);
        TestGame g;
        Clock().StopTimeScale();  // a re-roll advertisement fails while the choice has stopped the game
        Ui().ShowTextAds(c.id);
        g.loop.RunRealSeconds(0.5f);
        EXPECT_EQ(Ui().textNoAds->IsShowing(), c.noAds);
        EXPECT_EQ(Ui().textNoInternet->IsShowing(), c.noInternet);
        EXPECT_FALSE(Ui().textNotEnoughtCoin->IsShowing());
        if (c.noAds) {
            EXPECT_GT(Ui().textNoAds->text->Alpha(), 0.3f);
        }
        // By 1.7 s of real time the notices must be gone, even though the game's own time has not
        // moved.
        g.loop.RunRealSeconds(1.2f);
        EXPECT_FALSE(Ui().textNoAds->IsShowing());
        EXPECT_FALSE(Ui().textNoInternet->IsShowing());
    }
}

TEST(UIManager, RatingPromptFallsDueAfterFiveMinutesUntilThePlayerRates) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated);
        TestGame g;
        if (rated) Unit::Player::Instance->ChangeProfile([](Unit::DataPlayer& p) { p.rated = true; });
        // Long frames: five minutes of play in a few hundred steps.
        auto play = [&](int seconds) {
            // Two steps of half a second make one second, so 299 seconds take 598 steps.
            for (int i = 0; i < seconds * 2; ++i) g.world.Step(0.5f);
        };
        play(299);
        EXPECT_FALSE(Ui().CanShowRate());
        // Brings the total to 301 s, just over the limit of 300.
        play(2);
        EXPECT_EQ(Ui().CanShowRate(), !rated);
        // The prompt is not shown in this test, so it must stay due however long play goes on, and
        // never fall due for a player who has rated.
        play(600);
        EXPECT_EQ(Ui().CanShowRate(), !rated);
    }
}

TEST(UIManager, FlashWhitensTheScreenAndFadesBackWhileTheGameIsStopped) {
    TestGame g;
    Clock().StopTimeScale();
    Ui().FlashScreen();
    float brightest = 0.0f;
    for (int frame = 0; frame < 9; ++frame) {
        g.Frames(1);
        // The peak is tracked over the frames because the test does not fix which one is
        // brightest; after the ninth the flash must still be visible.
        brightest = std::max(brightest, Ui().flashImage->Alpha());
    }
    EXPECT_GT(brightest, 0.95f);
    EXPECT_GT(Ui().flashImage->Alpha(), 0.3f);
    g.loop.RunRealSeconds(0.3f);
    EXPECT_EQ(Ui().flashImage->Alpha(), 0.0f);
    // The image must stop taking presses once it is invisible, or it would block the widgets
    // beneath it.
    EXPECT_FALSE(Ui().flashImage->RaycastTarget());
}

TEST(UIManager, CoinBurstFliesThirtyIconsToTheCounterAndReturnsThem) {
    TestGame g;
    auto& ui = Engine::UISystem::Of(g.world);
    Gm().StartGame(GameType::Campaign);
    NoLevelUps();
    // The target of the flight is set by hand to the icon of the coin counter.
    Ui().coinIconTransform = ui.Find("UIInGame/TopBar/Coins/Icon");
    Engine::UIElement* from = ui.Find("UIInGame/TopBar/Clock");
    ASSERT_TRUE(Ui().coinIconTransform && from);
    Ui().PlayFxCoin(*from);
    // Looked up anew on each use, so no pointer is taken before the burst has had time to create
    // the pool.
    auto pool = [&] { return Pooling::ObjectPooler::Instance->FindPool(Ui().coinPrfs); };
    g.GameSeconds(0.5f);
    ASSERT_NE(pool(), nullptr);
    ASSERT_GT(pool()->activeList.size(), 5u);
    for (const Pooling::PoolingObject* coin : pool()->activeList)
        EXPECT_EQ(coin->GetTransform().Parent(), &Ui().coinIconTransform->GetTransform());
    // Two seconds after the start all icons must be back. Fewer than 30 idle objects then means
    // that icons which had landed were used again for later ones.
    g.GameSeconds(1.5f);
    EXPECT_EQ(pool()->activeList.size(), 0u);
    // The pool grew only while earlier icons were still flying.
    EXPECT_LT(pool()->deactiveList.Size(), 30u);
}
