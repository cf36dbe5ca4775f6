#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "physics_helpers.h"

using namespace engine;
using physicstest::ContactLog;
using physicstest::DynamicBall;
using physicstest::DynamicBox;
using physicstest::StaticBox;
using physicstest::Stroke;

namespace {

class PhysicsContactsTest : public physicstest::PhysicsTest {};

using Events = std::vector<std::string>;

// Something falls through a static trigger: one enter and one exit for each side, whatever its shape is made
// of.
TEST_F(PhysicsContactsTest, FallingThroughATriggerGivesOneEnterThenOneExitToBothSides) {
    struct Case {
        const char* what;
        std::function<Object*()> make;
    };
    const Case cases[] = {
        {"ball",
         [] {
             return DynamicBall("Faller", {0, 3}, 0.2f);
         }},
        {"box",
         [] {
             return DynamicBox("Faller", {0, 3}, {0.4f, 0.4f});
         }},
        // Many segments, each its own Box2D shape: still one collider pair.
        {"stroke",
         [] {
             return Stroke("Faller", {{-0.4f, 3}, {-0.2f, 3.05f}, {0, 3}, {0.2f, 3.05f}, {0.4f, 3}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::ResetForTests();
        RegisterPhysicsComponents(Registry::Get());
        Object* zone = StaticBox("Zone", {0, 0}, {2, 1});
        zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        Object* faller = c.make();
        auto* fallerLog = faller->AddComponent<ContactLog>();

        RunSteps(40);  // ~2 m fallen: inside the zone
        EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter Faller"}));
        EXPECT_EQ(fallerLog->events, (Events{"TriggerEnter Zone"}));
        EXPECT_TRUE(zone->GetComponent<BoxCollider2D>()->IsTouching(*faller->GetComponent<Collider2D>()));
        RunSteps(60);  // well below
        EXPECT_LT(faller->transform().position().y, -1.0f);
        EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter Faller", "TriggerExit Faller"}));
        EXPECT_EQ(fallerLog->events, (Events{"TriggerEnter Zone", "TriggerExit Zone"}));
    }
}

TEST_F(PhysicsContactsTest, CollisionEnterCarriesContactsNormalsAndRelativeVelocityThenExitOnSeparation) {
    Object* ground = StaticBox("Ground", {0, 0}, {10, 1});
    auto* groundLog = ground->AddComponent<ContactLog>();
    Object* box = DynamicBox("Box", {0, 2}, {1, 1});
    auto* boxLog = box->AddComponent<ContactLog>();
    RunSteps(50);
    ASSERT_EQ(boxLog->events, (Events{"CollisionEnter Ground"}));
    ASSERT_EQ(groundLog->events, (Events{"CollisionEnter Box"}));
    const Collision2D& mine = boxLog->collisions[0];
    EXPECT_EQ(mine.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(mine.otherCollider, box->GetComponent<BoxCollider2D>());
    EXPECT_EQ(mine.rigidbody, nullptr);  // the ground is static
    EXPECT_EQ(mine.otherRigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_GE(mine.contactCount(), 1);
    for (auto& p : mine.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground into the box
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    }
    EXPECT_GT(mine.relativeVelocity.y, 2.0f);  // the ground came up at the falling box
    const Collision2D& theirs = groundLog->collisions[0];
    ASSERT_GE(theirs.contactCount(), 1);
    EXPECT_NEAR(theirs.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(theirs.relativeVelocity.y, -2.0f);

    box->transform().SetPosition({0, 5});  // lifted by code
    RunSteps(1);
    EXPECT_EQ(boxLog->events, (Events{"CollisionEnter Ground", "CollisionExit Ground"}));
    EXPECT_EQ(groundLog->events, (Events{"CollisionEnter Box", "CollisionExit Box"}));
    EXPECT_TRUE(boxLog->collisions.back().contacts.empty());
}

TEST_F(PhysicsContactsTest, AChildColliderReportsToItsObjectAndToTheObjectWithTheBody) {
    StaticBox("Ground", {0, 0}, {10, 1});
    Object* car = Object::Create("Car");
    car->transform().SetPosition({0, 2});
    car->AddComponent<Rigidbody2D>();
    auto* carLog = car->AddComponent<ContactLog>();
    Object* bumper = Object::Create("Bumper", &car->transform());
    bumper->AddComponent<BoxCollider2D>()->SetSize({1, 0.5f});
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    Object* ground = Object::Find("Ground");
    auto* groundLog = ground->AddComponent<ContactLog>();
    EXPECT_EQ(bumper->GetComponent<BoxCollider2D>()->attachedRigidbody(), car->GetComponent<Rigidbody2D>());
    RunSteps(60);
    EXPECT_EQ(bumperLog->events, (Events{"CollisionEnter Ground"}));
    EXPECT_EQ(carLog->events, (Events{"CollisionEnter Ground"}));
    // The ground is told the object of the body that hit it, with the bumper as the collider.
    EXPECT_EQ(groundLog->events, (Events{"CollisionEnter Car"}));
    EXPECT_EQ(groundLog->collisions[0].collider, bumper->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(car->transform().position().y, 0.75f, 0.05f);  // the child's box carried the body
}

// A plate counts what is on it, as the game's pressure plate does.
class Plate : public Component {
public:
    int inside = 0;

protected:
    void OnTriggerEnter2D(Collider2D&) override { ++inside; }
    void OnTriggerExit2D(Collider2D&) override { --inside; }
};

TEST_F(PhysicsContactsTest, DisablingAColliderDeliversItsExitsAndEnablingEntersAgain) {
    Object* plate = StaticBox("Plate", {0, 0}, {4, 0.2f});
    plate->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* count = plate->AddComponent<Plate>();
    StaticBox("Ground", {0, -0.5f}, {10, 0.6f});
    Object* a = DynamicBox("A", {-1, 0.5f}, {0.5f, 0.5f});
    Object* b = DynamicBox("B", {1, 0.5f}, {0.5f, 0.5f});
    auto* aLog = a->AddComponent<ContactLog>();
    RunSteps(40);
    ASSERT_EQ(count->inside, 2);

    a->GetComponent<BoxCollider2D>()->SetEnabled(false);
    RunSteps(1);
    EXPECT_EQ(count->inside, 1);
    EXPECT_EQ(aLog->Count("TriggerExit"), 1);
    // Its collision with the ground ended too; without a collider it now falls.
    EXPECT_EQ(aLog->Count("CollisionExit"), 1);
    RunSteps(10);
    EXPECT_LT(a->transform().position().y, 0.0f);

    b->SetActive(false);  // a hidden object: the plate hears it leave, the hidden one hears nothing
    auto* bLog = b->AddComponent<ContactLog>();
    RunSteps(1);
    EXPECT_EQ(count->inside, 0);
    EXPECT_TRUE(bLog->events.empty());

    b->SetActive(true);
    RunSteps(2);
    EXPECT_EQ(count->inside, 1);
    EXPECT_EQ(bLog->Count("TriggerEnter"), 1);

    // Off and on again before a step: nothing to report.
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    b->GetComponent<BoxCollider2D>()->SetEnabled(true);
    RunSteps(2);
    EXPECT_EQ(count->inside, 1);
    EXPECT_EQ(bLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(bLog->Count("TriggerExit"), 0);
}

// The drawing blocker: solid while the player draws, a trigger once the level starts.
TEST_F(PhysicsContactsTest, TurningASolidBoxIntoATriggerLetsWhatRestsOnItFallThrough) {
    Object* block = StaticBox("Block", {0, 0}, {2, 0.5f});
    auto* blockLog = block->AddComponent<ContactLog>();
    Object* box = DynamicBox("Box", {0, 1}, {0.5f, 0.5f});
    auto* boxLog = box->AddComponent<ContactLog>();
    RunSteps(50);
    float resting = box->transform().position().y;
    EXPECT_NEAR(resting, 0.5f, 0.02f);
    EXPECT_EQ(boxLog->events, (Events{"CollisionEnter Block"}));

    block->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    EXPECT_TRUE(block->GetComponent<BoxCollider2D>()->isTrigger());
    RunSteps(1);
    EXPECT_EQ(boxLog->events, (Events{"CollisionEnter Block", "CollisionExit Block", "TriggerEnter Block"}));
    EXPECT_EQ(blockLog->events, (Events{"CollisionEnter Box", "CollisionExit Box", "TriggerEnter Box"}));
    RunSteps(50);
    EXPECT_LT(box->transform().position().y, -1.0f);
    EXPECT_EQ(boxLog->events.back(), "TriggerExit Block");
}

TEST_F(PhysicsContactsTest, TwoLayersThatIgnoreEachOtherFallThrough) {
    int a = Layers::Define("LayerA");
    int b = Layers::Define("LayerB");
    struct Case {
        int groundLayer, boxLayer;
        bool ignore;
        bool fallsThrough;
    };
    const Case cases[] = {
        {a, b, false, false},
        {a, b, true, true},
        {a, a, true, false},  // only the pair (a, b) is ignored
        {b, a, true, true},   // the matrix is symmetric
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groundLayer << "/" << c.boxLayer << " ignore " << c.ignore);
        Engine::ResetForTests();
        RegisterPhysicsComponents(Registry::Get());
        if (c.ignore) Physics2D::IgnoreLayerCollision(a, b);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(b, a), c.ignore);
        StaticBox("Ground", {0, 0}, {10, 1}, c.groundLayer);
        Object* box = DynamicBox("Box", {0, 2}, {1, 1}, c.boxLayer);
        auto* log = box->AddComponent<ContactLog>();
        RunSteps(60);
        EXPECT_EQ(box->transform().position().y < 0, c.fallsThrough);
        EXPECT_EQ(log->events.empty(), c.fallsThrough);
    }
}

TEST_F(PhysicsContactsTest, IgnoringLayersLaterEndsATouchingContactAndMovingLayersIsSeen) {
    int a = Layers::Define("LayerA");
    int b = Layers::Define("LayerB");
    StaticBox("Ground", {0, 0}, {10, 1}, a);
    Object* box = DynamicBox("Box", {0, 1.1f}, {1, 1}, a);
    auto* log = box->AddComponent<ContactLog>();
    RunSteps(30);
    ASSERT_EQ(log->events, (Events{"CollisionEnter Ground"}));
    box->SetLayer(b);
    Physics2D::IgnoreLayerCollision(a, b);
    RunSteps(1);
    EXPECT_EQ(log->events, (Events{"CollisionEnter Ground", "CollisionExit Ground"}));
    RunSteps(40);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsContactsTest, DestroyingObjectsInsideHooksIsSafe) {
    // Three balls reach a trigger in the same step; the trigger destroys each at once inside its hook, and
    // each ball's own hook would come after the trigger's (it was made later).
    Object* zone = StaticBox("Zone", {0, 0}, {4, 1});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    zoneLog->onTriggerEnter = [](Collider2D& other) { DestroyImmediate(&other.gameObject()); };
    std::vector<Ref<Object>> balls;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i) {
        Object* ball = DynamicBall("Ball", {-1.0f + i, 1.0f}, 0.2f);
        logs.push_back(ball->AddComponent<ContactLog>());
        balls.emplace_back(ball);
    }
    RunSteps(20);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 3);
    for (auto& b : balls)
        EXPECT_FALSE(b);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);  // the other side is gone: nothing to hand over

    // A deferred destroy from a collision hook, of the other object and of itself.
    StaticBox("Ground", {0, -3}, {10, 1});
    Object* box = DynamicBox("Box", {0, -1.5f}, {0.5f, 0.5f});
    auto* boxLog = box->AddComponent<ContactLog>();
    Ref<Object> boxRef(box), zoneRef(zone);
    boxLog->onCollisionEnter = [&](Collision2D& c) {
        Destroy(c.gameObject);
        Destroy(&c.otherCollider->gameObject());
        DestroyImmediate(zone);  // not involved in this contact: gone at once
    };
    RunSteps(60);
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(zoneRef);
    EXPECT_EQ(Object::Find("Ground"), nullptr);
    RunSteps(5);
}

TEST_F(PhysicsContactsTest, DestroyingTheOtherSideBeforeItsHookSkipsItsHook) {
    StaticBox("Ground", {0, 0}, {10, 1});
    Object* ground = Object::Find("Ground");
    auto* groundLog = ground->AddComponent<ContactLog>();
    Object* box = DynamicBox("Box", {0, 1.5f}, {0.5f, 0.5f});
    auto* boxLog = box->AddComponent<ContactLog>();
    // The ground was made first, so it hears first; it removes the box with its hooks still to come.
    groundLog->onCollisionEnter = [](Collision2D& c) { DestroyImmediate(c.gameObject); };
    (void)boxLog;
    RunSteps(40);
    EXPECT_EQ(groundLog->events, (Events{"CollisionEnter Box"}));
    EXPECT_EQ(Object::Find("Box"), nullptr);
}

TEST_F(PhysicsContactsTest, AnExceptionInAHookIsLoggedAndTheOtherHooksStillRun) {
    LogCapture log;
    class Thrower : public Component {
    protected:
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("plate broke"); }
    };
    Object* zone = StaticBox("Zone", {0, 0}, {2, 1});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone->AddComponent<Thrower>();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    DynamicBall("Ball", {0, 1.5f}, 0.2f);
    RunSteps(30);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Thrower.OnTriggerEnter2D on 'Zone': plate broke"), 1);
}

TEST_F(PhysicsContactsTest, DestroyingARigidbodyLeavesItsCollidersStatic) {
    Object* box = DynamicBox("Box", {0, 3}, {1, 1});
    auto* rb = box->GetComponent<Rigidbody2D>();
    RunSteps(10);
    float y = box->transform().position().y;
    EXPECT_LT(y, 3.0f);
    Destroy(rb);
    RunSteps(1);  // destroyed at the end of that frame
    RunSteps(20);
    EXPECT_EQ(box->GetComponent<Rigidbody2D>(), nullptr);
    auto* col = box->GetComponent<BoxCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_GT(col->shapeCount(), 0);
    float still = box->transform().position().y;
    RunSteps(20);
    EXPECT_EQ(box->transform().position().y, still);
    EXPECT_EQ(Physics2D::OverlapPoint({0, still}), col);
}

}  // namespace
