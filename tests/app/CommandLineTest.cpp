// The holdout executable itself, run as a player runs it: exit codes, messages, and what is left on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/DataPlayer.h"
#include "game/common/Constant.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace {

struct Outcome {
    // Stays -1 when the process could not be started or was ended by a signal, so a crash matches
    // none of the exit codes the tests expect.
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs the game with `args` and the given environment on top of a clean one (no key setting, a home and a
// data home of the test's own, the dummy video and audio drivers).
class Holdout {
public:
    // Run hands over exactly this map as the environment, so settings of the machine running the
    // tests, a preference key among them, do not reach the game.
    Holdout() {
        env["HOME"] = (tmp.Path() / "home").string();
        // The folder is only named here, not created. Its existence after a run therefore shows
        // that the game used its default data location.
        env["XDG_DATA_HOME"] = (tmp.Path() / "xdg").string();
        env["SDL_VIDEODRIVER"] = "dummy";
        env["SDL_AUDIODRIVER"] = "dummy";
        env["SDL_RENDER_DRIVER"] = "software";
        env["PATH"] = "/usr/bin:/bin";
    }

    // Starts the binary in a child process with both outputs sent to files, waits for it and reads
    // the files back. Arguments go over as a vector without a shell, so an empty name or a space
    // arrives unchanged. Files cannot fill up and block the child as a pipe could while the parent
    // waits. Calls on one Holdout share the two files and must not overlap.
    Outcome Run(const std::vector<std::string>& args) const {
        const std::filesystem::path outFile = tmp.Path() / "stdout";
        const std::filesystem::path errFile = tmp.Path() / "stderr";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // O_TRUNC removes the output of the previous run, which would otherwise show through
            // behind a shorter one.
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // The child leaves with _exit so that it does not run the test program's exit handlers
            // or flush its copied buffers. 127 is also the code when execve fails, and no test
            // expects it.
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
            // Owns the text that envp points into. The list is completed before pointers are
            // taken, since growing it could move the strings.
            std::vector<std::string> envText;
            for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
            // execve wants pointers to non-const characters but does not write through them. Both
            // arrays have to end with a null pointer.
            std::vector<char*> argv{const_cast<char*>(HOLDOUT_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (std::string& e : envText) envp.push_back(e.data());
            envp.push_back(nullptr);
            ::execve(HOLDOUT_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
        Outcome o;
        int status = 0;
        // A failed fork gives a negative pid, which must not reach waitpid, where it would stand
        // for other children.
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.exit = WEXITSTATUS(status);
        o.out = TempDir::ReadBytes(outFile);
        o.err = TempDir::ReadBytes(errFile);
        return o;
    }

    // The folder of a data folder given with --data-dir.
    std::filesystem::path Data() const { return tmp.Path() / "data"; }
    // The data home, not HOME: where the game would write if a command line named no data folder.
    std::filesystem::path Home() const { return tmp.Path() / "xdg"; }

    TempDir tmp;
    // Read anew by each Run, so a test can add or erase a setting between two runs.
    std::map<std::string, std::string> env;
};

// Sorted because a directory is listed in no fixed order, and Contents is compared as one string.
// A missing folder gives an empty list.
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Every file of a data folder and its bytes; the lock file only by name (it holds its last holder's pid).
std::string Contents(const std::filesystem::path& dir) {
    // Names are included beside the bytes, so an added, removed or renamed file shows in the
    // comparison as clearly as a changed one.
    std::string all;
    for (const std::string& name : NamesIn(dir))
        all += name + "=" + (name == "holdout.lock" ? std::string() : TempDir::ReadBytes(dir / name)) + "\n";
    return all;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A profile with coins that the tests must never lose.
std::string RichProfile() {
    // The date is fixed, so that each call gives the same text; the backup test compares a stored
    // document with a fresh call.
    Unit::DataPlayer d = Unit::DataPlayer::NewProfile(
        *Utils::DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, Utils::DateTimeKind::Utc));
    d.AddCoin(4242);
    d.UnlockLevel();
    return d.ToJson();
}

// Stores a document in `dir` the way the game does, with the folder's own key file.
void StoreProfile(const std::filesystem::path& dir, const std::string& doc) {
    Engine::PreferenceStore::Options o;
    // Keeps a key set in the test program's own environment from sealing the store, as the game
    // started by Run would not have that key.
    o.readKeySettingFromEnvironment = false;
    auto store = Engine::PreferenceStore::Open(dir, o);
    store->SetString(Utils::Constant::PLAYER_DATA, doc);
    ASSERT_TRUE(store->Save());
}

// The check is EXPECT because gtest's fatal ASSERT needs a function returning void. After a
// failure the text is still returned, and parsing it in the caller may then throw.
std::string Exported(const Holdout& h) {
    const Outcome o = h.Run({"profile", "export", "--data-dir", h.Data().string()});
    EXPECT_EQ(o.exit, 0) << o.err;
    return o.out;
}

}  // namespace

// Each case must end with code 2, which these tests expect for a faulty command line, while a
// command that was understood but failed ends with 1.
TEST(CommandLine, FlagsThatWouldBeIgnoredOrBentAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The messages are fragments searched for in standard error, so paths that differ from run to
    // run can be left out. The first seed is 2 to the power of 64, one more than 64 bits can hold.
    // The last case shows that vehicle names are case-sensitive and that the refusal lists the
    // valid ones.
    const Case cases[] = {
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs the window"},
        {{"--headless", "--frames", "5"}, "--frames needs the window"},
        {{"--headless", "--seconds", "1", "--seed", "18446744073709551616"},
         "expected a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {{"--headless", "--seconds", "1", "--seed", "-1"}, "got '-1'"},
        {{"--headless", "--seconds", "1", "--data-dir", ""},
         "--data-dir: expected a folder, got an empty name"},
        {{"profile", "export", "--data-dir", ""}, "--data-dir: expected a folder"},
        {{"--headless", "--autoplay", "--seconds", "1", "--zone", "6"},
         "--zone 6: there is no such zone; the content in"},
        {{"--headless", "--autoplay", "--seconds", "1", "--vehicle", "Tank"},
         "--vehicle Tank: there is no such vehicle; the content in"},
        {{"--headless", "--autoplay", "--seconds", "1", "--vehicle", "flame_gun_vehicle"},
         " has Machine_Gun_Vehicle Flame_Gun_Vehicle Rocket_Gun_Vehicle"},
    };
    for (const Case& c : cases) {
        // A new Holdout for each case, so a folder made by one case cannot fail the check of the
        // next.
        Holdout h;
        std::string line;
        for (const std::string& a : c.args) line += "'" + a + "' ";
        SCOPED_TRACE(line);
        const Outcome o = h.Run(c.args);
        EXPECT_EQ(o.exit, 2) << o.err;
        EXPECT_TRUE(Has(o.err, c.message)) << o.err;
        EXPECT_EQ(o.out, "");
        // Nothing was played, and the player's own profile folder was never touched.
        EXPECT_FALSE(std::filesystem::exists(h.Home())) << line;
    }
}

// The stored profile has reached zone 2 and holds one vehicle, so zone 4 and the other vehicle
// both lie outside it. If the run saved the profile it played with, the values checked at the end
// would differ.
TEST(CommandLine, AZoneAndAVehicleChosenForARunNeverReachTheStoredProfile) {
    Holdout h;
    StoreProfile(h.Data(), RichProfile());
    const Outcome o = h.Run({"--headless", "--autoplay", "--zone", "4", "--vehicle", "Lazer_Gun_Vehicle",
                             "--seconds", "2", "--json", "--data-dir", h.Data().string()});
    ASSERT_EQ(o.exit, 0) << o.err;
    const auto report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["zone"], 4);
    // The run was fought with the chosen vehicle's gun.
    EXPECT_TRUE(report["skills"].contains("Lazer_Gun")) << o.out;
    const auto stored = nlohmann::json::parse(Exported(h));
    EXPECT_EQ(stored["currentVehicle"], 0);
    EXPECT_EQ(stored["vehicleUpgrades"].size(), 1u) << stored["vehicleUpgrades"].dump();
    EXPECT_EQ(stored["maxMapUnlock"], 2);
    EXPECT_EQ(stored["currentMap"], 2);
    // Zones 1 and 2 alone, both at 0: the run in zone 4 left no record, not even an empty one.
    EXPECT_EQ(stored["dataZoneRecord"], nlohmann::json({{"1", 0}, {"2", 0}}));
    EXPECT_EQ(stored["currentCoin"], 4242);
}

// First a document that must be refused, then one that must be accepted, against the same stored
// profile. The coins tell which profile is in place: 4242 for the old one and 10 for the new one.
TEST(CommandLine, AnImportIsCheckedAndKeepsABackupOfTheProfileItReplaces) {
    Holdout h;
    StoreProfile(h.Data(), RichProfile());
    const std::filesystem::path empty = h.tmp.Path() / "empty.json";
    // Valid JSON but no profile: the missing maxMapUnlock counts as 0, outside 1 to 5, so the
    // refusal comes from the range check and not from the parser.
    TempDir::WriteBytes(empty, "{}");
    const Outcome refused = h.Run({"profile", "import", empty.string(), "--data-dir", h.Data().string()});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_TRUE(Has(refused.err,
                    "is not a profile the game can read: $.maxMapUnlock: expected a zone from 1 to 5, got 0"))
        << refused.err;
    EXPECT_EQ(nlohmann::json::parse(Exported(h))["currentCoin"], 4242);

    // The ordered type keeps the keys in their written order, so the new document differs from the
    // old one in the coins alone.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(RichProfile());
    doc["currentCoin"] = 10;
    const std::filesystem::path poorer = h.tmp.Path() / "poorer.json";
    TempDir::WriteBytes(poorer, doc.dump());
    const Outcome imported = h.Run({"profile", "import", poorer.string(), "--data-dir", h.Data().string()});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    // Looks for the start of the backup's name only, because the rest of it is not known to the
    // test.
    EXPECT_TRUE(
        Has(imported.out, "the old one was kept as " + (h.Data() / "prefs.bin.before-import-").string()))
        << imported.out;
    EXPECT_EQ(nlohmann::json::parse(Exported(h))["currentCoin"], 10);
    // Starts as false, so a missing backup fails the test just as a wrong one does.
    bool backupHoldsTheOldProfile = false;
    for (const std::string& name : NamesIn(h.Data())) {
        if (!name.starts_with("prefs.bin.before-import-")) continue;
        Engine::PreferenceStore::Options o;
        // The backup is opened as a store of its own with the folder's key file, and read-only so
        // that looking at it does not alter it.
        o.readOnly = true;
        o.readKeySettingFromEnvironment = false;
        o.fileName = name;
        backupHoldsTheOldProfile =
            Engine::PreferenceStore::Open(h.Data(), o)->GetString(Utils::Constant::PLAYER_DATA) ==
            RichProfile();
    }
    EXPECT_TRUE(backupHoldsTheOldProfile) << Contents(h.Data());
}

// Goes through a wrong key, a missing key file and a requested reset. In the first two the folder
// must stay as it is, byte for byte, so that the profile can still be opened once the right key is
// back.
TEST(CommandLine, AStoreThatDoesNotOpenWithTheKeyIsReportedAndLeftInPlace) {
    Holdout h;
    StoreProfile(h.Data(), RichProfile());
    const std::string before = Contents(h.Data());

    // A valid key, but not the one the profile was sealed with.
    h.env["HOLDOUT_PREFS_KEY"] = std::string(64, 'e');
    // Tried with a command and with a game launch, as both open the store. The first element names
    // its type so that the type of the list can be deduced.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"profile", "export"}, {"--headless", "--seconds", "1"}}) {
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--data-dir", h.Data().string()});
        const Outcome o = h.Run(full);
        EXPECT_EQ(o.exit, 1) << args[0];
        EXPECT_TRUE(Has(o.err, "does not open with the key from HOLDOUT_PREFS_KEY: it is damaged, or sealed with another key")) << o.err;
        EXPECT_TRUE(Has(o.err, (h.Data() / "prefs.bin").string())) << o.err;
        // Calling the store empty would suggest that there is nothing to lose.
        EXPECT_FALSE(Has(o.err + o.out, "no profile is stored")) << o.err;
        // Also shows that no backup, new store or new key file was written.
        EXPECT_EQ(Contents(h.Data()), before);
    }
    // From here on the game has to use the key file again, or the next part would test the wrong
    // key once more.
    h.env.erase("HOLDOUT_PREFS_KEY");

    // The key file gone: an error, never a new key that orphans the profile.
    const std::string key = TempDir::ReadBytes(h.Data() / "prefs.key");
    std::filesystem::remove(h.Data() / "prefs.key");
    // A new snapshot, since removing the key file has itself changed the folder.
    const std::string withoutKey = Contents(h.Data());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"profile", "export"}, {"--headless", "--seconds", "1"}}) {
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--data-dir", h.Data().string()});
        const Outcome o = h.Run(full);
        EXPECT_EQ(o.exit, 1) << args[0];
        EXPECT_TRUE(Has(o.err, "the key file '" + (h.Data() / "prefs.key").string() + "' is missing"))
            << o.err;
        EXPECT_EQ(Contents(h.Data()), withoutKey);
    }
    // With the old key back the profile must open with all its coins, which shows that the
    // refusals above cost nothing.
    TempDir::WriteBytes(h.Data() / "prefs.key", key);
    ::chmod((h.Data() / "prefs.key").c_str(), 0600);
    EXPECT_EQ(nlohmann::json::parse(Exported(h))["currentCoin"], 4242);

    // Asked for, a reset keeps the unreadable file and starts anew.
    h.env["HOLDOUT_PREFS_KEY"] = std::string(64, 'e');
    // The wrong key is set again, so the reset meets a store it cannot read. Unlike the launches
    // above it may replace the store, but has to keep the old file under another name.
    const Outcome reset = h.Run({"profile", "reset", "--data-dir", h.Data().string()});
    EXPECT_EQ(reset.exit, 0) << reset.err;
    EXPECT_TRUE(Has(reset.out, "the old one was kept as " + (h.Data() / "prefs.bin.corrupt-").string()))
        << reset.out;
}

TEST(CommandLine, ASecondGameOrCommandOnABusyDataFolderSaysSoAndChangesNothing) {
    Holdout h;
    StoreProfile(h.Data(), RichProfile());
    const std::string before = Contents(h.Data());
    // This test holds the folder, as a game in a window would.
    auto held = Engine::DataFolderLock::Acquire(h.Data(), std::chrono::milliseconds(0));
    // Fatal, because without the lock the cases below would really import, reset and play, and
    // prove nothing about a busy folder.
    ASSERT_TRUE(held.lock);

    const std::filesystem::path doc = h.tmp.Path() / "doc.json";
    TempDir::WriteBytes(doc, RichProfile());
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A game in a window, two commands that write and a headless run, each with its own closing
    // words. The trace below prints the first two arguments, so a new case needs at least two.
    const Case cases[] = {
        {{"--frames", "1", "--mute", "--software"}, "Only one game can use a data folder at a time"},
        {{"profile", "import", doc.string()}, "nothing was changed. Try again once it has closed"},
        {{"profile", "reset"}, "nothing was changed"},
        {{"--headless", "--autoplay", "--seconds", "1"}, "no run was played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", h.Data().string()});
        const Outcome o = h.Run(args);
        EXPECT_EQ(o.exit, 1);
        // The pid is that of this test program, which holds the lock, and not that of the process
        // just started.
        EXPECT_TRUE(
            Has(o.err, "is in use by another Holdout process (pid " + std::to_string(::getpid()) + ")"))
            << o.err;
        EXPECT_TRUE(Has(o.err, c.message)) << o.err;
        EXPECT_EQ(Contents(h.Data()), before);
    }
    // Reading is never held up.
    EXPECT_EQ(nlohmann::json::parse(Exported(h))["currentCoin"], 4242);
}

