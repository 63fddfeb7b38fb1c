/*
 * Tests how a language is chosen, how its table of texts is loaded and what a lookup returns,
 * using JSON files written to a temporary folder. Tables writes those files where Load looks for
 * them, Env replaces the process environment with a map, and LogCapture listens to the engine log
 * while it is in scope. Loading reports content faults as a returned list, whereas a fallback to
 * English or a missing key shows up in the log. A test that counts log messages therefore has to
 * create its LogCapture before the calls it watches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

using Engine::Localization;

namespace {

// Captures the developer log for one test.
class LogCapture {
public:
    // The sink keeps a reference to out_, so out_ must be declared first: it is then built before
    // the sink and destroyed after it.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        // Only the message text is kept, so that no time, level or logger name can add to a match.
        sink_->set_pattern("%v");
        Engine::Log::Logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = Engine::Log::Logger()->sinks();
        // The logger outlives this object and would go on writing to a destroyed stream if the
        // sink stayed. Removal goes by pointer, so the other sinks are untouched.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string Text() const { return out_.str(); }
    int Count(const std::string& s) const {
        int n = 0;
        std::string all = out_.str();
        // The search resumes one character after each hit, so overlapping hits count too: "aa"
        // occurs twice in "aaa".
        for (size_t at = all.find(s); at != std::string::npos; at = all.find(s, at + 1)) n++;
        return n;
    }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

struct Tables {
    TempDir dir;
    Tables() { std::filesystem::create_directories(dir.Path() / "localization"); }
    void Write(const std::string& lang, const std::string& json) {
        TempDir::WriteBytes(dir.Path() / "localization" / (lang + ".json"), json);
    }
};

// Gives a lookup that owns its variables and returns null for a name not in the map, as getenv
// does for an unset one. The pointers lead into that map, so they are valid only while the lookup
// lives.
Localization::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

// The part before the underscore decides, so zh_CN and zh_TW both give zh. A locale without a
// table of its own, such as fr_FR or C, ends in en, and a usable override comes before the
// environment.
TEST(Localization, LanguageComesFromTheLocaleUnlessOverridden) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* override;
        const char* expected;
    };
    const Case cases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, "", "zh"},
        {{{"LANG", "en_US.UTF-8"}}, "", "en"},
        {{}, "", "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "", "en"},
        {{{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "", "zh"},
        {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, "", "en"},                     // LC_ALL wins when set
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN"}, {"LANG", "en_GB"}}, "", "zh"},  // empty ones are skipped
        {{{"LANG", "zh_CN.UTF-8"}}, "en", "en"},
        {{{"LANG", "en_US.UTF-8"}}, "zh_CN.UTF-8", "zh"},
        {{{"LANG", "zh_CN.UTF-8"}}, "../../etc/passwd", "zh"},  // not a language code: ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::ChooseLanguage(c.override, Env(c.env)), c.expected)
            << "override \"" << c.override << "\"";
}

TEST(Localization, TermsFillPlaceholdersAndMissingKeysShowThemselvesLoggedOnce) {
    Tables t;
    t.Write("en", R"({"Machine_Gun_name": "Machine Gun", "Coin_Chest_desc": "Get {0} coins", "Empty": ""})");
    Localization loc;
    ASSERT_TRUE(loc.Load(t.dir.Path(), "en").Empty());
    EXPECT_EQ(loc.Language(), "en");
    EXPECT_EQ(loc.Get("Machine_Gun_name"), "Machine Gun");
    EXPECT_EQ(loc.Get("Coin_Chest_desc", 250), "Get 250 coins");

    LogCapture log;
    // A missing key comes back as its own text on both calls, but only the first call writes to
    // the log.
    EXPECT_EQ(loc.Get("Laser_Gun_name"), "Laser_Gun_name");
    EXPECT_EQ(loc.Get("Laser_Gun_name"), "Laser_Gun_name");
    EXPECT_EQ(loc.Get("Empty"), "Empty");
    EXPECT_FALSE(loc.Has("Empty"));
    EXPECT_EQ(log.Count("Laser_Gun_name"), 1);
    // The quotes are part of the search, so only the key as the message quotes it is counted.
    EXPECT_EQ(log.Count("\"Empty\""), 1);
}

TEST(Localization, MissingLanguageFileFallsBackToEnglish) {
    Tables t;
    t.Write("en", R"({"Hp_Chest_name": "Heal"})");
    t.Write("zh", R"({"Hp_Chest_name": "治疗"})");
    Localization loc;
    EXPECT_TRUE(loc.Load(t.dir.Path(), "zh").Empty());
    EXPECT_EQ(loc.Language(), "zh");
    EXPECT_EQ(loc.Get("Hp_Chest_name"), "治疗");

    LogCapture log;
    // The same object is loaded again: the English entries replace the Chinese ones. The missing
    // fr.json is no error for the caller, only a log message.
    EXPECT_TRUE(loc.Load(t.dir.Path(), "fr").Empty());
    EXPECT_EQ(loc.Language(), "en");
    EXPECT_EQ(loc.Get("Hp_Chest_name"), "Heal");
    EXPECT_NE(log.Text().find("fr.json"), std::string::npos);
    // A name that could leave the folder never reaches the file system.
    EXPECT_TRUE(loc.Load(t.dir.Path(), "../en").Empty());
    EXPECT_EQ(loc.Language(), "en");
}

TEST(Localization, FaultsNameTheFileTheKeyAndWhatWasExpected) {
    Tables t;
    t.Write("zh", R"({"Machine_Gun_name": "机枪", "Machine_Gun_desc": 12, "Spear_name": null})");
    Localization loc;
    Engine::ContentErrors errors = loc.Load(t.dir.Path(), "zh");
    // Loading does not stop at the first bad entry: the number and the null are each reported, and
    // the valid text beside them still loads.
    ASSERT_EQ(errors.Count(), 2u);
    std::string report = errors.Report();
    EXPECT_NE(report.find("content/localization/zh.json: Machine_Gun_desc: expected a string"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("content/localization/zh.json: Spear_name: expected a string"), std::string::npos)
        << report;
    EXPECT_EQ(loc.Get("Machine_Gun_name"), "机枪");  // good entries are kept

    t.Write("zh", R"(["not", "an", "object"])");
    errors = loc.Load(t.dir.Path(), "zh");
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.Report().find("content/localization/zh.json: (root): expected an object"),
              std::string::npos)
        << errors.Report();
    // A root of the wrong kind leaves the table with no entries, so the texts of the previous load
    // are gone as well.
    EXPECT_EQ(loc.Count(), 0u);

    // The comma before the closing brace makes this invalid JSON, which is reported for the file
    // as a whole, without a key.
    t.Write("zh", R"({"a": "b",})");
    errors = loc.Load(t.dir.Path(), "zh");
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.Report().find("zh.json: expected valid JSON"), std::string::npos) << errors.Report();

    TempDir empty;
    // English is the last resort, so its absence is a real error, unlike that of fr.json in the
    // fallback test.
    errors = loc.Load(empty.Path(), "en");
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.Report().find("content/localization/en.json: expected a readable file"),
              std::string::npos)
        << errors.Report();
}
