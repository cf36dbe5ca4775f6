/*
 * Marks a finish flag as passed when a matching car leaves its collider, and reports the win when
 * it completes the set. The "GameStart" event first enables successTrigger and switches drawBlock
 * off. Each accepted exit sets isFinished and spins the flag, then asks LevelInfo::CheckSuccess
 * about all listed flags. If they are all done, the effects play and GameManager::Success starts
 * the delayed win.
 */
#include "game/Game/Flag.h"

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "game/Game/CarController.h"
#include "game/Game/Fx.h"
#include "game/Game/GameManager.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Music/MusicMgr.h"

void Flag::Start() {
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &Flag::InitFlag));
}

void Flag::OnDestroy() {
    // Names the same object and method as in Start, so this flag's own listener is the one
    // dropped.
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &Flag::InitFlag));
}

void Flag::InitFlag() {
    if (successTrigger) successTrigger->SetEnabled(true);
    if (drawBlock) drawBlock->SetEnabled(false);
}

void Flag::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the car's own body counts, so one pass is one exit (the wheels are parts, not the car).
    auto* car = other.GetComponent<CarController>();
    if (car == nullptr) return;
    float carX = car->transform().position().x, flagX = transform().position().x;
    if (isAI) {
        // A bot has to leave on the left. With the flag at x 5, an exit at 4.2 passes, while 5 or
        // 6 does not.
        if (!car->isBot || !(carX < flagX)) return;
    } else {
        if (car->isBot || !(carX > flagX)) return;
    }
    isFinished = true;
    DoRotate();
    auto* gm = GameManager::GetInstance();
    if (gm == nullptr || !gm->levelInfo || !gm->levelInfo->CheckSuccess()) {
        engine::Log::Info("Flag: '" + gameObject().name() + "' passed");
        return;
    }
    engine::Log::Info("Flag: '" + gameObject().name() + "' passed, every flag is finished");
    if (fx) Fx::PlayParticles(*fx);
    gm->Success();
    engine::Haptics::MediumPulse();
    MusicMgr::Play("balloonPop");
}

void Flag::DoRotate() {
    ++spins;
    if (!rotateTarget) return;
    engine::tween::Kill(rotateTarget.get());
    engine::Transform& t = *rotateTarget;
    auto spin = [&t](float seconds) {
        return engine::tween::LocalRotate(t, engine::Vec3(0, 360, 0), seconds,
                                          engine::RotateMode::FastBeyond360)
            .Relative()
            .SetEase(engine::Ease::Linear);
    };
    // Four turns of 0.2 s and one of 0.6 s: five full turns in 1.4 s, fast and then slower.
    engine::tween::NewSequence().Append(spin(0.2f).Loops(4, engine::LoopType::Restart)).Append(spin(0.6f));
}
