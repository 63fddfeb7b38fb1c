// The golden record of seeded runs: a few whole autopilot runs, each reported as the line that
// `holdout --headless --autoplay --zone Z --seed S --json` prints, compared with the lines kept in
// tests/data/golden/autoplay.jsonl (one per run, in the order of the table below). Any change to what a
// seeded run does shows here, in every build: the debug build with the sanitizers, the optimised one and
// the Clang one play the same runs to the byte.
//
// When a change is meant to alter the runs, write the new lines deliberately and commit them with it:
//   tools/update-golden
// which runs these tests with HOLDOUT_UPDATE_GOLDEN=1: each replaces its line with what it played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/autopilot/AutoplayRun.h"
#include "tests/support/TestGame.h"

namespace {

struct SeededRun {
    int zone;
    uint64_t seed;
};

// The runs of the record, line by line. Zone 1 seed 1 is won, the others are lost at different times.
const std::vector<SeededRun>& Runs() {
    static const std::vector<SeededRun> runs = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    return runs;
}

const std::string GoldenFile = std::string(HOLDOUT_TEST_DATA_DIR) + "/golden/autoplay.jsonl";

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Updating() {
    const char* value = std::getenv("HOLDOUT_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

// The line the command prints for the run: its settings are the command's defaults (campaign, no data
// folder, the network up, advertisements declined by the autopilot).
std::string Play(const SeededRun& run) {
    Game::AutoplayRun::Settings settings;
    settings.zone = run.zone;
    settings.seed = run.seed;
    return Game::AutoplayRun::Play(TestSupport::ShippedContent(), settings).ToJson();
}

class GoldenRuns : public testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(GoldenRuns, PlaysTheRecordedLine) {
    const size_t index = GetParam();
    const SeededRun run = Runs()[index];
    const std::string actual = Play(run);

    std::vector<std::string> lines = ReadLines(GoldenFile);
    if (Updating()) {
        lines.resize(Runs().size());
        lines[index] = actual;
        std::ofstream out(GoldenFile, std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        ASSERT_TRUE(out.good()) << "could not write " << GoldenFile;
        return;
    }
    ASSERT_EQ(lines.size(), Runs().size())
        << GoldenFile << " holds " << lines.size() << " lines for " << Runs().size()
        << " runs; write it anew with tools/update-golden";
    if (lines[index] != actual)
        ADD_FAILURE() << "The seeded run of zone " << run.zone << " with seed " << run.seed << " (line "
                      << index + 1 << " of " << GoldenFile << ") played differently.\n"
                      << "  expected: " << lines[index] << "\n"
                      << "  actual:   " << actual << "\n"
                      << "If the change is meant to alter what seeded runs do, run tools/update-golden and "
                         "commit the file.";
}

INSTANTIATE_TEST_SUITE_P(Seeded, GoldenRuns, testing::Range<size_t>(0, Runs().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             const SeededRun run = Runs()[param.param];
                             return "Zone" + std::to_string(run.zone) + "Seed" + std::to_string(run.seed);
                         });
