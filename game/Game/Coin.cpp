/*
 * Bobs the coin up and down until the player's car touches it, then counts it, lifts it, fades it
 * out and destroys it.
 */
#include "game/Game/Coin.h"

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/Game/CarController.h"
#include "game/Game/GameManager.h"
#include "game/ProjectBase/Music/MusicMgr.h"

namespace {
engine::TweenHandle Fade(Coin& coin) {
    auto* sprite = coin.GetComponentInChildren<engine::SpriteRenderer>();
    // The pause equals the fade time, so a coin with no sprite is removed after the same delay.
    if (sprite == nullptr) return engine::tween::NewSequence().AppendInterval(0.2f);
    return engine::tween::ToAlpha(
        sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, 0.0f,
        0.2f);
}
}  // namespace

void Coin::Start() {
    engine::tween::LocalMoveY(transform(), 0.1f, 1.0f)
        .Relative()
        .SetEase(engine::Ease::Linear)
        .Loops(-1, engine::LoopType::Yoyo);
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    if (taken_) return;
    auto* car = CarController::Of(other);
    if (car == nullptr || car->isBot) return;
    // Set before the coin is counted, so a second collider of the same car cannot count it again.
    taken_ = true;
    if (auto* gm = GameManager::GetInstance()) gm->collectCoinNum += 1;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
    MusicMgr::Play("collectCoin");
    // Ends the endless bobbing before the next sequence takes the same target; killing later would
    // stop that one too.
    engine::tween::Kill(&transform());
    engine::Log::Info("Coin: taken at y " + std::to_string(transform().position().y));
    // The rise of 0.3 s and the fade of 0.2 s put the destroy at 0.5 s.
    engine::Object* self = &gameObject();
    engine::tween::NewSequence()
        .Append(engine::tween::LocalMoveY(transform(), 0.2f, 0.3f).Relative())
        .Append(Fade(*this))
        .AppendCallback([self] { engine::Destroy(self); })
        .SetTarget(&transform());
}
