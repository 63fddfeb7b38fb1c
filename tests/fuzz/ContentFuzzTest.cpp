// Seeded mutations of the shipped content, the kind a modder's slip or a damaged file makes: numbers made
// huge, negative or fractional, values of the wrong type, keys deleted, arrays nested a hundred thousand
// deep, bytes that are not UTF-8. Each mutated folder must either be refused by the content check with
// named errors, or be accepted and then play a few seconds of a headless autopilot run; under the dev
// preset's sanitizers, nothing may crash or report.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/scene/ContentCheck.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int Shards = 8;
constexpr int MutationsPerShard = 40;
// Most mutations are refused, so a shard may draw 40 refusals in a row; it then mutates on, up to this many
// in all, until one was accepted (and one refused), so that what the shard tests does not hang on the luck
// of its draws as the content grows.
constexpr int MostMutationsPerShard = 160;
constexpr double SecondsPlayed = 3.0;
// Drawing every sprite takes seconds under the sanitizers: sprites.json is mutated once per shard.
constexpr int SpriteMutationsPerShard = 1;
const char* const Placeholder = "@@mutation@@";

// The shipped sprites and sounds, drawn and synthesized once: the check of a folder whose sprites.json
// (or sounds.json) is the shipped one reuses them.
struct ShippedMedia {
    Engine::SpriteLibrary sprites;
    Engine::SoundSynth sounds;
    ShippedMedia() {
        Engine::ContentErrors errors;
        sprites.LoadFile(Engine::DefaultContentDir() / "sprites.json", "content/sprites.json", errors);
        sounds.LoadFile(Engine::DefaultContentDir() / "sounds.json", "content/sounds.json", errors);
        EXPECT_TRUE(errors.Empty()) << errors.Report();
    }
};

const ShippedMedia& Media() {
    static const ShippedMedia media;
    return media;
}

// Game::LoadCheckedContent, step by step as it does it, with the shipped media where the mutation left
// them alone.
Game::GameContent CheckFolder(const fs::path& dir, const std::string& mutated,
                              Engine::ContentErrors& errors) {
    if (mutated == "sprites.json") return Game::LoadCheckedContent(dir, errors);
    const size_t before = errors.Count();
    Game::GameContent content = Game::GameContent::Load(dir, errors);
    Engine::SoundSynth sounds;
    if (mutated == "sounds.json") sounds.LoadFile(dir / "sounds.json", "content/sounds.json", errors);
    if (errors.Count() == before)
        Game::CheckContentReferences(content, Media().sprites,
                                     mutated == "sounds.json" ? sounds : Media().sounds, errors);
    Game::CheckLocalization(dir, errors);
    return content;
}

std::vector<std::string> ContentFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Engine::DefaultContentDir()))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), Engine::DefaultContentDir()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

void Pointers(const Json& value, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    if (!at.empty()) out.push_back(at);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) Pointers(it.value(), at / it.key(), out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) Pointers(value[i], at / i, out);
    }
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_() % n); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Below(v.size())];
    }

    // Mutates one to three values of `doc`; the text, with raw replacements (a number beyond a double,
    // bytes that are not UTF-8, deep nesting) put in after the dump.
    std::string Mutate(Json doc, std::string& what) {
        std::vector<std::string> raw;
        const size_t count = 1 + Below(3);
        for (size_t k = 0; k < count; ++k) {
            std::vector<Json::json_pointer> pointers;
            Pointers(doc, Json::json_pointer(), pointers);
            if (pointers.empty()) break;
            const Json::json_pointer at = Pick(pointers);
            what += (what.empty() ? "" : ", ") + at.to_string() + " ";
            MutateAt(doc, at, raw, what);
        }
        std::string text = doc.dump(1);
        for (const std::string& r : raw) {
            const std::string quoted = std::string("\"") + Placeholder + "\"";
            const size_t pos = text.find(quoted);
            if (pos != std::string::npos) text.replace(pos, quoted.size(), r);
        }
        return text;
    }

