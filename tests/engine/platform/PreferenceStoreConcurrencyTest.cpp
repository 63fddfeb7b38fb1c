// Two writers on one data folder, in one process or in two: one waits for the other, and nothing is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempDir.h"

using Engine::LoadResult;
using Engine::PreferenceStore;

namespace {

constexpr const char* CounterKey = "coins";
// Writer and Reader both pass this on, so parent, children and readers all open a folder with the
// same key setting.
constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The default wait of zero makes Open give up at once when the folder is taken. The environment is
// shut out so that a variable set on the machine cannot change the key under test.
PreferenceStore::Options Writer(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    PreferenceStore::Options o;
    o.keySetting = KeyHex;
    o.readKeySettingFromEnvironment = false;
    o.lockWait = wait;
    return o;
}

PreferenceStore::Options Reader() {
    PreferenceStore::Options o = Writer();
    o.readOnly = true;
    return o;
}

int Counter(const PreferenceStore& store) {
    // A folder without the key counts as 0, which lets the first process start adding. Text that
    // is not a number makes stoi throw.
    return std::stoi(store.GetString(CounterKey).value_or("0"));
}

bool AnythingKeptAside(const std::filesystem::path& dir) {
    // Looks at the folder itself, not at subfolders, for a file whose name marks it as set aside.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) return true;
    return false;
}

// Each forked process adds `times` coins one by one, opening the store afresh for every coin, as a run does.
[[noreturn]] void AddCoins(const std::filesystem::path& dir, int times) {
    spdlog::set_level(spdlog::level::off);
    // No exception may leave the child: it would unwind into the forked copy of the test runner,
    // which would carry on with tests of its own. For the same reason the function ends in _exit,
    // which also skips exit handlers and the flushing of inherited buffers.
    try {
        for (int i = 0; i < times; ++i) {
            // Opening, adding and saving happen under one hold of the folder, which ends with each
            // pass. Without it two processes could both read 5 and both save 6, losing a coin.
            auto store = PreferenceStore::Open(dir, Writer(std::chrono::seconds(60)));
            // Fresh is right only for whoever opens the empty folder first. Any other result
            // becomes an exit code of 10 or more, apart from 3 for a failed save and 4 for an
            // exception.
            if (store->GetLoadResult() != LoadResult::Loaded && store->GetLoadResult() != LoadResult::Fresh)
                ::_exit(10 + static_cast<int>(store->GetLoadResult()));
            store->SetString(CounterKey, std::to_string(Counter(*store) + 1));
            if (!store->Save()) ::_exit(3);
        }
        ::_exit(0);
    } catch (...) {
        ::_exit(4);
    }
}

}  // namespace

TEST(PreferenceStoreLock, ASecondStoreOnTheFolderIsRefusedWithoutReadingOrWriting) {
    TempDir tmp;
    auto first = PreferenceStore::Open(tmp.Path(), Writer());
    first->SetString(CounterKey, "5");
    ASSERT_TRUE(first->Save());

    auto second = PreferenceStore::Open(tmp.Path(), Writer());
    EXPECT_EQ(second->GetLoadResult(), LoadResult::Busy);
    EXPECT_FALSE(second->HasKey(CounterKey));
    EXPECT_NE(second->Problem().find(tmp.Path().string()), std::string::npos) << second->Problem();
    // The holder named is this very process, so the lock also works between two stores in one
    // process.
    EXPECT_NE(second->Problem().find("pid " + std::to_string(::getpid())), std::string::npos)
        << second->Problem();
    // The refused store accepts the value in memory, but it must not reach the disk: the reader
    // below still sees 5.
    second->SetString(CounterKey, "999");
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(second->Backup("copy"), std::nullopt);

    // A reader is not held up, and sees the first store's save.
    EXPECT_EQ(Counter(*PreferenceStore::Open(tmp.Path(), Reader())), 5);

    first->SetString(CounterKey, "6");
    ASSERT_TRUE(first->Save());
    // Destroying the store frees the folder, so the third one, which does not wait, opens at once.
    first.reset();
    auto third = PreferenceStore::Open(tmp.Path(), Writer());
    EXPECT_EQ(third->GetLoadResult(), LoadResult::Loaded);
    EXPECT_EQ(Counter(*third), 6);
}

