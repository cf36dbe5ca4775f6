/*
 * Checks when components wake, start, update, get disabled and are destroyed, and how objects are
 * looked up, parented and removed. Recorder components append "tag.Hook" strings to the shared
 * g_events list; a test builds objects, advances the world with RunFrames or RunSeconds, then
 * compares the whole list or counts entries. A tag can only be set once AddComponent has returned,
 * so Awake and OnEnable of a component added to an active object are recorded under the default
 * "r", and later hooks under the new tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
public:
    std::string tag = "r";
    bool throwInUpdate = false;

protected:
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override {
        g_events.push_back(tag + ".Update");
        // The event is pushed before the throw, so an Update that fails is still counted.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

// Adds a Recorder from inside its own Update, to show how the running frame treats a component
// that appears in the middle of it.
class Spawner : public Component {
protected:
    void Update() override {
        // Without this flag each frame would add another child, and the counts of exactly 1 would
        // no longer hold.
        if (spawned) return;
        spawned = true;
        Object* o = Object::Create("child");
        auto* r = o->AddComponent<Recorder>();
        r->tag = "spawned";  // set after the add: Start must still see it
        g_events.push_back("after-add");
    }
    bool spawned = false;
};

class Shape : public Component {};
class Square final : public Shape {};
class IListener {
public:
    virtual ~IListener() = default;
    virtual int Id() const = 0;
};
// IListener is the second base, so its part normally lies at an offset inside the object; a lookup
// by interface has to adjust the pointer before Id() can be called through it.
class Speaker final : public Component, public IListener {
public:
    int Id() const override { return 7; }
};
class LoudSquare final : public Shape, public IListener {
public:
    int Id() const override { return 9; }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    // Matches whole strings, so "r.Start" does not count "spawned.Start".
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(g_events.begin(), g_events.end(), e));
    }
};

TEST_F(LifecycleTest, LookupsFindComponentsByBaseTypeFinalTypeAndInterface) {
    Object* a = Object::Create("a");
    auto* square = a->AddComponent<Square>();
    auto* speaker = a->AddComponent<Speaker>();
    auto* loud = a->AddComponent<LoudSquare>();
    Object* b = Object::Create("b");
    b->AddComponent<Speaker>();
    for (int round = 0; round < 2; ++round) {  // the second round is answered from what the first learned
        SCOPED_TRACE(round);
        // Two components are Shapes here; the single lookup must give the one added first. The
        // list below keeps the order of adding and skips the Speaker between them.
        EXPECT_EQ(a->GetComponent<Shape>(), square);
        EXPECT_EQ(a->GetComponents<Shape>(), (std::vector<Shape*>{square, loud}));
        EXPECT_EQ(a->GetComponent<Speaker>(), speaker);
        EXPECT_EQ(a->GetComponent<LoudSquare>(), loud);
        EXPECT_EQ(b->GetComponent<Shape>(), nullptr);
        // A miss is asked for in both rounds too, since a remembered "none" must stay as correct
        // as a remembered hit.
        EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
        auto listeners = a->GetComponents<IListener>();
        ASSERT_EQ(listeners.size(), 2u);
        // Reached through the interface's own part of each object, not the component's address.
        EXPECT_EQ(listeners[0]->Id(), 7);
        EXPECT_EQ(listeners[1]->Id(), 9);
        ASSERT_NE(b->GetComponent<IListener>(), nullptr);
        EXPECT_EQ(b->GetComponent<IListener>()->Id(), 7);
    }
}

TEST_F(LifecycleTest, AwakeInsideAddStartAfterCreatingCodeAndBeforeFirstUpdate) {
    Object* o = Object::Create("a");
    o->AddComponent<Recorder>();
    // Start is still absent: it waits for the frame, which leaves the creating code time to set
    // fields.
    ASSERT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameWithItsSettings) {
    Object::Create("s")->AddComponent<Spawner>();
    RunFrames(1);
    // Awake ran inside the add (with the default tag), Start waits for the next frame.
    EXPECT_EQ(Count("r.Awake"), 1);
    EXPECT_EQ(Count("spawned.Start"), 0);
    RunFrames(1);
    EXPECT_EQ(Count("spawned.Start"), 1);
    auto start = std::find(g_events.begin(), g_events.end(), "spawned.Start");
    auto update = std::find(g_events.begin(), g_events.end(), "spawned.Update");
    EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameThenRefReadsNone) {
    Object* o = Object::Create("a");
    auto* r = o->AddComponent<Recorder>();
    // Taken before the destroy. Both turn false once their target is gone, the component's as
    // well, although only the object was destroyed by name.
    Ref<Object> obj(o);
    Ref<Recorder> comp(r);
    RunFrames(1);
    Destroy(o);
    EXPECT_TRUE(obj);  // still there until the frame ends
    RunFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(Count("r.OnDisable"), 1);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
    EXPECT_THROW((void)comp->tag, MissingReferenceError);
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndDelayedDestroyWaitsScaledTime) {
    Object* parent = Object::Create("p");
    Object* child = Object::Create("c", &parent->transform());
    child->AddComponent<Recorder>()->tag = "child";
    Ref<Object> c(child);
    Destroy(parent, 0.5f);
    // 0.4 s lies before the 0.5 s delay and 0.6 s after it, each by 0.1 s, so the exact frame in
    // which the delay runs out does not matter.
    RunSeconds(0.4);
    EXPECT_TRUE(c);
    RunSeconds(0.2);
    EXPECT_FALSE(c);
    EXPECT_EQ(Count("child.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ExceptionInOneUpdateIsLoggedAndFrameGoesOn) {
    LogCapture log;
    Object* bad = Object::Create("bad");
    bad->AddComponent<Recorder>()->throwInUpdate = true;
    Object* good = Object::Create("good");
    good->AddComponent<Recorder>()->tag = "g";
    RunFrames(2);
    // Two frames give two errors: a component that throws is not switched off, and its LateUpdate
    // still runs in both frames.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Recorder.Update on 'bad': boom"), 2);
    EXPECT_EQ(Count("g.Update"), 2);
    EXPECT_EQ(Count("r.LateUpdate"), 2);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisableEnableFollowActivity) {
    Object* parent = Object::Create("p");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent alone and the add runs no hook.
    parent->SetActive(false);
    Object* child = Object::Create("c", &parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(g_events.empty());
    RunFrames(1);
    EXPECT_TRUE(g_events.empty());  // no Start, no Update while inactive
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Count("r.Start"), 1);
    parent->SetActive(false);
    EXPECT_EQ(Count("r.OnDisable"), 1);
    RunFrames(1);
    // This one Update comes from the frame run while the parent was active; the frame after
    // switching it off added none.
    EXPECT_EQ(Count("r.Update"), 1);
    parent->SetActive(true);
    // OnEnable repeats with every activation, while Awake runs once in the component's life.
    EXPECT_EQ(Count("r.OnEnable"), 2);
    EXPECT_EQ(Count("r.Awake"), 1);
}

TEST_F(LifecycleTest, HierarchyPathsWorldTransformsAndKeepLocalReparenting) {
    Object* a = Object::Create("A");
    Object* b = Object::Create("B", &a->transform());
    Object* c = Object::Create("C", &b->transform());
    // Find starts below the transform it is called on, so "A" is not part of the path, whereas
    // Path() includes the root.
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(a->transform().Find("B/X"), nullptr);
    EXPECT_EQ(c->transform().Path(), "A/B/C");
    a->transform().SetLocalPosition({1, 0});
    a->transform().SetLocalEulerAngles({0, 0, 90});
    b->transform().SetLocalPosition({2, 0});
    // A's 90 degree turn takes B's local (2, 0) to (0, 2); adding A's position (1, 0) gives (1,
    // 2).
    Vec3 bw = b->transform().position();
    EXPECT_NEAR(bw.x, 1, 1e-5);
    EXPECT_NEAR(bw.y, 2, 1e-5);
    EXPECT_NEAR(b->transform().rotation(), 90, 1e-5);
    // Keep-local re-parenting: local values stay, world moves.
    Object* d = Object::Create("D");
    d->transform().SetLocalPosition({0.5f, 0});
    d->transform().SetParent(&b->transform(), false);
    EXPECT_NEAR(d->transform().localPosition().x, 0.5f, 1e-6);
    // D's local (0.5, 0) is turned to (0, 0.5) and added to B's world y of 2.
    EXPECT_NEAR(d->transform().position().y, 2.5f, 1e-5);
    EXPECT_EQ(b->transform().GetChild(1), &d->transform());
    // World-stays re-parenting keeps the world position.
    Vec3 before = d->transform().position();
    d->transform().SetParent(nullptr, true);
    EXPECT_NEAR(d->transform().position().x, before.x, 1e-5);
    EXPECT_NEAR(d->transform().position().y, before.y, 1e-5);
    EXPECT_EQ(Object::Find("C"), c);
    // Every object here has a Transform, so the answer depends on order: A was created first.
    EXPECT_EQ(FindObjectOfType<Transform>(), &a->transform());
}

}  // namespace
