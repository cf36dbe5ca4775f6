/*
 * Fires the ball either from the GameStart event or from Update when the linked plate is pressed;
 * both paths end in ShootBall.
 */
#include "game/Game/Cannon.h"

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "game/Game/Trigger.h"
#include "game/ProjectBase/Event/EventCenter.h"

void Cannon::Describe(engine::Fields<Cannon>& f) {
    f.Add("isAuto", &Cannon::isAuto)
        .Add("isShoot", &Cannon::isShoot)
        .Add("ball", &Cannon::ball)
        .Add("fire", &Cannon::fire)
        .Add("triggerTarget", &Cannon::triggerTarget);
}

void Cannon::Start() {
    // isAuto is read here once, so turning it on later adds no listener.
    if (isAuto)
        EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &Cannon::ShootBall));
}

void Cannon::OnDestroy() {
    // Whatever isAuto says now: removing a listener that was never added does nothing.
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &Cannon::ShootBall));
}

void Cannon::Update() {
    // isShoot latches the plate path, so holding the plate or pressing it again fires nothing
    // more.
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
        // Simulation is switched on first so that the force acts on a live body; up() follows the
        // cannon's rotation, which aims the shot.
        rb->SetSimulated(true);
        rb->AddForce(transform().up() * 500.0f, engine::ForceMode2D::Force);
    }
}
