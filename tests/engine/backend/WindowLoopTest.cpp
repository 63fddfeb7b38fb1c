/*
 * Runs the engine's window loop end to end and checks what comes out: the exit code, the world's
 * clock, pixels and files on disk. A test fills in the options and perhaps the world, then calls
 * RunWindow for its exit code or Render for a picture. Both work on the fixture's world, so
 * objects have to be added before the call, and time and services can be read after it. Zero means
 * the run went well; a content error or a screenshot that can't be written must give something
 * else.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <unistd.h>

#include "BackendFixture.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/Window.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Component.h"
#include "tests/support/SmallDisk.h"

using namespace BackendTest;

namespace {

class WindowRun : public BackendFixture {
protected:
    // Creates the folder but not the file. The process id keeps test processes running side by
    // side apart, while calls within one process share a folder.
    std::filesystem::path TempPng(const char* name) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("holdout_window_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dirs.push_back(dir);
        return dir / name;
    }
    void TearDown() override {
        BackendFixture::TearDown();
        // The same folder is listed once per TempPng call; remove_all on a path that is already
        // gone does nothing, so repeats do no harm.
        for (auto& d : dirs) std::filesystem::remove_all(d);
    }
    std::vector<std::filesystem::path> dirs;
};

// Reads the width and height from a PNG's header.
bool PngSize(const std::filesystem::path& path, uint32_t& w, uint32_t& h) {
    // The 24 bytes hold the signature, the first chunk's length and type, then the width at 16 and
    // the height at 20, high byte first: 00 00 02 1C is 2 * 256 + 28 = 540. On a short file or a
    // wrong signature w and h keep their old values.
    std::ifstream f(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!f.read(reinterpret_cast<char*>(head), 24)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(signature, signature + 8, head)) return false;
    auto be = [&](int i) {
        return uint32_t(head[i]) << 24 | uint32_t(head[i + 1]) << 16 | uint32_t(head[i + 2]) << 8 |
               head[i + 3];
    };
    w = be(16);
    h = be(20);
    return true;
}

TEST_F(WindowRun, RunsTheAskedFramesWithAFixedStepAndSavesAScreenshot) {
    sprites.Solid("red", 100, 100, Red);
    AddSprite("red", {0, 0, 0});
    options.frames = 12;
    options.screenshotPath = TempPng("shot.png").string();
    options.sprites = &sprites.Library();
    bool started = false;
    // Called when the audio service is already registered but no frame has been counted yet.
    options.onStart = [&](Engine::World& w) {
        started = true;
        EXPECT_NE(w.GetService<Engine::Audio>(), nullptr);
        EXPECT_EQ(w.GetTime().frameCount, 0);
    };
    EXPECT_EQ(Engine::RunWindow(world, options), 0);
    EXPECT_TRUE(started);
    EXPECT_EQ(world.GetTime().frameCount, 12);
    // The clock follows the frame count, not the machine: 12 steps of 1/60 s are 0.2 s however
    // long the run took.
    EXPECT_NEAR(world.GetTime().unscaledTime, 12.0 / 60.0, 1e-5);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(PngSize(options.screenshotPath, w, h));
    EXPECT_EQ(w, 540u);
    EXPECT_EQ(h, 960u);
    // The audio device is a null mixer under the dummy driver.
    EXPECT_TRUE(world.GetService<Engine::Audio>()->IsNull());
}

TEST_F(WindowRun, LoadsTheShippedSpritesAndSoundsFromTheContentFolder) {
    options.contentDir = Engine::DefaultContentDir();
    AddSprite("vehicle_machine_gun_body", {0, 0, 0});
    Engine::Screenshot shot = Render();
    // The vehicle covers the middle of the screen with something other than the background.
    int ink = 0;
    // A box of 50 by 50 pixels around (270, 480), the middle of a 540 by 960 picture. Over 500 of
    // its 2500 pixels must differ, so gaps in the sprite are allowed.
    for (int y = 455; y < 505; ++y)
        for (int x = 245; x < 295; ++x)
            if (!Near(shot.Pixel(x, y), BackgroundRgb, 20)) ++ink;
    EXPECT_GT(ink, 500);
    Engine::Audio* audio = world.GetService<Engine::Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->HasClip("sfx_button"));
    EXPECT_GT(audio->ClipLength("sfx_button"), 0.0f);
}

TEST_F(WindowRun, ContentWithErrorsKeepsTheWindowShut) {
    auto dir = TempPng("content");
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before RunWindow reads them.
    std::ofstream(dir / "sprites.json") << "{ \"sprites\": [ { \"id\": 5 } ] }";
    std::ofstream(dir / "sounds.json") << "{ \"sounds\": [] }";
    options.contentDir = dir;
    options.frames = 1;
    EXPECT_NE(Engine::RunWindow(world, options), 0);
    EXPECT_EQ(world.GetTime().frameCount, 0);
}

TEST_F(WindowRun, ScreenshotToAnUnwritablePathFails) {
    options.frames = 1;
    // TempPng makes the folder above "x" and nothing below it, so there is no folder to open the
    // file in.
    options.screenshotPath = (TempPng("x") / "missing" / "shot.png").string();
    EXPECT_NE(Engine::RunWindow(world, options), 0);
}

TEST_F(WindowRun, AScreenshotThatDoesNotFitOnTheDiskFailsAndLeavesNoTruncatedFile) {
    options.frames = 1;
    // This device opens normally and fails at the write, a later stage than the missing folder in
    // the test above.
    if (std::filesystem::exists("/dev/full")) {
        options.screenshotPath = "/dev/full";  // every write fails with "no space left"
        EXPECT_NE(Engine::RunWindow(world, options), 0);
    }
    SmallDisk disk;
    // Without a mounted small disk the test ends here, after the device check has already run.
    SKIP_UNLESS_MOUNTED(disk);
    disk.Fill();
    options.screenshotPath = (disk.Path() / "shot.png").string();
    EXPECT_NE(Engine::RunWindow(world, options), 0);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

// Asks the window to close on the given frame.
class QuitOnFrame : public Engine::Component {
public:
    explicit QuitOnFrame(int frame) : frame_(frame) {}
    void Update() override {
        // Matches a single frame, so the request is made once; with no Window service nothing
        // happens.
        if (GetWorld().GetTime().frameCount == frame_)
            if (auto* w = GetWorld().GetService<Engine::Window>()) w->RequestQuit();
    }

private:
    int frame_;
};

TEST_F(WindowRun, TheGameCanAskToQuit) {
    world.CreateObject("quitter").AddComponent<QuitOnFrame>(5);
    options.frames = 0;  // until quit
    EXPECT_EQ(Engine::RunWindow(world, options), 0);
    // The frame that asks is still finished and counted, and no sixth one starts.
    EXPECT_EQ(world.GetTime().frameCount, 5);
}

TEST_F(WindowRun, RealTimeStepIsClamped) {
    options.fixedStep = false;
    options.maxDelta = 0.05f;
    Render();
    SDL_Delay(120);
    Render();
    // The 120 ms pause is longer than the 50 ms limit, so the step must be cut to 0.05. The lower
    // bound tells this apart from a fixed step of about 0.017.
    EXPECT_LE(world.GetTime().unscaledDeltaTime, 0.05f + 1e-6f);
    EXPECT_GE(world.GetTime().unscaledDeltaTime, 0.049f);
}

TEST_F(WindowRun, WorldTextIsDrawnAtItsPosition) {
    Engine::GameObject& go = world.CreateObject("label");
    go.GetTransform().SetPosition({0, 4, 0});
    auto& text = go.AddComponent<Engine::TextRenderer>();
    text.SetText("等级 99");
    text.SetSize(0.8f);
    text.SetOutlineColor({0, 0, 0, 1});
    Engine::Screenshot shot = Render();
    // The text sits 4 units up, which the test expects at row 280: 200 rows above the middle row
    // 480, or 50 pixels a unit. Ink up to 35 rows from there counts as near; a single differing
    // pixel elsewhere fails the test.
    int inkNear = 0, inkFar = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (Near(shot.Pixel(x, y), BackgroundRgb, 30)) continue;
            (std::abs(y - 280) < 36 ? inkNear : inkFar)++;
        }
    EXPECT_GT(inkNear, 200);
    EXPECT_EQ(inkFar, 0);
}

}  // namespace
