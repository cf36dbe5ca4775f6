/*
 * Drives the moving and collectable parts of a map. Trigger counts the colliders on a plate and
 * publishes isTrigger, which both elevators read in each physics step before moving their
 * platforms through MoveBlock. Flags watch for the right car leaving and report the finished level
 * to GameManager. Coins add to its collectCoinNum, then rise, fade and destroy themselves.
 */
#include "game/Game/Props.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Game/CarController.h"
#include "game/Game/Fx.h"
#include "game/Game/GameManager.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Music/MusicMgr.h"

// ---- Trigger ----

void Trigger::OnTriggerEnter2D(engine::Collider2D&) {
    // Counts colliders rather than storing a plain on or off: with two wheels on the plate, one
    // leaving brings 2 down to 1 and the plate stays pressed.
    triggerNum += 1;
    isTrigger = true;
    MusicMgr::Play("Button");
}

void Trigger::OnTriggerExit2D(engine::Collider2D&) {
    if (triggerNum <= 0) return;  // an exit without its entry (a collider that was there when we woke)
    triggerNum -= 1;
    if (triggerNum == 0) isTrigger = false;
}

void Trigger::Update() {
    if (!triggerBtn) return;
    engine::Vec3 p = triggerBtn->localPosition();
    float step = speed * engine::Time::deltaTime();
    if (!isTrigger && p.y < hightY) {
        // Capped at hightY, so the button rests exactly there and the test above stops further
        // moves.
        p.y = std::min(p.y + step, hightY);
        triggerBtn->SetLocalPosition(p);
    } else if (isTrigger && p.y > lowY) {
        p.y = std::max(p.y - step, lowY);
        triggerBtn->SetLocalPosition(p);
    }
}

// ---- Elevator ----

namespace {
// Moves a platform's body by `dy` in its parent's space, stopping exactly at `limitY` (local).
void MoveBlock(engine::Object& block, engine::Rigidbody2D& rb, float dy, float limitY) {
    engine::Transform& t = block.transform();
    engine::Vec3 local = t.localPosition();
    float y = local.y + dy;
    // Going up from 1.99 by 0.03 with a limit of 2.007 would give 2.02, so the platform stops at
    // 2.007. The sign of dy decides which side of the limit counts.
    if ((dy > 0 && y > limitY) || (dy < 0 && y < limitY)) y = limitY;
    engine::Vec3 targetLocal(local.x, y, local.z);
    engine::Transform* parent = t.parent();
    // The limit is in the parent's space while the body moves in world space, so the target is
    // converted first.
    engine::Vec3 world = parent != nullptr ? parent->TransformPoint(targetLocal) : targetLocal;
    rb.MovePosition(world.xy());
}
}  // namespace

void Elevator::Start() {
    if (block) _rb = block->GetComponent<engine::Rigidbody2D>();
}

void Elevator::FixedUpdate() {
    if (!block || !_rb) return;
    float dt = engine::Time::fixedDeltaTime();
    float y = block->transform().localPosition().y;
    // Read anew in every step, so the platform rises only while the plate is held. Without a
    // triggerTarget it counts as not pressed and sinks to minY.
    bool pressed = triggerTarget && triggerTarget->isTrigger;
    if (pressed && y < maxY)
        MoveBlock(*block, *_rb, speed * dt, maxY);
    else if (!pressed && y > minY)
        MoveBlock(*block, *_rb, -speed * dt, minY);
}

void Elevator2Way::Start() {
    if (block) _rb = block->GetComponent<engine::Rigidbody2D>();
    if (block2) _rb2 = block2->GetComponent<engine::Rigidbody2D>();
}

void Elevator2Way::FixedUpdate() {
    // Latched: nothing here clears it, so the platforms finish their travel after the plate is
    // released.
    if (triggerTarget && triggerTarget->isTrigger) isTrigger = true;
    if (!isTrigger || !block || !_rb) return;
    float dt = engine::Time::fixedDeltaTime();
    // The first platform ends the travel for both. Once it reaches minY, block2 is not moved any
    // further, so the two distances should match.
    if (block->transform().localPosition().y <= minY) return;
    MoveBlock(*block, *_rb, -speed * dt, minY);
    if (block2 && _rb2) MoveBlock(*block2, *_rb2, speed * dt, maxY2);
}

// ---- Flag ----

void Flag::Start() {
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &Flag::InitFlag));
}

void Flag::OnDestroy() {
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &Flag::InitFlag));
}

void Flag::InitFlag() {
    if (successTrigger) successTrigger->SetEnabled(true);
    // Lifts the barrier that stood during drawing.
    if (drawBlock) drawBlock->SetEnabled(false);
}

void Flag::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the car's own body counts, so one pass is one exit (the wheels are parts, not the car).
    auto* car = other.GetComponent<CarController>();
    if (car == nullptr) return;
    float carX = car->transform().position().x, flagX = transform().position().x;
    if (isAI) {
        if (!car->isBot || !(carX < flagX)) return;
    } else {
        // With the flag at x 5, the player's car passes when it leaves at 5.3; backing out at 4.8
        // does not count.
        if (car->isBot || !(carX > flagX)) return;
    }
    // Set before CheckSuccess runs, so the last open flag counts itself.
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
    // A flag with nothing to turn still counts the spin and can still complete the level.
    if (!rotateTarget) return;
    engine::tween::Kill(rotateTarget.get());
    engine::Transform& t = *rotateTarget;
    auto spin = [&t](float seconds) {
        return engine::tween::LocalRotate(t, engine::Vec3(0, 360, 0), seconds,
                                          engine::RotateMode::FastBeyond360)
            .Relative()
            .SetEase(engine::Ease::Linear);
    };
    engine::tween::NewSequence().Append(spin(0.2f).Loops(4, engine::LoopType::Restart)).Append(spin(0.6f));
}

// ---- Coin ----

namespace {
engine::TweenHandle Fade(Coin& coin) {
    auto* sprite = coin.GetComponentInChildren<engine::SpriteRenderer>();
    // Without a sprite a pause of the same 0.2 s stands in, so the coin is destroyed at the same
    // moment.
    if (sprite == nullptr) return engine::tween::NewSequence().AppendInterval(0.2f);
    return engine::tween::ToAlpha(
        sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, 0.0f,
        0.2f);
}
}  // namespace

void Coin::Start() {
    // Bobs up by 0.1 and back, one second each way, until the coin is taken.
    engine::tween::LocalMoveY(transform(), 0.1f, 1.0f)
        .Relative()
        .SetEase(engine::Ease::Linear)
        .Loops(-1, engine::LoopType::Yoyo);
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    // Several colliders of one car may enter before the coin is gone, and it must count once.
    if (taken_) return;
    auto* car = CarController::Of(other);
    // Bots drive through without taking the coin.
    if (car == nullptr || car->isBot) return;
    taken_ = true;
    if (auto* gm = GameManager::GetInstance()) gm->collectCoinNum += 1;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
    MusicMgr::Play("collectCoin");
    // Ends the endless bobbing, which would otherwise fight the rise below over the same y.
    engine::tween::Kill(&transform());
    engine::Log::Info("Coin: taken at y " + std::to_string(transform().position().y));
    engine::Object* self = &gameObject();
    // Rises for 0.3 s, fades for 0.2 s, and the coin is destroyed after 0.5 s in all. The callback
    // comes last because both tweens still use the coin's parts.
    engine::tween::NewSequence()
        .Append(engine::tween::LocalMoveY(transform(), 0.2f, 0.3f).Relative())
        .Append(Fade(*this))
        .AppendCallback([self] { engine::Destroy(self); })
        .SetTarget(&transform());
}
