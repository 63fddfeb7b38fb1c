/*
 * Feeds made-up SDL mouse, finger, key and window events to a window loop and checks what the game
 * sees of them. The helpers only queue events; the next Frame handles them, and the tests then
 * look at the recorded pointer events, the world's input or the window's callbacks. Positions go
 * in with y downwards, as window pixels or as fractions for fingers, and come out in a 1080 by
 * 1920 canvas with y upwards. Options are changed before Open, and events are pushed after it.
 */
#include <SDL.h>

#include <vector>

#include "BackendFixture.h"
#include "engine/backend/sdl/Window.h"

using namespace BackendTest;
using Engine::PointerEvent;
using Engine::PointerPhase;

namespace {

class WindowInput : public BackendFixture {
protected:
    // The handler is in place before a window opens, so the list holds the pointer events from the
    // first frame on, in order of arrival.
    void SetUp() override {
        BackendFixture::SetUp();
        world.GetInput().AddPointerHandler(0, [this](const PointerEvent& e) {
            events.push_back(e);
            return true;
        });
    }
    void Open() {
        options.sprites = &sprites.Library();
        loop = std::make_unique<Engine::WindowLoop>(world, options);
        ASSERT_TRUE(loop->Open());
    }
    // SDL copies the event into its queue, so the local one may go out of scope before the frame
    // that reads it.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Motion claims a held left button even after a release, so a test that expects such a
            // move to be ignored relies on the loop following the presses and releases itself.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, so (1, 0) is the top-right corner.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // The key code is looked up from the scancode, so the two agree whichever one is read.
    static void KeyEvent(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    static void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }
    // A failed ASSERT leaves only this helper, before the missing element is read; the test goes
    // on. At half scale one window pixel is two canvas pixels, so 2.5 allows an error of about one
    // window pixel.
    void ExpectEvent(size_t i, PointerPhase phase, int id, float x, float y) {
        ASSERT_LT(i, events.size());
        EXPECT_EQ(events[i].phase, phase) << i;
        EXPECT_EQ(events[i].pointerId, id) << i;
        EXPECT_NEAR(events[i].screen.x, x, 2.5f) << i;
        EXPECT_NEAR(events[i].screen.y, y, 2.5f) << i;
    }

    std::vector<PointerEvent> events;
};

// The canvas is shown at half size, so positions double and y is turned over: (270, 480) becomes
// (540, 1920 - 960) = (540, 960).
TEST_F(WindowInput, MouseBecomesPointerZeroInCanvasPixelsFromTheBottomLeft) {
    Open();
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);  // window middle
    Mouse(SDL_MOUSEMOTION, 0, 960);        // bottom-left corner
    Mouse(SDL_MOUSEBUTTONUP, 540, 0);      // top-right corner
    Mouse(SDL_MOUSEMOTION, 100, 100);      // no button held: no pointer event
    ASSERT_TRUE(loop->Frame());
    ASSERT_EQ(events.size(), 3u);
    ExpectEvent(0, PointerPhase::Down, 0, 540, 960);
    ExpectEvent(1, PointerPhase::Move, 0, 0, 0);
    ExpectEvent(2, PointerPhase::Up, 0, 1080, 1920);
    EXPECT_EQ(world.ScreenWidth(), 1080);
    EXPECT_EQ(world.ScreenHeight(), 1920);
}

// The press on the bar is dropped together with its release. The second press is at ((225 - 90) *
// 2, 1920 - 480) = (270, 1440), and the drag to x = 20 gives (20 - 90) * 2 = -140, not clamped to
// the canvas.
TEST_F(WindowInput, LetterboxedWindowMapsPastTheBarsAndIgnoresPressesOnThem) {
    options.width = 720;  // canvas 540 wide from x = 90
    Open();
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 480);  // on the left bar
    Mouse(SDL_MOUSEBUTTONUP, 30, 480);
    Mouse(SDL_MOUSEBUTTONDOWN, 90 + 135, 240);
    Mouse(SDL_MOUSEMOTION, 20, 240);  // a drag may leave the canvas
    Mouse(SDL_MOUSEBUTTONUP, 20, 240);
    ASSERT_TRUE(loop->Frame());
    ASSERT_EQ(events.size(), 3u);
    ExpectEvent(0, PointerPhase::Down, 0, 270, 1440);
    ExpectEvent(1, PointerPhase::Move, 0, -140, 1440);
    ExpectEvent(2, PointerPhase::Up, 0, -140, 1440);
}

