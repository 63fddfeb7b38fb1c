/*
 * Checks what the analytics and attribution services write, and when, by parsing the JSON lines
 * they produce. An event goes from LogEvent or SendEvent to a JsonLinesSink, which keeps its lines
 * in memory or puts them in a file. Both services refuse events until they are initialised:
 * analytics gets there after some frames, attribution within its Initialise call. Tests therefore
 * initialise first, step the world where a delay applies, and only then expect events to be
 * accepted.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

void RunSeconds(World& world, float s) {
    // Rounds to whole frames, so 0.9 s is 54 steps and 0.2 s is 12. Together they make 1.1 s, just
    // past an initialisation delay of 1 s.
    for (int i = 0, n = static_cast<int>(s / Frame + 0.5f); i < n; ++i) world.Step(Frame);
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(TempDir::ReadBytes(file));
    // A raw line break inside a value would split one object into two entries here, so the number
    // of lines returned also tests the escaping.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(AnalyticsService, EventSentBeforeInitialisationIsDropped) {
    World world;
    PlatformServices& services = PlatformServices::Of(world);
    AnalyticsService& analytics = services.Analytics();
    analytics.Configure({.appKey = "", .initSeconds = 1.0f});

    EXPECT_FALSE(analytics.LogEvent("level_start", {{"level", 1}}));
    int initialised = 0;
    analytics.Initialise([&] { ++initialised; });
    analytics.Initialise([&] { ++initialised; });  // once only
    RunSeconds(world, 0.9f);
    // Calling Initialise is not enough: until the delay has run out, events are still refused and
    // counted as dropped.
    EXPECT_FALSE(analytics.LogEvent("level_start", {{"level", 2}}));
    EXPECT_EQ(initialised, 0);
    RunSeconds(world, 0.2f);
    // Only one callback has run, since the second Initialise call neither restarts the delay nor
    // adds its own callback.
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(analytics.LogEvent("level_start", {{"level", 3}}));

    ASSERT_EQ(services.Sink().Lines().size(), 1u);  // the dropped ones were never queued
    nlohmann::json line = nlohmann::json::parse(services.Sink().Lines()[0]);
    EXPECT_EQ(line["params"]["level"], 3);
    EXPECT_EQ(analytics.DroppedCount(), 2);
    EXPECT_EQ(analytics.SentCount(), 1);
}

TEST(AnalyticsService, FileInTheDataFolderHoldsOneJsonObjectPerLine) {
    TempDir dir;
    std::string installId;
    // Each pass builds a new World on the same folder, so the second one stands for a later launch
    // that finds the first one's files.
    for (int launch = 0; launch < 2; ++launch) {
        World world;
        PlatformServices::Options options;
        options.dataDir = dir.Path();
        PlatformServices& services = PlatformServices::Install(world, options);
        services.Analytics().Configure({.appKey = "", .initSeconds = 0.0f});
        services.Analytics().Initialise({});
        services.Attribution().Initialise();
        // With no initialisation delay, a single frame completes the start of analytics.
        world.Step(Frame);
        ASSERT_TRUE(services.Analytics().IsInitialised());
        // Texts that could break a line apart or are not valid UTF-8 still make one object each.
        services.Analytics().LogEvent("level_win", {{"level", 2}, {"time", 184.5}});
        services.Analytics().LogEvent("rewarded_video_show", {{"level", 0}, {"placement", "two\nlines"}});
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // b of "bytes" is one. The invalid byte is expected back as U+FFFD, written EF BF BD
        // below.
        services.Analytics().LogEvent(
            "bad\xff"
            "bytes",
            {});
        services.Attribution().SendEvent("event_video_reward_clicked", {{"clicked_video", "clicked_video"}});
        // The first pass only records the id; the comparison below gains its meaning on the second
        // pass.
        if (launch == 0) installId = services.Attribution().AttributionId();
        EXPECT_EQ(services.Attribution().AttributionId(), installId) << "kept between launches";
    }
    EXPECT_EQ(installId.size(), 32u);

    std::vector<std::string> lines = FileLines(dir.Path() / PlatformServices::AnalyticsFileName);
    ASSERT_EQ(lines.size(), 10u);  // per launch: launch, three events, one attribution event
    std::vector<std::string> events;
    for (const std::string& text : lines) {
        // Passing false turns off exceptions, so a bad line yields a value that is not an object
        // and the assertion can print its text.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(line.is_object()) << text;
        events.push_back(line.value("service", "") + ":" + line.value("event", ""));
    }
    const std::vector<std::string> launch = {"attribution:launch", "analytics:level_win",
                                             "analytics:rewarded_video_show",
                                             "analytics:bad\xEF\xBF\xBD"
                                             "bytes",
                                             "attribution:event_video_reward_clicked"};
    std::vector<std::string> expected = launch;
    expected.insert(expected.end(), launch.begin(), launch.end());
    EXPECT_EQ(events, expected);

    nlohmann::json win = nlohmann::json::parse(lines[1]);
    EXPECT_TRUE(win["params"]["level"].is_number_integer());
    EXPECT_TRUE(win["params"]["time"].is_number_float());
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["placement"], "two\nlines");
    EXPECT_TRUE(nlohmann::json::parse(lines[0]).value("firstLaunch", false));
    // Index 5 is the first line of the second launch, as each launch writes five lines. The
    // firstLaunch mark belongs to the launch that created the install id.
    EXPECT_FALSE(nlohmann::json::parse(lines[5]).contains("firstLaunch"));
    EXPECT_EQ(nlohmann::json::parse(lines[4])["values"]["clicked_video"], "clicked_video");
}

TEST(AttributionService, DamagedInstallIdIsReplacedAndEventsBeforeStartAreDropped) {
    TempDir dir;
    // This content is not an install id of 32 lower-case hex digits, so it must be replaced and
    // not passed on.
    TempDir::WriteBytes(dir.Path() / "install_id", "../../etc/passwd\n");
    World world;
    auto sink = JsonLinesSink::InMemory();
    AttributionService attribution(world, *sink, dir.Path());
    EXPECT_FALSE(attribution.SendEvent("event_video_reward_clicked"));
    attribution.Initialise();
    const std::string id = attribution.AttributionId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "install_id"), id + "\n");
    // Masking with perms::all leaves just the read, write and execute bits, of which the owner's
    // read and write are the only ones allowed.
    EXPECT_EQ(
        (std::filesystem::status(dir.Path() / "install_id").permissions() & std::filesystem::perms::all),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(sink->Lines().size(), 1u);  // the launch only
}

TEST(JsonLinesSink, UnwritableFileDropsLinesWithoutFailingTheGame) {
    TempDir dir;
    // The parent folder does not exist, so the file cannot be opened. Each Write then returns
    // false instead of throwing, and a second attempt fares no differently.
    auto sink = JsonLinesSink::ToFile(dir.Path() / "missing-folder" / "analytics.jsonl");
    EXPECT_FALSE(sink->Write({{"event", "level_start"}}));
    EXPECT_FALSE(sink->Write({{"event", "level_win"}}));
}
