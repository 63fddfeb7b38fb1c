// The built `holdout` binary, run as a player or a script runs it: standard output carries only what the
// command prints (a profile, JSON lines, a report), every log line goes to standard error, and bad files
// are refused by name instead of crashing the game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct Output {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs holdout with `args` (already quoted for the shell); standard error is kept in a file.
Output RunHoldout(const std::string& args, const std::filesystem::path& errFile) {
    const std::string command =
        std::string("'") + HOLDOUT_BINARY + "' " + args + " 2>'" + errFile.string() + "'";
    Output o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
    const int status = ::pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = TempDir::ReadBytes(errFile);
    return o;
}

// Appended, not summed: GCC 12's optimiser takes "'" + text for an overlapping copy.
std::string Quoted(const std::filesystem::path& p) {
    std::string quoted = "'";
    quoted.append(p.string()).append("'");
    return quoted;
}

}  // namespace

TEST(CleanOutput, ProfileCommandsOnANewDataFolderPrintNoLogLines) {
    TempDir tmp;
    const std::filesystem::path data = tmp.Path() / "new" / "holdout";
    const std::filesystem::path err = tmp.Path() / "stderr.txt";

    // Nothing stored yet: the export prints nothing and says so on standard error.
    Output first = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.out, "");
    EXPECT_NE(first.err.find("no profile is stored"), std::string::npos) << first.err;

    // The import makes the folder and its key: those log lines go to standard error.
    const std::filesystem::path file = tmp.Path() / "profile.json";
    TempDir::WriteBytes(file, R"({"currentCoin": 1234, "maxMapUnlock": 2, "currentMap": 1,)"
                              R"( "vehicleUpgrades": {"Machine_Gun_Vehicle": 1}, "currentVehicle": 0})");
    Output imported = RunHoldout("--data-dir " + Quoted(data) + " profile import " + Quoted(file), err);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out.find("Created user data folder"), std::string::npos) << imported.out;
    EXPECT_NE(imported.err.find("Created user data folder"), std::string::npos) << imported.err;

    // A stored profile exports as exactly its document.
    Output exported = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    ASSERT_FALSE(exported.out.empty());
    EXPECT_EQ(exported.out.back(), '\n');
    const nlohmann::json doc = nlohmann::json::parse(exported.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << exported.out;
    EXPECT_EQ(doc.value("currentCoin", 0), 1234);

    // A damaged store is reported, and the report must not end up in a backup.
    TempDir::WriteBytes(data / "prefs.bin", "not a store");
    Output damaged = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("prefs.bin"), std::string::npos) << damaged.err;
}

TEST(CleanOutput, AutoplayJsonIsOneJsonObjectPerRun) {
    TempDir tmp;
    const std::filesystem::path data = tmp.Path() / "fresh";
    Output run = RunHoldout("--headless --autoplay --json --seconds 2 --seed 3 --data-dir " + Quoted(data),
                            tmp.Path() / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << line;
        EXPECT_EQ(doc.value("seed", 0), 3);
    }
    EXPECT_EQ(count, 1) << run.out;
}

// The check and the game read content through one path: what `content check` reports is what stops a
// launch, and no number in a file crashes either.
TEST(ContentCommands, TheCheckAndALaunchRefuseTheSameFaults) {
    TempDir tmp;
    const std::filesystem::path content = tmp.Path() / "content";
    std::filesystem::copy(HOLDOUT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::string zones = TempDir::ReadBytes(content / "zones.json");
    zones.replace(zones.find("\"zoneTimePlay\": 300"), 19, "\"zoneTimePlay\": 1e400");
    TempDir::WriteBytes(content / "zones.json", zones);
    const std::string fault =
        "content/zones.json: zoneTimePlay: expected a number within the range of a double, found 1e400\n";

    const std::filesystem::path err = tmp.Path() / "stderr.txt";
    Output check = RunHoldout("content check " + Quoted(content), err);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, fault + "1 error(s) in " + content.string() + "\n");
    // The folder may also be named the way every other command takes it.
    Output flagged = RunHoldout("--content " + Quoted(content) + " content check", err);
    EXPECT_EQ(flagged.exitCode, 1);
    EXPECT_EQ(flagged.out, check.out);

    Output launch =
        RunHoldout("--content " + Quoted(content) + " --headless --autoplay --json --seconds 1", err);
    EXPECT_EQ(launch.exitCode, 1);
    EXPECT_EQ(launch.out, "");
    EXPECT_EQ(launch.err, fault);
}

// A remote configuration in the data folder that cannot be read is logged and skipped, launch after launch.
TEST(ContentCommands, AnUnreadableRemoteConfigurationDoesNotStopTheGame) {
    TempDir tmp;
    const std::filesystem::path data = tmp.Path() / "data";
    std::filesystem::create_directories(data);
    TempDir::WriteBytes(data / "remote_config.json", R"({"services": {"adSeconds": 1e400}})");
    for (int launch = 0; launch < 2; ++launch) {
        Output run = RunHoldout("--headless --autoplay --json --seconds 1 --data-dir " + Quoted(data),
                                tmp.Path() / "stderr.txt");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(nlohmann::json::parse(run.out, nullptr, false).is_object()) << run.out;
        EXPECT_NE(run.err.find("remote configuration"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::exists(data / "remote_config.json"));
}
