#include "game/Game/CarController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/Game/Fx.h"
#include "game/Game/Props.h"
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
        motor2D = leftWheel->motor();
        motor2D.motorSpeed = isleft ? -Speed : Speed;
        leftWheel->SetMotor(motor2D);
    }
}

engine::Vec3 CarController::NormalizeEuler(engine::Vec3 v) {
    auto n = [](float a) { return a < -180 ? a + 360 : (a > 180 ? a - 360 : a); };
    return {n(v.x), n(v.y), n(v.z)};
}

void CarController::Update() {
    engine::Vec3 e = transform().eulerAngles();
    auto wrap = [](float a) {
        float w = std::fmod(a, 360.0f);
        return w < 0 ? w + 360 : w;
    };
    engine::Vec3 n = NormalizeEuler({wrap(e.x), wrap(e.y), wrap(e.z)});
    if (n.z > 110) {
        engine::Log::Info("CarController: '" + gameObject().name() + "' tipped over " + Text(n));
        DestroyCar();
    }
}

void CarController::DestroyCar() {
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

void DeatZone::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

void Saw::Start() {
    engine::tween::LocalRotate(transform(), 360.0f, 0.4f, engine::RotateMode::FastBeyond360)
        .Relative()
        .SetEase(engine::Ease::Linear)
        .Loops(-1, engine::LoopType::Restart);
}

void Saw::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.collider != nullptr)
        if (auto* car = CarController::Of(*collision.collider)) car->DestroyCar();
}

void Saw::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

void ConnonBall::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.collider != nullptr)
        if (auto* car = CarController::Of(*collision.collider)) car->DestroyCar();
}

void ConnonBall::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

void Cannon::Describe(engine::Fields<Cannon>& f) {
    f.Add("isAuto", &Cannon::isAuto)
        .Add("isShoot", &Cannon::isShoot)
        .Add("ball", &Cannon::ball)
        .Add("fire", &Cannon::fire)
        .Add("triggerTarget", &Cannon::triggerTarget);
}

void Cannon::Start() {
    if (isAuto)
        EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &Cannon::ShootBall));
}

void Cannon::OnDestroy() {
    // Whatever isAuto says now: removing a listener that was never added does nothing.
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &Cannon::ShootBall));
}

void Cannon::Update() {
    if (!isShoot && !isAuto && triggerTarget && triggerTarget->isTrigger) {
        ShootBall();
        isShoot = true;
    }
}

void Cannon::ShootBall() {
    ++shots;
    engine::Log::Info("Cannon: '" + gameObject().name() + "' fires");
    if (fire) fire->SetActive(true);
    if (!ball) return;
    if (auto* rb = ball->GetComponent<engine::Rigidbody2D>()) {
        rb->SetSimulated(true);
        rb->AddForce(transform().up() * 500.0f, engine::ForceMode2D::Force);
    }
}

void Person::Start() {
    _animator = GetComponentInChildren<engine::Animator>();
    _boxCollider = GetComponent<engine::BoxCollider2D>();
}

void Person::OnCollisionEnter2D(engine::Collision2D& collision) {
    Hit(collision.gameObject);
}

void Person::Hit(engine::Object* other) {
    if (isEnter) return;
    isEnter = true;
    if (other != nullptr) {
        if (auto* car = other->GetComponentInParent<CarController>()) {
            if (car->leftWheel) {
                auto m = car->leftWheel->motor();
                m.motorSpeed = 0;
                car->leftWheel->SetMotor(m);
            }
        }
        if (other->transform().position().x > transform().position().x)
            transform().SetEulerAngles({0, 180, 0});
    }
    if (_animator) _animator->SetTrigger("Falling");
    if (_boxCollider) _boxCollider->SetEnabled(false);
    engine::Log::Info("Person: '" + gameObject().name() + "' was hit");
    Invoke([this] { Delay(); }, 0.7f);
}

void Person::Delay() {
    EventCenter::GetInstance()->EventTrigger("GameOver");
}
