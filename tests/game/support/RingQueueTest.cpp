/*
 * Compares a ring queue with plain counting numbers while its front moves round the storage and
 * while it grows. Expected values are counted up beside the queue, so a lost, doubled or swapped
 * item shows at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/support/RingQueue.h"

using Pooling::RingQueue;

namespace {

// Index 0 is the front, so the result lists the items in the order they would be taken.
std::vector<int> Items(const RingQueue<int>& q) {
    std::vector<int> out;
    for (size_t i = 0; i < q.Size(); ++i) out.push_back(q[i]);
    return out;
}

}  // namespace

TEST(RingQueue, KeepsFirstInFirstOutAcrossTheWrapAndWhileGrowing) {
    RingQueue<int> q;
    int next = 0, expected = 0;
    // Fill, then take and add so the front walks round the ring, then grow while it is wrapped.
    for (; next < 16; ++next) q.PushBack(next);
    // Each round takes one and adds one, so the size stays 16 while the front moves on to item 40.
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(q.Front(), expected++);
        q.PopFront();
        q.PushBack(next++);
    }
    for (int i = 0; i < 20; ++i) q.PushBack(next++);
    ASSERT_EQ(q.Size(), 36u);
    while (!q.Empty()) {
        ASSERT_EQ(q.Front(), expected++);
        q.PopFront();
    }
    EXPECT_EQ(expected, next);
}

TEST(RingQueue, TakesFromTheBackAndRemovesOneItemKeepingTheOrder) {
    RingQueue<int> q;
    for (int i = 0; i < 20; ++i) q.PushBack(i);
    for (int i = 0; i < 10; ++i) q.PopFront();
    for (int i = 20; i < 24; ++i) q.PushBack(i);  // 10..23, wrapped
    EXPECT_EQ(q.Back(), 23);
    q.PopBack();
    EXPECT_TRUE(q.Remove(15));
    EXPECT_FALSE(q.Remove(15));
    EXPECT_EQ(Items(q), (std::vector<int>{10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22}));
    q.Clear();
    EXPECT_TRUE(q.Empty());
    // A cleared queue must still accept items.
    q.PushBack(7);
    EXPECT_EQ(Items(q), (std::vector<int>{7}));
}
