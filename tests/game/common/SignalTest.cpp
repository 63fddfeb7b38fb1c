#include "game/common/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Signal, ACallRunsTheListenersPresentWhenItBeganInTheirOrder) {
    Utils::Signal<int> signal;
    std::string log;
    Utils::Signal<int>::Id second = 0;
    signal.Add([&](int v) {
        log += "a" + std::to_string(v);
        // Added now: waits for the next call. Removed now: skipped in this one already.
        signal.Add([&](int w) { log += "c" + std::to_string(w); });
        signal.Remove(second);
    });
    second = signal.Add([&](int v) { log += "b" + std::to_string(v); });
    signal.Invoke(1);
    EXPECT_EQ(log, "a1");
    EXPECT_EQ(signal.Count(), 2u);
    log.clear();
    signal.Invoke(2);
    EXPECT_EQ(log, "a2c2");
}

TEST(Signal, ACopyAndAMovedSignalCallTheirOwnListeners) {
    int calls = 0;
    Utils::Signal<> original;
    original.Add([&] { ++calls; });
    const Utils::Signal<>::Id gone = original.Add([&] { calls += 100; });
    original.Remove(gone);

    Utils::Signal<> copy(original);
    copy.Invoke();
    EXPECT_EQ(calls, 1);
    Utils::Signal<> assigned;
    assigned = copy;
    assigned.Add([&] { calls += 10; });
    assigned.Invoke();
    EXPECT_EQ(calls, 12);

    Utils::Signal<> moved(std::move(copy));
    moved.Invoke();
    EXPECT_EQ(calls, 13);
    Utils::Signal<> moveAssigned;
    moveAssigned = std::move(assigned);
    moveAssigned.Invoke();
    EXPECT_EQ(calls, 24);
    // The original is untouched by its copies.
    original.Invoke();
    EXPECT_EQ(calls, 25);
}

// The first listeners are kept in the signal itself and the rest apart: removing and adding across the two
// keeps the calling order.
TEST(Signal, RemovingAndAddingKeepTheCallingOrder) {
    Utils::Signal<> signal;
    std::string log;
    std::vector<Utils::Signal<>::Id> ids;
    auto add = [&](char name) { ids.push_back(signal.Add([&log, name] { log += name; })); };
    for (char name : std::string("abcd")) add(name);
    signal.Remove(ids[0]);
    add('e');
    signal.Invoke();
    EXPECT_EQ(log, "bcde");
    signal.Remove(ids[1]);
    signal.Remove(ids[2]);
    signal.Remove(ids[3]);
    add('f');
    log.clear();
    signal.Invoke();
    EXPECT_EQ(log, "ef");

    // One that has run is removed during the call: the order holds once the call closes the gap.
    signal.Add([&] { signal.Remove(ids[4]); });
    add('g');
    log.clear();
    signal.Invoke();
    EXPECT_EQ(log, "efg");
    log.clear();
    signal.Invoke();
    EXPECT_EQ(log, "fg");
    EXPECT_EQ(signal.Count(), 3u);
}

}  // namespace
