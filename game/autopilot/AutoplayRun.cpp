/*
 * Builds a headless world with the autopilot in it and drives it one fixed frame at a time.
 * PlayOne watches the pilot's counters after each frame until the run closes or a limit cuts it
 * off, and SpendAtHome then alternates shopping steps with frames, which it does only from the
 * home screen.
 */
#include "game/autopilot/AutoplayRun.h"

#include <string>

#include "engine/core/Log.h"
#include "game/run/GameplayManager.h"

namespace Game {

Utils::DateTime AutoplayRun::SceneClockStart() {
    return *Utils::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, Utils::DateTimeKind::Utc);
}

AutoplayRun::AutoplayRun(const GameContent& content, const Settings& runSettings,
                         std::unique_ptr<Engine::PreferenceStore> store, Unit::ProfileStore::Clock clock)
    : settings(runSettings), world(runSettings.seed), loop(world, FrameStep) {
    // The platform services and the store must be in place before BuildScene, which takes over the
    // store and clock.
    Engine::PlatformServices::Install(world, settings.platform);
    if (!store) store = Engine::PreferenceStore::InMemory();
    SceneServices services;
    services.store = std::move(store);
    services.clock = std::move(clock);
    services.zone = settings.zone;
    services.vehicle = settings.vehicle;
    services.playTut = settings.playTut;
    scene = BuildScene(world, content, std::move(services));

    Engine::GameObject& go = world.CreateObject("Autopilot");
    pilot = &go.AddComponent<Autopilot>();
    pilot->options = settings.pilot;
}

// Once an end is recorded the game time limit no longer applies, so a finished run keeps its real
// result while its closing plays out.
RunReport AutoplayRun::PlayOne() {
    RunReport report;
    double stoppedSeconds = 0.0;
    for (;;) {
        Frame();
        if (pilot->RunsEnded() > 0) {
            report = pilot->LastReport();
            // The run is over once it has been closed and the game is back home.
            if (!pilot->InRun()) break;
        } else if (pilot->RunsStarted() > 0 && pilot->Snapshot().gameSeconds >= settings.maxGameSeconds) {
            report = pilot->Snapshot();
            report.win = false;
            report.endReason = "time_limit";
            break;
        }
        // Stopped time adds up over the whole call and is not reset when play resumes: 600 seconds
        // means 36000 frames with zero deltaTime, consecutive or not.
        if (world.GetTime().deltaTime <= 0.0f) stoppedSeconds += FrameStep;
        if (stoppedSeconds >= settings.maxStoppedSeconds) {
            Engine::Log::Warn("autoplay: the game stayed stopped for {} real seconds; the run is given up",
                              settings.maxStoppedSeconds);
            // A run that ended but never closed keeps the report already taken from the pilot.
            if (pilot->RunsEnded() == 0) {
                report = pilot->Snapshot();
                report.win = false;
                report.endReason = "time_limit";
            }
            break;
        }
    }
    pilot->Stop();
    report.seed = settings.seed;
    return report;
}

std::optional<std::vector<CareerSpending::Purchase>> AutoplayRun::SpendAtHome() {
    const Manager::GameplayManager* gm = Manager::GameplayManager::Instance;
    if (!gm || gm->State() != GameState::MainUi || pilot->InRun()) return std::nullopt;
    // Ten real minutes cover any number of purchases a career makes between two runs.
    for (int i = 0; i < static_cast<int>(600.0f / FrameStep); ++i) {
        if (pilot->ShopStep()) return pilot->Bought();
        // A tap lands in the next frame, so each step needs a frame before the following one can
        // see its result.
        Frame();
    }
    Engine::Log::Warn("autoplay: the spending at home did not finish; {} purchases were made",
                      pilot->Bought().size());
    return pilot->Bought();
}

RunReport AutoplayRun::Play(const GameContent& content, const Settings& settings,
                            std::unique_ptr<Engine::PreferenceStore> store, Unit::ProfileStore::Clock clock) {
    AutoplayRun run(content, settings, std::move(store), std::move(clock));
    return run.PlayOne();
}

}  // namespace Game
