#pragma once
// Simulated runs in a fresh world: the shipped scene built headless with a seeded random generator and a
// fixed frame step, the autopilot at the controls, the chosen zone played for the session without being
// unlocked or selected in the stored profile (Player::sessionZone).
// Every manager's Instance is new for the world and gone with it.
//
//   RunReport r = AutoplayRun::Play(content, settings);   // one run, start to end
//
//   AutoplayRun session(content, settings);               // or frame by frame, run after run
//   while (session.Pilot().RunsEnded() < 10) session.Frame();
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PreferenceStore.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/RunReport.h"
#include "game/common/DateTime.h"
#include "game/player/ProfileStore.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"

namespace Game {

class AutoplayRun {
public:
    struct Settings {
        int zone = 1;
        // The vehicle driven instead of the profile's (unlocked for the run only); none: the profile's.
        std::optional<EVehicleType> vehicle;
        uint64_t seed = 1;
        // Game seconds after which a run still going is stopped and reported lost ("time_limit").
        double maxGameSeconds = 3600.0;
        // Real seconds the game may stay stopped (screens) in one run before it is given up the same way.
        double maxStoppedSeconds = 600.0;
        Autopilot::Options pilot;
        Engine::PlatformServices::Options platform;
        // A profile that has not played the tutorial starts with it, as a launch of the game does.
        bool playTut = false;
    };

    static constexpr float FrameStep = 1.0f / 60.0f;

    // Builds the world and the scene. `store` keeps the profile (in memory when none) and `clock` is the
    // profile's clock (the scene's reproducible one when empty).
    AutoplayRun(const GameContent& content, const Settings& settings,
                std::unique_ptr<Engine::PreferenceStore> store = nullptr,
                Unit::ProfileStore::Clock clock = {});
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Runs one frame.
    void Frame() { loop.RunFrames(1); }
    // Plays frames until the first run has ended and been closed (or given up); its report.
    RunReport PlayOne();
    // Back home after PlayOne: the autopilot spends the coins by the career's rule through the talents
    // and the garage; what it bought, in order. Nothing when the game is not home (a run given up).
    std::optional<std::vector<CareerSpending::Purchase>> SpendAtHome();

    Engine::World& World() { return world; }
    Autopilot& Pilot() { return *pilot; }
    const Scene& GetScene() const { return scene; }
    Unit::ProfileStore& Profile() { return *scene.profile; }

    // Plays one run in a fresh world.
    static RunReport Play(const GameContent& content, const Settings& settings,
                          std::unique_ptr<Engine::PreferenceStore> store = nullptr,
                          Unit::ProfileStore::Clock clock = {});

    // Where the scene's own clock starts when no clock is given.
    static Utils::DateTime SceneClockStart();

private:
    Settings settings;
    Engine::World world;
    Engine::HeadlessLoop loop;
    Scene scene;
    Autopilot* pilot = nullptr;
};

}  // namespace Game
