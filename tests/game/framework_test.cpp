/*
 * Runs the shared helpers (event centre, object pool, self-registering components and coroutine
 * host) inside the engine fixture. The event and pool helpers are reached through global
 * instances, so the fixture empties the event centre before a test and the pool test clears the
 * pool at both ends. Callbacks bound to a test's local objects are registered, fired by name and
 * judged by the counts they leave. Frames are run by hand where a routine has to advance.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "game/ProjectBase/Base/SingletonMono.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Mono/MonoMgr.h"
#include "game/ProjectBase/Pool/PoolMgr.h"
#include "support/EngineFixture.h"

namespace {

// Counts calls instead of setting a flag, so that a callback registered twice can be told from one
// registered once.
class Listener {
public:
    int calls = 0;
    float last = 0;
    void OnGameOver() { ++calls; }
    void OnProgress(float v) { last = v; }
};

class EventCenterTest : public testsupport::EngineTest {
protected:
    // The base set-up comes first, since the event centre is used on a running engine. Listeners
    // are bound to locals of a test body by address, so an entry kept from an earlier test would
    // point at an object that is gone.
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::GetInstance()->Clear();
    }
};

TEST_F(EventCenterTest, TwiceAddedRunsTwiceAndFreshlyMadeCallbackRemovesOne) {
    auto* ec = EventCenter::GetInstance();
    Listener a;
    ec->AddEventListener("GameOver", engine::Bind(&a, &Listener::OnGameOver));
    ec->AddEventListener("GameOver", engine::Bind(&a, &Listener::OnGameOver));
    ec->EventTrigger("GameOver");
    EXPECT_EQ(a.calls, 2);
    // Bind builds a new callback here, so removal has to match by object and method. It takes off
    // one of the two equal entries: 2 calls from the first trigger plus 1 from the second make 3.
    ec->RemoveEventListener("GameOver", engine::Bind(&a, &Listener::OnGameOver));
    ec->EventTrigger("GameOver");
    EXPECT_EQ(a.calls, 3);
}

TEST_F(EventCenterTest, EmptyEntryStaysUnknownNamesDoNothingAndOneArgumentForm) {
    auto* ec = EventCenter::GetInstance();
    Listener a;
    ec->AddEventListener("Init", engine::Bind(&a, &Listener::OnGameOver));
    ec->RemoveEventListener("Init", engine::Bind(&a, &Listener::OnGameOver));
    EXPECT_EQ(ec->eventDic.count("Init"), 1u);  // the entry stays, empty
    ec->EventTrigger("Init");
    ec->EventTrigger("Nobody");
    ec->RemoveEventListener("Nobody", engine::Bind(&a, &Listener::OnGameOver));
    EXPECT_EQ(a.calls, 0);
    ec->AddEventListener("Init", engine::Bind(&a, &Listener::OnGameOver));
    ec->EventTrigger("Init");
    EXPECT_EQ(a.calls, 1);

    ec->AddEventListener<float>("进度条更新", engine::Bind(&a, &Listener::OnProgress));
    ec->EventTrigger<float>("进度条更新", 0.9f);
    EXPECT_FLOAT_EQ(a.last, 0.9f);
}

TEST_F(EventCenterTest, ListRemovedDuringTriggerIsReadWhenTriggerStarts) {
    auto* ec = EventCenter::GetInstance();
    Listener a, b;
    ec->AddEventListener("GameStart", engine::Action<>([&] {
                             ++a.calls;
                             ec->RemoveEventListener("GameStart", engine::Bind(&b, &Listener::OnGameOver));
                         }));
    ec->AddEventListener("GameStart", engine::Bind(&b, &Listener::OnGameOver));
    ec->EventTrigger("GameStart");
    EXPECT_EQ(b.calls, 1);  // removed during the trigger but still called this time
    ec->EventTrigger("GameStart");
    EXPECT_EQ(b.calls, 1);
}

class Panel : public SingletonMono<Panel> {};

TEST_F(EventCenterTest, LastSingletonMonoWinsAndReadsNoneWhenDestroyed) {
    auto* first = engine::Object::Create("p1")->AddComponent<Panel>();
    EXPECT_EQ(Panel::GetInstance(), first);
    auto* second = engine::Object::Create("p2")->AddComponent<Panel>();
    EXPECT_EQ(Panel::GetInstance(), second);
    engine::DestroyImmediate(&second->gameObject());
    // The first panel still exists at this point, yet the instance doesn't fall back to it.
    EXPECT_FALSE(Panel::instance);
}

TEST_F(EventCenterTest, PoolGivesBackActiveParentlessObjectsInPushOrder) {
    auto* pool = PoolMgr::GetInstance();
    pool->Clear();
    engine::Object* a = engine::Object::Create("Ball");
    engine::Object* b = engine::Object::Create("Ball");
    pool->PushObj("Ball", a);
    pool->PushObj("Ball", b);
    EXPECT_FALSE(a->activeSelf());
    // Stops the test here if there is no parent, because the next lines dereference it. A pushed
    // object hangs under a node named after its key, and that node's topmost ancestor is the pool.
    ASSERT_NE(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().parent()->gameObject().name(), "Ball");
    EXPECT_EQ(a->transform().root()->gameObject().name(), "Pool");
    engine::Object* got = nullptr;
    pool->GetObj("Ball", [&](engine::Object* o) { got = o; });
    EXPECT_EQ(got, a);
    EXPECT_TRUE(got->activeSelf());
    EXPECT_EQ(got->transform().parent(), nullptr);
    pool->GetObj("Ball", [&](engine::Object* o) { got = o; });
    EXPECT_EQ(got, b);
    pool->Clear();
}

// Counts before it waits and never returns, so it ends only by being stopped. The counter is held
// by pointer and must outlive the routine.
engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(EventCenterTest, HostRunsRoutineObjectsAndStartsNothingByName) {
    int frames = 0;
    engine::RoutineHandle running = MonoMgr::GetInstance()->StartCoroutine(CountFrames(&frames));
    RunFrames(3);
    EXPECT_TRUE(running.IsRunning());
    EXPECT_GE(frames, 3);
    MonoMgr::GetInstance()->StopCoroutine(running);
    const int stoppedAt = frames;
    RunFrames(2);
    EXPECT_EQ(frames, stoppedAt);
    EXPECT_FALSE(running.IsRunning());

    // Starting by name gives a handle that isn't running and logs one error for each attempt, with
    // or without an argument.
    engine::LogCapture log;
    EXPECT_FALSE(MonoMgr::GetInstance()->StartCoroutine("Blink").IsRunning());
    EXPECT_FALSE(MonoMgr::GetInstance()->StartCoroutine("Blink", std::any(2.5f)).IsRunning());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Coroutine 'Blink' couldn't be started"), 2);
}

}  // namespace
