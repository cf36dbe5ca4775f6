/*
 * Two map pieces that change when a stroke is released and "GameStart" goes out: the hint switches
 * itself off, and the box turns from a solid collider into a trigger. Both listen from Start until
 * OnDestroy, so an unloaded map leaves no listener behind.
 */
#include "game/Game/LineTip.h"

#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/ProjectBase/Event/EventCenter.h"

void LineTip::Start() {
    engine::Vec3 to = transform().localScale();
    // Under unscaled parents, a hint of size 1 starts at 1.5 and shrinks to 1 in 0.2 s.
    engine::Vec3 from = transform().lossyScale() * 1.5f;
    engine::tween::Scale(transform(), to, 0.2f).From(from);
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &LineTip::CancelLine));
}

void LineTip::OnDestroy() {
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &LineTip::CancelLine));
}

void LineTip::CancelLine() {
    gameObject().SetActive(false);
}

void BlockDraw::Start() {
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(false);
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &BlockDraw::InitBlock));
}

void BlockDraw::OnDestroy() {
    EventCenter::GetInstance()->RemoveEventListener("GameStart", engine::Bind(this, &BlockDraw::InitBlock));
}

void BlockDraw::InitBlock() {
    // As a trigger the box no longer blocks anything, so the car can drive through.
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
}
