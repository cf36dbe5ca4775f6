/*
 * Counts the colliders inside the plate's area and slides the button towards lowY while pressed,
 * or towards hightY otherwise.
 */
#include "game/Game/Trigger.h"

#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "game/ProjectBase/Music/MusicMgr.h"

void Trigger::OnTriggerEnter2D(engine::Collider2D&) {
    triggerNum += 1;
    isTrigger = true;
    MusicMgr::Play("Button");
}

void Trigger::OnTriggerExit2D(engine::Collider2D&) {
    if (triggerNum <= 0) return;  // an exit without its entry (a collider that was there when we woke)
    triggerNum -= 1;
    // Two colliders in and one out takes the count from 2 to 1, so the plate stays pressed until
    // the last leaves.
    if (triggerNum == 0) isTrigger = false;
}

void Trigger::Update() {
    if (!triggerBtn) return;
    engine::Vec3 p = triggerBtn->localPosition();
    float step = speed * engine::Time::deltaTime();
    if (!isTrigger && p.y < hightY) {
        // The clamp stops the last step from overshooting, so the button does not jitter around
        // its limit.
        p.y = std::min(p.y + step, hightY);
        triggerBtn->SetLocalPosition(p);
    } else if (isTrigger && p.y > lowY) {
        p.y = std::max(p.y - step, lowY);
        triggerBtn->SetLocalPosition(p);
    }
}
