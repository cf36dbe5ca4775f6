/*
 * Swaps the engine's check handler for one that records messages, then misuses main-thread state
 * in several ways and compares the exact message each one fires. The fixture installs the recorder
 * once the engine is up and puts the former handler back before the engine goes down. Messages
 * pass through one list behind a mutex, because a check can fire on a worker thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Check.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::mutex g_mutex;
std::vector<std::string> g_fired;

void Record(const char*, const char* message, const engine::SourceLocation&) {
    std::lock_guard lock(g_mutex);
    g_fired.emplace_back(message);
}

class CheckTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!PENROAD_CHECKS) GTEST_SKIP() << "invariant checks are compiled out in this build";
        previous_ = check::SetHandler(Record);
        std::lock_guard lock(g_mutex);
        g_fired.clear();
    }
    void TearDown() override {
        check::SetHandler(previous_);
        EngineTest::TearDown();
    }
    // Returns a copy taken under the lock, so the caller can compare it without holding the mutex.
    static std::vector<std::string> Fired() {
        std::lock_guard lock(g_mutex);
        return g_fired;
    }

private:
    // Stays null when SetUp skips before the swap; TearDown still runs then and passes that null
    // to SetHandler.
    check::Handler previous_ = nullptr;
};

TEST_F(CheckTest, MisusingMainThreadStateFiresTheCheckNamingIt) {
    Object* car = Object::Create("car");
    auto* body = car->AddComponent<Rigidbody2D>();
    Ref<Object> ref(car);
    RunFrames(1);
    ASSERT_TRUE(ref);
    // Ordinary use must fire nothing, or the messages below could not be pinned on the misuse.
    ASSERT_TRUE(Fired().empty()) << Fired().front();

    struct Case {
        const char* name;
        bool offMainThread;
        std::function<void()> misuse;
        const char* expected;
    };
    const Case cases[] = {
        {"handle read from a worker", true, [&] { (void)ref.get(); },
         "the handle table is read off the main thread"},
        {"body registered from a worker", true, [&] { PhysicsSystem::Get().AddBody(body); },
         "a physics registration is made off the main thread"},
        {"delayed call added from a worker", true, [&] { Scheduler::AddInvoke(body, 1e9, [] {}); },
         "a delayed call is added off the main thread"},
        {"registration of no body", false, [] { PhysicsSystem::Get().RemoveBody(nullptr); },
         "a physics registration names no component"},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(g_mutex);
            g_fired.clear();
        }
        // The join makes sure the worker's message is in the list before it is compared.
        if (c.offMainThread)
            std::thread(c.misuse).join();
        else
            c.misuse();
        // Comparing the whole list also fails a misuse that fires a second check.
        EXPECT_EQ(Fired(), std::vector<std::string>{c.expected}) << c.name;
    }
}

}  // namespace
