// The shape of the code, checked on every test run: the game and the executable never include SDL, Box2D
// or libsodium; the engine never includes the game; and each game folder includes only itself and the
// folders below it in the order the build declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Root{HOLDOUT_SOURCE_DIR};

// Extraction splits on whitespace and keeps the build's order, so a folder's index in the result
// is its height: a define of "a b/c d" gives a at 0, b/c at 1 and d at 2.
std::vector<std::string> Layers() {
    std::vector<std::string> out;
    std::stringstream in{HOLDOUT_GAME_LAYERS};
    for (std::string layer; in >> layer;)
        if (!layer.empty()) out.push_back(layer);
    return out;
}

struct Include {
    fs::path file;
    int line = 0;
    std::string target;  // as written, without the brackets or quotes
    bool angled = false;
};

// Scans text instead of preprocessing, so an include inside an inactive #if branch counts too,
// while one behind // does not, because the pattern allows only blanks before the #. A missing top
// folder makes the directory iterator throw, so a renamed folder fails the test instead of passing
// with nothing to check.
std::vector<Include> IncludesUnder(const std::string& top) {
    static const std::regex include{R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"};
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(Root / top)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in{entry.path()};
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            // Files are stored relative to Root because LayerOf strips a leading "game" from them.
            if (std::regex_search(text, m, include))
                out.push_back({fs::relative(entry.path(), Root), n, m[2].str(), m[1].str() == "<"});
        }
    }
    return out;
}

std::string Where(const Include& inc) {
    return inc.file.string() + ":" + std::to_string(inc.line) + " includes " + inc.target;
}

// The game folder a path inside game/ belongs to ("skills/bullets" for game/skills/bullets/X.h).
std::optional<std::string> LayerOf(const fs::path& gamePath, const std::vector<std::string>& layers) {
    // The whole folder must be listed: a subfolder does not inherit its parent's place, and a file
    // directly in game/ yields ".", which has to be listed itself to count.
    const std::string dir = gamePath.parent_path().lexically_relative("game").generic_string();
    if (std::find(layers.begin(), layers.end(), dir) != layers.end()) return dir;
    return std::nullopt;
}

TEST(Layering, OnlyTheEngineIncludesSdlBox2dOrSodium) {
    // Anchored at the start, so it catches SDL.h, SDL2/SDL.h, box2d/box2d.h and sodium.h, in
    // either case and in quotes or brackets, but not a project path that merely contains one of
    // these names.
    static const std::regex platform{R"(^(SDL2?/|SDL[_.]|box2d/|sodium))", std::regex::icase};
    std::vector<std::string> faults;
    for (const char* top : {"game", "app"})
        for (const Include& inc : IncludesUnder(top))
            if (std::regex_search(inc.target, platform)) faults.push_back(Where(inc));
    EXPECT_TRUE(faults.empty()) << "only engine/ may use these libraries:\n" << testing::PrintToString(faults);
}

TEST(Layering, TheEngineNeverIncludesTheGame) {
    std::vector<std::string> faults;
    for (const Include& inc : IncludesUnder("engine"))
        if (inc.target.starts_with("game/") || inc.target.starts_with("app/")) faults.push_back(Where(inc));
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(Layering, GameFoldersIncludeOnlyThemselvesAndTheFoldersBelow) {
    const std::vector<std::string> layers = Layers();
    ASSERT_FALSE(layers.empty());
    // Both arguments come from LayerOf, so the search succeeds and the index is a real position.
    const auto rank = [&](const std::string& layer) {
        return std::find(layers.begin(), layers.end(), layer) - layers.begin();
    };
    std::vector<std::string> faults;
    for (const Include& inc : IncludesUnder("game")) {
        const std::optional<std::string> from = LayerOf(inc.file, layers);
        if (!from) {
            faults.push_back(inc.file.string() + " is in a folder the build does not list");
            continue;
        }
        if (inc.angled || !inc.target.starts_with("game/")) continue;
        const std::optional<std::string> to = LayerOf(inc.target, layers);
        if (!to) {
            faults.push_back(Where(inc) + ": not a game folder");
        } else if (rank(*to) > rank(*from)) {
            faults.push_back(Where(inc) + ": " + *from + " sits below " + *to);
        }
    }
    EXPECT_TRUE(faults.empty()) << "the order, lowest first: " << HOLDOUT_GAME_LAYERS << "\n"
                                << testing::PrintToString(faults);
}

}  // namespace
