// The built `holdout` binary, run as a player or a script runs it: standard output carries only what the
// command prints (a profile, JSON lines, a report), every log line goes to standard error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/TempDir.h"

namespace {

struct Output {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs holdout with `args` (already quoted for the shell); standard error is kept in a file.
Output RunHoldout(const std::string& args, const std::filesystem::path& errFile) {
    const std::string command =
        std::string("'") + HOLDOUT_EXECUTABLE + "' " + args + " 2>'" + errFile.string() + "'";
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

    // Nothing stored yet: the export prints nothing, and the folder it made is told on standard error.
    Output first = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.out, "");
    EXPECT_NE(first.err.find("Created user data folder"), std::string::npos) << first.err;

    // A stored profile exports as exactly its document.
    const std::filesystem::path file = tmp.Path() / "profile.json";
    TempDir::WriteBytes(file, R"({"currentCoin": 1234, "maxMapUnlock": 2})");
    Output imported = RunHoldout("--data-dir " + Quoted(data) + " profile import " + Quoted(file), err);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    Output exported = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    ASSERT_FALSE(exported.out.empty());
    EXPECT_EQ(exported.out.back(), '\n');
    const nlohmann::json doc = nlohmann::json::parse(exported.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << exported.out;
    EXPECT_EQ(doc.value("currentCoin", 0), 1234);

    // A damaged store is kept aside with a warning, which must not end up in a backup.
    TempDir::WriteBytes(data / "prefs.bin", "not a store");
    Output damaged = RunHoldout("--data-dir " + Quoted(data) + " profile export", err);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("unreadable"), std::string::npos) << damaged.err;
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
