/*
 * Exercises rigid bodies with their colliders and wheel joints: motors, mass and inertia,
 * kinematic moves, forces, and the way Transform and body follow each other. A test builds its
 * scene with the helpers, advances it with RunSteps in fixed steps of 0.02 s, and compares the
 * result with values worked out by hand. Tests that loop over cases call Engine::ResetForTests and
 * then RegisterPhysicsComponents at the top of each round, so that no case meets the bodies of the
 * one before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/TemplateLoader.h"
#include "physics_helpers.h"

using namespace engine;
using physicstest::DynamicBall;
using physicstest::DynamicBox;
using physicstest::StaticBox;
using physicstest::Stroke;

namespace {

class PhysicsBodiesTest : public physicstest::PhysicsTest {};

// Plain pointers that own nothing; a car is used only within the case that built it.
struct Car {
    Object* body;
    WheelJoint2D* rear;
    WheelJoint2D* front;
};

// A box car: chassis with two child wheels on wheel joints, resting on flat ground.
Car MakeCar(Vec2 at) {
    Object* chassis = DynamicBox("Car", at, {2, 0.5f});
    Car car{chassis, nullptr, nullptr};
    for (float x : {-0.7f, 0.7f}) {
        Object* wheel = DynamicBall(x < 0 ? "Rear" : "Front", {0, 0}, 0.3f);
        // Parenting with false keeps local values, and the local position is set right after, so
        // the wheel ends up at the chassis position plus (x, -0.45).
        wheel->transform().SetParent(&chassis->transform(), false);
        wheel->transform().SetLocalPosition({x, -0.45f, 0});
        // The drive reaches the ground only through friction at the wheel; without grip it would
        // spin on the spot.
        wheel->GetComponent<CircleCollider2D>()->SetFriction(1.0f);
        auto* joint = chassis->AddComponent<WheelJoint2D>();
        // The anchor is in the chassis's space and equals the wheel's local position, so the joint
        // starts with the wheel exactly where it is attached.
        joint->SetAnchor({x, -0.45f});
        joint->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
        joint->SetFrequency(5);
        (x < 0 ? car.rear : car.front) = joint;
    }
    return car;
}

TEST_F(PhysicsBodiesTest, TheWheelMotorDrivesABoxCarAlongFlatGround) {
    struct Case {
        float speed;  // degrees per second
        bool motor;
        float minX, maxX;
    };
    const Case cases[] = {
        {720, true, 2.0f, 1e9f},     // positive: toward +x
        {-720, true, -1e9f, -2.0f},  // negative: toward -x
        {720, false, -0.1f, 0.1f},   // motor off: stays
        {0, true, -0.1f, 0.1f},      // motor on at 0: a brake
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " motor " << c.motor);
        Engine::ResetForTests();
        RegisterPhysicsComponents(Registry::Get());
        StaticBox("Ground", {0, -0.5f}, {100, 1});
        // The lowest point of a wheel is 0.45 + 0.3 = 0.75 below the chassis centre and the
        // ground's top is at y = 0, so the car starts 0.01 above it.
        Car car = MakeCar({0, 0.76f});
        RunSteps(25);  // settle on the springs
        ASSERT_TRUE(car.rear->isConnected());
        // Measured after settling, so a small shift on the springs does not count as driving.
        float x0 = car.body->transform().position().x;
        // Only the rear wheel is driven. With the motor off SetMotor is not called at all, and
        // useMotor() must then be false by default.
        if (c.motor) car.rear->SetMotor({c.speed, 10000});
        EXPECT_EQ(car.rear->useMotor(), c.motor);
        RunSteps(100);
        float dx = car.body->transform().position().x - x0;
        // 720 degrees per second on a 0.3 wheel is about 3.8 units per second, or 7.5 in the 2 s
        // of 100 steps. The bound of 2 leaves room for speeding up.
        EXPECT_GT(dx, c.minX);
        EXPECT_LT(dx, c.maxX);
        // The wheels are children: their Transforms follow their bodies through the parent's move.
        Object* rear = car.body->transform().Find("Rear") != nullptr
                           ? &car.body->transform().Find("Rear")->gameObject()
                           : nullptr;
        ASSERT_NE(rear, nullptr);
        EXPECT_NEAR(rear->transform().position().x, rear->GetComponent<Rigidbody2D>()->position().x, 1e-3f);
        if (c.motor && c.speed != 0) {
            EXPECT_NEAR(car.rear->jointSpeed(), c.speed, std::fabs(c.speed) * 0.05f);
            EXPECT_LT(std::fabs(car.body->transform().rotation()), 10.0f);  // it drives, it does not flip
        }
    }
}

TEST_F(PhysicsBodiesTest, ACarFromATemplateConnectsItsJointByPath) {
    StaticBox("Ground", {0, -0.5f}, {100, 1});
    // The joint names its wheel by path, and that child comes later in the document, so the link
    // can only be made once the children are built.
    Json doc = Json::parse(R"({
      "name": "Car", "position": [0, 0.76],
      "components": [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "BoxCollider2D", "size": [2, 0.5]},
        {"type": "WheelJoint2D", "connectedBody": "Wheel", "anchor": [-0.7, -0.45], "connectedAnchor": [0, 0],
         "useMotor": false, "motorSpeed": 900, "maxMotorTorque": 10000, "frequency": 5}
      ],
      "children": [
        {"name": "Wheel", "position": [-0.7, -0.45],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3, "friction": 1}]}
      ]})");
    Object* car = TemplateLoader::Build(doc, "car.json", nullptr);
    auto* joint = car->GetComponent<WheelJoint2D>();
    auto* rb = car->GetComponent<Rigidbody2D>();
    // The template gives connectedAnchor itself, so the joint must not work out its own.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    RunSteps(25);
    ASSERT_TRUE(joint->isConnected());
    EXPECT_NEAR(car->transform().position().x, 0, 1e-4f);  // parked: kinematic
    // Starting the car: dynamic, and the template's motor given back to the joint.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // The motor speed has to survive loading although useMotor is false; handing the same values
    // to SetMotor is what switches the motor on.
    JointMotor2D m = joint->motor();
    EXPECT_EQ(m.motorSpeed, 900);
    joint->SetMotor(m);
    RunSteps(100);
    EXPECT_GT(car->transform().position().x, 2.0f);
}

TEST_F(PhysicsBodiesTest, AStrokeGetsRealMassAndInertiaSoItFallsAndTurns) {
    // A straight stroke, its right end over a small step: the left part has nothing under it and swings down.
    StaticBox("Ground", {0, -3}, {20, 1});
    // The step covers x from 0.7 to 1.1 with its top at y = -1.5, so it catches only the right end
    // of the stroke, whose centre is at x = 0.
    StaticBox("Step", {0.9f, -2}, {0.4f, 1});
    std::vector<Vec2> pts;
    for (int i = 0; i <= 20; ++i)
        pts.push_back({-1.0f + 0.1f * i, 0});
    Object* line = Stroke("Line", pts);
    auto* rb = line->GetComponent<Rigidbody2D>();
    // 21 points make 20 segments, and each segment is a shape of its own.
    EXPECT_EQ(line->GetComponent<EdgeCollider2D>()->shapeCount(), 20);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    // A rod of length 2 and radius 0.05 with round ends, scaled to mass 1 (a bare rod would be 1/3).
    const float r = 0.05f, len = 2, rect = 2 * r * len, caps = kPi * r * r;
    // The rectangle adds (len² + (2r)²) / 12 per unit of mass. The two half-round ends are taken
    // together as one disc, r² / 2, moved out by len / 2, which adds len² / 4. Dividing by the
    // total area scales to mass 1 and gives about 0.359.
    float expected =
        (rect * (len * len + 4 * r * r) / 12 + caps * (r * r / 2 + len * len / 4)) / (rect + caps);
    EXPECT_NEAR(rb->inertia(), expected, 1e-4f);

    // 15 steps are 0.3 s, too short to fall to the step's top, so gravity alone has acted so far.
    RunSteps(15);
    EXPECT_LT(rb->velocity().y, -2.0f);  // falling freely at first
    RunSteps(60);
    EXPECT_LT(rb->worldCenterOfMass().y, -1.5f);
    EXPECT_GT(rb->rotation(), 10.0f);  // turned counter-clockwise: its left side went down
    // The body's angle may run past a half turn while the Transform reports a wrapped one, so the
    // body's is wrapped before comparing.
    EXPECT_NEAR(line->transform().rotation(), WrapAngle(rb->rotation()), 1e-3f);
}

TEST_F(PhysicsBodiesTest, SettingTheCentreOfMassOfAStrokeKeepsItsMassAndDecidesWhichWayItTips) {
    struct Case {
        float centreX;
        float sign;  // of the turn
    };
    // The support is under x = 0. A centre at -0.5 pulls the left side down, a counter-clockwise
    // and so positive turn; 0.5 does the opposite.
    for (const Case& c : {Case{-0.5f, 1}, Case{0.5f, -1}}) {
        SCOPED_TRACE(c.centreX);
        Engine::ResetForTests();
        RegisterPhysicsComponents(Registry::Get());
        StaticBox("Pivot", {0, -0.5f}, {0.1f, 1});
        std::vector<Vec2> pts;
        for (int i = 0; i <= 10; ++i)
            pts.push_back({-1.0f + 0.2f * i, 0.1f});
        Object* line = Stroke("Line", pts, 0.05f);
        auto* rb = line->GetComponent<Rigidbody2D>();
        // Mass, inertia and centre are read before the change, as the checks below compare against
        // them.
        float mass = rb->mass();
        float inertia = rb->inertia();
        Vec2 centre = rb->centerOfMass();
        rb->SetCenterOfMass({c.centreX, 0.1f});
        EXPECT_EQ(rb->centerOfMass(), (Vec2{c.centreX, 0.1f}));
        EXPECT_FLOAT_EQ(rb->mass(), mass);
        // The centre moves by 0.5, so d2 is 0.25 and a mass of 1 gains 0.25 of inertia.
        float d2 = (Vec2{c.centreX, 0.1f} - centre).SqrLength();
        EXPECT_NEAR(rb->inertia(), inertia + mass * d2, 1e-4f);  // parallel axis
        // Rebuilding the shape keeps the chosen centre.
        line->GetComponent<EdgeCollider2D>()->SetEdgeRadius(0.06f);
        EXPECT_EQ(rb->centerOfMass(), (Vec2{c.centreX, 0.1f}));
        RunSteps(40);
        EXPECT_GT(rb->rotation() * c.sign, 15.0f);
    }
}

TEST_F(PhysicsBodiesTest, KinematicMovePositionArrivesInOneStepAndPushesWhatIsThere) {
    Object* pen = Object::Create("Pen");
    auto* rb = pen->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    pen->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    rb->MovePosition({1, 0.5f});
    rb->MoveRotation(30);
    EXPECT_EQ(rb->position(), (Vec2{0, 0}));  // nothing happens before the step
    RunSteps(1);
    EXPECT_NEAR(rb->position().x, 1, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    EXPECT_NEAR(pen->transform().position().x, 1, 1e-4f);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));  // the move's velocity is not kept
    RunSteps(5);
    EXPECT_NEAR(rb->position().x, 1, 1e-4f);

    // A kinematic platform moved up under a resting box lifts it.
    StaticBox("Ground", {0, -5}, {10, 1});
    Object* platform = Object::Create("Platform");
    platform->transform().SetPosition({5, -4});
    auto* prb = platform->AddComponent<Rigidbody2D>();
    prb->SetBodyType(RigidbodyType2D::Kinematic);
    platform->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    Object* box = DynamicBox("Box", {5, -3.5f}, {0.4f, 0.4f});
    RunSteps(30);
    for (int i = 0; i < 50; ++i) {
        // Each move starts from where the body is now and adds 1.5 * 0.02 = 0.03; 50 of them lift
        // the platform by 1.5, from -4 to -2.5.
        prb->MovePosition(prb->position() + Vec2{0, 1.5f * Time::fixedDeltaTime()});
        RunSteps(1);
    }
    EXPECT_NEAR(prb->position().y, -2.5f, 1e-3f);
    // 0.3 is half the platform's thickness, 0.1, plus half the box, 0.2. The tolerance is wider
    // because contact carries the box, not a set position.
    EXPECT_NEAR(box->transform().position().y, -2.5f + 0.3f, 0.05f);
}

TEST_F(PhysicsBodiesTest, ForcesLastOneStepAndImpulsesActAtOnce) {
    struct Case {
        ForceMode2D mode;
        float expectVx;
    };
    // mass 2: a force of 10 for one step of 0.02 s gives 0.1; an impulse of 10 gives 5.
    for (const Case& c : {Case{ForceMode2D::Force, 0.1f}, Case{ForceMode2D::Impulse, 5.0f}}) {
        Engine::ResetForTests();
        RegisterPhysicsComponents(Registry::Get());
        Object* o = DynamicBall("Ball", {0, 0}, 0.5f);
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(2);
        rb->SetAngularDrag(0);
        RunSteps(1);
        rb->AddForce({10, 0}, c.mode);
        // Only an impulse can be read back before a step; a force changes the velocity during the
        // step.
        if (c.mode == ForceMode2D::Impulse) {
            EXPECT_NEAR(rb->velocity().x, c.expectVx, 1e-5f);
        }
        RunSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectVx, 1e-5f);
        RunSteps(10);
        EXPECT_NEAR(rb->velocity().x, c.expectVx, 1e-5f);  // nothing more after that step
    }
}

TEST_F(PhysicsBodiesTest, ACannonBallThatDoesNotSimulateWaitsThenFlies) {
    Object* ball = DynamicBall("Ball", {0, 0}, 0.2f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    RunSteps(30);
    EXPECT_EQ(ball->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);  // not in queries either
    ball->transform().SetPosition({1, 1});                // moved along with its cannon meanwhile
    // The new place was set while the body was out of the simulation, so it has to be taken over
    // here; the x of 1 after the step shows that it was.
    rb->SetSimulated(true);
    rb->AddForce({0, 500});
    RunSteps(1);
    // At the default mass of 1, a force of 500 over 0.02 s gives 10 upward, and gravity takes only
    // a little of that back.
    EXPECT_GT(rb->velocity().y, 5.0f);
    EXPECT_NEAR(rb->position().x, 1, 1e-4f);
    EXPECT_GT(rb->position().y, 1.0f);
}

TEST_F(PhysicsBodiesTest, ATransformMovedByCodeTeleportsTheBodyAndBodiesWriteBackTheirPlace) {
    StaticBox("Ground", {0, 0}, {20, 1});
    Object* box = DynamicBox("Box", {0, 1}, {1, 1});
    auto* rb = box->GetComponent<Rigidbody2D>();
    RunSteps(60);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
    box->transform().SetPosition({5, 4});
    box->transform().SetRotation(45);
    // A Transform change is visible through the body at once, before a step has carried it out.
    EXPECT_EQ(rb->position(), (Vec2{5, 4}));  // where it is going
    RunSteps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 45, 0.5f);
    RunSteps(60);
    EXPECT_LT(box->transform().position().y, 1.5f);  // fell again from there
    EXPECT_NEAR(box->transform().position().x, rb->position().x, 1e-5f);
}

TEST_F(PhysicsBodiesTest, MassComesFromTheSetValueOrFromTheColliders) {
    Object* o = DynamicBox("Box", {0, 0}, {2, 1});
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_NEAR(rb->inertia(), 1.0f * (4 + 1) / 12, 1e-4f);
    rb->SetUseAutoMass(true);
    o->GetComponent<BoxCollider2D>()->SetDensity(3);
    // Area 2 * 1 times density 3. With auto mass the colliders decide, and the set value counts
    // again once it is switched off.
    EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
    rb->SetUseAutoMass(false);
    rb->SetMass(4);
    EXPECT_NEAR(rb->inertia(), 4.0f * 5 / 12, 1e-4f);
    // A second collider on a child moves the centre.
    Object* child = Object::Create("Weight", &o->transform());
    child->transform().SetLocalPosition({3, 0, 0});
    child->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    child->GetComponent<BoxCollider2D>()->SetDensity(3);
    // Both boxes have area 2 and density 3, so they weigh the same and the centre lies halfway
    // between x = 0 and x = 3. The set mass of 4 scales the total but does not move the centre.
    EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4f);
    EXPECT_EQ(rb->attachedColliders().size(), 2u);
    rb->SetFreezeRotation(true);
    // Zero inertia stands for a body that cannot be turned, so even an impulse of torque leaves
    // the angular velocity at exactly 0.
    EXPECT_EQ(rb->inertia(), 0.0f);
    rb->AddTorque(100, ForceMode2D::Impulse);
    RunSteps(2);
    EXPECT_EQ(rb->angularVelocity(), 0.0f);
}

TEST_F(PhysicsBodiesTest, ABodyAddedLaterTakesOverTheStaticCollidersBelowIt) {
    Object* o = StaticBox("Crate", {0, 5}, {1, 1});
    Object* child = Object::Create("Lid", &o->transform());
    child->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    EXPECT_EQ(o->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
    // Adding the body is enough: the object's own collider and the one on its child report it
    // right away, without a step.
    auto* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(o->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    RunSteps(25);
    // 25 steps are 0.5 s, a fall of about 1.2 from y = 5.
    EXPECT_LT(o->transform().position().y, 4.0f);
    EXPECT_NE(Physics2D::OverlapPoint(o->transform().position().xy()), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);  // nothing left behind
}

}  // namespace
