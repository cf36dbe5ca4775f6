/*
 * Checks what Physics2D's raycasts and overlap queries report for small scenes built with the
 * helper functions. Each test places objects, queries the world, mostly without running a step,
 * and compares the collider found with the object that was placed. Layer masks built from the
 * indexes set up by the fixture decide which colliders a query may see. The later tests cover
 * refused input, bodies built from templates and the return to defaults after a reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/resources/TemplateLoader.h"
#include "physics_helpers.h"

using namespace engine;
using physicstest::DynamicBall;
using physicstest::DynamicBox;
using physicstest::StaticBox;

namespace {

class PhysicsQueriesTest : public physicstest::PhysicsTest {
protected:
    // The layers are defined after the base set-up, and the returned indexes are kept because
    // tests both pass them to the builders and shift them into masks, as in 1u << element_.
    void SetUp() override {
        PhysicsTest::SetUp();
        car_ = Layers::Define("Car");
        element_ = Layers::Define("Element");
    }
    // -1 stands for "not defined yet"; shifting by it would be undefined, so SetUp must fill both
    // before a test builds a mask.
    int car_ = -1, element_ = -1;
};

// A ray without direction acts as a point test: it reports the collider under its origin, with the
// origin as the hit point and distance 0, whatever maximum length is passed.
TEST_F(PhysicsQueriesTest, ZeroDirectionRaycastReportsTheColliderUnderTheOriginOnTheMaskOnly) {
    Object* surface = StaticBox("Surface", {0, 0}, {10, 6}, 0);
    Object* car = StaticBox("Car", {2, 0}, {1, 1}, car_);
    unsigned defaultOnly = Layers::GetMask({"Default"});

    struct Case {
        Vec2 origin;
        unsigned mask;
        Object* expect;
    };
    // The surface spans x -5..5 and y -3..3, so {8, 0} misses it by 3. At {2, 0} surface and car
    // overlap, and the mask alone decides which one is expected.
    const Case cases[] = {
        {{-3, 1}, defaultOnly, surface},          // on the surface only
        {{2, 0}, defaultOnly, surface},           // the car is there too, but not on the mask
        {{2, 0}, Layers::GetMask({"Car"}), car},  // only the car
        {{8, 0}, defaultOnly, nullptr},           // off the surface
        {{8, 0}, kAllLayers, nullptr},
    };
    for (const auto& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, {0, 0}, 15, c.mask);
        // Names the failing origin, since all cases share the same assertions.
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y);
        if (c.expect == nullptr) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit.collider->gameObject(), c.expect);
        EXPECT_EQ(hit.point, c.origin);
        EXPECT_EQ(hit.distance, 0);
    }
}

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestOnTheMaskWithPointNormalAndDistance) {
    StaticBox("Near", {3, 0}, {1, 1}, car_);     // faces x = 2.5
    StaticBox("Far", {6, 0}, {1, 1}, element_);  // faces x = 5.5

    // The fraction is measured against the maximum distance, not the direction's length: the hit
    // at 2.5 out of 10 gives 0.25, although the direction is 2 long.
    RaycastHit2D any = Physics2D::Raycast({0, 0}, {2, 0}, 10);  // direction need not be a unit
    ASSERT_TRUE(any);
    EXPECT_EQ(any.collider->name(), "Near");
    EXPECT_NEAR(any.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(any.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(any.fraction, 0.25f, 1e-5f);
    // The normal points back toward the ray's origin, away from the struck face.
    EXPECT_NEAR(any.normal.x, -1, 1e-5f);

    // "Near" stands in the way but is off the mask, so the ray passes through it and stops at
    // "Far".
    RaycastHit2D elementOnly = Physics2D::Raycast({0, 0}, {1, 0}, 10, 1u << element_);
    ASSERT_TRUE(elementOnly);
    EXPECT_EQ(elementOnly.collider->name(), "Far");
    EXPECT_NEAR(elementOnly.distance, 5.5f, 1e-4f);

    // The nearest face is at 2.5, so a ray of 2.4 ends just before it.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 10));   // wrong way
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, Layers::GetMask({"Default"})));
}

TEST_F(PhysicsQueriesTest, RayStartingInsideAColliderReportsItAtDistanceZeroUnlessSwitchedOff) {
    StaticBox("Inside", {0, 0}, {2, 2});
    StaticBox("Beyond", {5, 0}, {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Inside");
    EXPECT_EQ(hit.distance, 0);

    // The switch is static state of Physics2D and affects the queries made after it. With it off,
    // the box around the origin is passed over and the ray goes on to "Beyond".
    Physics2D::SetQueriesStartInColliders(false);
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Beyond");
}

TEST_F(PhysicsQueriesTest, TriggersAreFoundUnlessQueriesSkipThem) {
    Object* t = StaticBox("Zone", {0, 0}, {1, 1});
    t->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::Raycast({-3, 0}, {1, 0}, 10));
    // The same scene is queried again, so the changed answers can come from nothing but the
    // switch, which covers point overlaps and raycasts alike.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, 10));
}

TEST_F(PhysicsQueriesTest, OverlapCircleAllListsEachColliderOnceInCreationOrderOnTheMask) {
    // The pen-clear check: "exactly one collider and it is the pen's".
    Object* pen = DynamicBall("Pen", {0, 0}, 0.05f, 0);
    pen->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // The builder put the pen on layer 0, which the mask below leaves out; without the move to
    // "Circle" the first query would find nothing.
    int circle = Layers::Define("Circle");
    pen->SetLayer(circle);
    unsigned mask = Layers::GetMask({"Car", "Element", "Circle"});

    auto found = Physics2D::OverlapCircleAll({0, 0}, 0.04f, mask);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), pen);

    // A concave polygon is cut into several shapes but is still one collider.
    Object* u = Object::Create("U");
    u->SetLayer(element_);
    // A U with its base below y = -0.5, arms at x -1..-0.5 and 0.5..1, and an open notch between
    // them.
    u->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
    EXPECT_GT(u->GetComponent<PolygonCollider2D>()->shapeCount(), 1);
    // This circle reaches down to y = -0.7, into the base, and touches the arms at x = -0.5 and
    // 0.5, so it can meet several shapes of the U. The size of 2 proves they are merged into one
    // entry.
    found = Physics2D::OverlapCircleAll({0, -0.2f}, 0.5f, mask);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->gameObject(), pen);
    EXPECT_EQ(&found[1]->gameObject(), u);
    // Inside the U's notch there is nothing.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}, 1u << element_), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.75f, 0.5f}, 1u << element_), u->GetComponent<PolygonCollider2D>());
    // The pen's own layer left out: only the U.
    found = Physics2D::OverlapCircleAll({0, -0.2f}, 0.5f, Layers::GetMask({"Car", "Element"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), u);
}

TEST_F(PhysicsQueriesTest, EdgeRadiusCountsForOverlapsAndScaleAppliesToShapes) {
    Object* line = Object::Create("Line");
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-1, 0}, {1, 0}});
    edge->SetEdgeRadius(0.1f);
    // The line has no height of its own, so its radius of 0.1 decides: 0.09 away is inside and
    // 0.12 is outside.
    EXPECT_TRUE(edge->OverlapPoint({0, 0.09f}));
    EXPECT_FALSE(edge->OverlapPoint({0, 0.12f}));

    Object* box = StaticBox("Scaled", {5, 0}, {1, 1});
    box->transform().SetLocalScale({2, 3, 1});
    Physics2D::SyncTransforms();  // a new scale rebuilds the shape
    Rect b = box->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.width, 2.0f, 0.05f);
    EXPECT_NEAR(b.height, 3.0f, 0.05f);
    // Scaled by 2 and 3, the unit box spans x 4..6 and y -1.5..1.5, which puts {5.9, 1.4} just
    // inside a corner and {6.1, 0} just outside.
    EXPECT_NE(Physics2D::OverlapPoint({5.9f, 1.4f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6.1f, 0}), nullptr);
}

TEST_F(PhysicsQueriesTest, QueriesFollowObjectsMovedByCodeAndSkipDisabledColliders) {
    Object* box = StaticBox("Box", {0, 0}, {1, 1});
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    box->transform().SetPosition({10, 0});
    // No step and no SyncTransforms call comes between the move and this query, so the query
    // itself has to take the new position into account.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
    box->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
    box->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
}

TEST_F(PhysicsQueriesTest, BadInputIsRefusedWithoutHarm) {
    // The capture has to exist before the bad calls, because their warnings are counted
    // afterwards.
    LogCapture log;
    Object* box = DynamicBox("Box", {0, 0}, {1, 1});
    auto* rb = box->GetComponent<Rigidbody2D>();
    float nan = std::nanf("");
    rb->SetVelocity({nan, 0});
    rb->MovePosition({0, nan});
    rb->AddForce({nan, nan});
    // This value is negative rather than NaN, so it is not among the four warnings expected below;
    // the mass still being 1 shows it was refused.
    rb->SetMass(-1);
    rb->SetCenterOfMass({nan, 0});
    EXPECT_GE(log.Count(LogLevel::Warning, "not a number"), 4);
    EXPECT_FALSE(Physics2D::Raycast({nan, 0}, {1, 0}, 5));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan).empty());
    // Layer 40 lies outside 0..31 and has to give exactly one error.
    Physics2D::IgnoreLayerCollision(40, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "layers must be 0..31"), 1);
    // A NaN that had slipped into the body would spread to its position once the world steps.
    RunSteps(5);
    EXPECT_TRUE(std::isfinite(rb->position().y));
    EXPECT_EQ(rb->mass(), 1.0f);
    // A degenerate shape is left out with a line, not turned into something else.
    Object* flat = Object::Create("Flat");
    // The three points lie on one line, so the polygon encloses no area and ends up with no
    // shapes.
    flat->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(flat->GetComponent<PolygonCollider2D>()->shapeCount(), 0);
    EXPECT_TRUE(log.Contains("without area"));
}

TEST_F(PhysicsQueriesTest, TemplateFieldsBuildBodiesAndBadValuesNameTheField) {
    Json doc = Json::parse(R"({
      "name": "Prop", "layer": "Element", "position": [1, 2],
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "mass": 3},
        {"type": "CircleCollider2D", "radius": 0.25, "offset": [0.5, 0], "isTrigger": true, "friction": 0.1}
      ]})");
    Object* o = TemplateLoader::Build(doc, "prop.json", nullptr);
    auto* rb = o->GetComponent<Rigidbody2D>();
    auto* circle = o->GetComponent<CircleCollider2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // The circle's centre is the position plus the offset, {1.5, 2}, so it spans x 1.25..1.75: 1.6
    // is inside, while the object's own position at 1.0 is not.
    EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 2}, 1u << element_), circle);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 2}, 1u << element_), nullptr);

    Json bad =
        Json::parse(R"({"name": "Bad", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]})");
    try {
        TemplateLoader::Build(bad, "bad.json", nullptr);
        // Reached when Build does not throw, which would otherwise pass unnoticed.
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        // The message has to name both component and field, so that whoever wrote the template can
        // find the bad value.
        EXPECT_NE(std::string(e.what()).find("Rigidbody2D.bodyType"), std::string::npos) << e.what();
    }
}

TEST_F(PhysicsQueriesTest, ATestResetGivesAFreshEmptyWorldWithDefaults) {
    StaticBox("Old", {0, 0}, {1, 1});
    // Gravity, the ignored layer pair and the trigger switch are all moved off their defaults
    // first, so the checks after the reset cannot pass by chance.
    Physics2D::SetGravity({0, 0});
    Physics2D::IgnoreLayerCollision(car_, element_);
    Physics2D::SetQueriesHitTriggers(false);
    Engine::ResetForTests();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(car_, element_));
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    Object* ball = DynamicBall("Ball", {0, 5}, 0.5f);
    // The ball has to fall more than 4 units, which takes about 0.9 s at 9.81, so the steps must
    // add up to at least that.
    RunSteps(50);
    EXPECT_LT(ball->transform().position().y, 1.0f);  // the new world steps
}

}  // namespace
