// holdout: the game, and its command-line tools.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/content/ContentReader.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserDataDir.h"
#include "engine/render/SpriteLibrary.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/autopilot/Career.h"
#include "game/common/DateTime.h"
#include "game/player/ProfileStore.h"
#include "game/run/GameplayManager.h"
#include "game/scene/ContentCheck.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTree.h"

namespace {

// Exit codes of the whole program: 0 for success, 1 when a command was understood but could not be
// carried out, and this one when the command line itself is refused. Autoplay also returns it, for
// a zone or vehicle that only the loaded content can show to be absent.
constexpr int ExitUsage = 2;

// The platform's clock: the only place the game reads the time of day.
Utils::DateTime UtcNow() {
    // The system clock may tick finer than a millisecond, and chrono does not convert to a coarser
    // unit implicitly, so the cast below states that the rest is dropped.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Utils::DateTime::FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Why a store is opened: what it may do, and how long it waits for another process on the same folder.
enum class StoreUse {
    Read,   // profile export: reads only, never waits, never writes or moves anything
    Edit,   // profile import, headless runs: waits briefly for the folder, then refuses
    Reset,  // profile reset: as Edit, and a file that does not open is kept aside for a new profile
    Play,   // the window: a second one on the same folder stops at once
};

// How long a command waits for a game or another command that holds the data folder.
constexpr std::chrono::milliseconds CommandLockWait{2000};

// The text has no full stop of its own because OpenStore puts one after it.
const char* ResetHint() {
    return "To start a new profile instead, run 'holdout profile reset' (the old file is kept)";
}

// The preference store of the user data folder (--data-dir, else the platform's folder); nothing (explained
// on standard error) when there is no usable folder or store.
std::unique_ptr<Engine::PreferenceStore> OpenStore(const std::filesystem::path& dataDir, StoreUse use,
                                                   const Engine::DataFolderLock* heldLock = nullptr) {
    // An empty dataDir is passed on as it is and selects the platform's folder. Callers that want
    // a simulated run to stay in memory must therefore test for an empty path themselves and not
    // come here at all.
    const std::optional<std::filesystem::path> dir = Engine::UserDataDir::Resolve(dataDir);
    // Ensure is skipped for Read by the short circuit, so an export does not create a folder just
    // to find that nothing is stored in it.
    if (!dir || (use != StoreUse::Read && !Engine::UserDataDir::Ensure(*dir))) {
        std::cerr << "holdout: no usable data folder"
                  << (dataDir.empty() ? std::string() : " at " + dataDir.string())
                  << "; give one with --data-dir DIR\n";
        return nullptr;
    }
    Engine::PreferenceStore::Options options;
    options.readOnly = use == StoreUse::Read;
    // Play gets a wait of zero so that a second window gives up at once; other uses allow 2000 ms
    // for a short command to finish.
    options.lockWait = use == StoreUse::Play ? std::chrono::milliseconds(0) : CommandLockWait;
    options.keepAsideUnreadable = use == StoreUse::Reset;
    // Null except in Autoplay, which already holds the folder for its whole batch and lends its
    // lock here. Without it, each store of the batch would come up against the lock that its own
    // process holds.
    options.heldLock = heldLock;
    auto store = Engine::PreferenceStore::Open(*dir, options);
    // Three results end in a message and a null store, three in a usable one. Each message takes
    // its reason from the store before the return destroys it, so a null result means the user has
    // already been told why and callers add nothing.
    switch (store->GetLoadResult()) {
        case Engine::LoadResult::Busy:
            if (use == StoreUse::Play) {
                Engine::Log::Error("Another game holds the data folder '{}'; this one stops", dir->string());
                std::cerr << "holdout: " << store->Problem()
                          << ". Only one game can use a data folder at a time; this one stops.\n";
            } else {
                // The wait is printed from the constant, 2000 ms giving "2 s", so the message
                // follows when the constant changes.
                std::cerr << "holdout: " << store->Problem() << " (waited "
                          << std::chrono::duration_cast<std::chrono::seconds>(CommandLockWait).count()
                          << " s); nothing was changed. Try again once it has closed.\n";
            }
            return nullptr;
        case Engine::LoadResult::Unreadable:
            std::cerr << "holdout: the stored profile cannot be read: " << store->Problem() << ". "
                      << ResetHint() << ".\n";
            return nullptr;
        case Engine::LoadResult::Unavailable:
            std::cerr << "holdout: the profile store in " << dir->string()
                      << " cannot be used: " << store->Problem() << "\n";
            return nullptr;
        // A store recovered from a corrupt file counts as usable, the same as a fresh or a loaded
        // one.
        case Engine::LoadResult::RecoveredFromCorrupt:
        case Engine::LoadResult::Fresh:
        case Engine::LoadResult::Loaded:
            break;
    }
    return store;
}

// Opens the store and hands its ownership to the profile, together with UtcNow as its clock. Null
// means OpenStore has already explained the failure, so callers just return 1.
std::unique_ptr<Unit::ProfileStore> OpenProfile(const std::filesystem::path& dataDir, StoreUse use) {
    auto store = OpenStore(dataDir, use);
    if (!store) return nullptr;
    return std::make_unique<Unit::ProfileStore>(std::move(store), UtcNow);
}

// Reports a save that did not reach the disk (the result is only in memory now): false when one is pending
// and a last try fails too.
bool ProfileSaved(Unit::ProfileStore& profile, const std::string& what) {
    // With nothing pending this returns true without touching the disk. Otherwise Retry makes one
    // more attempt, and only its failure is reported. Callers run this while the profile is still
    // alive, because the unsaved data goes with it.
    if (!profile.SavePending() || profile.Retry()) return true;
    std::cerr << "holdout: " << what << " could not be saved to " << profile.Store().FilePath().string()
              << " (" << profile.LastSaveError() << "); the profile on disk does not have it\n";
    return false;
}

// Prints or writes the stored text exactly as Export returns it. The text is parsed as well, but
// only to warn, so a profile that the game would refuse can still be taken out and looked at.
int ProfileExport(const std::filesystem::path& dataDir, const std::string& file) {
    auto profile = OpenProfile(dataDir, StoreUse::Read);
    if (!profile) return 1;
    const std::optional<std::string> text = profile->Export();
    if (!text) {
        std::cerr << "holdout: no profile is stored in " << profile->Store().FilePath().parent_path().string()
                  << " yet\n";
        return 1;
    }
    std::string why;
    // The parsed result is thrown away and the export goes on. The warning goes to standard error,
    // which keeps it out of a document that is being piped from standard output.
    if (!Unit::DataPlayer::FromJson(*text, &why))
        std::cerr << "holdout: warning: the stored profile is not one the game can read (" << why
                  << "); the game will keep it aside and start a new one\n";
    if (file.empty()) {
        std::cout << *text << "\n";
        // Output is buffered, so a full disk or a closed pipe may show only when the buffer is
        // written out. The flush has to come before the stream is tested, or the command could
        // report success for text that never arrived.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "holdout: cannot write the profile to standard output\n";
            return 1;
        }
        return 0;
    }
    // Binary mode keeps the bytes as they are stored on every platform. A failed open, write or
    // close leaves the stream in a failed state, so the single test after close covers all three.
    // Unlike standard output, the file gets no added newline.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *text;
    out.close();
    if (!out) {
        std::cerr << "holdout: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

// Checks the file, then the content, then opens the profile, from the cheapest step to the one
// that takes the data folder. Whatever fails early has not yet touched the stored profile.
int ProfileImport(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                  const std::string& file) {
    // With an error code passed in, the filesystem calls report a missing or forbidden path
    // through their result instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "holdout: " << file << " is not a readable file; the stored profile was left as it is\n";
        return 1;
    }
    // The size is tested before anything is read, so a huge file is not pulled into memory. On
    // failure file_size returns the largest possible value and sets ec, and either one leads to
    // the refusal. The limit is written out as 1 MiB in the message, so the text and
    // MaxDocumentBytes must change together.
    if (std::filesystem::file_size(file, ec) > Unit::ProfileStore::MaxDocumentBytes || ec) {
        std::cerr << "holdout: " << file
                  << " is too large to be a profile (at most 1 MiB); the stored profile "
                  << "was left as it is\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This catches a file that did not open. An empty file sets the failed state on the text
    // stream and not on this one, so it passes here and reaches Import as an empty string.
    if (!in) {
        std::cerr << "holdout: cannot read " << file << "; the stored profile was left as it is\n";
        return 1;
    }
    // The zones a profile may have unlocked are the content's.
    Engine::ContentErrors errors;
    const Game::GameContent content = Game::GameContent::Load(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    // Opened only after the content has loaded, so the data folder is not held while the content
    // is read or when it turns out to be broken.
    auto profile = OpenProfile(dataDir, StoreUse::Edit);
    if (!profile) return 1;
    const Unit::ProfileStore::ImportResult result =
        profile->Import(text.str(), content.zones.MapSpawnerCount);
    // Refused means the document itself was not accepted, while the other two failures concern the
    // old profile's backup or the writing of the new one. They differ in wording only: all of them
    // return 1 and tell the user that the old profile stands.
    switch (result.status) {
        case Unit::ProfileStore::ImportResult::Status::Imported:
            break;
        case Unit::ProfileStore::ImportResult::Status::Refused:
            std::cerr << "holdout: " << file << " is not a profile the game can read: " << result.error
                      << "; the stored profile was left as it is\n";
            return 1;
        case Unit::ProfileStore::ImportResult::Status::NotBackedUp:
        case Unit::ProfileStore::ImportResult::Status::NotSaved:
            std::cerr << "holdout: " << file << " was not imported: " << result.error
                      << "; the stored profile was left as it is\n";
            return 1;
    }
    std::cout << "profile imported from " << file;
    // Set only when there was an older profile to keep.
    if (result.backup) std::cout << "; the old one was kept as " << result.backup->string();
    std::cout << "\n";
    return 0;
}

// Opens with StoreUse::Reset, the one use that sets keepAsideUnreadable. That is what lets this
// command get past a file that stops the others, and why their message points to it.
int ProfileReset(const std::filesystem::path& dataDir) {
    auto profile = OpenProfile(dataDir, StoreUse::Reset);
    if (!profile) return 1;
    std::optional<std::filesystem::path> backup;
    std::string why;
    if (!profile->Reset(&backup, &why)) {
        std::cerr << "holdout: the profile was not reset: " << why << "\n";
        return 1;
    }
    if (backup) {
        std::cout << "a new profile started; the old one was kept as " << backup->string() << "\n";
    } else {
        std::cout << "a new profile started (none was stored before)\n";
    }
    return 0;
}

// Here the list of errors is the result of the command, so it goes to standard output, whereas the
// commands that merely need sound content send it to standard error. The loaded content is
// dropped, as only the errors matter.
int ContentCheck(const std::filesystem::path& dir) {
    Engine::ContentErrors errors;
    Game::LoadCheckedContent(dir, errors);
    if (errors.Empty()) {
        std::cout << "content in " << dir.string() << " is sound\n";
        return 0;
    }
    std::cout << errors.Report();
    std::cout << errors.Count() << " error(s) in " << dir.string() << "\n";
    return 1;
}

// Plays the run skeleton headless and reports what happened.
// A simulated run keeps its profile and its analytics in memory unless a data folder is given.
int HeadlessRun(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, uint64_t seed,
                int seconds, Engine::PlatformServices::Options platform) {
    // The content is declared before the world and the scene. Locals are destroyed in reverse
    // order, so it is still there while those built on it are torn down.
    Engine::ContentErrors errors;
    Game::GameContent content = Game::LoadCheckedContent(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    Engine::World world(seed);
    Engine::HeadlessLoop loop(world);
    Game::SceneServices services;
    // Without a folder the store stays null and the clock unset. Falling back on the platform's
    // folder here would let a simulated run write into the player's real profile.
    if (!dataDir.empty()) {
        services.store = OpenStore(dataDir, StoreUse::Edit);
        if (!services.store) return 1;
        services.clock = UtcNow;
        platform.dataDir = *Engine::UserDataDir::Resolve(dataDir);  // made by OpenStore
    }
    // The services go into the world before the scene is built, the same order as in the other two
    // functions that build a scene. The platform options were taken by value, so the folder could
    // be filled in above without changing the caller's copy.
    Engine::PlatformServices::Install(world, platform);
    const Game::Scene scene = Game::BuildScene(world, content, std::move(services));
    // One frame passes before the manager is fetched and the campaign started. It comes on top of
    // the frames counted below.
    loop.RunFrames(1);
    auto& gm = *Manager::GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    std::cout << "campaign run started: zone " << gm.CurrentMap() << ", zone time " << gm.MaxTimePlay()
              << " s\n";
    // Set once the last wave has been seen. IsEndGameWave is asked after every frame, and without
    // this flag the line would be printed again for as long as it stays true.
    bool lastWave = false;
    // The default 310 s at a step of 1/60 s gives about 18600 frames. The cast drops any fraction
    // of a frame.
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
    return ProfileSaved(*scene.profile, "the profile") ? 0 : 1;
}

// Filled directly by the command line parser in main, so the values here are the defaults for
// flags that were not given. Autoplay and CareerRuns read it, and the window takes only watchAds
// from it.
struct AutoplayFlags {
    int zone = 1;
    // A vehicle's code (EVehicleType) driven instead of the profile's; empty: the profile's.
    std::string vehicle;
    int runs = 1;
    bool json = false;
    bool watchAds = false;
    // The parser admits only "campaign" and "endless". Autoplay compares with "endless" and takes
    // anything else as a campaign, so a third mode needs a change in both places.
    std::string mode = "campaign";
    // A career from a fresh profile instead of single runs, and the most runs it may take.
    bool career = false;
    int maxRuns = 60;
    // Game seconds a run may last before it is stopped; none when not given.
    std::optional<int> seconds;
};

// Plays `flags.runs` runs with the autopilot, seeds seed, seed + 1, ..., each in a fresh world, and prints
// one line (or one JSON object) per run on standard output.
int Autoplay(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, uint64_t seed,
             const AutoplayFlags& flags, const Engine::PlatformServices::Options& platform) {
    // Content is loaded once and shared by all runs as a const object, while the world, store and
    // session are made anew for each.
    Engine::ContentErrors errors;
    const Game::GameContent content = Game::LoadCheckedContent(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    // The parser can only hold the number between 1 and 1000, as the real upper end is known once
    // the content is loaded. With 5 zones in the content, 6 gets through the parser and is refused
    // here.
    if (flags.zone > content.zones.MapSpawnerCount) {
        std::cerr << "holdout: --zone " << flags.zone << ": there is no such zone; the content in "
                  << contentDir.string() << " has zones 1 to " << content.zones.MapSpawnerCount << "\n"
                  << "Run 'holdout --help' for the commands and flags.\n";
        return ExitUsage;
    }
    std::optional<EVehicleType> vehicle;
    if (!flags.vehicle.empty()) {
        vehicle = Utils::ParseEnum<EVehicleType>(flags.vehicle);
        // Two tests, because a code can be a valid EVehicleType and still have no entry in this
        // content. Both cases get the same message, which lists the codes that would work.
        if (!vehicle || !content.vehicles.Find(*vehicle)) {
            std::cerr << "holdout: --vehicle " << flags.vehicle << ": there is no such vehicle; the content in "
                      << contentDir.string() << " has";
            for (const auto& [type, config] : content.vehicles.VehicleDict) std::cerr << " " << Utils::EnumName(type);
            std::cerr << "\nRun 'holdout --help' for the commands and flags.\n";
            return ExitUsage;
        }
    }
    // One lock for every run of this process: no other game or command writes the folder in between.
    std::unique_ptr<Engine::DataFolderLock> lock;
    if (!dataDir.empty()) {
        const std::optional<std::filesystem::path> dir = Engine::UserDataDir::Resolve(dataDir);
        // The folder is created before the lock is asked for, since the lock belongs to a folder
        // that has to exist.
        if (!dir || !Engine::UserDataDir::Ensure(*dir)) {
            std::cerr << "holdout: no usable data folder at " << dataDir.string() << "\n";
            return 1;
        }
        Engine::DataFolderLock::Result locked = Engine::DataFolderLock::Acquire(*dir, CommandLockWait);
        if (!locked.lock) {
            std::cerr << "holdout: " << locked.problem
                      << "; no run was played. Try again once it has closed.\n";
            return 1;
        }
        lock = std::move(locked.lock);
    }
    Game::AutoplayRun::Settings settings;
    settings.zone = flags.zone;
    settings.vehicle = vehicle;
    settings.platform = platform;
    settings.pilot.watchAds = flags.watchAds;
    settings.pilot.mode = flags.mode == "endless" ? GameType::Endless : GameType::Campaign;
    // When --seconds was not given, the settings keep their own limit. The 310 s default of the
    // flag is meant for plain headless runs and must not cut these short.
    if (flags.seconds) settings.maxGameSeconds = *flags.seconds;
    // Seed 7 with three runs plays 7, 8 and 9. The sum cannot wrap around because main has already
    // refused a seed too close to the top of the range.
    for (int k = 0; k < flags.runs; ++k) {
        settings.seed = seed + static_cast<uint64_t>(k);
        // The store is moved into the session below, so each run needs a new one. With a data
        // folder, a run reads what the run before it saved and progress builds up. Without one the
        // store is null and nothing is carried over.
        std::unique_ptr<Engine::PreferenceStore> store;
        Unit::ProfileStore::Clock clock;
        if (!dataDir.empty()) {
            store = OpenStore(dataDir, StoreUse::Edit, lock.get());
            if (!store) return 1;
            clock = UtcNow;
            settings.platform.dataDir = *Engine::UserDataDir::Resolve(dataDir);  // made by OpenStore
        }
        Game::AutoplayRun session(content, settings, std::move(store), clock);
        const Game::RunReport report = session.PlayOne();
        // The endl flushes on purpose: a batch can take long, and whoever reads the output gets
        // each result as soon as its run ends.
        std::cout << (flags.json ? report.ToJson() : report.ToText()) << std::endl;
        // The next run would read the profile from disk, without this run's result.
        if (!ProfileSaved(session.Profile(),
                          "the result of the run (seed " + std::to_string(settings.seed) + ")"))
            return 1;
    }
    return 0;
}

// Plays a career from a fresh profile (seed `seed`), one line (or one JSON object) per run on standard
// output, until the last zone is won or `flags.maxRuns` runs have been played. The profile stays in memory.
int CareerRuns(const std::filesystem::path& contentDir, uint64_t seed, const AutoplayFlags& flags,
               const Engine::PlatformServices::Options& platform) {
    Engine::ContentErrors errors;
    const Game::GameContent content = Game::LoadCheckedContent(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    // Zone, vehicle, mode and number of runs are not copied from the flags, because main refuses
    // them together with --career. The session gets no store either, so there is nothing to save
    // at the end.
    Game::Career::Settings settings;
    settings.seed = seed;
    settings.maxRuns = flags.maxRuns;
    settings.lastZone = content.zones.MapSpawnerCount;
    settings.run.platform = platform;
    settings.run.pilot.watchAds = flags.watchAds;
    if (flags.seconds) settings.run.maxGameSeconds = *flags.seconds;
    Game::Career career(content, settings);
    // The career object carries the profile from one run to the next, so a single one serves the
    // whole loop. Reaching the run limit without winning the last zone is a normal end and also
    // returns 0.
    while (!career.Done()) {
        const Game::Career::Run run = career.PlayNext();
        std::cout << (flags.json ? run.ToJson() : run.ToText()) << std::endl;
    }
    return 0;
}

// Shared by the window and by the headless game that a script drives. The headless one uses only
// the frame count, the script and the screen file.
struct WindowFlags {
    // Zero means the flag was not given, as the parser accepts nothing below 1. HeadlessScreens
    // then works out a length of its own.
    int frames = 0;
    std::string screenshot;
    bool fixedStep = false;
    bool software = false;
    bool mute = false;
    // The autopilot plays, run after run, for whoever watches.
    bool autoplay = false;
    bool watchAds = false;
    // Timed input replayed into the game, and where to write the open screens after the last frame.
    std::optional<Engine::InputScript> inputScript;
    std::string uiTree;
};

// Writes the open screens (UI::DescribeOpenScreens) to `file`; false with a message when it cannot.
bool WriteUiTree(Engine::World& world, const std::string& file, Engine::Vector2 windowSize) {
    // The stream is closed before it is tested, so that an error in writing the last buffered
    // bytes counts as a failure too.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << UI::DescribeOpenScreens(world, windowSize) << "\n";
    out.close();
    if (!out) {
        std::cerr << "holdout: --ui-tree: cannot write " << file << "\n";
        return false;
    }
    return true;
}

// The game without a window, driven by an input script: its frames run as fast as the machine allows at
// the fixed step, `frames` of them (by default until one second after the script's last event), then the
// open screens are written.
int HeadlessScreens(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, uint64_t seed,
                    const WindowFlags& flags, Engine::PlatformServices::Options platform) {
    Engine::ContentErrors errors;
    Game::GameContent content = Game::LoadCheckedContent(contentDir, errors);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    Engine::World world(seed);
    // No window is opened from these options. They are made only for their default canvas and
    // window sizes, which WindowedRun uses as well, so a script's coordinates land on the same
    // widgets in both.
    const Engine::WindowOptions window;
    world.SetScreenSize(window.canvasWidth, window.canvasHeight);
    Engine::HeadlessLoop loop(world);
    Game::SceneServices services;
    if (!dataDir.empty()) {
        services.store = OpenStore(dataDir, StoreUse::Edit);
        if (!services.store) return 1;
        services.clock = UtcNow;
        platform.dataDir = *Engine::UserDataDir::Resolve(dataDir);
    }
    Engine::PlatformServices::Install(world, platform);
    const Game::Scene scene = Game::BuildScene(world, content, std::move(services));
    const Engine::Vector2 windowSize{static_cast<float>(window.width), static_cast<float>(window.height)};
    if (flags.inputScript) {
        // The player is a component in the world, so it advances with the frames and must be in
        // place before the first one runs. It gets its own copy of the script.
        auto& player = world.CreateObject("InputScript").AddComponent<Engine::InputScriptPlayer>();
        player.script = *flags.inputScript;
        player.windowSize = windowSize;
    }
    // A script whose last event is at 2.5 s runs for 3.5 s, about 210 frames of 1/60 s, and one
    // more. With no script it is about 60 and one. The added frame makes up for the fraction that
    // the cast drops.
    const int frames = flags.frames > 0 ? flags.frames
                                        : static_cast<int>(((flags.inputScript ? flags.inputScript->EndTime() : 0.0) + 1.0) /
                                                           loop.FrameStep()) +
                                              1;
    loop.RunFrames(frames);
    // The screens are described after the last frame, while the scene still exists.
    if (!flags.uiTree.empty() && !WriteUiTree(world, flags.uiTree, windowSize)) return 1;
    return ProfileSaved(*scene.profile, "the profile") ? 0 : 1;
}

// The game in a window: it opens on the home screen and returns there after every run.
int WindowedRun(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, uint64_t seed,
                const WindowFlags& flags, Engine::PlatformServices::Options platform) {
    // Every sprite and sound the content names must exist, or the game would show or play nothing there.
    Engine::ContentErrors errors;
    // These serve twice: the content check looks up every named sprite and sound in them, and the
    // window later draws and plays from the same objects. The window gets plain pointers, so they
    // must live until RunWindow has returned.
    Engine::SpriteLibrary sprites;
    Engine::SoundSynth sounds;
    Game::GameContent content = Game::LoadCheckedContent(contentDir, errors, &sprites, &sounds);
    if (!errors.Empty()) {
        std::cerr << errors.Report();
        return 1;
    }
    Engine::World world(seed);
    Game::SceneServices services;
    // Opened without looking at whether a folder was given: a real game always keeps its profile,
    // so an empty path means the platform's folder here, unlike in the headless runs.
    services.store = OpenStore(dataDir, StoreUse::Play);
    if (!services.store) return 1;
    services.clock = UtcNow;
    if (auto dir = Engine::UserDataDir::Resolve(dataDir)) platform.dataDir = *dir;
    // A fresh profile's first launch is the tutorial.
    services.playTut = true;
    Engine::PlatformServices::Install(world, platform);
    const Game::Scene scene = Game::BuildScene(world, content, std::move(services));

    if (flags.autoplay) {
        // The autopilot starts every run itself.
        Game::Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Game::Autopilot>();
        pilot.options.watchAds = flags.watchAds;
    }
    Engine::WindowOptions options;
    const Engine::Vector2 windowSize{static_cast<float>(options.width), static_cast<float>(options.height)};
    if (flags.inputScript) {
        auto& player = world.CreateObject("InputScript").AddComponent<Engine::InputScriptPlayer>();
        player.script = *flags.inputScript;
        player.windowSize = windowSize;
    }
    options.contentDir = contentDir;
    options.sprites = &sprites;
    options.sounds = &sounds;
    options.frames = flags.frames;
    options.screenshotPath = flags.screenshot;
    // A fixed number of frames should cover the same game time on every machine, so --frames
    // implies the fixed step: 300 frames are 5 s of play whether they take one second to draw or
    // ten.
    options.fixedStep = flags.fixedStep || flags.frames > 0;
    options.softwareRenderer = flags.software;
    options.audio = !flags.mute;
    // Runs the whole game and returns when it is over. The open screens and the pending save are
    // handled afterwards, while the world and the scene are still alive. The window's own result
    // is returned only if both of those succeed.
    const int rc = Engine::RunWindow(world, options);
    if (!flags.uiTree.empty() && !WriteUiTree(world, flags.uiTree, windowSize)) return 1;
    // The player saw the notice of a failed save; this is the last chance to write what it kept.
    if (!ProfileSaved(*scene.profile, "the profile")) return 1;
    return rc;
}

}  // namespace

// Declares the flags and commands, parses, refuses combinations the parser cannot express, and
// then hands over to exactly one function. The order of the hand-over matters: tools for content
// and profile come first, then the autopilot without a window, then a scripted headless game, then
// a plain headless run, and the window is what remains.
int main(int argc, char** argv) {
    // Installs the developer log (standard error) as spdlog's default logger before anything logs.
    Engine::Log::Logger();
    CLI::App app{"Holdout: hold out against the waves.\n"};
    app.set_help_all_flag("--help-all", "Every command and flag");

    // The parser writes a bound variable only when its flag is given, so what is assigned before
    // parsing is the default.
    std::filesystem::path contentDir = Engine::DefaultContentDir();
    bool headless = false;
    uint64_t seed = 1;
    int seconds = 310;
    CLI::Option* contentOption =
        app.add_option("--content", contentDir, "Content folder to read")->check(CLI::ExistingDirectory);
    app.add_flag("--headless", headless, "Run without a window (a simulated run)");
    // A negative seed would wrap around to a huge one, and one past the largest would be cut to it, without
    // a word: both are refused instead.
    app.add_option("--seed", seed,
                   "Seed of the random generator (with --runs K: runs use S, S+1, ..., S+K-1)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The parser takes an empty string from a validator as acceptance and any other as
                // the error text. The value read here is thrown away, since the parser does its
                // own conversion afterwards.
                uint64_t value = 0;
                const char* end = text.data() + text.size();
                // The digits-only test refuses "-1", "+5" and "1.5". A number such as
                // 18446744073709551616 is all digits, so it takes the range error from from_chars
                // to refuse it.
                const auto [stop, ec] = std::from_chars(text.data(), end, value);
                return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
                               ec == std::errc() && stop == end
                           ? std::string()
                           : "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
            },
            "UINT"));
    // The option is kept because its count is the only way to tell a typed --seconds 310 from the
    // default of the same value, and the autopilot treats the two differently.
    CLI::Option* secondsOption =
        app.add_option("--seconds", seconds,
                       "Seconds of game time a headless run plays (with --autoplay: at most, then the run "
                       "is stopped and reported lost with end reason time_limit)")
            ->check(CLI::Range(1, 360000));

    // Simulated runs played by the autopilot.
    bool autoplay = false;
    AutoplayFlags autoplayFlags;
    app.add_flag("--autoplay", autoplay,
                 "The autopilot plays. With --headless: whole runs as fast as the machine allows (frame step "
                 "1/60 s), one line per run on standard output; in a window: run after run, to watch");
    CLI::Option* zoneOption =
        app.add_option("--zone", autoplayFlags.zone, "Zone the autopilot plays (unlocked for the run)")
            ->check(CLI::Range(1, 1000));
    CLI::Option* vehicleOption = app.add_option(
        "--vehicle", autoplayFlags.vehicle,
        "Vehicle the autopilot drives, by its code such as Flame_Gun_Vehicle (unlocked for the run, at the "
        "profile's level for it)");
    CLI::Option* runsOption = app.add_option("--runs", autoplayFlags.runs,
                                             "Number of runs, each in a fresh world with the next seed")
                                  ->check(CLI::Range(1, 100000));
    CLI::Option* jsonOption =
        app.add_flag("--json", autoplayFlags.json,
                     "One JSON object per run: result, mode, zone, seed, clock, game_seconds, kills, level, "
                     "coins, skills (code -> level), end_reason, peak_enemies (most enemies alive at once)");
    CLI::Option* modeOption = app.add_option("--mode", autoplayFlags.mode, "Kind of run the autopilot plays")
                                  ->check(CLI::IsMember({"campaign", "endless"}));
    CLI::Option* watchAdsOption = app.add_flag(
        "--watch-ads", autoplayFlags.watchAds,
        "The autopilot presses the advertisement buttons (revival, coin multiplier, chest grade-up) instead "
        "of declining them; what a showing does follows --ads");
    CLI::Option* careerOption = app.add_flag(
        "--career", autoplayFlags.career,
        "A career from a fresh profile kept in memory: runs one after another on the highest zone unlocked, "
        "the coins spent after each run on the cheapest of the attack talent, the hit-point talent and the "
        "vehicle's next level, until the last zone is won or --max-runs runs; each line also gives run (from "
        "1), the talent levels and the vehicle level at the run's start and what was bought after it");
    CLI::Option* maxRunsOption =
        app.add_option("--max-runs", autoplayFlags.maxRuns, "Most runs of a career (default 60)")
            ->check(CLI::Range(1, 100000))
            ->needs(careerOption);
    // A career picks its zone as it goes and decides for itself how many runs it plays, so giving
    // one of these flags with it is an error instead of being silently ignored.
    careerOption->excludes(zoneOption)->excludes(runsOption)->excludes(modeOption)->excludes(vehicleOption);
    // Named dependencies are looked up among the options that exist already, so both loops must
    // stay below the definitions. --max-runs is left out here because it needs --career, which in
    // turn needs --autoplay.
    for (CLI::Option* o :
         {zoneOption, vehicleOption, runsOption, jsonOption, modeOption, watchAdsOption, careerOption})
        o->needs("--autoplay");
    // --watch-ads is missing from this list on purpose, as it also applies to the autopilot that
    // plays in a window.
    for (CLI::Option* o :
         {zoneOption, vehicleOption, runsOption, jsonOption, modeOption, careerOption, maxRunsOption})
        o->needs("--headless");
    std::filesystem::path dataDir;
    CLI::Option* dataDirOption = app.add_option(
        "--data-dir", dataDir,
        "Folder of the profile, analytics.jsonl and remote_config.json (default: $XDG_DATA_HOME/holdout or "
        "~/.local/share/holdout)");

    // The simulated platform services.
    Engine::PlatformServices::Options platform;
    bool offline = false;
    // Kept as text and left empty when the flag is absent, because the default differs: a window
    // shows the overlay, and headless runs keep the default of the platform options.
    std::string adPolicy;
    app.add_flag("--offline", offline, "Start with the network unreachable");
    app.add_option("--ads", adPolicy,
                   "What a rewarded advertisement does: overlay (a window's countdown), complete, decline "
                   "or fail (default: complete headless)")
        ->check(CLI::IsMember({"overlay", "complete", "decline", "fail"}));
    app.add_flag("--ads-no-fill", platform.failAdLoads, "Every advertisement load fails");

    WindowFlags window;
    CLI::Option* framesOption =
        app.add_option("--frames", window.frames, "Run this many frames in the window, then quit")
            ->check(CLI::Range(1, 100000000));
    CLI::Option* screenshotOption = app.add_option("--screenshot", window.screenshot,
                                                   "After the last frame, save what the window shows (PNG)");
    app.add_flag("--fixed-step", window.fixedStep, "Every frame advances 1/60 s of game time");
    app.add_flag("--software", window.software, "Draw with the software renderer");
    app.add_flag("--mute", window.mute, "No sound");
    std::string inputScriptFile;
    CLI::Option* inputScriptOption = app.add_option(
        "--input-script", inputScriptFile,
        "Replay timed input from FILE, in the window or with --headless: one event a line, '<seconds> down|move|up "
        "X Y [ID]', '<seconds> tap X Y', '<seconds> key down|up NAME' or '<seconds> text WORDS', at window "
        "coordinates (540 x 960, origin top left); # starts a comment. A malformed line is refused with its "
        "number (exit code 2)");
    CLI::Option* uiTreeOption = app.add_option(
        "--ui-tree", window.uiTree,
        "After the last frame, write the open screens to FILE as JSON: every widget's name, path, class, text "
        "as shown, rectangle in window coordinates [left, top, width, height], visible and interactable");

    CLI::App* content = app.add_subcommand("content", "Content tools");
    CLI::App* check =
        content->add_subcommand("check", "Validate a content folder (the shipped one by default)");
    std::filesystem::path checkDir;
    CLI::Option* checkDirOption = check->add_option("DIR", checkDir, "Content folder (default: --content)");
    // Without this, "holdout content" alone would parse and then go on to start the game. The
    // profile command does the same further down.
    content->require_subcommand(1);

    CLI::App* profile = app.add_subcommand("profile", "The stored player profile");
    // Lets general flags stand after the command. In "holdout profile export --data-dir D" the
    // flag passes from export to profile and from there to the program, so both levels need the
    // setting.
    profile->fallthrough();
    CLI::App* exportCmd =
        profile->add_subcommand("export", "Print the stored profile document, or write it to FILE");
    exportCmd->fallthrough();
    std::string exportFile;
    exportCmd->add_option("FILE", exportFile, "File to write");
    CLI::App* importCmd = profile->add_subcommand("import", "Check a profile document and store it");
    importCmd->fallthrough();
    std::string importFile;
    importCmd->add_option("FILE", importFile, "Profile document (JSON)")->required();
    CLI::App* resetCmd =
        profile->add_subcommand("reset", "Keep a backup of the stored profile and start anew");
    resetCmd->fallthrough();
    profile->require_subcommand(1);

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

    // An empty folder name would quietly mean the player's real profile folder.
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        std::cerr
            << "holdout: --data-dir: expected a folder, got an empty name (leave --data-dir out for the "
               "usual profile folder)\n"
            << "Run 'holdout --help' for the commands and flags.\n";
        return ExitUsage;
    }
    if (inputScriptOption->count() > 0) {
        std::string why;
        // Loaded before any mode is chosen, so a malformed script is refused before a world, a
        // store or a window exists.
        window.inputScript = Engine::InputScript::Load(inputScriptFile, &why);
        if (!window.inputScript) {
            std::cerr << "holdout: --input-script " << why << "\n";
            return ExitUsage;
        }
    }
    // Either flag is enough to select the scripted headless game. With --ui-tree alone it runs for
    // its default length and writes out whatever screens are open then.
    const bool drivenHeadless = headless && (inputScriptOption->count() > 0 || uiTreeOption->count() > 0);
    if (drivenHeadless && autoplay) {
        std::cerr << "holdout: --input-script and --ui-tree drive the screens; they cannot be used with "
                     "--autoplay\nRun 'holdout --help' for the commands and flags.\n";
        return ExitUsage;
    }
    // Nothing is drawn headless, so these would be ignored without a word (a scripted headless game counts
    // its frames).
    for (CLI::Option* windowOnly : {framesOption, screenshotOption}) {
        if (windowOnly == framesOption && drivenHeadless) continue;
        if (headless && windowOnly->count() > 0) {
            std::cerr << "holdout: " << windowOnly->get_name() << " needs the window; it cannot be used with "
                      << "--headless (use --seconds for the length of a headless run)\n"
                      << "Run 'holdout --help' for the commands and flags.\n";
            return ExitUsage;
        }
    }
    if (check->parsed()) {
        // `holdout --content D content check` checks D, not the shipped folder.
        if (checkDirOption->count() == 0) return ContentCheck(contentDir);
        std::error_code same;
        // The two are compared as folders on disk and not as text, so "data" and "./data" agree.
        // If either cannot be looked up the comparison yields false, and the pair is refused as
        // two different folders.
        if (contentOption->count() > 0 && !std::filesystem::equivalent(checkDir, contentDir, same)) {
            std::cerr << "holdout: content check: DIR " << checkDir.string() << " and --content "
                      << contentDir.string() << " name two folders; give one of them\n"
                      << "Run 'holdout --help' for the commands and flags.\n";
            return ExitUsage;
        }
        return ContentCheck(checkDir);
    }
    // The profile commands come before the platform options are completed, since they use neither
    // a world nor the simulated services.
    if (exportCmd->parsed()) return ProfileExport(dataDir, exportFile);
    if (importCmd->parsed()) return ProfileImport(contentDir, dataDir, importFile);
    if (resetCmd->parsed()) return ProfileReset(dataDir);
    platform.networkReachable = !offline;
    // The parser has already limited the text to four words, which is why the result is
    // dereferenced directly. A word added to that list must also be one that ParseAdShowPolicy
    // knows.
    if (!adPolicy.empty()) platform.adShowPolicy = *Engine::ParseAdShowPolicy(adPolicy);
    if (autoplay && headless) {
        // The last seed used is seed + runs - 1. Computing that sum could wrap around and look
        // small, so the test subtracts from the maximum instead. With three runs the largest seed
        // accepted is 18446744073709551613. The subtraction cannot go below zero, as runs is at
        // least 1.
        if (seed > std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(autoplayFlags.runs - 1)) {
            std::cerr << "holdout: --seed " << seed << " with --runs " << autoplayFlags.runs
                      << " would go past the largest seed, 18446744073709551615\n"
                      << "Run 'holdout --help' for the commands and flags.\n";
            return ExitUsage;
        }
        // Messages below a warning are dropped for the whole batch. Whoever debugs an autopilot
        // run through the log has to lower this level first.
        Engine::Log::SetLevel(spdlog::level::warn);
        if (secondsOption->count() > 0) autoplayFlags.seconds = seconds;
        if (autoplayFlags.career) {
            if (!dataDir.empty()) {
                std::cerr << "holdout: --career keeps its profile in memory; --data-dir is not used with it\n"
                          << "Run 'holdout --help' for the commands and flags.\n";
                return ExitUsage;
            }
            return CareerRuns(contentDir, seed, autoplayFlags, platform);
        }
        return Autoplay(contentDir, dataDir, seed, autoplayFlags, platform);
    }
    // Must be tested before the plain headless run. Its condition includes --headless, and
    // HeadlessRun takes neither a script nor a screen file.
    if (drivenHeadless) return HeadlessScreens(contentDir, dataDir, seed, window, platform);
    if (headless) return HeadlessRun(contentDir, dataDir, seed, seconds, platform);
    // Reached only when a window will open, where a player can watch the countdown. Headless runs
    // have returned by now without this default.
    if (adPolicy.empty()) platform.adShowPolicy = *Engine::ParseAdShowPolicy("overlay");
    window.autoplay = autoplay;
    window.watchAds = autoplayFlags.watchAds;
    return WindowedRun(contentDir, dataDir, seed, window, platform);
}