private:
    void MutateAt(Json& doc, const Json::json_pointer& at, std::vector<std::string>& raw, std::string& what) {
        Json& v = doc[at];
        const std::vector<std::string> numbers = {
            "1e300",      "-1e300", "1e400", "-1e400", "2147483647", "-2147483648", "18446744073709551616",
            "4294967296", "1e38",   "-1",    "0",      "0.5",        "-0.25",       "1e-300",
            "100000000"};
        const std::vector<std::string> others = {"\"text\"", "true", "null", "[]", "{}", "[1, 2]", "\"\""};
        switch (Below(v.is_number() ? 6 : v.is_string() ? 5 : 4)) {
            case 0: {  // delete the key or element
                const Json::json_pointer parent = at.parent_pointer();
                Json& p = doc[parent];
                if (p.is_object())
                    p.erase(at.back());
                else if (p.is_array() && !p.empty())
                    p.erase(std::stoul(at.back()));
                what += "deleted";
                return;
            }
            case 1: {  // a value of another type
                const std::string r = Pick(others);
                v = Json::parse(r);
                what += "= " + r;
                return;
            }
            case 2: {  // nested far too deep, or arrays grown
                if (Below(2) == 0) {
                    const size_t depth = 100'000;
                    v = Placeholder;
                    raw.push_back(std::string(depth, '[') + std::string(depth, ']'));
                    what += "nested 100000 deep";
                } else if (v.is_array() && !v.empty()) {
                    const Json copy = v;
                    for (int i = 0; i < 20; ++i)
                        for (const Json& e : copy) v.push_back(e);
                    what += "array repeated 21 times";
                } else {
                    v = Json::array({v, v, v});
                    what += "wrapped in an array";
                }
                return;
            }
            case 3: {  // a raw number in place of anything
                const std::string r = Pick(numbers);
                v = Placeholder;
                raw.push_back(r);
                what += "= " + r;
                return;
            }
            case 4: {  // strings: empty, not UTF-8, a path out of the folder, very long
                const std::vector<std::string> strings = {"\"\"", "\"\xff\xfe\"", "\"caf\xc3\"",
                                                          "\"../../outside\"",
                                                          "\"" + std::string(5000, 'x') + "\""};
                const std::string r = Pick(strings);
                v = Placeholder;
                raw.push_back(r);
                what += "= string of " + std::to_string(r.size() - 2) + " bytes";
                return;
            }
            default: {  // numbers scaled, negated, made fractional
                const double d = v.get<double>();
                const double options[] = {d * 1000.0, -d, d + 0.37, d * 1e6, d / 1000.0};
                v = options[Below(5)];
                what += "= " + v.dump();
                return;
            }
        }
    }

    std::mt19937_64 rng_;
};

class ContentFuzz : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ContentFuzz, EveryMutationIsRefusedByNameOrPlaysCleanly) {
    Engine::Log::SetLevel(spdlog::level::off);
    const int shard = GetParam();
    Mutator mutator(0x5eed0000u + static_cast<uint64_t>(shard));
    TempDir tmp;
    const fs::path dir = tmp.Path() / "content";
    fs::copy(Engine::DefaultContentDir(), dir, fs::copy_options::recursive);
    const std::vector<std::string> files = ContentFiles();
    ASSERT_FALSE(files.empty());
    (void)Media();

    int accepted = 0, refused = 0, spriteMutations = 0;
    for (int m = 0; m < MostMutationsPerShard && (m < MutationsPerShard || accepted == 0 || refused == 0);
         ++m) {
        std::string file = mutator.Pick(files);
        if (file == "sprites.json" && spriteMutations++ >= SpriteMutationsPerShard) file = "scene.json";
        const std::string original = TempDir::ReadBytes(dir / file);
        const std::optional<Json> doc = Engine::ParseJson<Json>(original, true, nullptr);
        ASSERT_TRUE(doc.has_value()) << file;
        std::string what;
        TempDir::WriteBytes(dir / file, mutator.Mutate(*doc, what));
        SCOPED_TRACE("shard " + std::to_string(shard) + " mutation " + std::to_string(m) + ": " + file + " " +
                     what.substr(0, 300));

        Engine::ContentErrors errors;
        Game::GameContent content = CheckFolder(dir, file, errors);
        if (!errors.Empty()) {
            ++refused;
            // Named: the file, and what was wrong there.
            for (const Engine::ContentError& e : errors.All()) {
                EXPECT_EQ(e.file.rfind("content/", 0), 0u) << e.ToString();
                EXPECT_FALSE(e.expected.empty()) << e.ToString();
            }
        } else {
            ++accepted;
            Game::AutoplayRun::Settings settings;
            settings.zone = 1 + static_cast<int>(mutator.Below(6));
            settings.seed = static_cast<uint64_t>(m + 1);
            settings.maxGameSeconds = SecondsPlayed;
            settings.maxStoppedSeconds = SecondsPlayed;
            const Game::RunReport report = Game::AutoplayRun::Play(content, settings);
            EXPECT_GE(report.gameSeconds, 0.0);
        }
        TempDir::WriteBytes(dir / file, original);
    }
    RecordProperty("accepted", accepted);
    RecordProperty("refused", refused);
    // A fuzz that refuses everything, or nothing, tests less than it seems to.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    Engine::Log::SetLevel(spdlog::level::info);
}

INSTANTIATE_TEST_SUITE_P(Shards, ContentFuzz, ::testing::Range(0, Shards));
