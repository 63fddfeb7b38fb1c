/*
 * Checks how configuration values are layered: the shipped content first, then an override file
 * from the data folder, then, for service keys, the environment. A RemoteConfig is loaded from
 * content or text, optionally overridden, and read through getters that take a fallback;
 * ServiceSettings is then built from it. Faults in shipped text are collected as content errors,
 * while faults in an override only make the call return false and leave the good values in use.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/TempDir.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ServiceSettings.h"

using namespace Engine;

namespace {

// Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
// value. Each call loads anew, so overrides applied in one test or round do not carry into the
// next.
RemoteConfig Shipped() {
    ContentErrors errors;
    RemoteConfig config = RemoteConfig::LoadContent(DefaultContentDir(), errors);
    EXPECT_TRUE(errors.Empty()) << errors.Report();
    return config;
}

}  // namespace

TEST(RemoteConfig, ShippedValuesWithDefaultsForMissingAndMistypedKeys) {
    RemoteConfig config = Shipped();
    // The fallback is the opposite of the expected value here and in the next check, so a missing
    // key could not pass by accident.
    EXPECT_TRUE(config.GetBool("MOVING_JOYSTICK", false));
    EXPECT_FALSE(config.GetBool("STATIC_JOYSTICK", true));
    EXPECT_TRUE(config.Has("ActiveMoreGames"));
    // rfind with position 0 looks only at the start of the string, so a result of 0 means that it
    // begins with the prefix.
    EXPECT_EQ(config.GetString("linkmoregame", "").rfind("https://", 0), 0u);
    EXPECT_TRUE(config.GetBool("NoSuchKey", true));
    EXPECT_EQ(config.GetString("NoSuchKey", "fallback"), "fallback");
    EXPECT_EQ(config.GetString("MOVING_JOYSTICK", "fallback"), "fallback");  // a boolean, not a string
    EXPECT_FALSE(config.GetBool("linkmoregame", false));
    EXPECT_EQ(config.ServiceString("adsSdkKey", "x"), "") << "no account key is shipped";
}

TEST(RemoteConfig, FileInTheDataFolderOverridesKeyByKey) {
    TempDir dir;
    RemoteConfig config = Shipped();
    // A missing file is the normal case and counts as success; false is kept for a file that has
    // faults.
    EXPECT_TRUE(config.ApplyOverrideFile(dir.Path())) << "no file: nothing changes";
    EXPECT_TRUE(config.GetBool("MOVING_JOYSTICK", false));

    TempDir::WriteBytes(dir.Path() / "remote_config.json",
                        R"({"values": {"MOVING_JOYSTICK": false, "linkmoregame": "https://example.org/more",
                                       "NewFlag": true},
                            "services": {"rewardedAdUnitId": "unit-from-server"}})");
    EXPECT_TRUE(config.ApplyOverrideFile(dir.Path()));
    EXPECT_FALSE(config.GetBool("MOVING_JOYSTICK", true));
    EXPECT_EQ(config.GetString("linkmoregame", ""), "https://example.org/more");
    EXPECT_TRUE(config.GetBool("NewFlag", false));
    // The file is merged over the shipped values and does not replace them as a whole.
    EXPECT_FALSE(config.GetBool("STATIC_JOYSTICK", true)) << "keys the file leaves out keep their values";
    EXPECT_EQ(config.ServiceString("rewardedAdUnitId", ""), "unit-from-server");
}

TEST(RemoteConfig, FaultyOverrideKeepsEveryGoodValue) {
    struct Case {
        const char* text;
        bool moving;  // MOVING_JOYSTICK afterwards
    };
    // Text that cannot be parsed changes nothing, while one bad entry costs only that entry. 1e400
    // exceeds the range of a double and spoils the whole text, so the shipped true stays. 1e300
    // fits a double, so the text parses, adSeconds alone is refused and MOVING_JOYSTICK still
    // becomes false.
    const Case cases[] = {
        {R"({"values": {"MOVING_JOYSTICK": false,)", true},                               // cut short
        {R"([1, 2])", true},                                                              // not an object
        {R"({"values": {"MOVING_JOYSTICK": false, "STATIC_JOYSTICK": [true]}})", false},  // one bad entry
        {R"({"values": {"MOVING_JOYSTICK": false, "n": 1e400}})", true},  // beyond a double: unreadable
        {R"({"values": {"MOVING_JOYSTICK": false}, "services": {"adSeconds": 1e300}})", false},
    };
    for (const Case& c : cases) {
        RemoteConfig config = Shipped();
        // False means that something was wrong, not that nothing was applied: two of these cases
        // do change MOVING_JOYSTICK.
        EXPECT_FALSE(config.ApplyOverrideText(c.text, "remote_config.json")) << c.text;
        // The fallback is the opposite of the expected value: for moving = true it is false, so
        // only a stored true passes.
        EXPECT_EQ(config.GetBool("MOVING_JOYSTICK", !c.moving), c.moving) << c.text;
        EXPECT_FALSE(config.GetBool("STATIC_JOYSTICK", true)) << c.text;
    }
}

// A downloaded file the game cannot read is logged and skipped at every launch; it never stops the game.
TEST(RemoteConfig, UnreadableOverrideFileIsSkippedAtEveryLaunch) {
    TempDir dir;
    TempDir::WriteBytes(dir.Path() / "remote_config.json",
                        R"({"values": {"MOVING_JOYSTICK": false}, "services": {"adSeconds": 1e400}})");
    // Each round loads a new configuration over the same folder, as a new launch would, so the
    // first failure must not change what the second one meets.
    for (int launch = 0; launch < 2; ++launch) {
        RemoteConfig config = Shipped();
        EXPECT_FALSE(config.ApplyOverrideFile(dir.Path()));
        EXPECT_TRUE(config.GetBool("MOVING_JOYSTICK", false));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "remote_config.json")) << "the file is left as it is";
}

TEST(RemoteConfig, ShippedFileFaultsAreContentErrorsNamingTheEntry) {
    ContentErrors errors;
    RemoteConfig::FromText(R"({"values": {"MOVING_JOYSTICK": null, "ok": "yes"}, "servces": {},
                               "services": {"adSeconds": true}})",
                           "content/remote_config.json", errors);
    const std::string report = errors.Report();
    // The three are the null value, the misspelt section and the boolean where a number belongs;
    // the string "ok" is valid and adds none.
    EXPECT_EQ(errors.Count(), 3u) << report;
    EXPECT_NE(report.find("values.MOVING_JOYSTICK"), std::string::npos) << report;
    EXPECT_NE(report.find("servces"), std::string::npos) << report;
    EXPECT_NE(report.find("services.adSeconds"), std::string::npos) << report;
}

TEST(ServiceSettings, IdentifiersFromTheConfigurationAndKeysFromTheEnvironmentFirst) {
    ContentErrors errors;
    RemoteConfig config = RemoteConfig::FromText(
        R"({"services": {"adsSdkKey": "from-file", "rewardedAdUnitId": "unit-1", "typeAdsUse": 4,
                         "analyticsKey": "analytics-from-file", "attributionAppId": "app-1",
                         "adLoadSeconds": 3, "adSeconds": -5}})",
        "remote_config.json", errors);
    // The negative adSeconds is no content error. It passes as a number here and is refused only
    // when ServiceSettings is built.
    ASSERT_TRUE(errors.Empty()) << errors.Report();
    std::map<std::string, std::string> env = {{"HOLDOUT_ADS_SDK_KEY", "from-env"},
                                              {"HOLDOUT_ANALYTICS_KEY", ""}};
    // The lookup is passed in, so the test never touches the real environment. It returns nullptr
    // for an unset name, as getenv does, and the other pointers stay valid because env is not
    // changed afterwards.
    ServiceSettings s = ServiceSettings::From(config, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(s.adsSdkKey, "from-env");
    EXPECT_EQ(s.analytics.appKey, "analytics-from-file") << "an empty variable does not count";
    EXPECT_EQ(s.rewardedAdUnitId, "unit-1");
    EXPECT_EQ(s.typeAdsUse, 4);
    EXPECT_EQ(s.attribution.appId, "app-1");
    EXPECT_FLOAT_EQ(s.ads.loadSeconds, 3.0f);
    // Compared with a default-constructed Settings and not a fixed number, so the test still holds
    // when the default changes.
    EXPECT_FLOAT_EQ(s.ads.adSeconds, AdService::Settings{}.adSeconds) << "a negative length is refused";
}
