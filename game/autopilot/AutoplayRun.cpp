#include "game/autopilot/AutoplayRun.h"

#include <string>

#include "engine/core/Log.h"
#include "game/player/DataPlayer.h"
#include "game/common/Constant.h"

namespace Game {

Utils::DateTime AutoplayRun::SceneClockStart() {
    return *Utils::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, Utils::DateTimeKind::Utc);
}

void AutoplayRun::PrepareProfile(Engine::PreferenceStore& store, int zone, Utils::DateTime now) {
    std::optional<Unit::DataPlayer> profile;
    if (std::optional<std::string> text = store.GetString(Utils::Constant::PLAYER_DATA)) {
        std::string why;
        profile = Unit::DataPlayer::FromJson(*text, &why);
        // The game itself keeps an unreadable profile aside when it starts; the run leaves that to it.
        if (!profile) {
            Engine::Log::Warn("autoplay: the stored profile is not readable ({}); the game will replace it",
                              why);
            return;
        }
    } else {
        profile = Unit::DataPlayer::NewProfile(now);
    }
    while (profile->maxMapUnlock < zone) profile->UnlockLevel();
    profile->SelectMap(zone);
    profile->SetTutDone();
    store.SetString(Utils::Constant::PLAYER_DATA, profile->ToJson());
    store.Save();
}

AutoplayRun::AutoplayRun(const GameContent& content, const Settings& runSettings,
                         std::unique_ptr<Engine::PreferenceStore> store, Unit::ProfileStore::Clock clock)
    : settings(runSettings), world(runSettings.seed), loop(world, FrameStep) {
    Engine::PlatformServices::Install(world, settings.platform);
    if (!store) store = Engine::PreferenceStore::InMemory();
    PrepareProfile(*store, settings.zone, clock ? clock() : SceneClockStart());
    SceneServices services;
    services.store = std::move(store);
    services.clock = std::move(clock);
    scene = BuildScene(world, content, std::move(services));

    Engine::GameObject& go = world.CreateObject("Autopilot");
    pilot = &go.AddComponent<Autopilot>();
    pilot->options = settings.pilot;
}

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
        if (world.GetTime().deltaTime <= 0.0f) stoppedSeconds += FrameStep;
        if (stoppedSeconds >= settings.maxStoppedSeconds) {
            Engine::Log::Warn("autoplay: the game stayed stopped for {} real seconds; the run is given up",
                              settings.maxStoppedSeconds);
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

RunReport AutoplayRun::Play(const GameContent& content, const Settings& settings,
                            std::unique_ptr<Engine::PreferenceStore> store, Unit::ProfileStore::Clock clock) {
    AutoplayRun run(content, settings, std::move(store), std::move(clock));
    return run.PlayOne();
}

}  // namespace Game
