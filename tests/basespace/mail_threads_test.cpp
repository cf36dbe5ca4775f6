/*
 * Checks the mail system with several threads posting while one thread pumps. The first test
 * covers completeness, order per producer and the thread handlers run on; the second covers the
 * race to create a type's sender. The payload types are used in no other test of the file, so the
 * counts start from zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "basespace/SimpleMail.h"

namespace {

struct Numbered {
    int producer = 0;
    int seq = 0;
};
struct Other {
    int producer = 0;
    int seq = 0;
};

TEST(MailThreads, LettersFromManyThreadsArriveOnThePumpingThreadOnceEachInOrderPerProducer) {
    constexpr int kProducers = 6;
    constexpr int kPerProducer = 2000;
    const std::thread::id pumpThread = std::this_thread::get_id();
    // Filled without a lock, which works only because the handlers run on the pumping thread;
    // offThread counts calls that break this.
    std::vector<std::vector<int>> seen(kProducers), seenOther(kProducers);
    std::atomic<int> offThread{0};
    SimpleMail<Numbered>::Instance().Register("n", [&](Numbered n) {
        if (std::this_thread::get_id() != pumpThread) ++offThread;
        seen[static_cast<size_t>(n.producer)].push_back(n.seq);
    });
    SimpleMail<Other>::Instance().Register("o", [&](Other n) {
        if (std::this_thread::get_id() != pumpThread) ++offThread;
        seenOther[static_cast<size_t>(n.producer)].push_back(n.seq);
    });

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                SimpleSendBox<Numbered>::Instance().Push(MakeLetter<Numbered>("n", Numbered{p, i}));
                // Even numbers also go out as Other, so two senders are fed at once and each
                // producer adds 1000 of these to its 2000 Numbered.
                if (i % 2 == 0) SimpleSendBox<Other>::Instance().Push(MakeLetter<Other>("o", Other{p, i}));
            }
            // Counted after the producer's last push, so the loop below ends only when all letters
            // are queued.
            ++finished;
        });
    }
    // The pump runs while the producers post, as the main thread's late-frame pump would.
    while (finished.load() < kProducers)
        SimpleMailManager::Instance().Update();
    for (auto& t : producers)
        t.join();
    // Collects letters pushed after the last pass of the loop had gone by their queue.
    SimpleMailManager::Instance().Update();

    EXPECT_EQ(offThread.load(), 0);
    for (int p = 0; p < kProducers; ++p) {
        const auto& got = seen[static_cast<size_t>(p)];
        ASSERT_EQ(got.size(), static_cast<size_t>(kPerProducer)) << "producer " << p;
        // Equal size and seq equal to index rule out loss, duplicates and reordering. Order
        // between different producers is not checked, as it depends on scheduling.
        for (int i = 0; i < kPerProducer; ++i)
            ASSERT_EQ(got[static_cast<size_t>(i)], i) << "producer " << p;
        const auto& other = seenOther[static_cast<size_t>(p)];
        ASSERT_EQ(other.size(), static_cast<size_t>(kPerProducer / 2));
        // Only even numbers were posted, so index 3 holds 6.
        for (size_t i = 0; i < other.size(); ++i)
            ASSERT_EQ(other[i], static_cast<int>(i * 2));
    }
}

struct FirstUse {
    int v = 0;
};

TEST(MailThreads, ThreadsRacingOnATypesFirstPostCreateOneSender) {
    size_t before = SimpleMailManager::Instance().SenderCount();
    std::atomic<int> go{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            go.fetch_add(1);
            // Each thread spins until all eight have arrived, so their first pushes fall as close
            // together as possible.
            while (go.load() < 8) {
            }
            SimpleSendBox<FirstUse>::Instance().Push(MakeLetter<FirstUse>("first", FirstUse{t}));
        });
    for (auto& t : threads)
        t.join();
    // Eight racing first pushes must add one sender, not up to eight.
    EXPECT_EQ(SimpleMailManager::Instance().SenderCount(), before + 1);
    int delivered = 0;
    // The handler can come after the posts because letters wait in the queue until the pump. A
    // plain int is enough, as the handler runs on this thread.
    SimpleMail<FirstUse>::Instance().Register("first", [&](FirstUse) { ++delivered; });
    SimpleMailManager::Instance().Update();
    EXPECT_EQ(delivered, 8);
}

}  // namespace
