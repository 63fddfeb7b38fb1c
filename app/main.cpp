// holdout: the game, and its command-line tools.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UserDataDir.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"

namespace {

constexpr int ExitUsage = 2;

int ContentCheck(const std::filesystem::path& dir) {
    Engine::ContentErrors errors;
    Game::GameContent::Load(dir, errors);
    if (errors.Empty()) {
        std::cout << "content in " << dir.string() << " is sound\n";
        return 0;
    }
    std::cout << errors.Report();
    std::cout << errors.Count() << " error(s) in " << dir.string() << "\n";
    return 1;
}

// Plays the run skeleton headless and reports what happened.
int HeadlessRun(const std::filesystem::path& contentDir, uint64_t seed, int seconds,
                const Engine::PlatformServices::Options& services) {
    Engine::ContentErrors errors;
    Game::GameContent content = Game::GameContent::Load(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    Engine::World world(seed);
    Engine::HeadlessLoop loop(world);
    Engine::PlatformServices::Install(world, services);
    Game::BuildScene(world, content);
    loop.RunFrames(1);
    auto& gm = *Manager::GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    std::cout << "campaign run started: zone " << gm.CurrentMap() << ", zone time " << gm.MaxTimePlay()
              << " s\n";
    bool lastWave = false;
    const int frames = static_cast<int>(seconds / loop.FrameStep());
    for (int i = 0; i < frames; ++i) {
        loop.RunFrames(1);
        if (!lastWave && gm.IsEndGameWave()) {
            lastWave = true;
            std::cout << "last wave called at clock " << gm.CurrentTimePlay() << " s\n";
        }
    }
    std::cout << "after " << seconds << " s: clock " << gm.CurrentTimePlay() << " s, level "
              << gm.CurrentLevel() << ", kills " << gm.CurrentKillCount() << ", coins "
              << gm.CurrentCoinCount() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Holdout: hold out against the waves.\n"};
    app.set_help_all_flag("--help-all", "Every command and flag");

    std::filesystem::path contentDir = Engine::DefaultContentDir();
    bool headless = false;
    uint64_t seed = 1;
    int seconds = 310;
    app.add_option("--content", contentDir, "Content folder to read")->check(CLI::ExistingDirectory);
    app.add_flag("--headless", headless, "Run without a window (a simulated run)");
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--seconds", seconds, "Seconds of game time a headless run plays")
        ->check(CLI::Range(1, 360000));

    // The simulated platform services.
    Engine::PlatformServices::Options services;
    bool offline = false;
    std::string adPolicy;
    std::filesystem::path dataDir;
    app.add_flag("--offline", offline, "Start with the network unreachable");
    app.add_option("--ads", adPolicy,
                   "What a rewarded advertisement does: overlay (a window's countdown), complete, decline "
                   "or fail (default: complete headless)")
        ->check(CLI::IsMember({"overlay", "complete", "decline", "fail"}));
    app.add_flag("--ads-no-fill", services.failAdLoads, "Every advertisement load fails");
    app.add_option("--data-dir", dataDir,
                   "User data folder (analytics.jsonl, install_id, remote_config.json); headless runs keep "
                   "analytics in memory without it");

    CLI::App* content = app.add_subcommand("content", "Content tools");
    CLI::App* check =
        content->add_subcommand("check", "Validate a content folder (the shipped one by default)");
    std::filesystem::path checkDir = Engine::DefaultContentDir();
    check->add_option("DIR", checkDir, "Content folder");
    content->require_subcommand(1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "holdout: " << e.what() << "\nRun 'holdout --help' for the commands and flags.\n";
        return ExitUsage;
    }

    if (check->parsed()) return ContentCheck(checkDir);
    (void)headless;
    services.networkReachable = !offline;
    if (!adPolicy.empty()) services.adShowPolicy = *Engine::ParseAdShowPolicy(adPolicy);
    if (!dataDir.empty()) {
        auto resolved = Engine::UserDataDir::Resolve(dataDir);
        if (!resolved || !Engine::UserDataDir::Ensure(*resolved)) return 1;
        services.dataDir = *resolved;
    }
    return HeadlessRun(contentDir, seed, seconds, services);
}