// Takes the screenshot part first, because the part after it needs a small disk to be mounted and
// is skipped where that is not possible.
TEST(CommandLine, FailuresToWriteAreReportedAsFailures) {
    Holdout h;
    // Every write of a screenshot to /dev/full fails.
    if (std::filesystem::exists("/dev/full")) {
        const Outcome shot = h.Run({"--frames", "2", "--mute", "--software", "--screenshot", "/dev/full",
                                    "--data-dir", h.Data().string()});
        // The message must name the failure, and the message for success must be absent: printing
        // both would still mislead a script.
        EXPECT_NE(shot.exit, 0);
        EXPECT_TRUE(Has(shot.err, "cannot save the screenshot /dev/full")) << shot.err;
        EXPECT_FALSE(Has(shot.err, "screenshot saved")) << shot.err;
    }

    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const std::filesystem::path data = disk.Path() / "data";
    // This overload copies the attributes of an existing folder, here the disk's top folder; the
    // chmod after it then sets the mode to 0700.
    std::filesystem::create_directory(data, disk.Path());
    ::chmod(data.c_str(), 0700);
    // A key and no profile yet: the first save of the run is the one that finds the disk full.
    TempDir::WriteBytes(data / "prefs.key", std::string(32, 'k'));
    ::chmod((data / "prefs.key").c_str(), 0600);
    // Filled only after the key is written. Without a key in place the run would fail at creating
    // one, before it came to saving the profile.
    disk.Fill();
    const Outcome run = h.Run({"--headless", "--autoplay", "--seconds", "2", "--data-dir", data.string()});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "could not be saved to " + (data / "prefs.bin").string())) << run.err;
    // The system's own text for a full disk has to reach the user, so that the cause is known and
    // not just the file.
    EXPECT_TRUE(Has(run.err, std::strerror(ENOSPC))) << run.err;

    const std::filesystem::path doc = h.tmp.Path() / "doc.json";
    // The document is valid, so the one thing that can go wrong with this import is the writing.
    // The last check makes sure that the blame is not put on the document.
    TempDir::WriteBytes(doc, RichProfile());
    const Outcome imported = h.Run({"profile", "import", doc.string(), "--data-dir", data.string()});
    EXPECT_EQ(imported.exit, 1);
    EXPECT_TRUE(
        Has(imported.err, "was not imported: '" + (data / "prefs.bin").string() + "' could not be written"))
        << imported.err;
    EXPECT_FALSE(Has(imported.err, "is not a profile the game can read")) << imported.err;
}