TEST(PreferenceStoreLock, AWaitingStoreOpensOnceTheHolderLetsGo) {
    TempDir tmp;
    auto first = PreferenceStore::Open(tmp.Path(), Writer());
    first->SetString(CounterKey, "7");
    ASSERT_TRUE(first->Save());
    std::thread release([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.reset();
    });
    // This has to run before the join. Joining first would free the folder beforehand, and nothing
    // would be left to wait for.
    auto second = PreferenceStore::Open(tmp.Path(), Writer(std::chrono::seconds(30)));
    release.join();
    EXPECT_EQ(second->GetLoadResult(), LoadResult::Loaded);
    EXPECT_EQ(Counter(*second), 7);
}

TEST(PreferenceStoreLock, ProcessesAddingToOneFolderAtOnceLoseNothing) {
    TempDir tmp;
    constexpr int Processes = 6;
    constexpr int CoinsEach = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // AddCoins does not return, so a child never goes on to fork children or fill the list
        // itself.
        if (pid == 0) AddCoins(tmp.Path(), CoinsEach);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The message prints the raw value from waitpid; on Linux an exit code of 3 shows as 768.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    auto store = PreferenceStore::Open(tmp.Path(), Reader());
    EXPECT_EQ(store->GetLoadResult(), LoadResult::Loaded);
    // Six processes adding 15 coins each must give exactly 90; a smaller number means an update
    // was overwritten.
    EXPECT_EQ(Counter(*store), Processes * CoinsEach);
    EXPECT_FALSE(AnythingKeptAside(tmp.Path()));
}

TEST(PreferenceStoreLock, AReaderNeverSeesAFileBeingWritten) {
    TempDir tmp;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        spdlog::set_level(spdlog::level::off);
        auto store = PreferenceStore::Open(tmp.Path(), Writer());
        // The writer keeps its one store open throughout, so the readers below work while the
        // folder is held. Only a failure or the parent's kill ends this loop.
        for (long n = 1;; ++n) {
            // Sizes that change every save, so a torn read would show.
            store->SetString(CounterKey, std::to_string(n));
            // The length follows from the counter and lies between 1000 and 60999: save 1 has 8919
            // characters, save 8 has 4352. The reader repeats this formula, so both places must
            // change together.
            store->SetString("pad", std::string(static_cast<std::size_t>(1000 + (n * 7919) % 60000), 'p'));
            if (!store->Save()) ::_exit(2);
            // The byte is sent after the first save, so the parent does not start reading before
            // there is a file to load.
            if (n == 1) {
                char ready = 1;
                if (::write(fds[1], &ready, 1) != 1) ::_exit(3);
            }
        }
    }
    ::close(fds[1]);
    char ready = 0;
    // The parent has closed its own writing end, so a child that dies early brings end of file
    // here: read returns 0 instead of blocking.
    const bool started = ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    int lastSeen = 0;
    for (int i = 0; started && i < 200; ++i) {
        auto store = PreferenceStore::Open(tmp.Path(), Reader());
        ASSERT_EQ(store->GetLoadResult(), LoadResult::Loaded) << store->Problem();
        const int n = Counter(*store);
        // Counter and padding were saved together, so a length that does not fit the counter would
        // reveal a mix of two saves.
        EXPECT_EQ(store->GetString("pad")->size(), static_cast<std::size_t>(1000 + (n * 7919L) % 60000));
        // Equal values are fine, as two reads may fall between the same saves; a smaller one would
        // mean an older file had come back.
        EXPECT_GE(n, lastSeen);
        lastSeen = n;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Checked only after the child has been reaped, so that its status can go into the message.
    ASSERT_TRUE(started) << "the writer stopped before its first save, status " << status;
    EXPECT_FALSE(AnythingKeptAside(tmp.Path()));
}
