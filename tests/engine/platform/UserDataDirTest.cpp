/*
 * Checks how the user data folder is chosen and how it is made on disk. ResolveFrom picks a path
 * from the three strings handed to it, while Ensure works on real folders below a TempDir, whose
 * permission bits are read back through ModeOf.
 */
#include "engine/platform/UserDataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempDir.h"

using Engine::UserDataDir;

namespace {
unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // The mask drops the file type bits of st_mode, so a folder compares equal to a plain 0700.
    return st.st_mode & 07777;
}
}  // namespace

TEST(UserDataDir, OverrideThenXdgThenHome) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // An empty string counts as unset. A relative override is still taken, but a relative xdg
    // value is passed over in favour of home.
    const Case cases[] = {
        {"/tmp/custom", "/xdg", "/home/p", std::filesystem::path("/tmp/custom")},
        {"relative/dir", "/xdg", "/home/p", std::filesystem::path("relative/dir")},
        {"", "/xdg", "/home/p", std::filesystem::path("/xdg/holdout")},
        {"", "", "/home/p", std::filesystem::path("/home/p/.local/share/holdout")},
        {"", "not/absolute", "/home/p", std::filesystem::path("/home/p/.local/share/holdout")},
        {"", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDataDir::ResolveFrom(c.overrideDir, c.xdg, c.home), c.expected)
            << "override='" << c.overrideDir << "' xdg='" << c.xdg << "' home='" << c.home << "'";
    }
}

TEST(UserDataDir, MakesMissingFoldersOwnerOnlyAndLeavesExistingOnes) {
    TempDir tmp;
    ::chmod(tmp.Path().c_str(), 0755);
    const mode_t old = ::umask(0);  // a careless umask must not widen the new folders
    std::filesystem::path dir = tmp.Path() / "a" / "b" / "holdout";
    bool made = UserDataDir::Ensure(dir);
    ::umask(old);
    // Asserted only after the umask is restored: a failed ASSERT returns at once and would leave
    // the process-wide mask at 0 for later tests.
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(tmp.Path() / "a"), 0700u);
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(tmp.Path()), 0755u);
    EXPECT_TRUE(UserDataDir::Ensure(dir));  // already there
}

TEST(UserDataDir, RefusesAPathThroughARegularFile) {
    TempDir tmp;
    TempDir::WriteBytes(tmp.Path() / "file", "x");
    EXPECT_FALSE(UserDataDir::Ensure(tmp.Path() / "file"));
    EXPECT_FALSE(UserDataDir::Ensure(tmp.Path() / "file" / "holdout"));
}
