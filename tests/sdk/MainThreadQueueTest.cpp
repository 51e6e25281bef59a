/*
 * Checks the queue that carries work from other threads to the one that drains it: Post only
 * stores a task, and Drain runs the stored ones in posting order and returns how many it ran. Each
 * test uses a queue of its own, so nothing is shared between them.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/MainThreadQueue.h"

namespace sdk {
namespace {

using ::testing::ElementsAre;

TEST(MainThreadQueueTest, WorkFromAnotherThreadRunsOnlyInsideDrainOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value, because the loop has ended long before the task
            // runs.
            queue.Post([&ran, &ranOn, i] {
                ran.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    });
    // After the join all 100 posts are in, and the vectors can be read without a lock.
    poster.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Pending(), 100u);

    EXPECT_EQ(queue.Drain(), 100u);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(ranOn[i], std::this_thread::get_id());
    }
    // A private queue is not the process-wide one.
    EXPECT_NE(&queue, &MainThreadQueue::Instance());
}

TEST(MainThreadQueueTest, WorkPostedDuringADrainWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] { ran.push_back("posted while draining"); });
    });
    queue.Post([&] { ran.push_back("second"); });

    // The count leaves out the task that "first" posts while it runs.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_THAT(ran, ElementsAre("first", "second", "posted while draining"));
}

TEST(MainThreadQueueTest, AThrowingTaskLeavesTheTasksBehindItForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("before"); });
    queue.Post([] { throw std::runtime_error("handler failed"); });
    queue.Post([&] { ran.push_back("behind"); });

    EXPECT_THROW(queue.Drain(), std::runtime_error);
    queue.Post([&] { ran.push_back("posted after"); });
    EXPECT_THAT(ran, ElementsAre("before"));
    // The task that threw is used up and not tried again, so two remain: "behind" and "posted
    // after".
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(ran, ElementsAre("before", "behind", "posted after"));
}

}  // namespace
}  // namespace sdk
