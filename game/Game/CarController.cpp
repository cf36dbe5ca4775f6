/*
 * Takes a car through its run: GameStart calls RunCar, which makes the body dynamic and starts the
 * wheel motor, and Update then watches the tilt and calls DestroyCar when the car tips too far.
 * ConnonBall and DeatZone find the car through Of and call DestroyCar themselves. Only a car that
 * is not a bot raises GameOver.
 */
#include "game/Game/CarController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "game/Game/Fx.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Music/MusicMgr.h"

namespace {
std::string Text(engine::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
}
}  // namespace

CarController* CarController::Of(engine::Collider2D& collider) {
    return collider.GetComponentInParent<CarController>();
}

void CarController::Start() {
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &CarController::RunCar));
}

void CarController::OnDestroy() {
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &CarController::RunCar));
}

void CarController::RunCar() {
    MusicMgr::Play("StartRacer");
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (leftWheel) {
        // Starts from the joint's present motor so that only the speed changes; isleft reverses
        // its sign.
        motor2D = leftWheel->motor();
        motor2D.motorSpeed = isleft ? -Speed : Speed;
        leftWheel->SetMotor(motor2D);
    }
}

// Adds or removes a single turn, so 250 becomes -110 but 600 only 240; Update wraps the angles
// first for that reason.
engine::Vec3 CarController::NormalizeEuler(engine::Vec3 v) {
    auto n = [](float a) { return a < -180 ? a + 360 : (a > 180 ? a - 360 : a); };
    return {n(v.x), n(v.y), n(v.z)};
}

void CarController::Update() {
    engine::Vec3 e = transform().eulerAngles();
    auto wrap = [](float a) {
        // fmod keeps the sign: -30 stays -30, then becomes 330.
        float w = std::fmod(a, 360.0f);
        return w < 0 ? w + 360 : w;
    };
    engine::Vec3 n = NormalizeEuler({wrap(e.x), wrap(e.y), wrap(e.z)});
    // n.z lies within -180 to 180 here, so 120 meets this test and 350, read as -10, does not.
    if (n.z > 110) {
        engine::Log::Info("CarController: '" + gameObject().name() + "' tipped over " + Text(n));
        DestroyCar();
    }
}

void CarController::DestroyCar() {
    // If Instantiate returns null only the blast is skipped; the car is still destroyed.
    if (engine::Object* bomb = engine::Resources::Instantiate("Bomb")) {
        bomb->transform().SetPosition(transform().position());
        Fx::SetTrigger(*bomb, "Bomb");
        engine::Destroy(bomb, 2);
    }
    engine::Haptics::MediumPulse();
    MusicMgr::Play("Explosion");
    gameObject().SetActive(false);
    engine::Log::Info(std::string("CarController: ") + (isBot ? "bot car" : "player car") + " '" +
                      gameObject().name() + "' destroyed");
    if (!isBot) EventCenter::GetInstance()->EventTrigger("GameOver");
}
