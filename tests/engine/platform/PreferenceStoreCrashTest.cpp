// A game killed while it saves must find its profile whole on the next launch.
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "tests/support/KillMidway.h"
#include "tests/support/TempDir.h"

using Engine::LoadResult;
using Engine::PreferenceStore;

namespace {

constexpr const char* ProfileKey = "HQONCP_EJMV_CYNK_8";

// The n-th profile the saver writes: its number, then padding of a length that changes every time (up to
// ~200 KB, so a kill often lands inside a write).
std::string ProfileNumber(long n) {
    std::string doc = "{\"n\":" + std::to_string(n) + ",\"pad\":\"";
    doc.append(static_cast<std::size_t>(100 + (n * 7919) % 200000), static_cast<char>('a' + n % 26));
    return doc + "\"}";
}

long NumberOf(const std::string& doc) {
    const std::size_t start = doc.find(':') + 1;
    return std::stol(doc.substr(start, doc.find(',') - start));
}

// Runs in the forked child: continues from what is stored and saves new profiles until killed.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int readyFd) {
    spdlog::set_level(spdlog::level::off);
    try {
        auto store = PreferenceStore::Open(dir);
        long n = 0;
        if (auto doc = store->GetString(ProfileKey)) n = NumberOf(*doc);
        for (bool first = true;; first = false) {
            ++n;
            store->SetString(ProfileKey, ProfileNumber(n));
            store->SetString("number", std::to_string(n));
            if (!store->Save()) ::_exit(2);
            if (first) {
                char ready = 1;
                if (::write(readyFd, &ready, 1) != 1) ::_exit(3);
            }
        }
    } catch (...) {
        ::_exit(4);
    }
}

}  // namespace

TEST(PreferenceStoreCrash, KillDuringSavingAlwaysLeavesTheLastOrPreviousProfile) {
    TempDir tmp;
    const std::filesystem::path dir = tmp.Path() / "data";
    std::mt19937 rng(20261223);
    long lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TestSupport::KilledChild killed =
            TestSupport::KillMidway([&dir](int readyFd) { SaveForever(dir, readyFd); }, rng);
        const int status = killed.status;
        ASSERT_TRUE(killed.started) << "the saver stopped before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own";

        auto store = PreferenceStore::Open(dir);
        ASSERT_EQ(store->GetLoadResult(), LoadResult::Loaded);
        const auto doc = store->GetString(ProfileKey);
        ASSERT_TRUE(doc.has_value());
        const long n = NumberOf(*doc);
        EXPECT_EQ(*doc, ProfileNumber(n));
        EXPECT_EQ(store->GetString("number"), std::to_string(n));  // both entries come from the same save
        EXPECT_GT(n, lastSeen);  // a finished save is never lost, and each round saved at least once
        lastSeen = n;
    }
}