// Takes the button's place from the interface tree of a first run and taps there in a second run.
// Nothing about the layout is written into the test beyond the limits checked below, so the button
// can move without breaking it.
TEST(CommandLine, AScriptTapsTheHomeScreensPlayButtonThatTheUiTreeShows) {
    Holdout h;
    const std::filesystem::path tree = h.tmp.Path() / "tree.json";
    Outcome o = h.Run({"--headless", "--data-dir", h.Data().string(), "--frames", "150", "--ui-tree", tree.string()});
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out, "");
    // Searches the widgets of every screen by full path and gives a JSON null when there is none,
    // which the caller has to check before reading fields.
    auto find = [](const nlohmann::json& doc, const std::string& path) -> nlohmann::json {
        for (const auto& s : doc["screens"])
            for (const auto& w : s["widgets"])
                if (w["path"] == path) return w;
        return nullptr;
    };
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    nlohmann::json doc = read(tree);
    ASSERT_EQ(doc["screens"].size(), 1u);
    EXPECT_EQ(doc["screens"][0]["class"], "UiHome");
    const nlohmann::json play = find(doc, "UiHome/PlayButton");
    ASSERT_FALSE(play.is_null());
    EXPECT_TRUE(play["visible"].get<bool>());
    EXPECT_TRUE(play["interactable"].get<bool>());
    // The rectangle is x, y, width and height, and the tap goes to its centre: [170, 800, 200, 80]
    // would give 270 and 840.
    const double x = play["rect"][0].get<double>() + play["rect"][2].get<double>() / 2;
    const double y = play["rect"][1].get<double>() + play["rect"][3].get<double>() / 2;
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 540.0);
    EXPECT_LT(y, 960.0);

    const std::filesystem::path script = h.tmp.Path() / "play.txt";
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game opens it.
    std::ofstream(script) << "# the play button, once it takes presses\n2.6 tap " << x << " " << y << "\n";
    // The same data folder and the same kind of run as before, now with the script; the tree file
    // is overwritten and has to be read again. The change from UiHome to UIInGame shows that the
    // tap reached the button.
    o = h.Run({"--headless", "--data-dir", h.Data().string(), "--input-script", script.string(), "--frames", "220",
               "--ui-tree", tree.string()});
    ASSERT_EQ(o.exit, 0) << o.err;
    doc = read(tree);
    ASSERT_EQ(doc["screens"].size(), 1u);
    EXPECT_EQ(doc["screens"][0]["class"], "UIInGame");

    // A malformed line: refused with its number, nothing played.
    std::ofstream(script) << "1 tap 10 10\n2 tap ten 10\n";
    // The first script line is valid, so the 2 in the message shows that lines are counted from 1
    // and that the faulty one is named.
    o = h.Run({"--headless", "--data-dir", h.Data().string(), "--input-script", script.string()});
    EXPECT_EQ(o.exit, 2);
    EXPECT_NE(o.err.find("line 2: expected 'tap X Y'"), std::string::npos) << o.err;
}