TEST_F(WindowInput, ResizingTheWindowMovesTheLetterbox) {
    sprites.Solid("red", 100, 100, Red);
    AddSprite("red", {0, 0, 0});
    Open();
    ASSERT_TRUE(loop->Frame());
    // SDL numbers windows upwards as they are created, so windows of earlier tests may have used
    // up the low ids; the search takes the first id that still names a window.
    SDL_Window* window = SDL_GetWindowFromID(1);
    for (Uint32 id = 2; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1000, 960);  // canvas 540 wide from x = 230
    // The new size takes effect in a frame, so one has to run before the capture. The bars become
    // (1000 - 540) / 2 = 230 wide.
    ASSERT_TRUE(loop->Frame());
    Engine::Screenshot shot = loop->Capture();
    ASSERT_EQ(shot.width, 1000);
    EXPECT_TRUE(Near(shot.Pixel(500, 480), Red)) << Str(shot.Pixel(500, 480));
    EXPECT_TRUE(Near(shot.Pixel(200, 480), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(shot.Pixel(240, 480), BackgroundRgb));
    Mouse(SDL_MOUSEBUTTONDOWN, 230 + 270, 480);
    ASSERT_TRUE(loop->Frame());
    ASSERT_EQ(events.size(), 1u);
    ExpectEvent(0, PointerPhase::Down, 0, 540, 960);
    EXPECT_FLOAT_EQ(world.GetService<Engine::Window>()->View().OffsetX(), 230.0f);
}

// SDL's finger ids can be any number, so each finger gets the lowest free pointer id, with 0 left
// to the mouse. Finger 77 gets 1 and finger 12 gets 2; once 77 lifts, finger 5 gets 1 while 12
// still holds 2.
TEST_F(WindowInput, FingersGetTheirOwnPointerIdsFromOne) {
    Open();
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f);
    Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f);  // takes the freed id 1
    ASSERT_TRUE(loop->Frame());
    ASSERT_EQ(events.size(), 5u);
    ExpectEvent(0, PointerPhase::Down, 1, 540, 1440);
    ExpectEvent(1, PointerPhase::Down, 2, 270, 480);
    ExpectEvent(2, PointerPhase::Move, 1, 540, 960);
    ExpectEvent(3, PointerPhase::Up, 1, 540, 960);
    ExpectEvent(4, PointerPhase::Down, 1, 1080, 1920);
}

TEST_F(WindowInput, KeysAreHeldAndEscapeIsTheBackKey) {
    Open();
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(loop->Frame());
    Engine::Input& input = world.GetInput();
    EXPECT_TRUE(input.KeyHeld(Engine::Key::W));
    EXPECT_TRUE(input.KeyHeld(Engine::Key::Right));
    EXPECT_TRUE(input.BackPressed());
    Engine::Vector2 axis = input.KeyboardAxis();
    // The limit of 0.5 holds for a diagonal of (1, 1) as well as for one scaled to unit length,
    // about 0.71 on each axis.
    EXPECT_GT(axis.x, 0.5f);
    EXPECT_GT(axis.y, 0.5f);
    KeyEvent(SDL_KEYUP, SDL_SCANCODE_W);
    ASSERT_TRUE(loop->Frame());
    EXPECT_FALSE(input.KeyHeld(Engine::Key::W));
    // No key-up was pushed for Escape: the back press lasts for one frame, unlike a held key.
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(WindowInput, FocusLossTellsTheGameAndReleasesWhatIsHeld) {
    int lost = 0, gained = 0, optionLost = 0;
    options.onFocusLost = [&] { ++optionLost; };
    Open();
    auto* window = world.GetService<Engine::Window>();
    ASSERT_NE(window, nullptr);
    window->OnFocusLost([&] { ++lost; });
    window->OnFocusGained([&] { ++gained; });
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A);
    ASSERT_TRUE(loop->Frame());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told once
    ASSERT_TRUE(loop->Frame());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(optionLost, 1);
    EXPECT_FALSE(window->HasFocus());
    EXPECT_FALSE(world.GetInput().KeyHeld(Engine::Key::A));
    // No button release was pushed, so the second event is the Up that the focus loss itself
    // brings about, which keeps a drag from hanging.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(loop->Frame());
    EXPECT_EQ(gained, 1);
    EXPECT_TRUE(window->HasFocus());
}

// A close can come from SDL's queue or from the game through RequestQuit, and both make the next
// Frame return false.
TEST_F(WindowInput, ClosingTheWindowOrAQuitRequestEndsTheLoop) {
    Open();
    ASSERT_TRUE(loop->Frame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    int before = world.GetTime().frameCount;
    EXPECT_FALSE(loop->Frame());
    EXPECT_EQ(world.GetTime().frameCount, before);  // the world is not stepped after the close

    // The old loop goes first, because the assignment in Open would build the new one before
    // destroying the old.
    loop.reset();
    Open();
    world.GetService<Engine::Window>()->RequestQuit();
    EXPECT_FALSE(loop->Frame());
}

}  // namespace
